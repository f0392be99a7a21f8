// Gear lever, stabilizer and trim: the yaw-damper switch (the controls join later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t SORB_absu_dempf_rp;  // yaw-damper switch

// ---- published: none until the model lands (published names are given above).

extern int8_t StabManualTimer;  // manual stabilizer switch countdown, ticks

}  // namespace navcomplex
