/*
 * Simulates the Doppler ground-speed and drift system: three panel switches (power, land/sea, and
 * mode test, memory or work), a per-tick update and three published variables. `DissUpdate` works
 * in a fixed order. It publishes and sets its outputs from the previous tick's measurement and
 * failure state, then takes the new failure state from the previous tick's signal speed, and only
 * then measures this tick from the simulator's speeds, attitude and true heading. So every output
 * trails the measurement by at least a tick. `DissVarsRegister` and `DissVarsUnregister` publish
 * and withdraw the variables listed in one array.
 */
#include "navigation/doppler.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cockpit_vars.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"

namespace navcomplex {

// Switch positions the gauges set: power and land/sea as 0 or 1, and the mode as 0 test, 1 memory,
// 2 work.
int32_t SORB_diss_azs_vkl = 0;
VK_PROBE(SORB_diss_azs_vkl);
int32_t SORB_diss_suscha_vkl = 0;
VK_PROBE(SORB_diss_suscha_vkl);
int8_t SORB_diss_azs_rezim = 0;
VK_PROBE(SORB_diss_azs_rezim);
int32_t DissPowered = 0;
VK_PROBE(DissPowered);
// Written at the end of `DissUpdate` and used at the start of the next one.
double DissMeasuredSpeed = 0.0;
VK_PROBE(DissMeasuredSpeed);
double DissMeasuredDrift = 0.0;
VK_PROBE(DissMeasuredDrift);
double DissSignalSpeed = 0.0;
VK_PROBE(DissSignalSpeed);
// Set from the signal each tick; `DissFailed` copies it a tick later and `PP_DISS_PAM` a tick
// after that.
int32_t DissFailureState = 0;
VK_PROBE(DissFailureState);
double DissGroundSpeed = 0.0;
VK_PROBE(DissGroundSpeed);
double DissDriftAngle = 0.0;
VK_PROBE(DissDriftAngle);
int32_t DissFailed = 0;
VK_PROBE(DissFailed);
int32_t DissTestMode = 0;
VK_PROBE(DissTestMode);
int32_t DissHoldsTestValues = 0;
VK_PROBE(DissHoldsTestValues);
frame::PublishedDouble PP_DISS_SKOR = 0.0;
VK_PROBE(PP_DISS_SKOR);
frame::PublishedDouble PP_DISS_SNOS = 0.0;
VK_PROBE(PP_DISS_SNOS);
int32_t PP_DISS_PAM = 0;
VK_PROBE(PP_DISS_PAM);

namespace {

constexpr int8_t kModeTest = 0;
constexpr int8_t kModeMemory = 1;
constexpr int8_t kModeWork = 2;
constexpr double kTestSpeed = 710.0;        // km/h with no drift
constexpr double kSignalThreshold = 180.0;  // km/h; at or below it there is no signal
constexpr double kDeg = 57.29578;

// Bitmap resource ids.
constexpr uint32_t kBmpDissPit = 0x2060;
constexpr uint32_t kBmpDissPitSwitch = 0x2061;
constexpr uint32_t kBmpDissSusha = 0x2062;
constexpr uint32_t kBmpDissSushaSwitch = 0x2063;
constexpr uint32_t kBmpDissRezim = 0x2064;
constexpr uint32_t kBmpDissRezimSwitch = 0x2065;

// Tokens read through the lookup service and fed, in this order, to the signal speed, ground
// speed, track and drift.
sdk::MODULE_VAR LongitudinalVar = {551, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR LateralVar = {552, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR PitchVar = {77, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR BankVar = {79, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR NorthVar = {554, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR EastVar = {555, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR TrueHeadingVar = {86, nullptr, 0, 0.0, 0.0};

// In the order they are published and withdrawn.
const std::array<frame::host::PublishedVariable, 3> kPublished = {{
    {"PP_DISS_SKOR", sdk::kVarTypeFloat64, &PP_DISS_SKOR},
    {"PP_DISS_SNOS", sdk::kVarTypeFloat64, &PP_DISS_SNOS},
    {"PP_DISS_PAM", sdk::kVarTypeBool32, &PP_DISS_PAM},
}};

using frame::SetFinite;

// ---- gauges
// ---------------------------------------------------------------------------------------

double PowerSwitchFrame(sdk::ElementHeader*) { return SORB_diss_azs_vkl == 1 ? 2.0 : 0.0; }
double LandSeaFrame(sdk::ElementHeader*) { return SORB_diss_suscha_vkl == 1 ? 2.0 : 0.0; }
// The mode itself picks the picture: 0 test, 1 memory, 2 work.
double ModeFrame(sdk::ElementHeader*) { return SORB_diss_azs_rezim; }

int32_t PowerToggle(sdk::PixPoint*, uint32_t) {
  SORB_diss_azs_vkl = SORB_diss_azs_vkl == 1 ? 0 : 1;
  return 1;
}

int32_t LandSeaToggle(sdk::PixPoint*, uint32_t) {
  SORB_diss_suscha_vkl = SORB_diss_suscha_vkl == 1 ? 0 : 1;
  return 1;
}

template <int8_t Mode>
int32_t SetMode(sdk::PixPoint*, uint32_t) {
  SORB_diss_azs_rezim = Mode;
  return 1;
}

}  // namespace

// ---- formulas -----------------------------------------------------------------------------------

double SignalDetectionSpeed(double longitudinal, double lateral, double pitch, double bank) {
  // Pitch in degrees becomes radians held to ±1 rad (about ±57.3 degrees), so `cos(p)` stays at or
  // above about 0.54 and the longitudinal speed is scaled up at most about 1.85 times.
  const double p = std::clamp(pitch / kDeg, -1.0, 1.0);
  const double a = longitudinal * kFeetPerSecondToKmh / std::cos(p);
  // A bank between 1 and 5.28 rad (about 57.3 to 302.5 degrees) is held at 1 rad; values outside
  // that range pass unchanged.
  double q = bank / kDeg;
  if (q > 1.0 && q < 5.28) q = 1.0;
  const double b = lateral * kFeetPerSecondToKmh / std::cos(q);
  // The two scaled components combine as a hypotenuse: 3 and 4 km/h give 5.
  return std::sqrt(a * a + b * b);
}

// Chooses the quadrant by the signs of north and east. North -100, east 0 at speed 100 takes the
// second branch: 90 - asin(-1)*57.3 = 180. North 0, east -100 takes the last: asin(0) + 270 = 270.
// `groundSpeed` must not be zero; `DissUpdate` calls this only above `kSignalThreshold`.
double TrackAngleOf(double north, double east, double groundSpeed) {
  if (north >= 0.0 && east >= 0.0) return std::asin(east / groundSpeed) * kDeg;
  if (north < 0.0 && east >= 0.0) return 90.0 - std::asin(north / groundSpeed) * kDeg;
  if (north < 0.0) return 180.0 - std::asin(east / groundSpeed) * kDeg;
  return std::asin(north / groundSpeed) * kDeg + 270.0;
}

// Folds the difference into -180..180: track 10 and heading 350 give -340, then 20.
double DriftOf(double track, double heading) {
  double drift = track - heading;
  if (drift > 180.0) drift -= 360.0;
  if (drift < -180.0) drift += 360.0;
  return drift;
}

// ---- the system ---------------------------------------------------------------------------------

void DissVarsRegister() {
  for (const frame::host::PublishedVariable& p : kPublished) frame::host::Publish(p);
}

void DissVarsUnregister() {
  for (const frame::host::PublishedVariable& p : kPublished) {
    frame::host::unregister_var_by_name(p.name);
  }
}

void DissUpdate() {
  // 1, 2.
  DissPowered = InDcPower != 0 && InBus5Powered != 0 ? 1 : 0;
  // Publishes the previous tick's values before anything below changes them.
  PP_DISS_PAM = DissFailed != 0 ? 1 : 0;
  PP_DISS_SKOR = DissMeasuredSpeed;
  PP_DISS_SNOS = DissMeasuredDrift;
  // 3 to 6: the outputs from the previous tick's measurement and failure state.
  const bool switchedOn = DissPowered * SORB_diss_azs_vkl == 1;
  // Work mode takes the measurement only while last tick's failure state is clear, which needed
  // the system on. Memory mode matches neither branch, so ground speed and drift keep their last
  // values, and so does a failed work mode.
  if (DissFailureState == 0 && SORB_diss_azs_rezim == kModeWork) {
    DissGroundSpeed = DissMeasuredSpeed;
    DissDriftAngle = DissMeasuredDrift;
    DissHoldsTestValues = 0;
  }
  // Test mode overrides with fixed values, but only while switched on.
  if (switchedOn && SORB_diss_azs_rezim == kModeTest) {
    DissGroundSpeed = kTestSpeed;
    DissDriftAngle = 0.0;
    DissHoldsTestValues = 1;
  }
  DissTestMode = SORB_diss_azs_rezim == kModeTest ? 1 : 0;
  DissFailed = DissFailureState;
  // 7. The signal of the previous tick decides whether work mode delivers.
  const bool delivers =
      switchedOn && (SORB_diss_azs_rezim == kModeTest ||
                     (SORB_diss_azs_rezim == kModeWork && DissSignalSpeed > kSignalThreshold));
  DissFailureState = delivers ? 0 : 1;
  // 8 to 10. This tick's measurement.
  // The getter taken once for the group; an empty slot leaves every value as it was.
  if (const auto lookup = frame::host::LookupService()) {
    lookup(&LongitudinalVar);
    lookup(&LateralVar);
    lookup(&PitchVar);
    lookup(&BankVar);
    lookup(&NorthVar);
    lookup(&EastVar);
    lookup(&TrueHeadingVar);
  }
  SetFinite(DissSignalSpeed, SignalDetectionSpeed(LongitudinalVar.var_value, LateralVar.var_value,
                                                  PitchVar.var_value, BankVar.var_value));
  // The north and east speeds in km/h give the ground speed.
  const double north = NorthVar.var_value * kFeetPerSecondToKmh;
  const double east = EastVar.var_value * kFeetPerSecondToKmh;
  SetFinite(DissMeasuredSpeed, std::sqrt(north * north + east * east));
  // Drift changes only above the threshold and otherwise keeps its last value; this also keeps a
  // zero speed out of `TrackAngleOf`.
  if (DissMeasuredSpeed > kSignalThreshold) {
    const double track = TrackAngleOf(north, east, DissMeasuredSpeed);
    SetFinite(DissMeasuredDrift, DriftOf(track, TrueHeadingVar.var_value));
  }
}

// ---- gauges
// ---------------------------------------------------------------------------------------

sdk::GaugeHeader* AzsDissPitGauge() {
  // Built on the first call and kept; it is the only one of the three switches with a tooltip.
  static frame::Gauge gauge({
      .name = "AZS_DISS_PIT",
      .sizeMm = 25,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpDissPit},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpDissPitSwitch,
               .callback = frame::Shielded<PowerSwitchFrame>,
               .pictures = 3},
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseTooltip("DISS system Power"),
              frame::MouseChild(0, 0, 50, 75, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<PowerToggle>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

sdk::GaugeHeader* AzsDissSushaGauge() {
  static frame::Gauge gauge({
      .name = "AZS_DISS_SUSHA",
      .sizeMm = 25,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpDissSusha},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpDissSushaSwitch,
               .callback = frame::Shielded<LandSeaFrame>,
               .pictures = 3},
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(0, 0, 50, 74, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<LandSeaToggle>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

// Areas from the top: work, memory, test.
sdk::GaugeHeader* AzsDissRezimGauge() {
  static frame::Gauge gauge({
      .name = "AZS_DISS_REZIM",
      .sizeMm = 25,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpDissRezim},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpDissRezimSwitch,
               .callback = frame::Shielded<ModeFrame>,
               .pictures = 3},
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(0, 0, 50, 19, sdk::kCursorUpArrow, sdk::kMouseLeftSingle,
                                frame::Shielded<SetMode<kModeWork>>),
              frame::MouseChild(0, 20, 50, 26, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<SetMode<kModeMemory>>),
              frame::MouseChild(0, 47, 50, 26, sdk::kCursorDownArrow, sdk::kMouseLeftSingle,
                                frame::Shielded<SetMode<kModeTest>>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

}  // namespace navcomplex
