// The two plain picture gauges of the module.
#include "frame/gauge_builder.h"
#include "frame/shield.h"
#include "gauge_list.h"

namespace navcomplex {
namespace {

// Bitmap resource ids of the pictures.
constexpr uint32_t kBmpPkpSmooth = 0x1000;
constexpr uint32_t kBmpAzsAvarLight = 0x1001;

// Does nothing for any service; it exists only to be wrapped in Shielded and set as the gauge's
// callback.
void PkpSmoothCallback(sdk::GaugeHeader*, int32_t, uintptr_t) {}

}  // namespace

sdk::GaugeHeader* PkpSmoothGauge() {
  static frame::Gauge gauge({
      .name = "PKP_Smooth",
      .sizeMm = 150,
      .elements = {{.kind = sdk::kElementStatic, .bitmap = kBmpPkpSmooth}},
      .hasMouseTable = false,
      .callback = frame::Shielded<PkpSmoothCallback>,
  });
  return gauge.header();
}

// Unlike PKP_Smooth, this gauge has a mouse table, but it holds only the parent's begin and end,
// so no child area reacts to clicks.
sdk::GaugeHeader* AzsAvarLightGauge() {
  static frame::Gauge gauge({
      .name = "AZS_AVAR_LIGHT",
      .sizeMm = 30,
      .elements = {{.kind = sdk::kElementStatic, .bitmap = kBmpAzsAvarLight}},
      .mouse = {frame::MouseParent(), frame::MouseParentEnd()},
  });
  return gauge.header();
}

}  // namespace navcomplex
