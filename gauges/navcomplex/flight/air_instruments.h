// Airspeed, Mach, angle-of-attack and turn instruments: the angle-of-attack indicator's warnings
// and countdown (the instruments join later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t AuaspAlphaWarn;  // not saved: angle-of-attack warning, 0/1
extern int32_t AuaspGWarn;      // not saved: load-factor warning, 0/1
extern int32_t AuaspTimer;      // not saved: countdown, ticks (50 after a restored state)

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
