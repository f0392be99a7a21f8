// Attitude director indicators and their monitor: "PKP_Left" and "PKP_Right" show the attitude of
// vertical gyros 1 and 2, the flight-director bars, the autothrottle's speed index, the deviation
// indices, three flags, a slip ball and a horizon adjustment; the guarded switches "AZS_PKP_L",
// "AZS_PKP_P", "AZS_MGV_K", "AZS_BKK_Pit" power the indicators with gyros 1 and 2, gyro 3 and the
// monitor; "AZS_BKK_Test" tests the monitor and "BKK_TEST_LAMP" shows the test.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// AdiLeftBank, AdiLeftPitch, AdiRightBank, AdiRightPitch (instrument power feed, degrees); the
// director outputs AdiRollCommand, AdiPitchCommand, AbsuCourseIndex, AbsuGlideIndex,
// AbsuSpeedIndex, AdiLocNoSignal, AdiGlideNoSignal, AdiCourseFlag, AdiGlideFlag, AbsuPulse18,
// AtTestActive (autopilot); AT_ON (autothrottle panel, saved as SORB_at_on); Cgv1Failed,
// Cgv2Failed, BkkPowered (vertical gyros); host token 69 (slip ball).

// ---- owned; the SORB_ values are saved with the flight under their own names -------------------
extern int32_t SORB_azs_pkp_l;      // left indicator and gyro 1 power
extern int32_t SORB_azs_pkp_p;      // right indicator and gyro 2 power
extern int32_t SORB_azs_mgv_k;      // gyro 3 power
extern int32_t SORB_azs_bkk_pit;    // monitor power
extern int32_t SORB_azs_pkp_l_kry;  // covers, 1 open
extern int32_t SORB_azs_pkp_p_kry;
extern int32_t SORB_azs_mgv_k_kry;
extern int32_t SORB_azs_bkk_pit_kry;
extern int32_t SORB_azs_bkk_test_kry;
extern int8_t BkkTestSwitch;         // not saved: monitor test switch 0, 1 (middle, rest), 2
extern int8_t BkkTestReturnTimer;    // not saved: ticks until it springs back to the middle
extern double SORB_pkp_l_tang_dop;   // left horizon adjustment -135..135 in steps of 5
extern double SORB_pkp_p_tang_dop;   // right horizon adjustment
extern int32_t PkpLeftAttitudeFlag;  // not saved: -1 the left indicator is valid, 0 flag shown

// ---- published --------------------------------------------------------------------------------
// Exchanger slot 41 (XchgLeftAdiValid): 1.0 while the left indicator is valid, else 0.0. The
// left adjustment is the named variable "ROTATE_PITCH", the left switch feeds "BLENK_AG".

// Gauge group, last: the left attitude flag and slot 41.
void PkpLeftUpdate();

sdk::GaugeHeader* PkpLeftGauge();
sdk::GaugeHeader* PkpRightGauge();
sdk::GaugeHeader* AzsPkpLGauge();
sdk::GaugeHeader* AzsPkpPGauge();
sdk::GaugeHeader* AzsMgvKGauge();
sdk::GaugeHeader* AzsBkkPitGauge();
sdk::GaugeHeader* AzsBkkTestGauge();
sdk::GaugeHeader* BkkTestLampGauge();

// ---- formulas -----------------------------------------------------------------------------------
// An indicator is valid while powered, outside a fast alignment, with the test switch in the
// middle and its gyro not failed by the comparator.
bool AdiValid(int32_t power, int32_t pulse, int32_t testSwitch, int32_t gyroFailed);
// The sphere's vertical offset, pixels: (adjustment / 10 + pitch) limited to +-40 degrees, at
// 1.5 pixels per degree.
double SphereOffset(double adjustment, double pitch);
// The director bars: the pitch bar x 7 within +-70, -60 without glide slope or under test; the
// roll bar x -2.8 within +-70, +60 without localizer or under test.
double PitchBarOffset(double command, bool noSignal, bool test);
double RollBarOffset(double command, bool noSignal, bool test);
// The horizon adjustment one click down or up: steps of 5 within +-135.
double AdjustmentStep(double value, int direction);

}  // namespace navcomplex
