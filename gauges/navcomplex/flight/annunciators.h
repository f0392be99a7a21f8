// Annunciator boards and lamp test (the boards join later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t VK730_KONTR_LAMP;  // not saved: lamp test running; published "VK730_KONTR_LAMP"

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
