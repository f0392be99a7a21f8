// The cockpit panels' rules on their own: the one lamp rule, the gear lever's travel, the
// landing-light values, the virtual cockpit's pitch and the trim lamps' band.
#include <gtest/gtest.h>

#include "flight/annunciators.h"
#include "flight/gear_trim.h"
#include "flight/lights.h"
#include "flight/vc_icons.h"

namespace navcomplex {
namespace {

TEST(PanelLamps, LitOnlyWhenPoweredAndFlagOrLampTest) {
  const struct {
    int32_t power, flag, test;
    double value;
  } cases[] = {
      {1, 0, 0, -1.0},
      {1, 1, 0, 0.0},
      {1, 0, 1, 0.0},
      {1, 1, 1, 0.0},
      {0, 1, 1, -1.0},
      {0, 0, 1, -1.0},
      {0, 1, 0, -1.0},
      // Power is a copy of a 0/1 flag; anything else is not powered.
      {2, 1, 0, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.power << c.flag << c.test);
    EXPECT_EQ(LampValue(c.power, c.flag, c.test), c.value);
  }
}

TEST(GearLever, ShowsTravelBeyondFiveAndReturnsToNeutralAfterTheHold) {
  const struct {
    double d;
    int32_t lever, ticks;  // after one step from lever 1, ticks 10
  } cases[] = {
      {5.1, 0, kGearLeverHoldTicks},
      {5.0, 1, 10},
      {4.9, 1, 9},
      {0.0, 1, 9},
      {-4.9, 1, 9},
      {-5.0, 1, 10},
      {-5.1, 2, kGearLeverHoldTicks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    int32_t lever = 1, ticks = 10;
    GearLeverStep(c.d, lever, ticks);
    EXPECT_EQ(lever, c.lever);
    EXPECT_EQ(ticks, c.ticks);
  }
  int32_t lever = 0, ticks = 0;
  GearLeverStep(16383.0, lever, ticks);
  for (int i = 0; i < kGearLeverHoldTicks - 1; ++i) GearLeverStep(0.0, lever, ticks);
  EXPECT_EQ(lever, 0);
  GearLeverStep(0.0, lever, ticks);
  EXPECT_EQ(lever, 1);
  GearLeverStep(0.0, lever, ticks);  // a spent countdown leaves the lever alone
  EXPECT_EQ(lever, 1);
  EXPECT_EQ(ticks, 0);
}

TEST(LandingLights, LandingNeedsTheLightOutTaxiDoesNot) {
  const struct {
    int8_t selector;
    int32_t extended;
    double value;
  } cases[] = {{2, 1, 1.0}, {2, 0, 0.0}, {1, 1, 0.0}, {1, 0, 0.0}, {0, 1, -1.0}, {0, 0, -1.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(LandingLightValue(c.selector, c.extended), c.value)
        << int{c.selector} << " " << c.extended;
  }
}

TEST(VirtualCockpit, PitchAddsTheOffsetAndHoldsWithinForty) {
  EXPECT_DOUBLE_EQ(VcPitch(10.0, 2.0), 4.5);
  EXPECT_DOUBLE_EQ(VcPitch(0.0, 38.5), 40.0);
  EXPECT_DOUBLE_EQ(VcPitch(0.0, 38.6), 40.0);
  EXPECT_DOUBLE_EQ(VcPitch(0.0, -41.5), -40.0);
  EXPECT_DOUBLE_EQ(VcPitch(0.0, -41.6), -40.0);
}

TEST(TrimLamps, NeutralStrictlyWithinTheBand) {
  EXPECT_TRUE(WithinBand(0.0019, 0.002));
  EXPECT_FALSE(WithinBand(0.002, 0.002));
  EXPECT_FALSE(WithinBand(-0.002, 0.002));
  EXPECT_TRUE(WithinBand(-0.0019, 0.002));
  EXPECT_TRUE(WithinBand(0.79, 0.8));
  EXPECT_FALSE(WithinBand(-0.8, 0.8));
}

}  // namespace
}  // namespace navcomplex
