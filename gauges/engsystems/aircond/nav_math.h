// Atmosphere math of the engineering module: the standard-atmosphere temperature at an altitude
// and a value corrected by the ratio of standard to actual absolute temperature. Stateless; the
// module keeps one instance for the library's life.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL engsystems {

class NavMath {
 public:
  NavMath() {}
  ~NavMath() {}

  // deg C at altitude h (metres). Kind 0 is the standard atmosphere; every other kind gives 0.0.
  double IsaTemperature(double h, int32_t kind) const;
  // v x sqrt((standard temperature at h + 273) / (t + 273)), t in deg C. At t <= -273 there is no
  // absolute temperature to divide by, and v comes back unchanged.
  double TemperatureCorrected(double v, double h, double t) const;
};

extern NavMath NavMathInstance;

}  // namespace engsystems
