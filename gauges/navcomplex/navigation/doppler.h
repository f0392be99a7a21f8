// The Doppler ground-speed and drift meter (DISS): it measures ground speed and drift from the
// simulator's velocities and passes them to the navigation computer in work mode; in test mode it
// gives a fixed 710 km/h with no drift; in memory mode, unpowered, or in work mode at 180 km/h or
// less (no signal) it does not deliver and the computer falls back on its memory mode. The failure
// state reaches DissFailed one tick late. Its three switch gauges are here.
#pragma once

#include <cstdint>

#include "frame/last_finite.h"
#include "frame/module_local.h"
#include "frame/save_load.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// InDcPower, InBus5Powered (exchanger, read at the end of the previous tick); host tokens 551 and
// 552 (longitudinal and lateral velocity, ft/s), 77 and 79 (pitch and bank, degrees), 554 and 555
// (north and east velocity, ft/s), 86 (true heading, degrees).

// ---- owned --------------------------------------------------------------------------------------
// Switches, saved with the flight: power (0/1), land/sea (0/1, nothing beyond its own state) and
// the mode (0 test, 1 memory, 2 work).
extern int32_t SORB_diss_azs_vkl;
extern int32_t SORB_diss_suscha_vkl;
extern int8_t SORB_diss_azs_rezim;
// Powered (both buses), the measured ground speed (km/h) and drift (degrees, -180..180), the speed
// for signal detection (km/h), and the failure state computed this tick (0 delivers, 1 not).
extern int32_t DissPowered;
extern double DissMeasuredSpeed;
extern double DissMeasuredDrift;
extern double DissSignalSpeed;
extern int32_t DissFailureState;
// What the navigation computer uses: ground speed (km/h) and drift (degrees), held while neither
// work nor test mode delivers; DissFailed (1: the computer is in memory mode) and DissTestMode.
extern double DissGroundSpeed;
extern double DissDriftAngle;
extern int32_t DissFailed;
extern int32_t DissTestMode;
// 1 while DissGroundSpeed and DissDriftAngle still hold the test values (from a test output until
// the next work output): on the tick the switch leaves test for memory they are no measurement.
extern int32_t DissHoldsTestValues;

// ---- published ----------------------------------------------------------------------------------
// For software outside the package, as they stood at the start of the tick: "PP_DISS_SKOR" (33,
// the measured ground speed), "PP_DISS_SNOS" (33, the measured drift), "PP_DISS_PAM" (34, 32-bit
// 0/1: DissFailed).
extern frame::PublishedDouble PP_DISS_SKOR;
extern frame::PublishedDouble PP_DISS_SNOS;
extern int32_t PP_DISS_PAM;

// Module initialisation and deinitialisation: the published names.
void DissVarsRegister();
void DissVarsUnregister();
// System group, first after the joystick, before the air data.
void DissUpdate();

// ---- formulas -----------------------------------------------------------------------------------
constexpr double kFeetPerSecondToKmh = 1.09728;
// The speed the signal detection sees, km/h: the body velocities (ft/s) corrected for pitch and
// bank (degrees).
double SignalDetectionSpeed(double longitudinal, double lateral, double pitch, double bank);
// The track angle (degrees, 0..360) of the north and east ground velocities (km/h) whose
// resultant is `groundSpeed`.
double TrackAngleOf(double north, double east, double groundSpeed);
// Track minus heading brought into -180..180 by one correction.
double DriftOf(double track, double heading);

// ---- gauges -------------------------------------------------------------------------------------
sdk::GaugeHeader* AzsDissPitGauge();
sdk::GaugeHeader* AzsDissSushaGauge();
sdk::GaugeHeader* AzsDissRezimGauge();

}  // namespace navcomplex
