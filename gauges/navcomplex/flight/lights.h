// Exterior lights and the nose-wheel range selector: two landing-light groups (wing and fuselage),
// each with an extend/retract switch and a landing/off/taxi selector, the flight light, the
// navigation lights and beacon (the simulator's own, shown as it has them), and the guarded
// 10/63-degree nose-wheel steering range selector. The switches drive the simulator's lights with
// key events and publish the light states for the visual model and the electrical loads.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// BusPower (heading system); tokens 369 and 620 (two simulator lights, 0 or 1), 368 (beacon) and
// 619 (navigation lights).

// ---- owned; the SORB_ values are saved with the flight under their own names -------------------
extern int8_t SORB_azs_fary_rezim_k;  // wing landing-light selector: 2 landing, 1 off, 0 taxi
extern int8_t SORB_azs_fary_rezim_f;  // fuselage landing-light selector
extern int32_t SORB_azs_fary_k;       // wing landing lights extended
extern int32_t SORB_azs_fary_f;       // fuselage landing lights extended
extern int32_t SORB_azs_fary_pol;     // flight-light switch
extern int32_t
    AZS_KOLESO;  // nose-wheel range, 1 small; saved as SORB_azs_koleso, published "AZS_KOLESO"
extern int32_t SORB_azs_koleso_kry;  // its guard, 1 open
extern int32_t NavLightsState;       // not saved: navigation lights as shown
extern int32_t BeaconLightState;     // not saved: beacon as shown
extern int32_t BeaconLightPrevious;  // not saved: the beacon state of the previous tick
// Ids of the five named variables (-1 until registered).
extern int32_t FarySvetLVarId, FarySvetRVarId, FaryVLVarId, FaryVRVarId, SvetPoletVarId;
// The values last written to them.
extern double FarySvetL, FarySvetR, FaryVL, FaryVR, SvetPolet;

// ---- published --------------------------------------------------------------------------------
// Named variables "Fary_svet_L", "Fary_svet_R" (1.0 landing light on, -1.0 taxi, 0.0 off),
// "Fary_v_L", "Fary_v_R" (1.0 extended, 0.1 retracted; kept without bus power), "Svet_polet"
// (1.0 flight light on). The switches also reach the cockpit variables and exchanger slots.

// Module initialisation: registers the five named variables.
void LandingLightVarsRegister();
// Gauge group, after the annunciator boards and before the lamp-test countdown.
void LandingLightsUpdate();
void BeaconLightUpdate();

// A landing-light selector's shown value: 1.0 landing with the light extended, -1.0 taxi (even
// retracted), else 0.0.
double LandingLightValue(int8_t selector, int32_t extended);
// The extend/retract switch, shared by the panel and the virtual cockpit: toggles it and tells the
// simulator the new position.
void LandingLightPositionToggle(int32_t& extended);
// The nose-wheel range selector: left toggles it while its guard is open; right toggles the
// guard, and closing it selects the small range.
void SteeringRangeClick(bool right);

}  // namespace navcomplex
