// Turns a gauge written as a table (name, size, element tree, mouse areas, tooltips) into the
// panels-interface records that the simulator reads. This is the only code that knows the record
// layout; system files describe gauges with the plain structs below.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/panels.h"

namespace frame {

struct ElementDef {
  sdk::ElementKind kind = sdk::kElementStatic;
  uint32_t bitmap = 0;
  int32_t x = 0, y = 0;
  int32_t pivotX = 0, pivotY = 0;
  uint32_t flags = sdk::kImageUseTransparency | sdk::kImageUseErase;
  int parent = 0;  // index of an earlier element of the gauge: its parent (unused for the root)
  sdk::ElementCallback callback = nullptr;
  uint32_t token = 0;     // token whose value the element shows when it has no callback
  uint32_t pictures = 0;  // icons: number of images
  std::vector<sdk::NonlinearityEntry> nonlinearity{};  // needles
  double maxDegreesPerTick = 0.0;                      // needles
  uint32_t textSize = 0;                               // strings: text buffer size
  // Strings: the colours (sdk::Rgb words) and the font; no face name means the simulator's
  // default font.
  uint32_t foreColor = 0, backColor = 0;
  const char* fontFace = nullptr;
  uint32_t fontWeight = 0;
  bool failure = false;  // needles that stop on the simulator's failure code 7
  // Drawing elements (static, with flag kImageOwnBitmap): the surface's size in pixels.
  int32_t surfaceWidth = 0, surfaceHeight = 0;
  sdk::ElementCallback callbackAngle = nullptr;  // sprites: the rotation (callback gives x)
  // Sliders, moving images and sprites: the vertical offset (callback gives the horizontal).
  sdk::ElementCallback callbackY = nullptr;
};

// An element tree built in code, each add answering the new element's index for its children.
class ElementList {
 public:
  int Add(ElementDef e) {
    elements_.push_back(std::move(e));
    return static_cast<int>(elements_.size()) - 1;
  }
  int Icon(uint32_t bitmap, int32_t x, int32_t y, int parent, sdk::ElementCallback callback,
           uint32_t pictures) {
    return Add({.kind = sdk::kElementIcon,
                .bitmap = bitmap,
                .x = x,
                .y = y,
                .parent = parent,
                .callback = callback,
                .pictures = pictures});
  }
  // A needle turning about (pivot, pivot) of its bitmap, its value mapped through the scale.
  int Needle(uint32_t bitmap, int32_t x, int32_t y, int parent, sdk::ElementCallback callback,
             std::vector<sdk::NonlinearityEntry> scale, double maxDegrees, int32_t pivot = 3) {
    return Add({.kind = sdk::kElementNeedle,
                .bitmap = bitmap,
                .x = x,
                .y = y,
                .pivotX = pivot,
                .pivotY = pivot,
                .parent = parent,
                .callback = callback,
                .nonlinearity = std::move(scale),
                .maxDegreesPerTick = maxDegrees});
  }
  std::vector<ElementDef> Take() { return std::move(elements_); }

 private:
  std::vector<ElementDef> elements_;
};

struct TooltipArgDef {
  double scale = 1.0;
  sdk::TooltipNumericCallback numeric = nullptr;
  sdk::TooltipTextCallback text = nullptr;
};

struct MouseDef {
  sdk::MouseRectKind kind = sdk::kMouseEnd;
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t cursor = sdk::kCursorNone;
  uint32_t flags = 0;
  sdk::MouseFunction function = nullptr;
  const char* tooltip = nullptr;
  std::vector<TooltipArgDef> args{};
};

// Helpers that read like the mouse table they build.
MouseDef MouseParent(int32_t x = 0, int32_t y = 0, int32_t w = 0, int32_t h = 0);
MouseDef MouseChild(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor, uint32_t flags,
                    sdk::MouseFunction function);
MouseDef MouseTooltip(const char* text, std::vector<TooltipArgDef> args = {});
MouseDef MouseParentEnd();
// A mouse table written in gauge pixels made into the simulator's form, in which each box is
// relative to the parent area around it: every parent's and child's corner less the corner of the
// parent that holds it (a parent's box 0, 0, 0, 0 covers all of what is around it and moves
// nothing).
std::vector<MouseDef> InGaugePixels(std::vector<MouseDef> mouse);

struct GaugeDef {
  const char* name = "";
  uint32_t sizeMm = 0;
  std::vector<ElementDef> elements{};  // element 0 is the root (a static image)
  bool hasMouseTable = true;
  std::vector<MouseDef> mouse{};  // without the closing end entry, which the builder adds
  sdk::GaugeCallback callback = nullptr;
};

// The records of one gauge. Constructed once when the library loads; the addresses it hands
// out stay valid for the library's life.
class Gauge {
 public:
  explicit Gauge(GaugeDef def);
  Gauge(const Gauge&) = delete;
  Gauge& operator=(const Gauge&) = delete;

  sdk::GaugeHeader* header() { return &header_; }
  sdk::ElementHeader* element(std::size_t index);
  std::size_t elementCount() const { return elements_.size(); }
  const sdk::MouseRect* mouseTable() const { return header_.mouse_rect; }

 private:
  union AnyElement {
    sdk::StaticElement staticImage;
    sdk::DrawingElement drawing;
    sdk::IconElement icon;
    sdk::NeedleElement needle;
    sdk::StringElement text;
    sdk::SliderElement slider;
    sdk::MovingElement moving;
    sdk::SpriteElement sprite;
  };

  std::string name_;
  sdk::GaugeHeader header_{};
  sdk::ElementHeader* rootCell_ = nullptr;
  std::vector<std::unique_ptr<AnyElement>> elements_;
  std::vector<std::vector<sdk::ElementHeader*>> childLists_;
  std::vector<std::vector<sdk::NonlinearityEntry>> tables_;
  std::vector<std::unique_ptr<char[]>> texts_;
  std::vector<sdk::MouseRect> mouse_;
  std::deque<std::vector<sdk::TooltipArg>> tooltipArgs_;
  std::vector<sdk::FailureRecord> failure_;
};

// The seven generic routines of every gauge header hand the panel services the root element of
// the module's first gauge; the module names that gauge once when it builds its linkage.
void SetGenericRoutineGauge(sdk::GaugeHeader* first);

// Sets or clears the hidden flag of an element.
inline void SetHidden(sdk::ElementHeader* element, bool hidden) {
  if (element == nullptr) return;
  if (hidden) {
    element->image_flags |= sdk::kImageHidden;
  } else {
    element->image_flags &= ~sdk::kImageHidden;
  }
}

// Faults the builder found in the module's gauge tables (an element without a valid parent), one
// line each; the gauge-table check reads them through the probe "GaugeTableErrorCount".
void ReportGaugeTableError(std::string message);
const std::vector<std::string>& GaugeTableErrors();

// The element reached from the gauge's root by following the first child `depth` times.
sdk::ElementHeader* FirstChildChain(sdk::GaugeHeader* gauge, int depth);

}  // namespace frame
