// Attitude director indicators and their monitor: power switches with their covers, the test
// switch and the horizon adjustments (the indicators join later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t SORB_azs_pkp_l;      // left indicator and gyro 1 power
extern int32_t SORB_azs_pkp_p;      // right indicator and gyro 2 power
extern int32_t SORB_azs_mgv_k;      // gyro 3 power
extern int32_t SORB_azs_bkk_pit;    // monitor power
extern int32_t SORB_azs_pkp_l_kry;  // covers, 1 open
extern int32_t SORB_azs_pkp_p_kry;
extern int32_t SORB_azs_mgv_k_kry;
extern int32_t SORB_azs_bkk_pit_kry;
extern int32_t SORB_azs_bkk_test_kry;
extern int8_t BkkTestSwitch;        // not saved: monitor test switch 0, 1 (middle, rest), 2
extern int8_t BkkTestReturnTimer;   // not saved: ticks until it springs back to the middle
extern double SORB_pkp_l_tang_dop;  // left horizon adjustment -135..135
extern double SORB_pkp_p_tang_dop;  // right horizon adjustment

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
