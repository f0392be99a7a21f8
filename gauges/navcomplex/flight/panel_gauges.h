// Shared pieces of the cockpit panels' gauge tables (boards, switches, levers, icons): image and
// mouse flags and the two element builders they use.
#pragma once

#include <cstdint>

#include "frame/gauge_builder.h"
#include "sdk/panels.h"

namespace navcomplex::panels {

inline constexpr uint32_t kImage = sdk::kImageUseTransparency | sdk::kImageUseErase;
inline constexpr uint32_t kLit = kImage | sdk::kImageUseBright;
inline constexpr uint32_t kLeftRepeat = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat;
inline constexpr uint32_t kBothRepeat =
    sdk::kMouseLeftSingle | sdk::kMouseRightSingle | sdk::kMouseDownRepeat;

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

// A static picture: the gauge's background.
inline frame::ElementDef Overlay(uint32_t bitmap) {
  return {.kind = sdk::kElementStatic, .bitmap = bitmap, .flags = kImage};
}

}  // namespace navcomplex::panels
