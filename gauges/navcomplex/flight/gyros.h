// Vertical gyros and the attitude comparator: three gyros with their start errors and drifts,
// erection towards the apparent vertical, fast alignment, the turn cutoff, the indications for the
// attitude indicators, the averages the autopilot flies on and the comparator's failure flags.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// InDcPower, InBus5Powered, InBus6Powered, InBus7Powered (cockpit variables); the gyro switches
// SORB_azs_pkp_l, SORB_azs_pkp_p, SORB_azs_mgv_k, the comparator's SORB_azs_bkk_pit and
// BkkTestSwitch (attitude indicators); AbsuPulse18 (autopilot panel's alignment pulse);
// AbsuSimRunning (autopilot frame); AP_KREN_ON and AP_TANG_ON (mode logic, dropped here); host
// tokens 70 (turn rate x 128, degrees per second), 77 (pitch), 79 (bank), 551 and 552 (velocity
// components).

// ---- owned; the SORB_ values are saved with the flight under their own names -------------------
// Errors, indicated minus true, degrees.
extern double SORB_cgv1_error_tang;  // gyro 1 pitch error
extern double SORB_cgv1_error_kren;  // gyro 1 bank error
extern double SORB_cgv2_error_tang;
extern double SORB_cgv2_error_kren;
extern double SORB_cgv3_error_tang;
extern double SORB_cgv3_error_kren;
// Indicated pitch and bank, degrees: error + attitude while powered, frozen while not.
extern double Cgv1PitchErrorOut;
extern double Cgv1BankErrorOut;
extern double Cgv2PitchErrorOut;
extern double Cgv2BankErrorOut;
extern double Cgv3PitchErrorOut;
extern double Cgv3BankErrorOut;
extern int32_t Cgv1Failed;  // comparator failure flags, 0/1
extern int32_t Cgv2Failed;
extern int32_t Cgv3Failed;
extern double Cgv1Drift;  // bank drift per running update, degrees
extern double Cgv2Drift;
extern double Cgv3Drift;
extern int32_t Cgv1Powered;  // switch, DC power and the gyro's bus (7, 6, 5)
extern int32_t Cgv2Powered;
extern int32_t Cgv3Powered;
// Erection signs, -1 or +1, kept while the difference is 0.
extern int32_t Cgv1BankSign, Cgv1PitchSign;
extern int32_t Cgv2BankSign, Cgv2PitchSign;
extern int32_t Cgv3BankSign, Cgv3PitchSign;
extern int32_t BkkPowered;           // comparator powered: its switch, DC power, bus 7
extern double CgvTurnRate;           // token 70
extern double AbsuVelocityX;         // token 551 x 0.911, km/h
extern double AbsuVelocityZ;         // token 552 x 0.911, km/h
extern double CgvSpeed;              // km/h
extern double CgvRefBank;            // apparent vertical's bank, degrees -80..80
extern int32_t CgvTurnCounter;       // 0..210
extern int32_t CgvErectCutoff;       // 1 while the counter is above 170: no bank erection
extern double CgvHostPitchPrevious;  // token 77 as read at the previous update

// ---- published ----------------------------------------------------------------------------------
// For the attitude indicators: gyro 1 and gyro 2, degrees.
extern double AdiBank;
extern double AdiPitch;
extern double AdiRightBankSrc;
extern double AdiRightPitchSrc;
// For the autopilot's laws at the next update: the average of the working gyros, degrees.
extern double AbsuAvgBank;
extern double AbsuAvgPitch;

// Autopilot initialisation: the start errors and drifts from the tick counter.
void GyrosStart(int64_t tick);
// Autopilot update, block 2: the comparator's power.
void BkkPowerUpdate();
// Autopilot update, block 15: the gyros and the comparator.
void GyrosUpdate();

// ---- formulas ----------------------------------------------------------------------------------
struct GyroStartErrors {
  double pitch1, bank1, pitch2, bank2, pitch3, bank3;
  double drift1, drift2, drift3;
};
GyroStartErrors GyroStartErrorsOf(int64_t tick);
// The erection sign of a difference: -1 above 0, +1 below, `previous` at 0.
int32_t ErectionSign(double difference, int32_t previous);
// The bank of the apparent vertical in a turn, degrees, clamped to -80..80.
double ApparentBank(double bank, double turnRateToken, double speedKmh);
// One fast-alignment step of an error: moved by 0.75 x sign x gain, then 0 when within 0.8.
double AlignStep(double error, int32_t sign, double gain);
// Which gyros disagree: the gyro whose value is more than `threshold` off one other while the
// other two agree, or all three when every pair disagrees. Bits 0..2 for gyros 1..3.
uint32_t ComparatorFailures(double v1, double v2, double v3, double threshold);

}  // namespace navcomplex
