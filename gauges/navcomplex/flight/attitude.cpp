/*
 * Draws the two attitude director indicators, the guarded power switches and the monitor's test
 * switch and lamp, and works out whether the left indicator is valid. Each indicator gauge is
 * built once from PkpDef, templated on an Indicator that binds its own bank, pitch and horizon
 * adjustment. The director bars, indices and glide and course flags read the same autopilot values
 * on both indicators. PkpLeftUpdate stores the left validity in PkpLeftAttitudeFlag and publishes
 * it on the exchanger, and the left gauge draws that stored value; the right flag is computed on
 * every draw. Mouse handlers write the owned switch, cover and adjustment variables directly.
 */
#include "attitude.h"

#include <algorithm>

#include "flight/absu_panel.h"
#include "flight/absu_pitch.h"
#include "flight/absu_roll.h"
#include "flight/autothrottle.h"
#include "flight/autothrottle_panel.h"
#include "flight/gyros.h"
#include "flight/instrument_gauges.h"
#include "frame/exchanger_slots.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "module.h"
#include "power_feed.h"

namespace navcomplex {

// Power switches start at 0 (off) and every cover starts at 1 (open), the state in which a left
// click may move its switch.
int32_t SORB_azs_pkp_l = 0;
VK_PROBE(SORB_azs_pkp_l);
int32_t SORB_azs_pkp_p = 0;
VK_PROBE(SORB_azs_pkp_p);
int32_t SORB_azs_mgv_k = 0;
VK_PROBE(SORB_azs_mgv_k);
int32_t SORB_azs_bkk_pit = 0;
VK_PROBE(SORB_azs_bkk_pit);
int32_t SORB_azs_pkp_l_kry = 1;
VK_PROBE(SORB_azs_pkp_l_kry);
int32_t SORB_azs_pkp_p_kry = 1;
VK_PROBE(SORB_azs_pkp_p_kry);
int32_t SORB_azs_mgv_k_kry = 1;
VK_PROBE(SORB_azs_mgv_k_kry);
int32_t SORB_azs_bkk_pit_kry = 1;
VK_PROBE(SORB_azs_bkk_pit_kry);
int32_t SORB_azs_bkk_test_kry = 1;
VK_PROBE(SORB_azs_bkk_test_kry);
// Starts at 1, the middle, which AdiValid requires for either indicator to be valid.
int8_t BkkTestSwitch = 1;
VK_PROBE(BkkTestSwitch);
// Loaded with kTestReturnTicks by clicks on the test switch.
int8_t BkkTestReturnTimer = 0;
VK_PROBE(BkkTestReturnTimer);
double SORB_pkp_l_tang_dop = 0.0;
VK_PROBE(SORB_pkp_l_tang_dop);
double SORB_pkp_p_tang_dop = 0.0;
VK_PROBE(SORB_pkp_p_tang_dop);
// Stays 0 (flag shown) until the first PkpLeftUpdate.
int32_t PkpLeftAttitudeFlag = 0;
VK_PROBE(PkpLeftAttitudeFlag);

// ---- formulas -----------------------------------------------------------------------------------

namespace {
constexpr double kSphereLimit = 40.0;  // degrees of pitch
constexpr double kSpherePixelsPerDegree = 1.5;
constexpr double kBarLimit = 70.0;
constexpr double kBarParked = 60.0;
constexpr double kAdjustmentLimit = 135.0;
constexpr double kAdjustmentStep = 5.0;
}  // namespace

// All four conditions must hold. For example, a powered indicator with AbsuPulse18 at 1 is invalid
// until the pulse drops to 0.
bool AdiValid(int32_t power, int32_t pulse, int32_t testSwitch, int32_t gyroFailed) {
  return power == 1 && pulse == 0 && testSwitch == 1 && gyroFailed == 0;
}

double SphereOffset(double adjustment, double pitch) {
  // Example: adjustment 135 and pitch 30 give 13.5 + 30 = 43.5, limited to 40, which is 60 pixels.
  // Adjustment -50 and pitch 2 give -3, which is -4.5 pixels.
  return std::clamp(adjustment * 0.1 + pitch, -kSphereLimit, kSphereLimit) * kSpherePixelsPerDegree;
}

double PitchBarOffset(double command, bool noSignal, bool test) {
  // The parked positions (-60 here, +60 for the roll bar) lie inside the ±70 travel. A command of
  // 12 gives 84, limited to 70; a command of -3 gives -21.
  if (noSignal || test) return -kBarParked;
  return std::clamp(command * 7.0, -kBarLimit, kBarLimit);
}

double RollBarOffset(double command, bool noSignal, bool test) {
  if (noSignal || test) return kBarParked;
  // The sign is inverted: a command of 10 gives -28.
  return std::clamp(command * -2.8, -kBarLimit, kBarLimit);
}

// The limit is checked before stepping, so from 0 the value stays on multiples of 5 and stops at
// exactly ±135: 130 goes to 135, and 135 stays.
double AdjustmentStep(double value, int direction) {
  if (direction < 0 && value > -kAdjustmentLimit) return value - kAdjustmentStep;
  if (direction > 0 && value < kAdjustmentLimit) return value + kAdjustmentStep;
  return value;
}

// ---- the indicators -----------------------------------------------------------------------------

void PkpLeftUpdate() {
  // Uses the left switch and gyro 1's failure. The right indicator applies the same test to its
  // own switch and gyro 2 in AttitudeFlag.
  const bool valid = AdiValid(SORB_azs_pkp_l, AbsuPulse18, BkkTestSwitch, Cgv1Failed);
  // -1 hides the flag; 0 shows it.
  PkpLeftAttitudeFlag = valid ? -1 : 0;
  Exchanger.PublishSlot(frame::xchg::XchgLeftAdiValid, valid ? 1.0 : 0.0);
}

namespace {

using namespace instruments;

constexpr int8_t kTestReturnTicks = 14;
constexpr double kBallLimit = 80.0;

// Host token 69. Its var_value is refreshed on every SlipBall call.
sdk::MODULE_VAR SlipBallVar = {69, nullptr, 0, 0.0, 0.0};

double SlipBall() {
  // BallX and BallTurn each look the token up on their own, once per draw.
  frame::host::lookup_var(&SlipBallVar);
  return std::clamp(SlipBallVar.var_value, -kBallLimit, kBallLimit);
}

// One indicator's own sources; the director bars, indices and the glide and course flags are
// shared.
struct Indicator {
  // References to the owned globals, bound when Left and Right are initialised, so the drawing
  // callbacks always read current values.
  double& bank;
  double& pitch;
  double& adjustment;
  bool left;
};

Indicator Left{AdiLeftBank, AdiLeftPitch, SORB_pkp_l_tang_dop, true};
Indicator Right{AdiRightBank, AdiRightPitch, SORB_pkp_p_tang_dop, false};

// Templated on an Indicator reference, so each indicator gets its own argument-free callback,
// because element callbacks receive only the element header.
template <Indicator& I>
double SphereY(sdk::ElementHeader*) {
  return SphereOffset(I.adjustment, I.pitch);
}
template <Indicator& I>
double SphereTurn(sdk::ElementHeader*) {
  // The sphere turns opposite to the bank.
  return -I.bank;
}
template <Indicator& I>
double BankPointer(sdk::ElementHeader*) {
  // A bank of 0 draws the pointer at 90.
  return I.bank + 90.0;
}
double PitchBar(sdk::ElementHeader*) {
  return PitchBarOffset(AdiPitchCommand, AdiGlideNoSignal == 1, AtTestActive == 1);
}
double RollBar(sdk::ElementHeader*) {
  return RollBarOffset(AdiRollCommand, AdiLocNoSignal == 1, AtTestActive == 1);
}
// Outside the test, AdiGlideFlag 1 gives image 0 (shown) and 0 gives -1 (hidden). While
// AtTestActive is 1, both flags show image 0.
double GlideFlag(sdk::ElementHeader*) { return AtTestActive == 1 ? 0.0 : AdiGlideFlag - 1.0; }
double CourseFlag(sdk::ElementHeader*) { return AtTestActive == 1 ? 0.0 : AdiCourseFlag - 1.0; }
template <Indicator& I>
double AttitudeFlag(sdk::ElementHeader*) {
  // The left flag repeats the value from the last PkpLeftUpdate; the right one is recomputed here
  // from gyro 2.
  if (I.left) return PkpLeftAttitudeFlag;
  return AdiValid(SORB_azs_pkp_p, AbsuPulse18, BkkTestSwitch, Cgv2Failed) ? -1.0 : 0.0;
}
// Half scale within ±50: an AbsuGlideIndex of 120 gives 60, limited to 50.
double GlideIndex(sdk::ElementHeader*) { return std::clamp(AbsuGlideIndex * 0.5, -50.0, 50.0); }
double SpeedIndex(sdk::ElementHeader*) {
  // Shown only while the autothrottle is engaged, with the sign inverted: flying 20 km/h above the
  // selected speed puts the index at -20.
  return AT_ON == 1 ? std::clamp(-AbsuSpeedIndex, -55.0, 55.0) : 0.0;
}
// An AbsuCourseIndex of 80 gives 50; limited to ±55.
double CourseIndex(sdk::ElementHeader*) { return std::clamp(AbsuCourseIndex * 0.625, -55.0, 55.0); }
// The ball is limited to ±80 first, so the horizontal travel is at most ±26 pixels, opposite in
// sign to the token.
double BallX(sdk::ElementHeader*) { return -SlipBall() * 0.325; }
// The left ball turns with "SLIP_BALL", which nothing sets; the right one with the token.
template <Indicator& I>
double BallTurn(sdk::ElementHeader*) {
  // At the ±80 limit the right ball turns by 11.
  return I.left ? 0.0 : SlipBall() * 0.1375;
}
template <Indicator& I>
double Knob(sdk::ElementHeader*) {
  return I.adjustment;
}
// Bound with Direction -1 to the down-arrow area and +1 to the up-arrow area, with left-button
// repeat, so holding the button keeps stepping.
template <Indicator& I, int Direction>
int32_t AdjustClick(sdk::PixPoint*, uint32_t) {
  I.adjustment = AdjustmentStep(I.adjustment, Direction);
  return 1;
}

constexpr uint32_t kBmpPkp = 0x5200;
constexpr uint32_t kBmpPkpSphere = 0x5201;
constexpr uint32_t kBmpPkpRing = 0x5202;
constexpr uint32_t kBmpPkpBankPointer = 0x5203;
constexpr uint32_t kBmpPkpAircraft = 0x5204;
constexpr uint32_t kBmpPkpPitchBar = 0x5205;
constexpr uint32_t kBmpPkpRollBar = 0x5206;
constexpr uint32_t kBmpPkpGlideFlag = 0x5207;
constexpr uint32_t kBmpPkpCourseFlag = 0x5208;
constexpr uint32_t kBmpPkpAttitudeFlag = 0x5209;
constexpr uint32_t kBmpPkpVerticalIndex = 0x520A;
constexpr uint32_t kBmpPkpHorizontalIndex = 0x520B;
constexpr uint32_t kBmpPkpBall = 0x520C;
constexpr uint32_t kBmpPkpGlass = 0x520D;
constexpr uint32_t kBmpPkpKnob = 0x520E;
constexpr uint32_t kBmpAzs = 0x5210;
constexpr uint32_t kBmpAzsSwitch = 0x5211;
constexpr uint32_t kBmpAzsCover = 0x5212;
constexpr uint32_t kBmpBkkTestSwitch = 0x5213;
constexpr uint32_t kBmpBkkLamp = 0x5214;
constexpr uint32_t kBmpBkkLampLit = 0x5215;

// Elements: background, sphere, ring, bank pointer, aircraft symbol, pitch bar, roll bar, glide
// flag, course flag, attitude flag, glide index, speed index, localizer index, slip ball, glass,
// adjustment knob.
template <Indicator& I>
frame::GaugeDef PkpDef(const char* name) {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow;
  // One vertical-index bitmap serves both the glide index at x 270 and the speed index at x 29.
  // Only the sphere and the ball both slide and turn: the sphere moves vertically, the ball
  // horizontally.
  return {
      .name = name,
      .sizeMm = 150,
      .elements =
          {
              Overlay(kBmpPkp),
              Sprite(kBmpPkpSphere, 39, 28, 158, 137, nullptr, frame::Shielded<SphereY<I>>,
                     frame::Shielded<SphereTurn<I>>),
              Overlay(kBmpPkpRing, 0, 0, kPanelLit),
              KnobNeedle(kBmpPkpBankPointer, 159, 123, frame::Shielded<BankPointer<I>>, 0, 6),
              Overlay(kBmpPkpAircraft, 79, 128, kPanelLit),
              Slider(kBmpPkpPitchBar, 117, 138, nullptr, frame::Shielded<PitchBar>),
              Slider(kBmpPkpRollBar, 158, 31, frame::Shielded<RollBar>, nullptr),
              Icon(kBmpPkpGlideFlag, 236, 80, frame::Shielded<GlideFlag>, 1),
              Icon(kBmpPkpCourseFlag, 82, 54, frame::Shielded<CourseFlag>, 1),
              Icon(kBmpPkpAttitudeFlag, 217, 210, frame::Shielded<AttitudeFlag<I>>, 1),
              Slider(kBmpPkpVerticalIndex, 270, 129, nullptr, frame::Shielded<GlideIndex>),
              Slider(kBmpPkpVerticalIndex, 29, 128, nullptr, frame::Shielded<SpeedIndex>),
              Slider(kBmpPkpHorizontalIndex, 153, 273, frame::Shielded<CourseIndex>, nullptr),
              Sprite(kBmpPkpBall, 100, 240, 159, 137, frame::Shielded<BallX>, nullptr,
                     frame::Shielded<BallTurn<I>>),
              Overlay(kBmpPkpGlass),
              KnobNeedle(kBmpPkpKnob, 263, 291, frame::Shielded<Knob<I>>, 2, 14),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(229, 270, 30, 40, kCursorDownArrow, kLeftRepeat,
                                frame::Shielded<AdjustClick<I, -1>>),
              frame::MouseChild(265, 270, 30, 40, kCursorUpArrow, kLeftRepeat,
                                frame::Shielded<AdjustClick<I, 1>>),
              frame::MouseParentEnd(),
          },
  };
}

// A guarded switch: a left click toggles it while the cover is open (1); a right click toggles
// the cover, and closing it switches on.
template <int32_t& Switch, int32_t& Cover>
int32_t GuardedClick(sdk::PixPoint*, uint32_t flags) {
  // A right click flips the cover even while the switch is off. For example, cover 1 and switch 0:
  // the right click gives cover 0 and switch 1. A left click with the cover closed is ignored.
  if ((flags & sdk::kMouseRightSingle) != 0) {
    Cover = Cover == 0 ? 1 : 0;
    if (Cover == 0) Switch = 1;
  } else if ((flags & sdk::kMouseLeftSingle) != 0 && Cover == 1) {
    Switch = Switch == 0 ? 1 : 0;
  }
  return 1;
}

template <int32_t& Cover>
double CoverImage(sdk::ElementHeader*) {
  // Cover value 0 or 1 selects one of the two cover images.
  return Cover;
}

template <int32_t& Switch, int32_t& Cover>
frame::GaugeDef GuardedDef(const char* name, const char* tooltip) {
  return {
      .name = name,
      .sizeMm = 15,
      .elements =
          {
              Overlay(kBmpAzs),
              Icon(kBmpAzsSwitch, 0, 0, frame::Shielded<FlagImage<Switch>>, 2),
              Icon(kBmpAzsCover, 0, 0, frame::Shielded<CoverImage<Cover>>, 2),
          },
      .mouse =
          {
              frame::MouseParent(0, 0, 50, 85),
              frame::MouseTooltip(tooltip),
              frame::MouseChild(0, 0, 50, 85, sdk::kCursorHand, kBothRepeat,
                                frame::Shielded<GuardedClick<Switch, Cover>>),
              frame::MouseParentEnd(),
          },
  };
}

// The test switch's halves: up (position 2) and down (position 0); the cover as above, closing
// returns the switch to the middle.
template <int Position>
int32_t TestSwitchClick(sdk::PixPoint*, uint32_t flags) {
  // The up half reloads the return timer before the flags are checked, so it does so even on a
  // right click or with the cover closed. The down half reloads it only when it moves the switch.
  if (Position == 2) BkkTestReturnTimer = kTestReturnTicks;
  if ((flags & sdk::kMouseRightSingle) != 0) {
    SORB_azs_bkk_test_kry = SORB_azs_bkk_test_kry == 0 ? 1 : 0;
    // Closing the cover puts the switch back to 1, the middle.
    if (SORB_azs_bkk_test_kry == 0) BkkTestSwitch = 1;
  } else if ((flags & sdk::kMouseLeftSingle) != 0 && SORB_azs_bkk_test_kry == 1) {
    BkkTestReturnTimer = kTestReturnTicks;
    // Any position other than 1 makes AdiValid false for both indicators while it lasts.
    BkkTestSwitch = Position;
  }
  return 1;
}

double TestSwitchImage(sdk::ElementHeader*) { return BkkTestSwitch; }
// Lit (image 0) only while the monitor is powered and the test switch is out of the middle.
double TestLamp(sdk::ElementHeader*) { return BkkPowered != 0 && BkkTestSwitch != 1 ? 0.0 : -1.0; }

}  // namespace

sdk::GaugeHeader* PkpLeftGauge() {
  // The function-local static builds the gauge on the first call; later calls return the same
  // header.
  static frame::Gauge gauge(PkpDef<Left>("PKP_Left"));
  return gauge.header();
}
sdk::GaugeHeader* PkpRightGauge() {
  static frame::Gauge gauge(PkpDef<Right>("PKP_Right"));
  return gauge.header();
}
sdk::GaugeHeader* AzsPkpLGauge() {
  static frame::Gauge gauge(
      GuardedDef<SORB_azs_pkp_l, SORB_azs_pkp_l_kry>("AZS_PKP_L", "Left ADI Power"));
  return gauge.header();
}
sdk::GaugeHeader* AzsPkpPGauge() {
  static frame::Gauge gauge(
      GuardedDef<SORB_azs_pkp_p, SORB_azs_pkp_p_kry>("AZS_PKP_P", "Right ADI Power"));
  return gauge.header();
}
sdk::GaugeHeader* AzsMgvKGauge() {
  static frame::Gauge gauge(
      GuardedDef<SORB_azs_mgv_k, SORB_azs_mgv_k_kry>("AZS_MGV_K", "Vertical Gyro MGV Power"));
  return gauge.header();
}
sdk::GaugeHeader* AzsBkkPitGauge() {
  static frame::Gauge gauge(
      GuardedDef<SORB_azs_bkk_pit, SORB_azs_bkk_pit_kry>("AZS_BKK_Pit", "BKK-18 Power"));
  return gauge.header();
}

// Elements: background, the test switch (0, 1, 2), its cover.
sdk::GaugeHeader* AzsBkkTestGauge() {
  // The up half covers y 0..36 and the down half y 38..74, with a 2-pixel gap between them that
  // has no handler.
  static frame::Gauge gauge({
      .name = "AZS_BKK_Test",
      .sizeMm = 15,
      .elements =
          {
              Overlay(kBmpAzs),
              Icon(kBmpBkkTestSwitch, 0, 0, frame::Shielded<TestSwitchImage>, 3),
              Icon(kBmpAzsCover, 0, 0, frame::Shielded<CoverImage<SORB_azs_bkk_test_kry>>, 2),
          },
      .mouse =
          {
              frame::MouseParent(0, 0, 50, 74),
              frame::MouseTooltip("BKK-18 Test Switch"),
              frame::MouseChild(0, 0, 50, 36, sdk::kCursorUpArrow, kBothRepeat,
                                frame::Shielded<TestSwitchClick<2>>),
              frame::MouseChild(0, 38, 50, 36, sdk::kCursorDownArrow, kBothRepeat,
                                frame::Shielded<TestSwitchClick<0>>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

// Elements: background, the self-lit lamp.
sdk::GaugeHeader* BkkTestLampGauge() {
  static frame::Gauge gauge({
      .name = "BKK_TEST_LAMP",
      .sizeMm = 20,
      .elements =
          {
              Overlay(kBmpBkkLamp),
              Icon(kBmpBkkLampLit, 0, 0, frame::Shielded<TestLamp>, 1, kLit),
          },
      .mouse = {},
  });
  return gauge.header();
}

}  // namespace navcomplex
