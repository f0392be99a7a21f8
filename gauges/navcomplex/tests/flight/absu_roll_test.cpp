// The roll channel's formulas at their thresholds: the heading error's wrap, the integral, the
// aileron command, the heading, VOR, localizer and navigation-computer laws.
#include "flight/absu_roll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace navcomplex {
namespace {

TEST(AbsuRoll, HeadingErrorWrapsIntoPlusMinus180) {
  const struct {
    double in, out;
  } cases[] = {{370.0, 10.0},  {360.0, 0.0},    {-10.0, -10.0}, {190.0, -170.0},
               {180.0, 180.0}, {-190.0, 170.0}, {5.0, 5.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(WrapHeadingError(c.in), c.out) << c.in;
}

TEST(AbsuRoll, IntegralIsClampedAndZeroOnTheGroundOrWithTheChannelOff) {
  EXPECT_DOUBLE_EQ(RollIntegralStep(0.0, 10.0, 1.0, 1, 1, 1), 0.01);
  EXPECT_DOUBLE_EQ(RollIntegralStep(2.995, 10.0, 1.0, 1, 1, 1), 3.0);
  EXPECT_DOUBLE_EQ(RollIntegralStep(-2.995, -10.0, 1.0, 1, 1, 1), -3.0);
  EXPECT_DOUBLE_EQ(RollIntegralStep(1.0, 10.0, 1.0, 1, 0, 1), 1.0);  // paused: held
  EXPECT_DOUBLE_EQ(RollIntegralStep(1.0, 10.0, 1.0, 0, 1, 1), 0.0);  // on the ground
  EXPECT_DOUBLE_EQ(RollIntegralStep(1.0, 10.0, 1.0, 1, 1, 0), 0.0);  // channel off
}

// An error or a coefficient that makes the step no number (infinity times a paused zero, a NaN
// error) keeps the integral: the channel levels the wings again once its inputs are numbers.
TEST(AbsuRoll, AStepThatIsNoNumberKeepsTheIntegral) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double error, ki;
    int32_t running;
  } cases[] = {{kInf, 1.0, 0}, {std::nan(""), 1.0, 1}, {10.0, kInf, 0}, {kInf, -kInf, 0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(RollIntegralStep(1.5, c.error, c.ki, 1, c.running, 1), 1.5)
        << c.error << " " << c.ki << " " << c.running;
  }
}

TEST(AbsuRoll, AileronCommandIsClampedToTheLimit) {
  // Built-in gains: kp 3000, kd 700, limit 50 x 163.84 = 8192.
  EXPECT_DOUBLE_EQ(AileronCommand(1.0, 0.0, 0.0, 3000.0, 700.0, 50.0), -3000.0);
  EXPECT_DOUBLE_EQ(AileronCommand(0.0, 0.0, 1.0, 3000.0, 700.0, 50.0), -700.0);
  EXPECT_DOUBLE_EQ(AileronCommand(3.0, 0.0, 0.0, 3000.0, 700.0, 50.0), -8192.0);
  EXPECT_DOUBLE_EQ(AileronCommand(-3.0, 0.0, 0.0, 3000.0, 700.0, 50.0), 8192.0);
}

TEST(AbsuRoll, HeadingLawIsClampedToTwentyDegrees) {
  EXPECT_DOUBLE_EQ(HeadingBankCommand(5.0, 0.0, 200.0, 30.0), 10.0);
  EXPECT_DOUBLE_EQ(HeadingBankCommand(10.0, 0.0, 200.0, 30.0), 20.0);
  EXPECT_DOUBLE_EQ(HeadingBankCommand(11.0, 0.0, 200.0, 30.0), 20.0);
  EXPECT_DOUBLE_EQ(HeadingBankCommand(-11.0, 0.0, 200.0, 30.0), -20.0);
  EXPECT_DOUBLE_EQ(HeadingBankCommand(0.0, 10.0, 200.0, 30.0), -3.0);
}

TEST(AbsuRoll, BeamBearingWrapsOnceAbove360) {
  EXPECT_DOUBLE_EQ(BeamBearing(0.0, 0.0), 180.0);
  EXPECT_DOUBLE_EQ(BeamBearing(16384.0, 0.0), 270.0);
  EXPECT_DOUBLE_EQ(BeamBearing(32768.0, -50.0), 1.0);
  EXPECT_DOUBLE_EQ(BeamBearing(32768.0, 0.0), 360.0);
}

TEST(AbsuRoll, VorInterceptTermIsAddedOnlyWhenItAgreesWithTheDeviation) {
  // Left of the beam (d < 0): h + 28; right: h - 28; on it the term stays.
  EXPECT_DOUBLE_EQ(VorIntercept(-10.0, 0.0, 7.0), 28.0);
  EXPECT_DOUBLE_EQ(VorIntercept(10.0, 0.0, 7.0), -28.0);
  EXPECT_DOUBLE_EQ(VorIntercept(0.0, 0.0, 7.0), 7.0);
  // t = (kd x c - kp x 5 x d) x 0.01 = -0.028 x 5 x d with c = 0.
  const double t = -28.0 * 5.0 * 2.0 * 0.01;
  EXPECT_DOUBLE_EQ(VorBankCommand(2.0, 1.0, 0.0, 28.0, 16.0), 1.0 * 5.0 + t);  // agree
  EXPECT_DOUBLE_EQ(VorBankCommand(2.0, -1.0, 0.0, 28.0, 16.0), t);             // disagree
  EXPECT_DOUBLE_EQ(VorBankCommand(-2.0, -1.0, 0.0, 28.0, 16.0), -5.0 - t);
  EXPECT_DOUBLE_EQ(VorBankCommand(2.0, 10.0, 0.0, 28.0, 16.0), 25.0);  // clamped
}

TEST(AbsuRoll, CrossBeamSpeedTakesTheSenseOnTheWholeSpeed) {
  // The radio laws convert with 57.3 degrees per radian.
  const double quarter = 57.3 * std::acos(0.0);
  const double eighth = quarter / 2.0;
  struct Case {
    double error, sense, expected;
  };
  for (const Case& c : {Case{0.0, 1.0, 100.0}, Case{0.0, -1.0, -100.0}, Case{quarter, 1.0, 50.0},
                        Case{quarter, -1.0, -50.0},
                        Case{eighth, 1.0, 150.0 * std::sqrt(0.5)},
                        Case{eighth, -1.0, -150.0 * std::sqrt(0.5)}}) {
    EXPECT_NEAR(CrossBeamSpeed(c.error, 100.0, 50.0, c.sense), c.expected, 1e-9)
        << c.error << " " << c.sense;
  }
}

TEST(AbsuRoll, LocalizerInterceptUsesThirtyDegreesTowardTheBeam) {
  // Beyond the beam the error is the heading plus or minus 30.
  EXPECT_DOUBLE_EQ(LocalizerInterceptCommand(127.0, 0.0, 0.0, 200.0, 30.0), -25.0);
  EXPECT_DOUBLE_EQ(LocalizerInterceptCommand(-127.0, 0.0, 0.0, 200.0, 30.0), 25.0);
  EXPECT_DOUBLE_EQ(LocalizerInterceptCommand(127.0, 20.0, 0.0, 200.0, 30.0), -20.0);
  EXPECT_DOUBLE_EQ(LocalizerInterceptCommand(-127.0, -25.0, 0.0, 200.0, 30.0), 10.0);
  // On the beam: (kd x c - kp x d) x 0.01.
  EXPECT_DOUBLE_EQ(LocalizerBeamCommand(125.0, 0.0, 16.0, 28.0), -20.0);
  EXPECT_DOUBLE_EQ(LocalizerBeamCommand(10.0, 50.0, 16.0, 28.0), 12.4);
  EXPECT_DOUBLE_EQ(LocalizerBeamCommand(10.0, 100.0, 16.0, 28.0), 25.0);
}

TEST(AbsuRoll, LocalizerLawChoosesInterceptOrBeamAtTheBeamEdge) {
  // Built-in gains: heading 200/30, localizer 16/28; no cross speed, no roll rate.
  const LocalizerGains kGains = {200.0, 30.0, 16.0, 28.0};
  const struct {
    double d, expected;
  } cases[] = {
      {127.0, -25.0},  // intercept: -30 x 2, clamped
      {126.0, 7.0},    // kept
      {125.0, -20.0},  // beam: -16 x 125 x 0.01
      {-125.0, 20.0}, {-126.0, 7.0}, {-127.0, 25.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(LocalizerBankCommand(c.d, 7.0, 0.0, 0.0, 0.0, kGains), c.expected) << c.d;
  }
  // The intercept's 30 degrees with a heading error of 20: (20 - 30) x 2 = -20.
  EXPECT_DOUBLE_EQ(LocalizerBankCommand(127.0, 7.0, 20.0, 0.0, 0.0, kGains), -20.0);
}

TEST(AbsuRoll, NavigationComputerLawIsClampedTo25) {
  EXPECT_DOUBLE_EQ(NvuBankCommand(0.0, 800.0, 400.0, 25.0, 250.0), 10.0);
  EXPECT_DOUBLE_EQ(NvuBankCommand(0.0, 800.0, 1000.0, 25.0, 250.0), 25.0);
  EXPECT_DOUBLE_EQ(NvuBankCommand(0.0, 800.0, -1000.0, 25.0, 250.0), -25.0);
  EXPECT_NEAR(NvuBankCommand(90.0, 100.0, 400.0, 25.0, 250.0), 25.0, 1e-9);
}

}  // namespace
}  // namespace navcomplex
