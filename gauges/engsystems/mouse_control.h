// A control of the engineering panels' mouse tables: one area with a tooltip box of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/gauge_builder.h"
#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

// The area (x, y, w, h) of the gauge: a parent holding the tooltip (none for a null text) and one
// child over the whole of it that calls `f` for the mouse events in `flags`.
inline void Control(std::vector<frame::MouseDef>& m, const char* tooltip, int32_t x, int32_t y,
                    int32_t w, int32_t h, uint32_t flags, sdk::MouseFunction f,
                    int32_t cursor = sdk::kCursorHand) {
  m.push_back(frame::MouseParent(x, y, w, h));
  if (tooltip != nullptr) m.push_back(frame::MouseTooltip(tooltip));
  m.push_back(frame::MouseChild(0, 0, w, h, cursor, flags, f));
  m.push_back(frame::MouseParentEnd());
}

}  // namespace engsystems
