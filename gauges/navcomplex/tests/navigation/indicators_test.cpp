// The situation indicators' formulas: the card's slew and snap, the copilot's modes and the
// set-heading and desired-track knob steps.
#include "navigation/indicators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace navcomplex {
namespace {

TEST(Indicators, TheCardSlewsTwoAndAHalfDegreesAndSnapsWithinFour) {
  const struct {
    double card, target;
    int32_t powered;
    double next;
  } cases[] = {
      {0.0, 30.0, 1, 2.5},   {27.5, 30.0, 1, 30.0}, {26.0, 30.0, 1, 30.0},
      {25.9, 30.0, 1, 28.4}, {30.0, 0.0, 1, 27.5},  {358.0, 10.0, 1, 360.5},  // the short way
      {10.0, 350.0, 1, 7.5}, {0.0, 30.0, 0, 0.0},   {28.0, 30.0, 0, 30.0},    // snaps unpowered
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(SlewToward(c.card, c.target, c.powered), c.next)
        << c.card << " toward " << c.target;
  }
}

// A heading or bearing that is no number leaves the card or arrow where it stands; the next number
// moves it again.
TEST(Indicators, ATargetThatIsNoNumberLeavesTheCardWhereItStands) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (double bad : {std::nan(""), kInf, -kInf}) {
    EXPECT_EQ(SlewToward(120.0, bad, 1), 120.0) << bad;
    EXPECT_EQ(SlewToward(120.0, bad, 0), 120.0) << bad;
  }
  EXPECT_DOUBLE_EQ(SlewToward(120.0, 150.0, 1), 122.5);
}

TEST(Indicators, TheCopilotsSelectorGivesNoModeFour) {
  const int8_t modes[] = {5, 3, 1, 2, 0};
  for (int selector = 0; selector < 5; ++selector) {
    EXPECT_EQ(CopilotMode(selector), modes[selector]) << selector;
  }
  EXPECT_EQ(CopilotMode(-1), 5);
  EXPECT_EQ(CopilotMode(7), 5);
}

TEST(Indicators, KnobStepsWrapOnceThrough360) {
  const struct {
    double from, delta, to;
  } cases[] = {{359.5, 0.5, 360.0}, {360.0, 0.5, 0.5},  {0.0, -0.5, 359.5},
               {358.0, 3.0, 1.0},   {2.0, -5.0, 357.0}, {0.0, 0.0, 0.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(KnobAngleStep(c.from, c.delta), c.to) << c.from;
}

}  // namespace
}  // namespace navcomplex
