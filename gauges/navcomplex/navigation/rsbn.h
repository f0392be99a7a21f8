// Short-range radio navigation: its panel state (the model joins later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t SORB_azs_rsbn;            // master power switch, 0/1
extern int32_t SORB_azs_rsbn_opozn;      // identification power switch, 0/1
extern int8_t SORB_rsbn_pult_per_1_pos;  // channel tens switch, 0..4
extern int8_t SORB_rsbn_pult_per_2_pos;  // channel units switch, 0..9

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
