// The module's two gauges, both 100 mm wide: the check-card sheet (bitmap 101) and the
// information window (bitmap 113).
#include "frame/gauge_builder.h"
#include "gauge_list.h"

namespace soundgauge {

namespace {
constexpr uint32_t kBmpCheckCardsSheet = 101;
constexpr uint32_t kBmpInfoBackground = 113;
}  // namespace

sdk::GaugeHeader* Vk730CheckCardsGauge() {
  static frame::Gauge gauge({
      .name = "Vk730CheckCards",
      .sizeMm = 100,
      .elements = {{.kind = sdk::kElementStatic, .bitmap = kBmpCheckCardsSheet}},
      .mouse = {frame::MouseParent(), frame::MouseParentEnd()},
  });
  return gauge.header();
}

sdk::GaugeHeader* Vk730InfoGauge() {
  static frame::Gauge gauge({
      .name = "Vk730Info",
      .sizeMm = 100,
      .elements = {{.kind = sdk::kElementStatic, .bitmap = kBmpInfoBackground}},
      .mouse = {frame::MouseParent(), frame::MouseParentEnd()},
  });
  return gauge.header();
}

}  // namespace soundgauge
