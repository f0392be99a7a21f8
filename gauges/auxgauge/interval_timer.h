// The interval timer of the fire panel's blink and the transponder's reply lamp: it measures
// simulation time (token 604, seconds), so a paused simulator stops it.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL auxgauge {

class AuxIntervalTimer {
 public:
  // Remembers the current simulation time and runs.
  void Start();
  // Seconds since Start while running, else 0.0.
  double Elapsed() const;
  void Stop() { running = 0; }

  int32_t running = 0;
  double startSeconds = 0.0;
};

}  // namespace auxgauge
