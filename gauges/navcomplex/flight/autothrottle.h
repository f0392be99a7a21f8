// Autothrottle law: its preparation and channel state (the law joins later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t SORB_at_podg_dig;   // preparation countdown, ticks
extern int32_t SORB_at_podg_trig;  // prepared, 0/1
extern int32_t SORB_at_kanal_1;    // channel 1 chosen by the selector, 0/1
extern int32_t SORB_at_kanal_2;    // channel 2 chosen by the selector, 0/1

// ---- published: none until the model lands (published names are given above).

extern int32_t AbsuBus113Powered;  // autothrottle bus powered, 0/1
extern double AtServo1;  // joystick lever 1 position, (16384 - axis) / 2
extern double AtServo3;  // joystick lever 3 position

}  // namespace navcomplex
