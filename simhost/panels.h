// Panels: the gauges the stand-in has open.
#pragma once

#include <memory>
#include <utility>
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
  // The element tree flattened for a frame (element, hidden), kept so that frames reuse its room.
  std::vector<std::pair<sdk::ElementHeader*, bool>> frameElements;
};

}  // namespace simhost
