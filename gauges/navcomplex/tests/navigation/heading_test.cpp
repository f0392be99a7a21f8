// The heading system's formulas: the wraps, the gimbal error, the slew rates, the magnetic
// sensor's geometry and the 6-second scheduler.
#include "navigation/heading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace navcomplex {
namespace {

TEST(Heading, WrapsAreOneCorrectionOf360) {
  EXPECT_EQ(Wrap360(361.0), 1.0);
  EXPECT_EQ(Wrap360(360.0), 360.0);
  EXPECT_EQ(Wrap360(0.0), 0.0);
  EXPECT_EQ(Wrap360(-1.0), 359.0);
  EXPECT_EQ(Wrap180(181.0), -179.0);
  EXPECT_EQ(Wrap180(180.0), 180.0);
  EXPECT_EQ(Wrap180(-180.0), -180.0);
  EXPECT_EQ(Wrap180(-181.0), 179.0);
}

TEST(Heading, GimbalErrorOfAnUnstabilisedUnitInA30DegreeBank) {
  struct Case {
    double position;
    double heading;
    double tolerance;
  } cases[] = {
      {0.0, 0.0, 1e-12},       {180.0, 180.0, 1e-12},    // none on the meridian
      {90.0, 90.0, 0.05},      {270.0, 270.0, 0.05},     // near none across it
      {45.0, 40.893, 0.001},   {135.0, 139.107, 0.001},  // largest between
      {225.0, 220.893, 0.001}, {315.0, 319.107, 0.001},
  };
  for (const Case& c : cases) {
    bool limited = true;
    EXPECT_NEAR(GimbalHeading(c.position, 30.0, 0.0, &limited), c.heading, c.tolerance)
        << c.position;
    EXPECT_FALSE(limited);
  }
}

TEST(Heading, StabilisationCancelsTheGimbalErrorUpTo40Degrees) {
  bool limited = true;
  EXPECT_NEAR(GimbalHeading(45.0, 40.0, 40.0, &limited), 45.0, 1e-12);
  EXPECT_FALSE(limited);
  // Beyond 40 degrees the stabilised bank is limited, the rest shows, and the flag is set.
  EXPECT_NEAR(GimbalHeading(45.0, 60.0, 60.0, &limited), GimbalHeading(45.0, 20.0, 0.0, &limited),
              1e-12);
  EXPECT_NEAR(GimbalHeading(45.0, 60.0, 60.0, &limited), 43.219, 0.001);
  EXPECT_TRUE(limited);
  GimbalHeading(45.0, -41.0, -41.0, &limited);
  EXPECT_TRUE(limited);
}

TEST(Heading, AlignmentClosesFastThenSlowsNearTheTarget) {
  constexpr int kAlign = 120;
  struct Case {
    double d;
    int align;
    double gyroPerTick, correctionPerTick;
  } cases[] = {
      {10.0, kAlign, 0.6, 0.6},  {3.0, kAlign, 0.6, 0.6},   {2.9, kAlign, 0.18, 0.18},
      {1.0, kAlign, 0.18, 0.18}, {0.9, kAlign, 0.06, 0.18}, {10.0, 1, 0.005, 0.005},
      {0.5, 1, 0.005, 0.005},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.align * GyroSlewRate(c.d, 1.0, c.align), c.gyroPerTick, 1e-12) << c.d;
    EXPECT_NEAR(c.align * CorrectionSlewRate(c.d, 1.0, c.align), c.correctionPerTick, 1e-12) << c.d;
    // The same toward a target on the other side.
    EXPECT_NEAR(c.align * GyroSlewRate(-c.d, -1.0, c.align), c.gyroPerTick, 1e-12) << -c.d;
  }
}

TEST(Heading, LevelSensorReadsTheMagneticHeading) {
  for (double latitude : {45.0, -45.0, 10.0, 80.0}) {
    for (double heading : {10.0, 90.0, 200.0, 350.0}) {
      EXPECT_NEAR(SensedHeading(heading, latitude, 0.0, 0.0), heading, 1e-9)
          << latitude << " " << heading;
    }
  }
}

TEST(Heading, BankAndTiltTurnTheSensedHeading) {
  // In the northern hemisphere a bank on a northerly heading swings the sensed heading off north;
  // a tilt on an easterly one does too.
  const double banked = SensedHeading(0.0, 50.0, 20.0, 0.0);
  EXPECT_GT(std::fabs(Wrap180(banked)), 1.0);
  const double tilted = SensedHeading(90.0, 50.0, 0.0, 10.0);
  EXPECT_GT(std::fabs(tilted - 90.0), 1.0);
  EXPECT_TRUE(std::isfinite(banked) && std::isfinite(tilted));
}

TEST(Heading, NoHorizontalFieldGivesNoHeading) {
  // At the equator heading north the field has no component the sensor can turn.
  EXPECT_FALSE(std::isfinite(SensedHeading(0.0, 0.0, 0.0, 0.0)));
}

TEST(Heading, SlowCorrectionsRunOnceInEachClockSecondDivisibleBySix) {
  int32_t phase = 0, armed = 0;
  std::vector<int> runs;
  for (int seconds = 0; seconds <= 20; ++seconds) {
    for (int step = 0; step < 3; ++step) {  // several steps see each second
      if (SlowCorrectionDue(phase, armed, seconds + 0.25 * step)) runs.push_back(seconds);
    }
  }
  // The first step arms the scheduler; the next one that sees a second divisible by 6 runs the
  // corrections, then no other step of that second does.
  EXPECT_EQ(runs, (std::vector<int>{0, 6, 12, 18}));
}

}  // namespace
}  // namespace navcomplex
