/*
 * Models two radio altimeters that share their logic through RadioAltimeter, which bundles
 * references to each one's named globals. Each update first runs CommonSteps: decision-height
 * lamp, ground zeroing, warm-up, pressure altitude and failure flag. The first altimeter also runs
 * an alert cadence, publishes its validity and height, and computes a new height at the end. The
 * second altimeter's height is computed only in its needle callback. CommonSteps therefore always
 * works on the height from the previous computation. The init functions set the warm-up to 4000 m,
 * which clamps the needle to 850 m until the warm-up falls.
 */
#include "radio_alt.h"

#include <algorithm>
#include <cmath>

#include "flight/instrument_gauges.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "navigation/heading.h"

namespace navcomplex {

int32_t SORB_rv_5m_num1_azs_rv = 0;
VK_PROBE(SORB_rv_5m_num1_azs_rv);
int32_t SORB_rv_5m_num2_azs_rv = 0;
VK_PROBE(SORB_rv_5m_num2_azs_rv);
// Decision height in metres; the knobs step it by 2.5 at or below 100 and by 10 above.
double SORB_rv_5m_num1_warn_alt = 200.0;
VK_PROBE(SORB_rv_5m_num1_warn_alt);
double SORB_rv_5m_num2_warn_alt = 200.0;
VK_PROBE(SORB_rv_5m_num2_warn_alt);
// Zero offset subtracted from every height; the ground calibration in CommonSteps overwrites it.
double SORB_rv_5m_num1_alt_0 = 1.5;
VK_PROBE(SORB_rv_5m_num1_alt_0);
double SORB_rv_5m_num2_alt_0 = 1.5;
VK_PROBE(SORB_rv_5m_num2_alt_0);
// Warm-up in metres added to the height. It falls 4 per powered tick, so from 4000 it takes 1000
// ticks to reach 0.
int32_t SORB_rv_5m_num1_progr_alt = 0;
VK_PROBE(SORB_rv_5m_num1_progr_alt);
int32_t SORB_rv_5m_num2_progr_alt = 0;
VK_PROBE(SORB_rv_5m_num2_progr_alt);
int32_t Rv5m1TestButton = 0;
VK_PROBE(Rv5m1TestButton);
int32_t Rv5m2TestButton = 0;
VK_PROBE(Rv5m2TestButton);
// Number of powered ticks on the ground that still copy the raw height into the zero offset.
int8_t Rv5m1ZeroTicks = 5;
VK_PROBE(Rv5m1ZeroTicks);
int8_t Rv5m2ZeroTicks = 5;
VK_PROBE(Rv5m2ZeroTicks);
double Rv5m1RawHeight = 0.0;
VK_PROBE(Rv5m1RawHeight);
double Rv5m2RawHeight = 0.0;
VK_PROBE(Rv5m2RawHeight);
double RV5_ALT_M = 0.0;
VK_PROBE(RV5_ALT_M);
double Rv5m2Height = 0.0;
VK_PROBE(Rv5m2Height);
int32_t Rv5m1BelowDh = 0;
VK_PROBE(Rv5m1BelowDh);
int32_t Rv5m2BelowDh = 0;
VK_PROBE(Rv5m2BelowDh);
// Failure flag, 1 shown, so it shows until the first update clears it.
int32_t RV5_BLENK = 1;
VK_PROBE(RV5_BLENK);
int32_t Rv5m2Flag = 1;
VK_PROBE(Rv5m2Flag);
double Rv5m1PressureAltitude = 0.0;
VK_PROBE(Rv5m1PressureAltitude);
double Rv5m2PressureAltitude = 0.0;
VK_PROBE(Rv5m2PressureAltitude);
int32_t Rv5m1AlertArmed = 0;
VK_PROBE(Rv5m1AlertArmed);
int32_t Rv5m1AlertCount = 0;
VK_PROBE(Rv5m1AlertCount);
int32_t Rv5m1AlertPhase = 0;
VK_PROBE(Rv5m1AlertPhase);
int32_t Rv5m1AlertOffset = 0;
VK_PROBE(Rv5m1AlertOffset);
int32_t Rv5m1Alert = 0;
VK_PROBE(Rv5m1Alert);
int32_t Rv1Valid = 0;
VK_PROBE(Rv1Valid);
int32_t Rv1TestActive = 0;
VK_PROBE(Rv1TestActive);
// Starts at the invalid height that Rv5m1Update publishes whenever the first altimeter is not
// valid.
double AbsuRadioAltitude = 3000.0;
VK_PROBE(AbsuRadioAltitude);
double Rv5m1AltitudeOut = 0.0;
VK_PROBE(Rv5m1AltitudeOut);

// ---- formulas -----------------------------------------------------------------------------------

namespace {
constexpr double kMaxHeight = 850.0;  // metres, the end of the dial
constexpr double kTestHeight = 15.0;  // metres, shown while the test button is held
// Approximate degrees per radian, used to turn the bank and pitch tokens into radians for
// std::cos.
constexpr double kDegreesPerRadian = 57.3;
// Floors each cosine so the division at most multiplies the height by 100.
constexpr double kMinCosine = 0.01;
}  // namespace

// For example, with raw 100, pitch 0, bank 60, zero 1.5 and warm-up 0: 100 / 1 / 0.5 - 1.5 =
// 198.5. A bank above 89 and below 271 pins the needle at 850, test shows 15 whatever the warm-up,
// and no power shows 0.
double RadioHeight(const RadioHeightInputs& in) {
  if (!in.powered) return 0.0;
  if (in.test) return kTestHeight;
  if (in.bank > 89.0 && in.bank < 271.0) return kMaxHeight;
  const double b = std::max(std::cos(in.bank / kDegreesPerRadian), kMinCosine);
  const double p = std::max(std::cos(in.pitch / kDegreesPerRadian), kMinCosine);
  const double h = in.raw / p / b - in.zeroOffset + in.warmUp;
  return std::clamp(h, 0.0, kMaxHeight);
}

// For example, 100 becomes 97.5, 110 becomes 100, 101 becomes 91, and 2.5 becomes 0. At 0 the
// value no longer falls.
double DecisionHeightDown(double value) {
  if (value < 101.0 && value > 0.0) value -= 2.5;
  if (value > 100.0) value -= 10.0;
  return value;
}

// For example, 95 becomes 97.5, 97.5 becomes 100 and 100 becomes 110. At 750 or more the value
// stops rising.
double DecisionHeightUp(double value) {
  if (value > 99.0 && value < 750.0) value += 10.0;
  if (value < 100.0) value += 2.5;
  return value;
}

// The input is divided by 16 and then compared with 1013.2, so an input of 16 × 1013.2 gives 0 m,
// and lower inputs give positive heights.
double PressureAltitude(double pressureX16) {
  return 44300.0 * (1.0 - std::pow(pressureX16 / 16.0 / 1013.2, 0.190476));
}

// ---- the altimeters -----------------------------------------------------------------------------

namespace {

using namespace instruments;

constexpr int32_t kWarmUpMax = 4000;  // metres
constexpr int32_t kWarmUpFall = 4;    // metres per powered tick
constexpr int8_t kZeroCalibrationTicks = 5;
constexpr double kFlagHeight = 830.0;             // metres: at or above, the flag shows
constexpr double kFlagPressureAltitude = 3000.0;  // metres: above it the flag never shows
constexpr double kInvalidHeight = 3000.0;
constexpr int32_t kAlertCycles = 19;  // cycles of 4 ticks

sdk::MODULE_VAR TickVar = {1, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR RadioHeightVar = {614, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR PitchVar = {77, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR BankVar = {79, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR OnGroundVar = {60, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR StaticPressureVar = {342, nullptr, 0, 0.0, 0.0};

int32_t RvOnGround = 0;  // token 60 as last read whole
VK_PROBE(RvOnGround);
int64_t AlertTick = 0;  // token 1 as last read whole
VK_PROBE(AlertTick);

// One altimeter's state, by reference to its named globals.
struct RadioAltimeter {
  int32_t& breaker;
  double& decisionHeight;
  double& zeroOffset;
  int32_t& warmUp;
  int32_t& testButton;
  int8_t& zeroTicks;
  double& rawHeight;
  double& height;
  int32_t& belowDh;
  int32_t& flag;
  double& pressureAltitude;
  // The first altimeter stores 2.5 and the second 1.5.
  double rawCap;  // the raw height taken for calibration above 10 m
};

RadioAltimeter Rv1{SORB_rv_5m_num1_azs_rv, SORB_rv_5m_num1_warn_alt,
                   SORB_rv_5m_num1_alt_0,  SORB_rv_5m_num1_progr_alt,
                   Rv5m1TestButton,        Rv5m1ZeroTicks,
                   Rv5m1RawHeight,         RV5_ALT_M,
                   Rv5m1BelowDh,           RV5_BLENK,
                   Rv5m1PressureAltitude,  2.5};
RadioAltimeter Rv2{SORB_rv_5m_num2_azs_rv, SORB_rv_5m_num2_warn_alt,
                   SORB_rv_5m_num2_alt_0,  SORB_rv_5m_num2_progr_alt,
                   Rv5m2TestButton,        Rv5m2ZeroTicks,
                   Rv5m2RawHeight,         Rv5m2Height,
                   Rv5m2BelowDh,           Rv5m2Flag,
                   Rv5m2PressureAltitude,  1.5};

// Only a breaker value of exactly 1 counts as powered.
bool Powered(const RadioAltimeter& a) { return a.breaker == 1; }

// The height: the end of the first altimeter's update, the second one's needle callback.
double ComputeHeight(RadioAltimeter& a) {
  RadioHeightInputs in;
  in.powered = Powered(a);
  in.test = a.testButton != 0;
  // Tokens are read only when a height will be computed from them; otherwise RadioHeight returns
  // before using bank, pitch or raw.
  if (in.powered && !in.test) {
    frame::host::lookup_var(&BankVar);
    in.bank = BankVar.var_value;
    // An inverted bank skips the pitch and raw reads, since RadioHeight returns 850 in that case.
    if (!(in.bank > 89.0 && in.bank < 271.0)) {
      frame::host::lookup_var(&PitchVar);
      in.pitch = PitchVar.var_value;
      frame::host::lookup_var(&RadioHeightVar);
      in.raw = RadioHeightVar.var_value;
      // Above 10 m the calibration copy keeps rawCap instead of the reading, and a non-finite
      // value keeps the old copy. The formula itself always uses the uncapped reading.
      a.rawHeight = frame::FiniteOr(in.raw > 10.0 ? a.rawCap : in.raw, a.rawHeight);
    }
  }
  in.zeroOffset = a.zeroOffset;
  in.warmUp = a.warmUp;
  // A token that is no number leaves the needle where it was.
  a.height = frame::FiniteOr(RadioHeight(in), a.height);
  return a.height;
}

// Steps 1 and 3 to 6 of either update: the decision-height flag, the ground zero, the warm-up,
// the pressure altitude and the failure flag.
void CommonSteps(RadioAltimeter& a, bool withAlert) {
  const bool powered = Powered(a);
  // Uses the height from the last ComputeHeight, not the current tick's readings.
  a.belowDh = powered && a.height < a.decisionHeight ? 1 : 0;
  // Below the decision height, the phase flips at each tick where (tick + offset) % 4 == 0, and
  // each return from phase 1 completes a 4-tick cycle. The first completed cycle sets the alert to
  // 1 and counts 19 down by one. The completion after the count reaches 0 disarms and clears the
  // alert. Rising back above the decision height re-arms it with 19.
  if (withAlert) {
    if (a.belowDh == 1) {
      frame::host::lookup_var(&TickVar);
      frame::CheckedTrunc(TickVar.var_value, AlertTick);
      if ((AlertTick + Rv5m1AlertOffset) % 4 == 0) {
        if (Rv5m1AlertPhase == 1) {
          Rv5m1AlertPhase = 0;
          Rv5m1AlertOffset = 2;
          if (Rv5m1AlertCount != 0) {
            --Rv5m1AlertCount;
          } else {
            Rv5m1AlertArmed = 0;
          }
          Rv5m1Alert = Rv5m1AlertArmed;
        } else {
          Rv5m1AlertPhase = 1;
          Rv5m1AlertOffset = 0;
        }
      }
    } else {
      Rv5m1AlertArmed = 1;
      Rv5m1AlertCount = kAlertCycles;
      Rv5m1Alert = 0;
    }
  }
  frame::host::lookup_var(&OnGroundVar);
  frame::CheckedTrunc(OnGroundVar.var_value, RvOnGround);
  // Powered on the ground, the zero offset takes the capped raw height for five ticks. Losing
  // power resets the count, so every power-up on the ground recalibrates.
  if (a.zeroTicks != 0 && RvOnGround != 0 && powered) {
    a.zeroOffset = a.rawHeight;
    if (a.zeroTicks > 0) --a.zeroTicks;
  }
  if (!powered) a.zeroTicks = kZeroCalibrationTicks;
  // Unpowered, the warm-up rises 1 per tick up to 4000. For example, 40 unpowered ticks add 40 m
  // that later take 10 powered ticks to remove.
  a.warmUp = powered ? std::max(a.warmUp - kWarmUpFall, 0) : std::min(a.warmUp + 1, kWarmUpMax);
  frame::host::lookup_var(&StaticPressureVar);
  a.pressureAltitude = PressureAltitude(StaticPressureVar.var_value);
  // The flag hides (0) when the altimeter is powered and below 830 m, or when the pressure
  // altitude is above 3000 m; otherwise it shows (1).
  a.flag =
      (powered && a.height < kFlagHeight) || a.pressureAltitude > kFlagPressureAltitude ? 0 : 1;
}

}  // namespace

void Rv5m1Init() { SORB_rv_5m_num1_progr_alt = kWarmUpMax; }
void Rv5m2Init() { SORB_rv_5m_num2_progr_alt = kWarmUpMax; }

// The validity and the published height use the previous height, and the new height is computed
// last, so AbsuRadioAltitude trails by one update.
void Rv5m1Update() {
  CommonSteps(Rv1, true);
  // The flag alone hides above 3000 m pressure altitude whatever the power; an unpowered
  // altimeter never hands on a height.
  Rv1Valid = RV5_BLENK == 0 && Powered(Rv1) ? 1 : 0;
  Rv1TestActive = Rv5m1BelowDh != 0 && Rv1Valid != 0 ? 1 : 0;
  AbsuRadioAltitude = Rv1Valid == 1 ? RV5_ALT_M : kInvalidHeight;
  // Hands on the decision height as it stands this tick.
  Rv5m1AltitudeOut = SORB_rv_5m_num1_warn_alt;
  ComputeHeight(Rv1);
}

// Has no alert and publishes nothing. Its height changes only when its needle callback runs.
void Rv5m2Update() { CommonSteps(Rv2, false); }

// ---- gauges -------------------------------------------------------------------------------------

namespace {

constexpr uint32_t kBmpRvFace = 0x5100;
constexpr uint32_t kBmpRvFlag = 0x5101;
constexpr uint32_t kBmpRvOverlay1 = 0x5102;
constexpr uint32_t kBmpRvIndex = 0x5103;
constexpr uint32_t kBmpRvNeedle = 0x5104;
constexpr uint32_t kBmpRvOverlay2 = 0x5105;
constexpr uint32_t kBmpRvOverlay3 = 0x5106;
constexpr uint32_t kBmpRvLamp = 0x5107;
constexpr uint32_t kBmpAzsRv = 0x5108;
constexpr uint32_t kBmpAzsRvSwitch = 0x5109;

// Image 0 while the flag shows; -1 draws nothing.
template <RadioAltimeter& A>
double FlagValue(sdk::ElementHeader*) {
  return A.flag == 1 ? 0.0 : -1.0;
}
template <RadioAltimeter& A>
double IndexValue(sdk::ElementHeader*) {
  return A.decisionHeight;
}
// The first altimeter shows its update's height; the second computes its own here.
template <RadioAltimeter& A>
double HeightValue(sdk::ElementHeader*) {
  return &A == &Rv2 ? ComputeHeight(A) : A.height;
}
template <RadioAltimeter& A>
double LampValue(sdk::ElementHeader*) {
  // The lamp lights only with BusPower nonzero and the altimeter below its decision height.
  return BusPower != 0 && A.belowDh == 1 ? 0.0 : -1.0;
}
template <RadioAltimeter& A, int Direction>
int32_t DecisionKnob(sdk::PixPoint*, uint32_t) {
  A.decisionHeight =
      Direction < 0 ? DecisionHeightDown(A.decisionHeight) : DecisionHeightUp(A.decisionHeight);
  return 1;
}
template <RadioAltimeter& A>
int32_t TestButton(sdk::PixPoint*, uint32_t flags) {
  // Any press or repeat holds the test. A release, or the pointer leaving the button, ends it.
  A.testButton = (flags & (sdk::kMouseLeftRelease | sdk::kMouseLeave)) != 0 ? 0 : 1;
  return 1;
}

// Elements: face, flag, overlay, decision-height index, height needle, two overlays, lamp.
template <RadioAltimeter& A>
frame::GaugeDef RvDef(const char* name) {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow, sdk::kCursorHand;
  // Elements are drawn in list order, so the two overlays after the needles cover them and the
  // lamp is drawn last, self-lit.
  return {
      .name = name,
      .sizeMm = 100,
      .elements =
          {
              Overlay(kBmpRvFace),
              Icon(kBmpRvFlag, 114, 62, frame::Shielded<FlagValue<A>>, 1),
              Overlay(kBmpRvOverlay1),
              KnobNeedle(kBmpRvIndex, 150, 150, frame::Shielded<IndexValue<A>>, 5, 100),
              KnobNeedle(kBmpRvNeedle, 150, 150, frame::Shielded<HeightValue<A>>, 5, 100),
              Overlay(kBmpRvOverlay2),
              Overlay(kBmpRvOverlay3),
              Icon(kBmpRvLamp, 214, 214, frame::Shielded<LampValue<A>>, 1, kLit),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(202, 207, 25, 40, kCursorDownArrow, kLeftRepeat,
                                frame::Shielded<DecisionKnob<A, -1>>),
              frame::MouseChild(229, 207, 25, 40, kCursorUpArrow, kLeftRepeat,
                                frame::Shielded<DecisionKnob<A, 1>>),
              frame::MouseChild(15, 195, 40, 40, kCursorHand, kPushButton,
                                frame::Shielded<TestButton<A>>),
              frame::MouseParentEnd(),
          },
  };
}

// A two-image breaker over a 40 by 80 zone; a left click flips it between 0 and 1.
template <int32_t& Breaker>
frame::GaugeDef AzsDef(const char* name, const char* tooltip) {
  return {
      .name = name,
      .sizeMm = 15,
      .elements =
          {
              Overlay(kBmpAzsRv),
              Icon(kBmpAzsRvSwitch, 0, 0, frame::Shielded<FlagImage<Breaker>>, 2),
          },
      .mouse =
          {
              frame::MouseParent(0, 0, 40, 80),
              frame::MouseTooltip(tooltip),
              frame::MouseChild(0, 0, 40, 80, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<ToggleFlag<Breaker>>),
              frame::MouseParentEnd(),
          },
  };
}

}  // namespace

// The gauge is built on the first call; every later call returns the same header.
sdk::GaugeHeader* Rv5m1Gauge() {
  static frame::Gauge gauge(RvDef<Rv1>("RV_5M_1"));
  return gauge.header();
}
sdk::GaugeHeader* Rv5m2Gauge() {
  static frame::Gauge gauge(RvDef<Rv2>("RV_5M_2"));
  return gauge.header();
}
sdk::GaugeHeader* AzsRv5m1Gauge() {
  static frame::Gauge gauge(
      AzsDef<SORB_rv_5m_num1_azs_rv>("AZS_RV_5M_1", "Radio Altimeter N1 Power"));
  return gauge.header();
}
sdk::GaugeHeader* AzsRv5m2Gauge() {
  static frame::Gauge gauge(
      AzsDef<SORB_rv_5m_num2_azs_rv>("AZS_RV_5M_2", "Radio Altimeter N2 Power"));
  return gauge.header();
}

}  // namespace navcomplex
