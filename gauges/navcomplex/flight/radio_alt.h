// Radio altimeters: breakers, decision heights, ground-zero offsets and the alert flag (the
// altimeters join later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t SORB_rv_5m_num1_azs_rv;   // radio altimeter 1 breaker
extern int32_t SORB_rv_5m_num2_azs_rv;   // radio altimeter 2 breaker
extern double SORB_rv_5m_num1_warn_alt;  // decision height, metres 0..750
extern double SORB_rv_5m_num2_warn_alt;
extern double SORB_rv_5m_num1_alt_0;  // ground-zero offset, metres
extern double SORB_rv_5m_num2_alt_0;
extern int32_t Rv5m1Alert;        // not saved: radio altimeter 1 alert, 0/1
extern int32_t Rv1Valid;          // not saved: radio altimeter 1 gives a height, 0/1
extern double AbsuRadioAltitude;  // not saved: its height, metres; 3000.0 while not valid

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
