// The mode logic's formulas: the power from its switch and buses, the switch commands, the mode
// table, the override threshold, the glide-slope capture's window and the flare's abort checks.
#include "flight/absu_modes.h"

#include <gtest/gtest.h>

namespace navcomplex {
namespace {

TEST(AbsuModes, PowerRisesAndFallsOnlyWithTheSwitchWhileBothBusesAreOn) {
  const struct {
    int32_t dc, bus5, now, before, powered, expected;
  } cases[] = {
      {1, 1, 1, 0, 0, 1},  // the switch turned on
      {1, 1, 0, 1, 1, 0},  // turned off
      {1, 1, 1, 1, 0, 0},  // power back with the switch already on: stays off
      {1, 1, 1, 1, 1, 1},  // unchanged switch keeps the power
      {0, 1, 1, 0, 1, 0},  // no main power
      {1, 0, 1, 0, 1, 0},  // no bus 5
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AbsuPowerOf(c.dc, c.bus5, c.now, c.before, c.powered), c.expected)
        << c.dc << c.bus5 << c.now << c.before << c.powered;
  }
}

TEST(AbsuModes, SwitchCommandsToggleOnTheEdgeOrFollowTheButton) {
  EXPECT_EQ(SwitchCommandValue(0, 0, 1, 0), 1);  // push button: the edge toggles
  EXPECT_EQ(SwitchCommandValue(1, 0, 1, 0), 0);
  EXPECT_EQ(SwitchCommandValue(1, 0, 1, 1), 1);  // held: no edge
  EXPECT_EQ(SwitchCommandValue(1, 1, 0, 0), 0);  // switch: follows
  EXPECT_EQ(SwitchCommandValue(0, 1, 1, 1), 1);
}

TEST(AbsuModes, EngagedRollModeFollowsTheTableOfSelectedModes) {
  const struct {
    int8_t selected, engaged;
    int32_t on, nav, approach;
    int8_t expected;
  } cases[] = {
      {0, 5, 1, 1, 1, 0}, {1, 5, 1, 1, 1, 1}, {2, 0, 1, 0, 0, 2}, {2, 0, 0, 0, 0, 1},
      {3, 0, 1, 0, 0, 3}, {3, 0, 0, 0, 0, 1}, {4, 2, 1, 1, 0, 4}, {4, 2, 1, 0, 0, 2},
      {4, 3, 0, 1, 0, 3},  // the engaged mode stays without the channel
      {5, 0, 1, 1, 0, 5}, {5, 0, 1, 0, 0, 2}, {6, 0, 0, 1, 0, 1}, {7, 0, 1, 0, 1, 7},
      {7, 0, 1, 1, 0, 2}, {7, 0, 0, 0, 1, 1}, {8, 0, 0, 0, 0, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EngagedRollMode(c.selected, c.engaged, c.on, c.nav, c.approach), c.expected)
        << int(c.selected) << " on " << c.on << " nav " << c.nav << " approach " << c.approach;
  }
}

TEST(AbsuModes, EngagedPitchModeFollowsTheTableOfSelectedModes) {
  const struct {
    int8_t selected;
    int32_t on, approach;
    int8_t expected;
  } cases[] = {
      {0, 1, 1, 0}, {1, 1, 1, 1}, {2, 1, 0, 2}, {3, 1, 0, 3}, {4, 0, 0, 1},
      {5, 1, 0, 5}, {6, 1, 1, 6}, {6, 1, 0, 2}, {6, 0, 1, 1}, {7, 0, 0, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EngagedPitchMode(c.selected, c.on, c.approach), c.expected) << int(c.selected);
  }
}

TEST(AbsuModes, OverrideNeedsTheAxisSixtyUpdatesAndAPositionBeyondTheThreshold) {
  EXPECT_DOUBLE_EQ(OverrideThreshold(151.0), 24739.84);
  // The default threshold lies beyond the axis range: no override.
  EXPECT_FALSE(OverrideOf(1, 60, 21300.0, 151.0));
  EXPECT_TRUE(OverrideOf(1, 60, 16385.0, 100.0));
  EXPECT_TRUE(OverrideOf(1, 60, -16385.0, 100.0));
  EXPECT_FALSE(OverrideOf(1, 60, 16384.0, 100.0));  // at the threshold
  EXPECT_FALSE(OverrideOf(1, 59, 20000.0, 100.0));
  EXPECT_FALSE(OverrideOf(0, 60, 20000.0, 100.0));
}

TEST(AbsuModes, GlideCaptureWindowIsStrictlyBetweenZeroAndFifteen) {
  EXPECT_TRUE(GlideCaptureDue(36.0, 7, 1, 1, 7.0));
  EXPECT_FALSE(GlideCaptureDue(35.0, 7, 1, 1, 7.0));  // flaps at 35
  EXPECT_FALSE(GlideCaptureDue(36.0, 7, 1, 1, 0.0));
  EXPECT_FALSE(GlideCaptureDue(36.0, 7, 1, 1, 15.0));
  EXPECT_TRUE(GlideCaptureDue(36.0, 7, 1, 1, 14.9));
  EXPECT_FALSE(GlideCaptureDue(36.0, 5, 1, 1, 7.0));
  EXPECT_FALSE(GlideCaptureDue(36.0, 7, 0, 1, 7.0));
  EXPECT_FALSE(GlideCaptureDue(36.0, 7, 1, 0, 7.0));
}

TEST(AbsuModes, LandingAbortsAtItsLimits) {
  EXPECT_FALSE(LandingAborts(44.9, 14.9, -5.49, 2));
  EXPECT_TRUE(LandingAborts(45.0, 0.0, -3.0, 2));
  EXPECT_TRUE(LandingAborts(-45.0, 0.0, -3.0, 2));
  EXPECT_TRUE(LandingAborts(0.0, 15.0, -3.0, 2));
  EXPECT_TRUE(LandingAborts(0.0, -15.0, -3.0, 2));
  EXPECT_TRUE(LandingAborts(0.0, 0.0, -5.5, 2));
  EXPECT_TRUE(LandingAborts(0.0, 0.0, -3.0, 1));
}

}  // namespace
}  // namespace navcomplex
