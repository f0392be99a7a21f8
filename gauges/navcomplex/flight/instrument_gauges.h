// Shared pieces of the flight instruments' gauge tables: image flags, mouse flags and small
// element builders.
#pragma once

#include <cstdint>

#include "flight/panel_gauges.h"
#include "frame/gauge_builder.h"
#include "sdk/panels.h"

namespace navcomplex::instruments {

// The image and mouse flags and the icon, needle and picture builders are the panels' own.
using panels::Icon;
using panels::kBothRepeat;
using panels::kImage;
using panels::kLeftRepeat;
using panels::kLit;  // self-lit: lamps, digits
using panels::KnobNeedle;
using panels::Overlay;

// Lit by the panel lighting.
inline constexpr uint32_t kPanelLit = kImage | sdk::kImageUseLuminous;
// A push button: pressed, held, released and left.
inline constexpr uint32_t kPushButton =
    sdk::kMouseLeftSingle | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease | sdk::kMouseLeave;

// A slider: `x` moves it horizontally, `y` vertically (either may be null).
inline frame::ElementDef Slider(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback xOf,
                                sdk::ElementCallback yOf) {
  return {.kind = sdk::kElementSlider,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .flags = kImage,
          .callback = xOf,
          .callbackY = yOf};
}

// A sprite with its offsets and its turn.
inline frame::ElementDef Sprite(uint32_t bitmap, int32_t x, int32_t y, int32_t centreX,
                                int32_t centreY, sdk::ElementCallback xOf, sdk::ElementCallback yOf,
                                sdk::ElementCallback angleOf) {
  return {.kind = sdk::kElementSprite,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .pivotX = centreX,
          .pivotY = centreY,
          .flags = kImage | sdk::kImageNoRotation,
          .callback = xOf,
          .callbackAngle = angleOf,
          .callbackY = yOf};
}

// A 32-bit flag shown as image 1 (set) or 0.
template <int32_t& Flag>
double FlagImage(sdk::ElementHeader*) {
  return Flag != 0 ? 1.0 : 0.0;
}

// A plain breaker: a left click toggles it.
template <int32_t& Flag>
int32_t ToggleFlag(sdk::PixPoint*, uint32_t) {
  Flag = Flag == 0 ? 1 : 0;
  return 1;
}

}  // namespace navcomplex::instruments
