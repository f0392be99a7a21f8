// Shared pieces of the flight instruments' gauge tables: image flags, mouse flags and small
// element builders.
#pragma once

#include <cstdint>

#include "frame/gauge_builder.h"
#include "sdk/panels.h"

namespace navcomplex::instruments {

inline constexpr uint32_t kImage = sdk::kImageUseTransparency | sdk::kImageUseErase;
inline constexpr uint32_t kLit = kImage | sdk::kImageUseBright;  // self-lit: lamps, digits
// Lit by the panel lighting.
inline constexpr uint32_t kPanelLit = kImage | sdk::kImageUseLuminous;
inline constexpr uint32_t kLeftRepeat = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat;
inline constexpr uint32_t kBothRepeat =
    sdk::kMouseLeftSingle | sdk::kMouseRightSingle | sdk::kMouseDownRepeat;
// A push button: pressed, held, released and left.
inline constexpr uint32_t kPushButton =
    sdk::kMouseLeftSingle | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease | sdk::kMouseLeave;

// An icon drawn by image number; -1 not drawn.
inline frame::ElementDef Icon(uint32_t bitmap, int32_t x, int32_t y, uint32_t pictures,
                              sdk::ElementCallback callback, uint32_t flags = kImage) {
  return {.kind = sdk::kElementIcon,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .flags = flags,
          .callback = callback,
          .pictures = pictures};
}

inline frame::ElementDef Needle(uint32_t bitmap, int32_t x, int32_t y, int32_t pivotX,
                                int32_t pivotY, sdk::ElementCallback callback,
                                uint32_t flags = kImage) {
  return {.kind = sdk::kElementNeedle,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .pivotX = pivotX,
          .pivotY = pivotY,
          .flags = flags | sdk::kImageNoRotation,
          .callback = callback};
}

inline frame::ElementDef Overlay(uint32_t bitmap, int32_t x = 0, int32_t y = 0,
                                 uint32_t flags = kImage) {
  return {.kind = sdk::kElementStatic, .bitmap = bitmap, .x = x, .y = y, .flags = flags};
}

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
