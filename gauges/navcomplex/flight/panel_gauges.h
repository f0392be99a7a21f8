// Shared pieces of the cockpit panels' gauge tables (boards, switches, levers, lamps, knobs,
// drums): image and mouse flags, the callbacks that read a value or flip a switch, and the element
// builders they repeat.
#pragma once

#include <cstdint>

#include "frame/gauge_builder.h"
#include "sdk/panels.h"

namespace navcomplex::panels {

inline constexpr uint32_t kImage = sdk::kImageUseTransparency | sdk::kImageUseErase;
inline constexpr uint32_t kLit = kImage | sdk::kImageUseBright;
inline constexpr uint32_t kSingle = sdk::kMouseLeftSingle;
inline constexpr uint32_t kLeftRepeat = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat;
inline constexpr uint32_t kBothRepeat =
    sdk::kMouseLeftSingle | sdk::kMouseRightSingle | sdk::kMouseDownRepeat;
inline constexpr double kDark = -1.0;  // an icon value that draws nothing

inline bool RightButton(uint32_t flags) { return (flags & sdk::kMouseRightSingle) != 0; }

inline double Zero(sdk::ElementHeader*) { return 0.0; }
template <auto& Value>
double ValueOf(sdk::ElementHeader*) {
  return Value;
}
template <auto& Values, int Index>
double ItemOf(sdk::ElementHeader*) {
  return Values[Index];
}
// A click flips a 0/1 switch.
template <int32_t& Value>
int32_t Toggle(sdk::PixPoint*, uint32_t) {
  Value = Value == 1 ? 0 : 1;
  return 1;
}

// An icon of `pictures` images; the callback picks the image, kDark draws none.
inline frame::ElementDef Icon(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback callback,
                              uint32_t pictures, uint32_t flags = kImage) {
  return {.kind = sdk::kElementIcon,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .flags = flags,
          .callback = callback,
          .pictures = pictures};
}

// A needle turning about (pivotX, pivotY) of its image, the image itself not rotated (an
// instrument's pointer, a knob's pointer, a card's index); the callback gives the angle in degrees.
inline frame::ElementDef KnobNeedle(uint32_t bitmap, int32_t x, int32_t y,
                                    sdk::ElementCallback callback, int32_t pivotX = 10,
                                    int32_t pivotY = 10) {
  return {.kind = sdk::kElementNeedle,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .pivotX = pivotX,
          .pivotY = pivotY,
          .flags = kImage | sdk::kImageNoRotation,
          .callback = callback};
}

// A counter drum: the image moves with the callback's value.
inline frame::ElementDef MovingDrum(uint32_t bitmap, int32_t x, int32_t y,
                                    sdk::ElementCallback callback) {
  return {.kind = sdk::kElementMoving,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .flags = kImage,
          .callback = callback};
}

// A static picture: the gauge's background, or a plate at (x, y).
inline frame::ElementDef Overlay(uint32_t bitmap, int32_t x = 0, int32_t y = 0,
                                 uint32_t flags = kImage) {
  return {.kind = sdk::kElementStatic, .bitmap = bitmap, .x = x, .y = y, .flags = flags};
}

}  // namespace navcomplex::panels
