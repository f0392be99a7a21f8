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
  // place in that order and its evaluation depend on: the slot of its parent's child list (or of
  // the gauge's element list) that holds it, its own child list, its own hidden flag and its
  // kind; each child list the slot that ended it (frameEnds). A frame walks the tree again only
  // when one of these has changed.
  struct FrameElement {
    sdk::ElementHeader** slot;
    sdk::ElementHeader* element;
    sdk::ElementHeader** children;
    uint32_t ownHidden;  // its image flags' hidden bit
    uint32_t kind;
  };
  // Each ends in a sentinel entry that never stands (panels.cpp).
  std::vector<FrameElement> frameElements;
  std::vector<sdk::ElementHeader* const*> frameEnds;  // the null after each list's last child
  // The elements a frame evaluates, in drawing order: those shown whose kind has a value. The
  // token record and the callback are those its kind evaluates (a string element's are found
  // when it is evaluated: var is null).
  struct ShownElement {
    sdk::ElementHeader* element;
    sdk::MODULE_VAR* var;
    sdk::ElementCallback* callback;
  };
  std::vector<ShownElement> frameShown;
  sdk::ElementHeader** frameRoot = nullptr;  // the gauge's element list when it was walked
  bool frameWalked = false;
};

}  // namespace simhost
