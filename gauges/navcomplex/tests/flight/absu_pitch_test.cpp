// The pitch channel's formulas at their thresholds: the trim mechanism with its rate and limits,
// the turn compensation, the pitch command and its scaling above 400 km/h, the column travel
// with its authority, the damper share, the elevator clamp, the go-around pairs, the glide pitch
// and the flare's target vertical speed.
#include "flight/absu_pitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace navcomplex {
namespace {

TrimInputs Auto(double actuator) { return {1, 1, 1, 1, actuator, 0, 0, 20.0}; }

TEST(AbsuPitch, AutomaticTrimMovesOnlyBeyondTwoAndWhenTheTickAdvanced) {
  const struct {
    double actuator, expected;
  } cases[] = {{2.0, 0.0}, {2.01, 0.2}, {-2.0, 0.0}, {-2.01, -0.2}, {0.0, 0.0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(TrimStep(0.0, Auto(c.actuator)), c.expected, 1e-12) << c.actuator;
  }
  TrimInputs in = Auto(5.0);
  in.tickAdvanced = 0;
  EXPECT_EQ(TrimStep(0.0, in), 0.0);
  in = Auto(5.0);
  in.running = 0;
  EXPECT_EQ(TrimStep(0.0, in), 0.0);
  in = Auto(5.0);
  in.powered = 0;
  EXPECT_EQ(TrimStep(0.0, in), 0.0);
}

TEST(AbsuPitch, ManualTrimMovesByEightOverTheTrimTimeAndStaysWithinItsLimits) {
  TrimInputs in = {0, 1, 1, 0, 0.0, 1, 0, 20.0};  // paused: the manual trim still moves
  EXPECT_NEAR(TrimStep(0.0, in), -0.4, 1e-12);
  in.trimUp = 0;
  in.trimDown = 1;
  EXPECT_NEAR(TrimStep(0.0, in), 0.4, 1e-12);
  EXPECT_EQ(TrimStep(89.9, in), 90.0);
  in.trimUp = 1;
  in.trimDown = 0;
  EXPECT_EQ(TrimStep(-133.9, in), -134.0);
  // The actuator does not move it with the channel off.
  in = {0, 1, 1, 1, 50.0, 0, 0, 20.0};
  EXPECT_EQ(TrimStep(10.0, in), 10.0);
}

TEST(AbsuPitch, ATrimTimeOfZeroOrBelowUsesTwenty) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double t : {0.0, -5.0, nan}) {
    EXPECT_EQ(TrimTimeOf(t), 20.0) << t;
    TrimInputs in = {0, 1, 1, 1, 0.0, 0, 1, t};
    const double trim = TrimStep(0.0, in);
    EXPECT_TRUE(std::isfinite(trim));
    EXPECT_NEAR(trim, 0.4, 1e-12);
  }
  EXPECT_EQ(TrimTimeOf(12.0), 12.0);
}

TEST(AbsuPitch, TurnCompensationGrowsWithBankEitherWay) {
  EXPECT_EQ(TurnCompensation(0.0), 0.0);
  EXPECT_NEAR(TurnCompensation(30.0), -1.2, 1e-12);
  EXPECT_NEAR(TurnCompensation(-30.0), -1.2, 1e-12);
}

TEST(AbsuPitch, CommandIsScaledAbove400KmhAndClamped) {
  EXPECT_NEAR(PitchCommand(0.01, 0.0, 0.0, 150.0, 30.0), -0.01 * 21000.0 * 0.015808, 1e-12);
  const double cmd = 50.0;
  EXPECT_DOUBLE_EQ(HighSpeedScaled(cmd, 500.0), cmd * 0.64);
  EXPECT_DOUBLE_EQ(HighSpeedScaled(cmd, 400.0), cmd);
  EXPECT_DOUBLE_EQ(HighSpeedScaled(cmd, 300.0), cmd);
  EXPECT_DOUBLE_EQ(HighSpeedScaled(100.0, 400.0), 89.29);
  EXPECT_DOUBLE_EQ(HighSpeedScaled(-100.0, 300.0), -89.29);
}

TEST(AbsuPitch, ColumnFullyForwardWithTrim90KeepsTheColumnAt150) {
  const double travel = ColumnTravel(21300.0, 90.0, 1, -20.0, 120.0);
  EXPECT_DOUBLE_EQ(90.0 + travel, 150.0);
  EXPECT_NEAR(ElevatorCommand(90.0 + travel, 0.0), 9488.85, 1e-9);
  EXPECT_DOUBLE_EQ(ElevatorCommand(150.0, 89.29), 9489.0);
  EXPECT_DOUBLE_EQ(ElevatorCommand(-259.0, -89.29), -16384.0);
  EXPECT_DOUBLE_EQ(ElevatorCommand(1.0, 0.0), 63.259);
  // Fully back the travel stops at -259 with the trim.
  EXPECT_DOUBLE_EQ(-134.0 + ColumnTravel(-21300.0, -134.0, 0, -20.0, 120.0), -259.0);
}

TEST(AbsuPitch, ColumnAuthorityLimitsTheTravelAndIsSkippedWithoutAuthority) {
  // k = 1 - (met + trim) / x = 1 - (-20 + 0) / 120 = 7/6: a travel of 140 gives 163.3 > 150.
  const double k = 7.0 / 6.0;
  EXPECT_NEAR(ColumnTravel(140.0 / 0.015808, 0.0, 1, -20.0, 120.0), 150.0 / k, 1e-9);
  EXPECT_NEAR(ColumnTravel(140.0 / 0.015808, 0.0, 0, -20.0, 120.0), 140.0, 1e-9);
  EXPECT_NEAR(ColumnTravel(-240.0 / 0.015808, 0.0, 1, -20.0, 120.0), -259.0 / k, 1e-9);
  // Tuned so that k is 0 or below: the travel of the first step stands.
  EXPECT_NEAR(ColumnTravel(100.0 / 0.015808, 0.0, 1, 120.0, 120.0), 100.0, 1e-9);  // k = 0
  EXPECT_NEAR(ColumnTravel(100.0 / 0.015808, 0.0, 1, 240.0, 120.0), 100.0, 1e-9);  // k = -1
  EXPECT_TRUE(std::isfinite(ColumnTravel(100.0 / 0.015808, 0.0, 1, 0.0, 0.0)));
}

TEST(AbsuPitch, DamperShareIsAtMostFourTenthsWithTheFlapsUp) {
  EXPECT_NEAR(DamperShare(50.0, 1, -20.0, 120.0), 0.25, 1e-12);
  EXPECT_NEAR(DamperShare(90.0, 1, -20.0, 120.0), 0.4, 1e-12);
  EXPECT_EQ(DamperShare(50.0, 0, -20.0, 120.0), 0.0);
}

TEST(AbsuPitch, GoAroundPairsChangeStrictlyBetweenTheirFlapSettings) {
  const struct {
    double flaps, limit, speed;
  } cases[] = {{45.0, -5.0, 290.0}, {43.0, 1.0, 1.0},    {28.0, -7.5, 340.0},
               {26.0, 1.0, 1.0},    {25.0, -9.5, 400.0}, {0.0, -9.5, 400.0}};
  for (const auto& c : cases) {
    double limit = 1.0, speed = 1.0;  // kept at exactly 26 and 43
    GoAroundPair(c.flaps, limit, speed);
    EXPECT_EQ(limit, c.limit) << c.flaps;
    EXPECT_EQ(speed, c.speed) << c.flaps;
  }
}

TEST(AbsuPitch, GlidePitchIsTheMeanPitchAloneAt50AndBelow) {
  EXPECT_EQ(GlidePitch(3.0, 50.0, 2.0, 40.0, 200.0, 40.0), 3.0);
  EXPECT_EQ(GlidePitch(12.0, 10.0, 2.0, 40.0, 200.0, 40.0), 10.0);
  EXPECT_EQ(GlidePitch(-7.0, 0.0, 2.0, 40.0, 200.0, 40.0), -5.0);
  // Above 50: kd x 0.003 x z + q x 0.0001 x kp x deviation + mean, q = 614 x 2 / 100 up to 10.
  EXPECT_NEAR(GlidePitch(1.0, 100.0, 2.0, 40.0, 200.0, 40.0), 0.24 + 2.0 * 0.8 + 1.0, 1e-12);
  EXPECT_NEAR(GlidePitch(1.0, 1000.0, 0.0, 4.0, 200.0, 40.0), 10.0 * 0.08 + 1.0, 1e-12);
}

TEST(AbsuPitch, FlareTargetVerticalSpeedRisesTowardTouchdown) {
  EXPECT_NEAR(FlareVsTarget(10.0, -6.0), -4.75, 1e-12);
  EXPECT_NEAR(FlareVsTarget(10.0, -3.0), -3.0, 1e-12);  // raised to the lagged speed
  EXPECT_NEAR(FlareVsTarget(0.0, -6.0), -0.2, 1e-12);   // clamped
  EXPECT_NEAR(FlareVsTarget(10.0, -1.0), -1.0, 1e-12);
}

}  // namespace
}  // namespace navcomplex
