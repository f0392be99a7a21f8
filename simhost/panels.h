// Panels: the gauges the stand-in has open.
#pragma once

#include <cstdint>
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
  // The element tree in drawing order as the last frame found it. Each element keeps what its
  // place in that order depends on: the slot of its parent's child list (or of the gauge's
  // element list) that holds it, its own child list and the slot that ended it, and its own
  // hidden flag. A frame walks the tree again only when one of these has changed.
  struct FrameElement {
    sdk::ElementHeader* element;
    sdk::ElementHeader** slot;
    sdk::ElementHeader** children;
    sdk::ElementHeader* const* childrenEnd;  // the null after its last child
    uint32_t ownHidden;                      // its image flags' hidden bit
    bool hidden;                             // by its own flag or a parent's
  };
  std::vector<FrameElement> frameElements;
  sdk::ElementHeader** frameRoot = nullptr;  // the gauge's element list when it was walked
  bool frameWalked = false;
};

}  // namespace simhost
