// The vertical gyros' formulas: start errors and drifts, erection signs, the apparent vertical in
// a turn, the fast-alignment step and the comparator's tests.
#include "flight/gyros.h"

#include <gtest/gtest.h>

namespace navcomplex {
namespace {

TEST(GyroStart, TickZeroGivesTheTabledErrorsAndDrifts) {
  const GyroStartErrors e = GyroStartErrorsOf(0);
  EXPECT_EQ(e.pitch1, -46.0);
  EXPECT_EQ(e.bank1, -93.0);
  EXPECT_EQ(e.pitch2, -41.0);
  EXPECT_EQ(e.bank2, -53.0);
  EXPECT_EQ(e.pitch3, -37.0);
  EXPECT_EQ(e.bank3, -40.0);
  // Gyro 2's bank error is negative.
  EXPECT_EQ(e.drift1, 1.5e-4);
  EXPECT_EQ(e.drift2, -1.5e-4);
  EXPECT_EQ(e.drift3, 1.5e-4);
}

TEST(GyroStart, DriftsTurnWithTheSignOfGyroTwosBankError) {
  struct Case {
    int64_t tick;
    double bank2, drift1, drift2, drift3;
  } cases[] = {
      {52, -1.0, 1.5e-4, -1.5e-4, 1.5e-4},
      {53, 0.0, 1.5e-4, -1.5e-4, 1.5e-4},  // zero counts with the negative ones
      {54, 1.0, -1.5e-4, 1.5e-4, 1.0e-4},
      {107 + 53, 0.0, 1.5e-4, -1.5e-4, 1.5e-4},  // the remainder starts over
  };
  for (const auto& c : cases) {
    const GyroStartErrors e = GyroStartErrorsOf(c.tick);
    EXPECT_EQ(e.bank2, c.bank2) << c.tick;
    EXPECT_EQ(e.drift1, c.drift1) << c.tick;
    EXPECT_EQ(e.drift2, c.drift2) << c.tick;
    EXPECT_EQ(e.drift3, c.drift3) << c.tick;
  }
}

TEST(GyroErection, SignOpposesTheDifferenceAndKeepsItAtZero) {
  EXPECT_EQ(ErectionSign(0.5, 1), -1);
  EXPECT_EQ(ErectionSign(-0.5, -1), 1);
  EXPECT_EQ(ErectionSign(0.0, -1), -1);
  EXPECT_EQ(ErectionSign(0.0, 1), 1);
}

TEST(GyroErection, ApparentVerticalLeansIntoATurnAndIsHeldTo80Degrees) {
  EXPECT_DOUBLE_EQ(ApparentBank(10.0, 0.0, 800.0), 10.0);  // no turn
  EXPECT_DOUBLE_EQ(ApparentBank(350.0, 0.0, 800.0), -10.0);
  // 3 degrees per second at 500 km/h: atan(3 / 57.3 x 138.9 / 9.81) = 36.55 degrees.
  EXPECT_NEAR(ApparentBank(0.0, 3.0 * 128.0, 500.0), 36.55, 0.01);
  EXPECT_DOUBLE_EQ(ApparentBank(60.0, 3.0 * 128.0, 500.0), 80.0);
  EXPECT_DOUBLE_EQ(ApparentBank(-60.0, -3.0 * 128.0, 500.0), -80.0);
}

TEST(GyroAlignment, EighteenStepsRemove13Point5DegreesAndSmallErrorsSnapToZero) {
  double error = -46.0;
  for (int i = 0; i < 18; ++i) error = AlignStep(error, 1, 1.0);
  EXPECT_DOUBLE_EQ(error, -32.5);
  struct Case {
    double error;
    int32_t sign;
    double gain, after;
  } cases[] = {
      {1.5, -1, 1.0, 0.0},  // 0.75 left: within 0.8
      {1.625, -1, 1.0, 0.875},
      {-1.5, 1, 1.0, 0.0},
      {0.8, -1, 0.0, 0.8},  // 0.8 itself is not strictly within
      {-0.8, 1, 0.0, -0.8},
      {0.79, -1, 0.0, 0.0},  // unpowered: no step, but the snap still applies
      {5.0, -1, 0.0, 5.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(AlignStep(c.error, c.sign, c.gain), c.after) << c.error;
  }
}

TEST(GyroComparator, ThresholdDifferencesFlagNothingAndOneOddGyroIsFound) {
  struct Case {
    double v1, v2, v3, threshold;
    uint32_t failures;
  } cases[] = {
      {7.0, 0.0, 0.0, 7.0, 0u},    // exactly the threshold: nothing
      {7.01, 0.0, 0.0, 7.0, 1u},   // gyro 1 off, 2 and 3 agree
      {0.0, 7.01, 0.0, 7.0, 2u},   // gyro 2 off (1-2 above, 3-2 above: the next case finds it)
      {0.0, 0.0, 7.01, 7.0, 4u},   // gyro 3 off
      {0.0, 10.0, 20.0, 7.0, 7u},  // every pair apart: all three
      {3.0, 0.0, 0.0, 3.0, 0u},    // pitch threshold exactly
      {0.0, 0.0, -3.01, 3.0, 4u},
      {0.0, 5.0, 2.5, 3.0, 1u},  // 1 is off 2 while 3 agrees with 2: the first case wins
      {0.0, 4.0, 8.0, 3.0, 7u},
      {0.0, 3.0, 6.0, 3.0, 0u},  // pairs exactly at or within the threshold: nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComparatorFailures(c.v1, c.v2, c.v3, c.threshold), c.failures)
        << c.v1 << " " << c.v2 << " " << c.v3;
  }
}

}  // namespace
}  // namespace navcomplex
