/*
 * Builds three on/off light-switch gauges from one template whose parameter is the address of the
 * switch variable it serves, so each gauge's image and click touch only its own global. Each gauge
 * is built on the first call of its function, and the same header is returned afterwards.
 */
#include "cockpit/lighting.h"

#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "sound_bank.h"

namespace engsystems {

int32_t LightSwitchFlood = 0;
VK_PROBE(LightSwitchFlood);
int32_t LightSwitchGauge = 0;
VK_PROBE(LightSwitchGauge);
int32_t LightSwitchPanel = 0;
VK_PROBE(LightSwitchPanel);

namespace {

constexpr uint32_t kBmpLightSwitch = 0x7300;

template <int32_t* Switch>
double SwitchImage(sdk::ElementHeader*) {
  return *Switch != 0 ? 1.0 : 0.0;
}

// Each left click flips the switch between 0 and 1 and plays the switch sound.
template <int32_t* Switch>
int32_t SwitchMouse(sdk::PixPoint*, uint32_t) {
  *Switch = *Switch != 0 ? 0 : 1;
  SoundBankPlay(kSoundRowSwitch, 0, 0);
  return 1;
}

// The click area spans the full 30-pixel width and the given height, which is 60 for two gauges
// and 65 for the third.
template <int32_t* Switch>
frame::GaugeDef LightSwitchGaugeDef(const char* name, const char* tooltip, int32_t height) {
  return {.name = name,
          .sizeMm = 100,
          .elements = {{.kind = sdk::kElementIcon,
                        .bitmap = kBmpLightSwitch,
                        .callback = frame::Shielded<SwitchImage<Switch>>,
                        .pictures = 2}},
          .mouse = {frame::MouseParent(0, 0, 30, height), frame::MouseTooltip(tooltip),
                    frame::MouseChild(0, 0, 30, height, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                      frame::Shielded<SwitchMouse<Switch>>),
                    frame::MouseParentEnd()}};
}

}  // namespace

sdk::GaugeHeader* PodsvetPanGauge() {
  static frame::Gauge gauge(
      LightSwitchGaugeDef<&LightSwitchFlood>("Podsvet_Pan", "FE panel flood lights", 60));
  return gauge.header();
}

sdk::GaugeHeader* PodsvetGauGauge() {
  static frame::Gauge gauge(
      LightSwitchGaugeDef<&LightSwitchGauge>("Podsvet_Gau", "panel lights", 60));
  return gauge.header();
}

sdk::GaugeHeader* PodsvetPanKvsGauge() {
  static frame::Gauge gauge(
      LightSwitchGaugeDef<&LightSwitchPanel>("Podsvet_PanKVS", "Panel Light", 65));
  return gauge.header();
}

}  // namespace engsystems
