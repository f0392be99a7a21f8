// Communication radios and intercom: the intercom selector and toggles (not saved; the radios'
// model joins later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int8_t SpuSelector;  // six-position selector 0..5
extern int32_t SpuToggle1;
extern int32_t SpuToggle2;

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
