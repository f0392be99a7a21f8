// The receivers' and distance displays' formulas on their own: the BCD frequency words, the knob
// and course steps at their stops, the distance smoothing and the display digits.
#include "navigation/kursmp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace navcomplex {
namespace {

TEST(KursMpFrequency, BcdWordsBothWays) {
  const struct {
    int32_t frequency;
    uint32_t bcd;
  } cases[] = {{1050, 0x1050}, {800, 0x0800}, {1795, 0x1795}, {1390, 0x1390}, {0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(FrequencyToBcd(c.frequency), c.bcd) << c.frequency;
    EXPECT_EQ(BcdToFrequency(c.bcd), c.frequency) << c.frequency;
  }
}

TEST(KursMpFrequency, KnobsStopAtTheBandEdgesWithoutCarry) {
  const struct {
    int32_t from;
    int megahertz, hundredths;
    int32_t to;
  } cases[] = {
      {1695, 1, 0, 1795},   // 116.95 + 1 MHz
      {1795, 1, 0, 1795},   // 117.95: no further
      {900, -1, 0, 800},    // 109.00 - 1 MHz
      {800, -1, 0, 800},    // 108.00: no further
      {890, 0, 1, 895},     // .90 + .05
      {895, 0, 1, 895},     // .95: no carry into the megahertz
      {1005, 0, -1, 1000},  // .05 - .05
      {1000, 0, -1, 1000},  // .00: no borrow
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FrequencyStep(c.from, c.megahertz, c.hundredths), c.to)
        << c.from << " by " << c.megahertz << " MHz, " << c.hundredths;
  }
}

TEST(KursMpCourse, StepsWrapThrough360) {
  const struct {
    int32_t from, delta, to;
  } cases[] = {{359, 1, 360}, {360, 1, 1},   {0, -1, 359},  {1, -1, 0},
               {355, 10, 5},  {5, -10, 355}, {350, 10, 360}};
  for (const auto& c : cases) EXPECT_EQ(CourseStep(c.from, c.delta), c.to) << c.from;
}

TEST(KursMpDistance, DigitsOfKilometresAndNauticalMiles) {
  const struct {
    int64_t v;
    std::array<int32_t, 4> digits;
  } cases[] = {{12345, {0, 1, 2, 3}},                                // 12.3 km
               {static_cast<int64_t>(12345 / 1.852), {0, 0, 6, 6}},  // 6.6 NM
               {999999, {9, 9, 9, 9}},
               {1234567, {2, 3, 4, 5}}};  // the hundreds digit wraps past 999.9
  for (const auto& c : cases) EXPECT_EQ(DistanceDigits(c.v), c.digits) << c.v;
}

struct SmoothState {
  double selected = 0.0;
  int32_t valid = 1;
  double shown = 1.0;
  double lastSelected = 0.0;
  double rate = 0.0;
  double catchUp = 0.0;
  int32_t ticks = 1;
  DmeSmoothing Refs() { return {selected, valid, shown, lastSelected, rate, catchUp, ticks}; }
};

TEST(KursMpDistance, StoppedTheShownDistanceReanchorsEveryTick) {
  SmoothState s;
  s.selected = 2000.0;
  DmeSmoothStep(s.Refs(), 0.0, 1);
  // The change itself adds its rate (at most 5 m) to the catch-up (at most 550 m).
  EXPECT_DOUBLE_EQ(s.shown, 1.0 + 550.0 + 5.0);
  // Then each tick re-anchors over the two ticks counted since: half the rest, at most 550 m.
  DmeSmoothStep(s.Refs(), 0.0, 1);
  EXPECT_DOUBLE_EQ(s.shown, 556.0 + 550.0);
  EXPECT_EQ(s.rate, 0.0);
  DmeSmoothStep(s.Refs(), 0.0, 1);
  EXPECT_DOUBLE_EQ(s.shown, 1106.0 + 447.0);
  for (int k = 0; k < 60; ++k) DmeSmoothStep(s.Refs(), 0.0, 1);
  EXPECT_NEAR(s.shown, 2000.0, 1e-9);
}

TEST(KursMpDistance, MovingTheChangeIsSpreadOverTheTicksSinceTheLastOne) {
  SmoothState s;
  s.selected = s.lastSelected = s.shown = 1000.0;
  for (int k = 0; k < 3; ++k) DmeSmoothStep(s.Refs(), 300.0, 1);  // no change: nothing moves
  EXPECT_DOUBLE_EQ(s.shown, 1000.0);
  EXPECT_EQ(s.ticks, 4);
  s.selected = 1012.0;  // 12 m over 4 ticks: 3 m a tick, and the 12 m to catch up spread too
  DmeSmoothStep(s.Refs(), 300.0, 1);
  EXPECT_DOUBLE_EQ(s.rate, 3.0);
  EXPECT_DOUBLE_EQ(s.catchUp, 3.0);
  EXPECT_DOUBLE_EQ(s.shown, 1006.0);
  DmeSmoothStep(s.Refs(), 300.0, 1);  // between changes it keeps moving at the last rate
  EXPECT_DOUBLE_EQ(s.shown, 1012.0);
}

TEST(KursMpDistance, NeitherNoSignalNorAStillClockMovesIt) {
  SmoothState invalid;
  invalid.selected = -1.0;  // the simulator's "no distance"
  invalid.valid = 0;
  DmeSmoothStep(invalid.Refs(), 0.0, 1);
  EXPECT_EQ(invalid.shown, 1.0);
  EXPECT_EQ(invalid.rate, 0.0);
  EXPECT_EQ(invalid.catchUp, 0.0);

  SmoothState still;
  still.selected = 5000.0;
  DmeSmoothStep(still.Refs(), 0.0, 0);
  EXPECT_EQ(still.shown, 1.0);
}

// A selected distance that is no number leaves the display where it stood; the next number moves
// it again.
TEST(KursMpDistance, ADistanceThatIsNoNumberLeavesTheDisplayWhereItStood) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (double bad : {std::nan(""), kInf, -kInf}) {
    SmoothState s;
    s.selected = s.lastSelected = s.shown = 1000.0;
    s.selected = bad;
    for (int k = 0; k < 3; ++k) DmeSmoothStep(s.Refs(), 300.0, 1);
    EXPECT_EQ(s.shown, 1000.0) << bad;
    EXPECT_TRUE(std::isfinite(s.lastSelected) && std::isfinite(s.rate) && std::isfinite(s.catchUp))
        << bad;
    s.selected = 1012.0;
    for (int k = 0; k < 3; ++k) DmeSmoothStep(s.Refs(), 300.0, 1);
    EXPECT_GT(s.shown, 1000.0) << bad;
  }
}

TEST(KursMpDistance, TheShownDistanceNeverGoesBelowOneMetre) {
  SmoothState s;
  s.shown = 300.0;
  s.lastSelected = 300.0;
  s.selected = 0.0;
  DmeSmoothStep(s.Refs(), 0.0, 1);
  EXPECT_EQ(s.shown, 1.0);
}

}  // namespace
}  // namespace navcomplex
