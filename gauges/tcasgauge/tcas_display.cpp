#include "tcas_display.h"

#include "frame/gauge_builder.h"
#include "frame/probe.h"

namespace tcasgauge {

int32_t TcasTrafficFlag1 = 1;
VK_PROBE(TcasTrafficFlag1);
int32_t TcasTrafficFlag2 = 1;
VK_PROBE(TcasTrafficFlag2);

namespace {

// Bitmap resource ids of the indicator faces.
constexpr uint32_t kBmpIva = 0x3100;
constexpr uint32_t kBmpIvaDop = 0x3101;

// One indicator: its face, as the panels place it.
frame::GaugeDef IndicatorDef(const char* name, uint32_t face) {
  return {
      .name = name,
      .sizeMm = 160,
      .elements = {{.kind = sdk::kElementStatic, .bitmap = face}},
      .mouse = {frame::MouseParent(), frame::MouseParentEnd()},
  };
}

}  // namespace

sdk::GaugeHeader* Iva81aGauge() {
  static frame::Gauge gauge(IndicatorDef("IVA_81A", kBmpIva));
  return gauge.header();
}

sdk::GaugeHeader* Iva81a2pGauge() {
  static frame::Gauge gauge(IndicatorDef("IVA_81A_2P", kBmpIva));
  return gauge.header();
}

sdk::GaugeHeader* Iva81aVcGauge() {
  static frame::Gauge gauge(IndicatorDef("IVA_81A_VC", kBmpIva));
  return gauge.header();
}

sdk::GaugeHeader* Iva81aDopGauge() {
  static frame::Gauge gauge(IndicatorDef("IVA_81A_Dop", kBmpIvaDop));
  return gauge.header();
}

}  // namespace tcasgauge
