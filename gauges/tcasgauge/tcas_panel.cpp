#include "tcas_panel.h"

#include <algorithm>

#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"

namespace tcasgauge {

int32_t tcas_pult_key = 0;
VK_PROBE(tcas_pult_key);
int32_t tcas_perekl_prav_pos = 0;
VK_PROBE(tcas_perekl_prav_pos);
int32_t tcas_perekl_prav_pos_old = 0;
VK_PROBE(tcas_perekl_prav_pos_old);
int32_t tcas_rezim_per = 0;
VK_PROBE(tcas_rezim_per);
int32_t azs_var_1 = 1;
VK_PROBE(azs_var_1);
int32_t azs_var_2 = 1;
VK_PROBE(azs_var_2);
int32_t azs_proc = 1;
VK_PROBE(azs_proc);
int32_t azs_otv = 1;
VK_PROBE(azs_otv);
int32_t TcasRangeIndex = 3;
VK_PROBE(TcasRangeIndex);
int32_t TcasWindowMode = 0;
VK_PROBE(TcasWindowMode);
int32_t TcasFlMode = 0;
VK_PROBE(TcasFlMode);
int32_t TcasFlCounter = 0;
VK_PROBE(TcasFlCounter);
int32_t TcasIdentTicks = 0;
VK_PROBE(TcasIdentTicks);

namespace {

// Bitmap resource ids.
constexpr uint32_t kBmpPult = 0x3000;
constexpr uint32_t kBmpDigTest = 0x3001;
constexpr uint32_t kBmpBreaker = 0x3010;
constexpr uint32_t kBmpBreakerSwitch = 0x3011;
constexpr uint32_t kBmpBreakerM = 0x3012;
constexpr uint32_t kBmpBreakerSwitchM = 0x3013;

constexpr double kRangesNm[] = {3.0, 5.0, 10.0, 15.0};

// A breaker's switch shows frame `OnFrame` while on and 0 while off.
template <int32_t* Breaker, int OnFrame>
double BreakerFrame(sdk::ElementHeader*) {
  return *Breaker != 0 ? OnFrame : 0.0;
}

// A left click toggles the breaker.
template <int32_t* Breaker>
int32_t BreakerToggle(sdk::PixPoint*, uint32_t) {
  *Breaker = *Breaker != 0 ? 0 : 1;
  return 1;
}

// One breaker gauge (15 mm): its housing, the switch in frames 0 to OnFrame, and one 30 x 65
// area at its corner that toggles it.
template <int32_t* Breaker, int OnFrame>
sdk::GaugeHeader* BreakerGauge(const char* name, const char* tooltip) {
  const bool mSet = OnFrame == 1;
  static frame::Gauge gauge({
      .name = name,
      .sizeMm = 15,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = mSet ? kBmpBreakerM : kBmpBreaker},
              {.kind = sdk::kElementIcon,
               .bitmap = mSet ? kBmpBreakerSwitchM : kBmpBreakerSwitch,
               .callback = frame::Shielded<BreakerFrame<Breaker, OnFrame>>,
               .pictures = OnFrame + 1},
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseTooltip(tooltip),
              frame::MouseChild(0, 0, 30, 65, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<BreakerToggle<Breaker>>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

}  // namespace

double RangeNm(int32_t rangeIndex) { return kRangesNm[std::clamp(rangeIndex, 0, kRangeIndexMax)]; }

sdk::GaugeHeader* TcasPultGauge() {
  static frame::Gauge gauge({
      .name = "TCAS_Pult",
      .sizeMm = 160,
      .elements = {{.kind = sdk::kElementStatic, .bitmap = kBmpPult}},
      .mouse = {frame::MouseParent(), frame::MouseParentEnd()},
  });
  return gauge.header();
}

sdk::GaugeHeader* DigTestGauge() {
  static frame::Gauge gauge({
      .name = "DigTest",
      .sizeMm = 160,
      .elements = {{.kind = sdk::kElementStatic, .bitmap = kBmpDigTest}},
      .mouse = {frame::MouseParent(), frame::MouseParentEnd()},
  });
  return gauge.header();
}

// The first set shows frame 2 when on, the second ("_m") frame 1.
sdk::GaugeHeader* AzsVar1Gauge() {
  return BreakerGauge<&azs_var_1, 2>("TCAS_AZS_VAR_1", "TCAS_var_1");
}
sdk::GaugeHeader* AzsVar2Gauge() {
  return BreakerGauge<&azs_var_2, 2>("TCAS_AZS_VAR_2", "TCAS_var_2");
}
sdk::GaugeHeader* AzsProcGauge() {
  return BreakerGauge<&azs_proc, 2>("TCAS_AZS_Proc", "TCAS_Proc");
}
sdk::GaugeHeader* AzsOtvGauge() { return BreakerGauge<&azs_otv, 2>("TCAS_AZS_OTV", "TCAS_otv"); }
sdk::GaugeHeader* AzsVar1mGauge() {
  return BreakerGauge<&azs_var_1, 1>("TCAS_AZS_VAR_1_m", "TCAS_var_1_m");
}
sdk::GaugeHeader* AzsVar2mGauge() {
  return BreakerGauge<&azs_var_2, 1>("TCAS_AZS_VAR_2_m", "TCAS_var_2_m");
}
sdk::GaugeHeader* AzsProcmGauge() {
  return BreakerGauge<&azs_proc, 1>("TCAS_AZS_Proc_m", "TCAS_Proc_m");
}
sdk::GaugeHeader* AzsOtvmGauge() {
  return BreakerGauge<&azs_otv, 1>("TCAS_AZS_OTV_m", "TCAS_otv_m");
}

}  // namespace tcasgauge
