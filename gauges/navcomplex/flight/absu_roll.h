// Autopilot roll channel: its remembered and set headings (the channel joins later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern double SORB_absu_kurs_zap;  // heading memorised for mode 2, degrees
extern double SORB_absu_kurs_zad;  // set heading of the roll channel, degrees
extern double AbsuAileronDemand;   // not saved: |aileron command| x 0.006104, 0..100

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
