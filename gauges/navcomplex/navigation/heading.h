// The heading system (TKS): two gyro units (1 the main, 2 the standby) whose headings wander from
// the true heading by earth rotation, meridian convergence, a small drift and the gimbal error in
// a bank; two magnetic correction units that slew a correction onto each gyro heading so that the
// corrected heading follows an induction magnetic sensor plus the variation set on the variation
// panels; three modes (magnetic slaving, free gyro, true-heading slaving) and a fast alignment;
// and the value sets of an outside navigation add-on (K-58 sets 1 and 2, a satellite receiver)
// bound by name while it publishes them. Its first step copies the bus power that every later
// function of the tick reads. All angles are degrees.
#pragma once

#include <cstdint>

#include "frame/last_finite.h"
#include "frame/module_local.h"
#include "frame/save_load.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// InDcPower, InBus8Powered, InBus6Powered (exchanger, cockpit variables); the TKS panel's
// SORB_tks_pult_rezim, SORB_tks_pult_korr_agr, SORB_tks_pult_potreb, SORB_tks_schirota_zad,
// TksAlignButton, SORB_azs_ga1_vkl, SORB_azs_ga2_vkl, TksGa1PowerSwitch, SORB_km5_v1_sklon,
// SORB_km5_v2_sklon; the copies TksArret1Power, TksArret2Power, TksKorrBgmk1Power,
// TksKorrBgmk2Power (instrument power feed, previous tick); AdiBank, AdiRightBankSrc (vertical
// gyros, this tick); K58N1Switch; for the published variables NvuCurrentZ,
// NvuTrackAngle, GearLeverPos, AbsuGroundConfigLamp, SORB_nvu_smen_trig_2, NvuSpeedValid,
// Rv5m1AltitudeOut. Host tokens 1 (tick counter), 5 (clock seconds), 71 (latitude), 72
// (longitude), 79 (bank), 81 (magnetic heading), 82 (magnetic variation), 86 (true heading), 336
// (simulation rate), 551 (speed) and 604 (simulation seconds).

// ---- owned
// --------------------------------------------------------------------------------------- The bus
// power flag of most instruments: a copy of InDcPower, 1 before the first step.
extern int32_t BusPower;

// Per gyro unit, saved with the flight under these names: its position (the heading its gyro
// holds, 0..360), the accumulated difference between position and true heading, its heading
// output (position plus gimbal error, not wrapped), the position of its magnetic correction unit
// (not wrapped), and the longitude at which the convergence term was last applied.
extern double SORB_tks_ga_1_pos, SORB_tks_ga_2_pos;
extern double SORB_tks_ga_1_error, SORB_tks_ga_2_error;
extern double SORB_tks_ga_1_kurs, SORB_tks_ga_2_kurs;
extern double SORB_tks_bgmk_1_pos, SORB_tks_bgmk_2_pos;
extern double SORB_tks_long_old_1, SORB_tks_long_old_2;
// Per gyro unit, not saved: drift (degrees per 6-second step, set at start), power, failure and
// bank-limit flags (0 or 1), the corrected heading of the step, the slaving direction (+1, -1)
// and the correction unit's direction (+1.0, -1.0).
extern double TksGa1Drift, TksGa2Drift;
extern int32_t TksGa1Powered, TksGa2Powered;
extern int32_t TksGa1Failed, TksGa2Failed;
extern int32_t TksGa1BankLimit, TksGa2BankLimit;
extern double TksGa1Corrected, TksGa2Corrected;
extern int8_t TksGa1SlewDirection, TksGa2SlewDirection;
extern double TksBgmk1Direction, TksBgmk2Direction;

// Magnetic sensor, saved: simulation time (s) and speed (km/h) of the last sample, the smoothed
// longitudinal acceleration (m/s2, -10..10), the sensor's relative bank (-20..20) and its heading
// needle. Not saved: the tick count it last saw.
extern double SORB_pdk_sim_elaps_sec_old;
extern double SORB_pdk_sim_ground_vx_old;
extern double SORB_pdk_prod_usk;
extern double SORB_pdk_id3_kren_otn;
extern double SORB_pdk_45_kurs_str_pos;
extern int64_t MagSensorLastTick;

// Headings every later system reads, taken at the start of a step from the previous step: the
// gyro units', the corrected ones and the consumer unit's. Slots 42 to 45 carry the first four.
extern double TksGa1Heading, TksGa2Heading, TksMk1Heading, TksMk2Heading, TksGpkHeading;
extern int32_t TksModeValue;           // the mode, -1, 0, +1
extern double MagSensorHeading;        // the sensor's needle
extern double TksMagTrueHeading1;      // needle + variation of panel 1 (not wrapped)
extern double TksMagTrueHeading2;      // needle + variation of panel 2
extern double HostMagneticHeading;     // token 81, for the situation indicators
extern double HostMagVariation;        // token 82, for the variation panels
extern double TksTrueHeading;          // token 86 of this step
extern double TksTrueHeadingPrevious;  // token 86 of the previous step
extern double TksCorrectionLatitude;   // the latitude of the earth-rate term: the set latitude
extern double TksLatitude;             // token 71 in degrees
extern double TksLongitude;            // token 72 in degrees
extern double TksAircraftBank;         // token 79 in -180..180
extern double TksSimRate;              // token 336
// The 6-second scheduler of the slow corrections: phase 0 or 3, and whether it is armed.
extern int32_t TksSlowPhase;
extern int32_t TksSlowArmed;

// The outside add-on's values: the latest of each (0 while it is not published), and the set
// selected by the add-on switches.
extern int32_t K58_N1_GOT, K58_N2_GOT, GPS_N1_GOT;
extern double K58_N1_LBU, K58_N2_LBU, GPS_N1_LBU;
extern double K58_N1_LBU_DIF, K58_N2_LBU_DIF, GPS_N1_LBU_DIF;
extern double K58_N1_PU_DELTA, K58_N2_PU_DELTA, GPS_N1_PU_DELTA;
extern int32_t K58SelGot;
extern double K58SelLbu, K58SelLbuDif, K58SelPuDelta;

// ---- published
// ------------------------------------------------------------------------------------- Module
// variables for software outside the package, refreshed at the start of each step:
// "PP_TKS_GA_1_KURS", "PP_TKS_GA_2_KURS", "PP_TKS_GPK_KURS", "PP_TKS_MK_1_KURS",
// "PP_TKS_MK_2_KURS" (33, double, degrees); "PP_TKS_GA_1_OTKAZ", "PP_TKS_GA_2_OTKAZ" (34, 32-bit
// 0 or 1: the failure flags); "PP_TKS_REZIM" (20, the mode); "PP_NVU_SNOS" (33, cross-track
// metres), "PP_NVU_ZPU" (33, desired track); "PP_SOUND_GEAR" (20, gear lever position - 1);
// "PP_SOUND_NE_GOTOV" (34, not ready for take-off), "PP_SOUND_SM_ORT" (34, leg change with valid
// speed); "PP_VPR_OUT" (33, radio altimeter 1's decision height, metres).
extern frame::PublishedDouble PP_TKS_GA_1_KURS, PP_TKS_GA_2_KURS, PP_TKS_GPK_KURS, PP_TKS_MK_1_KURS,
    PP_TKS_MK_2_KURS;
extern int32_t PP_TKS_GA_1_OTKAZ, PP_TKS_GA_2_OTKAZ, PP_TKS_REZIM;
extern frame::PublishedDouble PP_NVU_SNOS, PP_NVU_ZPU;
extern int32_t PP_SOUND_GEAR, PP_SOUND_NE_GOTOV, PP_SOUND_SM_ORT;
extern frame::PublishedDouble PP_VPR_OUT;

// Module initialisation: alignment longitudes, random start positions and drifts, the published
// variables, the add-on bindings cleared.
void TksInit();
// System group, after the autopilot and before the direction finders.
void TksUpdate();
// Step 7 of TksUpdate.
void MagneticSensorUpdate();
// Module deinitialisation: withdraws the published variables in their order.
void TksVarsUnregister();

// ---- formulas
// ------------------------------------------------------------------------------------- A single
// correction of 360 into 0..360 and into -180..180.
// Inline: they run dozens of times a tick from the indicators and the heading system.
inline double Wrap360(double degrees) {
  if (degrees > 360.0) return degrees - 360.0;
  if (degrees < 0.0) return degrees + 360.0;
  return degrees;
}
inline double Wrap180(double degrees) {
  if (degrees > 180.0) return degrees - 360.0;
  if (degrees < -180.0) return degrees + 360.0;
  return degrees;
}
// The gimbal error of a unit at `position` with the aircraft banked `aircraftBank` and the unit
// stabilised to `stabilisedBank` (limited to 40 degrees, *limited set when it had to be): the
// unit's heading output.
double GimbalHeading(double position, double aircraftBank, double stabilisedBank, bool* limited);
// The slew rate of a unit slaved (gyro) or corrected (correction unit) toward a target `d`
// degrees away in `direction`: 0.005 degrees per tick, slower near the target while the alignment
// button multiplies it.
double GyroSlewRate(double d, double direction, int32_t alignButton);
double CorrectionSlewRate(double d, double direction, int32_t alignButton);
// The heading the magnetic sensor senses, before its needle follows: field of unit strength at
// the magnetic heading and the inclination of the latitude, turned by the sensor's bank and
// tilted by the pendulum. Not finite where the field has no horizontal part.
double SensedHeading(double magneticHeading, double latitude, double sensorBank, double tilt);
// The 6-second scheduler: true on the steps that run the slow corrections.
bool SlowCorrectionDue(int32_t& phase, int32_t& armed, double clockSeconds);

}  // namespace navcomplex
