// Autopilot control panel and power switch: its switches, covers, lamps, selector, turn handle
// and pitch wheel; the guarded power switch "AZS_SAU_STU"; AbsuPultUpdate runs the joystick's
// turn handle and pitch wheel, the fast-alignment cover's timer and its 18-update pulse.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// JoyCmdState and JoyCmdAssigned of commands 24, 43, 48, 49, JoyAxisActive and JoyAxisValue of
// channel 8 (joystick); ap_tang_speed (joystick file); SORB_ap_tang_rezim, SORB_stu_tang_rezim,
// AbsuRollOverrideTicks (mode logic); AbsuSimRunning (autopilot frame).

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t
    AZS_SAU_STU;  // autopilot power switch; saved as SORB_azs_sau_stu, published "AZS_SAU_STU"
extern int32_t SORB_azs_sau_stu_kry;        // its guard, 1 open
extern int32_t SORB_absu_pult_key_kren;     // roll channel switch
extern int32_t SORB_absu_pult_key_tang;     // pitch channel switch
extern int32_t SORB_absu_pult_key_p_nav;    // navigation arming switch
extern int32_t SORB_absu_podg_nav;          // navigation modes armed
extern int32_t SORB_absu_pult_key_p_pos;    // approach arming switch
extern int32_t SORB_absu_podg_pos;          // approach armed
extern int32_t SORB_absu_pult_key_str;      // flight director switch
extern int32_t SORB_absu_pult_key_bolt;     // turbulence switch
extern int32_t SORB_absu_pult_kolpak_n;     // cover of the turbulence switch
extern int32_t SORB_absu_pult_lamp_sbr_pr;  // mode-cancel lamp, 1 lit
extern int32_t SORB_absu_pult_lamp_stab;    // stabilisation lamp, 1 lit
extern int8_t SORB_absu_pult_perekl;        // situation-indicator selector: 0 left, 2 right
extern double SORB_absu_pult_tang_zad;      // pitch wheel, degrees -17..17

// Working state, not saved: the turn handle's joystick axis (scaled, degrees, and filtered), the
// fast-alignment button's cover (1 open) and its timer, the alignment pulse's countdown, and
// joystick command 24 as last seen.
extern double AbsuTurnAxisScaled;
extern double AbsuTurnAxisFiltered;
extern int32_t AbsuAlignCoverOpen;
extern int32_t AbsuAlignCoverTicks;
extern int32_t AbsuAlignPulseTicks;
extern int32_t AbsuTurnCommandPrevious;
// The channel state frames as last drawn (0 unpowered, 1 ready, 2 engaged).
extern int32_t AbsuRollStateFrame;
extern int32_t AbsuPitchStateFrame;

// ---- published: AbsuTurnHandleCentred (mode logic); exchanger slot 46 (both channels ready)
// from the panel's drawing, only while it is shown.
extern double PU_TURN;       // turn handle, degrees of bank -30..30
extern int32_t AbsuPulse18;  // the panel's 18-tick alignment pulse, 0/1

// Once per tick in the gauge group.
void AbsuPultUpdate();
// The pitch wheel moved by `step` within -17..17; with an engaged pitch mode above 2 both pitch
// modes drop to 2.
void AbsuPitchWheelStep(double step);

sdk::GaugeHeader* AbsuPultGauge();
sdk::GaugeHeader* AzsSauStuGauge();

}  // namespace navcomplex
