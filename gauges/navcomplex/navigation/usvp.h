// The speed indicator USVP: one needle that shows the Doppler ground speed or the true airspeed,
// by its mode switch, at 0.36 degrees per km/h (a full turn is 1000 km/h). The needle stays where
// it is while its source does not deliver.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// UsvpGroundSpeed, UsvpTrueAirspeed (km/h, copied by the instrument power feed); DissFailed,
// DissTestMode (Doppler); SvsPowered (air data).

// ---- owned --------------------------------------------------------------------------------------
// The mode, saved with the flight: 0 ground speed, 1 true airspeed; the needle's angle (degrees,
// as the gauge last drew it).
extern int32_t SORB_usvp_rezim;
extern double UsvpNeedleAngle;

// ---- published ----------------------------------------------------------------------------------
// Nothing.

// The needle's angle (degrees) for a speed (km/h).
double UsvpAngleOf(double speed);

sdk::GaugeHeader* UsvpGauge();

}  // namespace navcomplex
