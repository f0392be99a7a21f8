// The air-data system (SVS): Mach number and true airspeed for the navigation computer, which
// flies on them and a hand-set wind while the Doppler is in memory. A test button gives 900 km/h
// for as long as it is held and 16 ticks after. Its switch and button gauges are here.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// InDcPower, InBus5Powered (exchanger, read at the end of the previous tick); host tokens 64
// (Mach x 65536 / 3.2) and 341 (outside air temperature, degrees C).

// ---- owned --------------------------------------------------------------------------------------
// Switches, saved with the flight: power and heating (0/1; heating does nothing beyond its own
// state).
extern int32_t SORB_svs_azs_vkl;
extern int32_t SORB_svs_azs_obogr;
// Powered (both buses and the switch); the true airspeed the computer uses (km/h: the computed one
// of the previous tick, or 900 while the test is active; held while unpowered); the Mach number;
// the true airspeed computed this tick (km/h).
extern int32_t SvsPowered;
extern double SvsTrueAirspeed;
extern double SvsOutput2;
extern double SvsComputedAirspeed;
// The test button: its timer (ticks), the button flag and its copy for the navigation computer.
extern int8_t SvsTestTimer;
extern int32_t SvsTestButton;
extern int32_t SvsTestMode;

// ---- published ----------------------------------------------------------------------------------
// Nothing.

// System group, after the Doppler and before the navigation computer.
void SvsUpdate();

// ---- formulas -----------------------------------------------------------------------------------
// The Mach number of token 64.
double MachOf(double token64);
// True airspeed (km/h) at a Mach number and an outside air temperature (degrees C).
double TrueAirspeedOf(double mach, double temperature);

// ---- gauges -------------------------------------------------------------------------------------
sdk::GaugeHeader* SvsControlGauge();
sdk::GaugeHeader* AzsSvsPitGauge();
sdk::GaugeHeader* AzsSvsObogrGauge();

}  // namespace navcomplex
