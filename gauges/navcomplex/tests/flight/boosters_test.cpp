// The boosters' formulas: the pressure band, the yaw damper's command and the nose wheel's small
// range.
#include "flight/boosters.h"

#include <gtest/gtest.h>

namespace navcomplex {
namespace {

// Above 24 the state becomes 2 and below 2.4 it becomes 1; from 2.4 to 24 inclusive the state
// passed in comes back unchanged, so 24.0 keeps 0 or 1 and 2.4 keeps 2.
TEST(BoosterPressure, BandEdgesKeepTheState) {
  struct Case {
    double pressure;
    int32_t before, after;
  } cases[] = {
      {24.0001, 0, 2}, {24.0, 0, 0}, {24.0, 1, 1},  {2.4, 2, 2},
      {2.3999, 0, 1},  {0.0, 2, 1},  {180.0, 1, 2}, {12.0, 2, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PressureState(c.pressure, c.before), c.after) << c.pressure << " " << c.before;
  }
}

TEST(YawDamper, CommandOpposesTheYawAndIsHeldToTheRudderLimit) {
  // Built-in gains: rysk_kp 150, rysk_kd 200, rp_ogr 20 (limit 3276.8).
  EXPECT_DOUBLE_EQ(YawDamperCommand(1.0, 0.0, 150.0, 200.0, 20.0), -300.0);
  EXPECT_DOUBLE_EQ(YawDamperCommand(0.0, 10.0, 150.0, 200.0, 20.0), -200.0);
  // The limit is rp_ogr times 163.84, so 20 gives 3276.8, with the sign opposite to the input in
  // either direction.
  EXPECT_DOUBLE_EQ(YawDamperCommand(100.0, 0.0, 150.0, 200.0, 20.0), -3276.8);
  EXPECT_DOUBLE_EQ(YawDamperCommand(-100.0, 0.0, 150.0, 200.0, 20.0), 3276.8);
}

TEST(NoseWheel, SmallRangeIsAShareOfTheFullAngle) {
  EXPECT_DOUBLE_EQ(SmallRangeFactor(0), 0.18);
  EXPECT_DOUBLE_EQ(SmallRangeFactor(1), 0.5);
  EXPECT_NEAR(16384 * SmallRangeFactor(0) * kNoseWheelDegreesPerUnit, -11.34, 0.01);
  EXPECT_NEAR(16384 * SmallRangeFactor(1) * kNoseWheelDegreesPerUnit, -31.5, 0.01);
  // A full axis of 16384 gives -63 degrees, so the small range's shares of 0.18 and 0.5 give
  // -11.34 and -31.5.
  EXPECT_DOUBLE_EQ(16384 * kNoseWheelDegreesPerUnit, -63.0);
  EXPECT_NEAR(16384 * kAxisDemandPerUnit, 100.0, 0.01);
  EXPECT_NEAR(16384 * kNoseWheelDemandPerUnit, 33.3, 0.05);
}

}  // namespace
}  // namespace navcomplex
