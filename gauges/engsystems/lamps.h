// How the module's element callbacks light their pictures: each function sets or clears image
// flags of the element (0x4 lamp lit, 0x4000 lit by panel lighting) and gives the frame to show.
// A null element only gives the frame.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

// A panel lamp: lit (frame 1) with DC power and a non-zero state; else frame 2 while panel
// lighting is on, 0 otherwise. A null state counts as 0.
uint32_t LampFrameLit(sdk::ElementHeader* element, const int32_t* state);
// A stand-alone lamp: lit (frame 1) with DC power and a non-zero state, else frame 0.
uint32_t LampFrameLitNoPanel(sdk::ElementHeader* element, int32_t state);
// A switch with two positions (frames 0, 1), three (0..2) or four (0..3); with panel lighting on
// the lit frames follow (+2, +3, +4).
uint32_t SwitchFrame2(sdk::ElementHeader* element, int32_t state);
uint32_t SwitchFrame3(sdk::ElementHeader* element, int32_t state);
uint32_t SwitchFrame4(sdk::ElementHeader* element, int32_t state);
// A face under panel or gauge lighting: frame 1 while the lighting is on.
uint32_t PanelLitFrame(sdk::ElementHeader* element);
uint32_t GaugeLitFrame(sdk::ElementHeader* element);
// Only the lighting flag of the element.
void GaugeLitElement(sdk::ElementHeader* element);
void PanelLitElement(sdk::ElementHeader* element);

}  // namespace engsystems
