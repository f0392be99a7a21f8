/*
 * Every frame function goes through SetFlag, so the null check and the flag updates sit in one
 * place. MainDcPower and the lighting flags QV_PANEL_LIGHT and QV_GAUGE_LIGHT, which the master
 * update's lighting step sets each tick, decide both the flag and the frame.
 */
#include "lamps.h"

#include "electrical.h"
#include "shared_vars.h"

namespace engsystems {
namespace {

// Only the given bits change; the element's other image flags stay as they were.
void SetFlag(sdk::ElementHeader* element, uint32_t flag, bool on) {
  if (element == nullptr) return;
  if (on) {
    element->image_flags |= flag;
  } else {
    element->image_flags &= ~flag;
  }
}

// The switch's frame, moved to its lit pictures while panel lighting is on.
uint32_t SwitchFrame(sdk::ElementHeader* element, uint32_t frame, uint32_t litOffset) {
  const bool lit = QV_PANEL_LIGHT != 0;
  SetFlag(element, sdk::kImageUseLuminous, lit);
  // For example, SwitchFrame3 with state 2 gives frame 5 under panel lighting and frame 2 without
  // it.
  return lit ? frame + litOffset : frame;
}

}  // namespace

uint32_t LampFrameLit(sdk::ElementHeader* element, const int32_t* state) {
  const bool on = MainDcPower != 0 && state != nullptr && *state != 0;
  SetFlag(element, sdk::kImageUseBright, on);
  // A lit lamp shows frame 1 even under panel lighting; only an unlit lamp takes frame 2.
  if (on) return 1;
  return QV_PANEL_LIGHT != 0 ? 2 : 0;
}

uint32_t LampFrameLitNoPanel(sdk::ElementHeader* element, int32_t state) {
  const bool on = MainDcPower != 0 && state != 0;
  SetFlag(element, sdk::kImageUseBright, on);
  return on ? 1 : 0;
}

uint32_t SwitchFrame2(sdk::ElementHeader* element, int32_t state) {
  return SwitchFrame(element, state != 0 ? 1 : 0, 2);
}

uint32_t SwitchFrame3(sdk::ElementHeader* element, int32_t state) {
  return SwitchFrame(element, static_cast<uint32_t>(state), 3);
}

uint32_t SwitchFrame4(sdk::ElementHeader* element, int32_t state) {
  return SwitchFrame(element, static_cast<uint32_t>(state), 4);
}

uint32_t PanelLitFrame(sdk::ElementHeader* element) {
  // The flag and the frame come from the same test, so they always agree.
  PanelLitElement(element);
  return QV_PANEL_LIGHT != 0 ? 1 : 0;
}

uint32_t GaugeLitFrame(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return QV_GAUGE_LIGHT != 0 ? 1 : 0;
}

void GaugeLitElement(sdk::ElementHeader* element) {
  SetFlag(element, sdk::kImageUseLuminous, QV_GAUGE_LIGHT != 0);
}

void PanelLitElement(sdk::ElementHeader* element) {
  SetFlag(element, sdk::kImageUseLuminous, QV_PANEL_LIGHT != 0);
}

}  // namespace engsystems
