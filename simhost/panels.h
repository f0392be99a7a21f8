// Panels: the gauges the stand-in has open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pictures.h"
#include "sdk/panels.h"

namespace simhost {

struct Module;

// A gauge open on a panel: the module's own gauge record, and the module that owns it.
struct OpenGauge {
  std::string name;
  sdk::GaugeHeader* header = nullptr;
  Module* owner = nullptr;
  std::vector<std::unique_ptr<ElementBitmap>> bitmaps;  // of its drawing elements
};

}  // namespace simhost
