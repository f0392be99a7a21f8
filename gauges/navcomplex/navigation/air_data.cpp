/*
 * Models the air-data computer's true airspeed and its three panel gauges: a test button, a power
 * switch and a heating switch. Each SvsUpdate derives Mach and true airspeed from two host
 * variables, but publishes the airspeed computed on the previous update, and only while DC power,
 * bus 5 and the power switch are all on. The test button's handler arms a countdown that SvsUpdate
 * runs down. While it runs, the published airspeed is 900 km/h.
 */
#include "navigation/air_data.h"

#include <cmath>

#include "cockpit_vars.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"

namespace navcomplex {

int32_t SORB_svs_azs_vkl = 0;
VK_PROBE(SORB_svs_azs_vkl);
int32_t SORB_svs_azs_obogr = 0;
VK_PROBE(SORB_svs_azs_obogr);
int32_t SvsPowered = 0;
VK_PROBE(SvsPowered);
double SvsTrueAirspeed = 0.0;
VK_PROBE(SvsTrueAirspeed);
double SvsOutput2 = 0.0;
VK_PROBE(SvsOutput2);
double SvsComputedAirspeed = 0.0;
VK_PROBE(SvsComputedAirspeed);
int8_t SvsTestTimer = 0;
VK_PROBE(SvsTestTimer);
int32_t SvsTestButton = 0;
VK_PROBE(SvsTestButton);
int32_t SvsTestMode = 0;
VK_PROBE(SvsTestMode);

namespace {

constexpr double kTestAirspeed = 900.0;  // km/h while the test is active
// After one press, updates 1 to 16 keep the button at 1 while the timer falls from 16 to 0, and
// update 17 still publishes the test speed before it clears the button.
constexpr int8_t kTestTicks = 16;        // the test lasts this long after the last press

// Bitmap resource ids.
constexpr uint32_t kBmpSvsControl = 0x2068;
constexpr uint32_t kBmpSvsControlButton = 0x2069;
constexpr uint32_t kBmpSvsPit = 0x206A;
constexpr uint32_t kBmpSvsPitSwitch = 0x206B;
constexpr uint32_t kBmpSvsObogr = 0x206C;
constexpr uint32_t kBmpSvsObogrSwitch = 0x206D;

// Token 64 is read as a scaled Mach number and token 341 as a temperature in degrees Celsius.
sdk::MODULE_VAR MachVar = {64, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR TemperatureVar = {341, nullptr, 0, 0.0, 0.0};

using frame::SetFinite;

// Icon picture 0 while the test is active, -1 otherwise.
double TestButtonShown(sdk::ElementHeader*) { return SvsTestButton == 1 ? 0.0 : -1.0; }
double PowerSwitchFrame(sdk::ElementHeader*) { return SORB_svs_azs_vkl; }
double HeatingSwitchFrame(sdk::ElementHeader*) { return SORB_svs_azs_obogr; }

// Pressed and every repeat while held.
int32_t TestPress(sdk::PixPoint*, uint32_t) {
  // The mouse area also fires on repeat, so holding the button keeps re-arming the full countdown.
  SvsTestTimer = kTestTicks;
  SvsTestButton = 1;
  return 1;
}

int32_t PowerToggle(sdk::PixPoint*, uint32_t) {
  // Any value other than 1 turns the switch on.
  SORB_svs_azs_vkl = SORB_svs_azs_vkl == 1 ? 0 : 1;
  return 1;
}

int32_t HeatingToggle(sdk::PixPoint*, uint32_t) {
  SORB_svs_azs_obogr = SORB_svs_azs_obogr == 1 ? 0 : 1;
  return 1;
}

}  // namespace

// A token value of 65536 is Mach 3.2, so 10240 gives Mach 0.5.
double MachOf(double token64) { return token64 / 65536.0 * 3.2; }

double TrueAirspeedOf(double mach, double temperature) {
  // 20·√K is the speed of sound in m/s, and ×3.6 gives km/h. For example, Mach 0.5 at 15 °C gives
  // 0.5 × 20 × 16.975 × 3.6 ≈ 611 km/h.
  return mach * 20.0 * std::sqrt(temperature + 273.15) * 3.6;
}

void SvsUpdate() {
  SvsPowered = InDcPower != 0 && InBus5Powered != 0 && SORB_svs_azs_vkl != 0 ? 1 : 0;
  // The computed airspeed of the previous tick; unpowered, the last one stays.
  if (SvsPowered == 1) {
    // SvsComputedAirspeed still holds the previous update's value here, because the lines below
    // recompute it.
    SvsTrueAirspeed = SvsTestButton == 1 ? kTestAirspeed : SvsComputedAirspeed;
  }
  // The mode copies the button state before the countdown below can clear it.
  SvsTestMode = SvsTestButton;
  frame::host::lookup_var(&MachVar);
  frame::host::lookup_var(&TemperatureVar);
  SetFinite(SvsOutput2, MachOf(MachVar.var_value));
  SetFinite(SvsComputedAirspeed, TrueAirspeedOf(SvsOutput2, TemperatureVar.var_value));
  if (SvsTestTimer > 0) {
    --SvsTestTimer;
    SvsTestButton = 1;
  } else {
    SvsTestButton = 0;
  }
}

sdk::GaugeHeader* SvsControlGauge() {
  // The gauge is built once, on the first call, and the same header is returned on every call.
  static frame::Gauge gauge({
      .name = "SVS_Control",
      .sizeMm = 20,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpSvsControl},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpSvsControlButton,
               .callback = frame::Shielded<TestButtonShown>,
               .pictures = 1},
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(0, 0, 20, 20, sdk::kCursorHand,
                                sdk::kMouseLeftSingle | sdk::kMouseDownRepeat,
                                frame::Shielded<TestPress>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

sdk::GaugeHeader* AzsSvsPitGauge() {
  static frame::Gauge gauge({
      .name = "AZS_SVS_PIT",
      .sizeMm = 25,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpSvsPit},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpSvsPitSwitch,
               .callback = frame::Shielded<PowerSwitchFrame>,
               .pictures = 2},
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(0, 0, 32, 69, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<PowerToggle>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

sdk::GaugeHeader* AzsSvsObogrGauge() {
  static frame::Gauge gauge({
      .name = "AZS_SVS_Obogr",
      .sizeMm = 25,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpSvsObogr},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpSvsObogrSwitch,
               .callback = frame::Shielded<HeatingSwitchFrame>,
               .pictures = 2},
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(0, 0, 32, 69, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<HeatingToggle>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

}  // namespace navcomplex
