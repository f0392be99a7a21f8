// The engines' formulas on their own: the thrust model's N2 limit chain and thrust factors, the
// instruments' jump limit and reverser indication, the vibration's follow and needle, the clock's
// counters and hands.
#include <gtest/gtest.h>

#include "engines/engine_instruments.h"
#include "engines/engine_start.h"
#include "engines/thrust.h"
#include "engines/vibration.h"

namespace engsystems {
namespace {

// ---- thrust -------------------------------------------------------------------------------------

TEST(EngineThrust, TheLimitTargetFollowsTheWeatherAndTheHeightAboveGround) {
  struct Case {
    double pw, tw, h, g, f, tolerance;
  } const cases[] = {
      {760.0, 30.0, 100.0, 100.0, 0.0, 1e-12},   // warm: C floored at 0, on the ground
      {760.0, 30.0, 1662.5, 100.0, 2.5, 1e-12},  // at E metres
      {760.0, 30.0, 1662.4, 100.0, 2.5 * 1562.4 / 1662.5, 1e-9},  // just below E
      {760.0, -20.0, 0.0, 0.0, 8.2997, 1e-3},                     // cold day on the ground
      {0.0, 0.0, 0.0, 0.0, 6.0 / 37.0, 1e-12},  // before the first sample: the floor
      {620.0, 2.0, 0.0, 0.0, 0.0, 1e-12},       // Tw 2: the second floor branch gives 0
  };
  for (const Case& c : cases) {
    const double f = ThrustLimitTarget(c.pw, c.tw, c.h, c.g);
    if (c.tw == -20.0) {
      EXPECT_GT(f, 8.29) << c.tw;
      EXPECT_LT(f, 8.31) << c.tw;
    } else {
      EXPECT_NEAR(f, c.f, c.tolerance) << c.pw << " " << c.tw << " " << c.h;
    }
  }
}

TEST(EngineThrust, TheFloorBranchesMeetAtMinus35AndMinus60) {
  // Pw 620 makes C = 9.8 / 57 x (-3 - Tw); the floor takes over where it is higher.
  EXPECT_NEAR(ThrustLimitTarget(620.0, -35.0, 0.0, 0.0), std::max(9.8 / 57.0 * 32.0, 3.0), 1e-9);
  EXPECT_NEAR(ThrustLimitTarget(620.0, -60.0, 0.0, 0.0), std::max(9.8 / 57.0 * 57.0, 3.5), 1e-9);
  // Far below, the floor is 3.5 only when the formula is lower: with Pw 1000 C is higher.
  EXPECT_GT(ThrustLimitTarget(1000.0, -61.0, 0.0, 0.0), 3.5);
}

TEST(EngineThrust, TheOffsetStepsAHundredthATick) {
  EXPECT_DOUBLE_EQ(ThrustLimitStep(0.0, 2.5), 0.01);
  EXPECT_DOUBLE_EQ(ThrustLimitStep(0.5, 0.0), 0.49);
  EXPECT_DOUBLE_EQ(ThrustLimitStep(0.5, 0.509), 0.5);
  EXPECT_DOUBLE_EQ(ThrustLimitStep(0.5, 0.491), 0.5);
}

TEST(EngineThrust, TheLeverLimitOfTheN2Limit) {
  EXPECT_NEAR(ThrustLeverLimitFor(98.0), 16391.0, 1e-6);
  EXPECT_NEAR(ThrustLeverLimitFor(95.5), 14994.3, 0.5);
  EXPECT_NEAR(ThrustLeverLimitFor(97.84), 16301.6, 0.5);
  EXPECT_NEAR(ThrustLeverLimitFor(89.2), 0.7 * 16391.0, 1e-6);
  EXPECT_NEAR(ThrustLeverLimitFor(89.1), (89.1 - 60.5) * 0.7 / 28.7 * 16391.0, 1e-6);
}

TEST(EngineThrust, OnlyAnEngineAt78OrMoreIsLimited) {
  EXPECT_EQ(ThrottleCommandFor(16384.0, 14994.0, 77.99), 16384.0);
  EXPECT_EQ(ThrottleCommandFor(16384.0, 14994.0, 78.0), 14994.0);
  EXPECT_EQ(ThrottleCommandFor(10000.0, 14994.0, 90.0), 10000.0);
}

TEST(EngineThrust, TheWantedThrustBySpeed) {
  const double b1 = 1000.0;
  // 15 deg C, 760 mm Hg, F 0: M = 0.9375, Pr = 1, Q = 1.67.
  const double mp = -15.0 * 0.0055 + 1.02;
  EXPECT_EQ(ThrustWantedFor(b1, 15.0, 760.0, 0.99, 80.0, 0.0), b1);
  EXPECT_NEAR(ThrustWantedFor(b1, 15.0, 760.0, 1.0, 80.0, 0.0), b1 * mp * 1.67, 1e-9);
  EXPECT_NEAR(ThrustWantedFor(b1, 15.0, 760.0, 20.0, 80.0, 0.0), b1 * mp * (50.0 * 0.67 / 50 + 1),
              1e-9);
  EXPECT_NEAR(ThrustWantedFor(b1, 15.0, 760.0, 70.0, 80.0, 0.0), b1 * mp, 1e-9);
  EXPECT_NEAR(ThrustWantedFor(b1, 15.0, 760.0, 70.0, 71.9, 0.0), b1 * mp * 0.83, 1e-9);
  EXPECT_NEAR(ThrustWantedFor(b1, 15.0, 760.0, 70.0, 73.0, 0.0), b1 * mp * (73 * 0.085 - 5.29),
              1e-9);
  // F from 0.05 on: the other temperature factor; 30 deg C lowers Q.
  EXPECT_NEAR(ThrustWantedFor(b1, 30.0, 760.0, 10.0, 80.0, 0.05),
              b1 * (-30.0 * 0.009 + 1.2) * (1.67 - 0.3), 1e-9);
  // Pressure: 10 mm Hg above 760 adds 0.8 %.
  EXPECT_NEAR(ThrustWantedFor(b1, 0.0, 770.0, 100.0, 80.0, 0.0), b1 * 1.02 * 1.008, 1e-9);
}

TEST(EngineThrust, UStepsTowardsSAndWFollowsTheHighestN2) {
  EXPECT_EQ(ThrustStepFor(1000.0, 2000.0, 140.0), 1140.0);
  EXPECT_EQ(ThrustStepFor(1000.0, 0.0, 7.0), 993.0);
  EXPECT_EQ(ThrustStepFor(1000.0, 1140.0, 140.0), 1000.0);
  EXPECT_EQ(ThrustSecondFactor(61.9), 0.6);
  EXPECT_NEAR(ThrustSecondFactor(66.0), 0.8, 1e-12);
  EXPECT_EQ(ThrustSecondFactor(70.0), 1.0);
  EXPECT_EQ(ThrustSecondFactor(70.1), 1.0);
}

// ---- instruments --------------------------------------------------------------------------------

TEST(EngineInstruments, TheJumpBetweenInputsIsLimited) {
  EXPECT_EQ(StepLimited(30.0, 80.0, 2.0), 32.0);
  EXPECT_EQ(StepLimited(80.0, 80.0, 2.0), 80.0);
  EXPECT_EQ(StepLimited(80.0, 30.0, 2.0), 78.0);
  EXPECT_EQ(StepLimited(30.0, 32.0, 2.0), 32.0);
}

TEST(EngineInstruments, TheReverserShowsTransitThenDeployed) {
  ReverserIndication r;
  int transitTicks = 0;
  int tick = 0;
  for (; tick < 40 && r.deployed == 0.0f; ++tick) {
    r = ReverserStep(r, -50.0, 81.0);
    if (r.transit != 0.0f && r.deployed == 0.0f) ++transitTicks;
  }
  EXPECT_EQ(transitTicks, 20);
  int both = 0;
  while (r.transit != 0.0f) {
    r = ReverserStep(r, -50.0, 81.0);
    ++both;
  }
  EXPECT_EQ(both, 5);
  r = ReverserStep(r, 50.0, 81.0);
  EXPECT_EQ(r.deployed, 0.0f);
  int forward = 1;
  while (r.transit != 0.0f) {
    r = ReverserStep(r, 50.0, 81.0);
    ++forward;
  }
  EXPECT_EQ(forward, 26) << "25 ticks of transit, dark on the 26th";
  // At idle the transit lamp follows the lever alone.
  EXPECT_EQ(ReverserStep({}, -0.2, 40.0).transit, 1.0f);
  EXPECT_EQ(ReverserStep({}, -0.1, 40.0).transit, 0.0f);
}

// ---- vibration ----------------------------------------------------------------------------------

TEST(Vibration, TheValueRisesAtOnceAndFallsByStepsAndTheNeedleFollows) {
  EXPECT_EQ(VibrationFollow(50.0, 30.0), 48.8);
  EXPECT_EQ(VibrationFollow(30.0, 50.0), 50.0);
  EXPECT_EQ(VibrationFollow(30.5, 30.0), 29.3);
  EXPECT_EQ(VibroNeedleFor(10.0, 0.0), 8.8);
  EXPECT_EQ(VibroNeedleFor(2.1, 0.0), 0.0) << "below 1.0 it snaps to 0";
  EXPECT_EQ(VibroNeedleFor(0.0, 0.5), 0.0);
  EXPECT_EQ(VibroNeedleFor(0.0, 50.0), 1.2);
}

// ---- clock --------------------------------------------------------------------------------------

TEST(EngineClock, CountersWrapAfterReachingTheirTop) {
  double base = 0.0;
  EXPECT_DOUBLE_EQ(ClockCounter(3600.0, base, 59.9, 60.0, 60.0), 60.0);
  EXPECT_DOUBLE_EQ(ClockCounter(3601.0, base, 60.0, 60.0, 60.0), 0.0);
  EXPECT_EQ(base, 3601.0);
  EXPECT_DOUBLE_EQ(ClockCounter(3661.0, base, 0.0, 60.0, 60.0), 1.0);
  EXPECT_EQ(ClockHand(0.0, 12.0), 12.0);
  EXPECT_EQ(ClockHand(0.0, 30.0), 30.0);
  EXPECT_EQ(ClockHand(0.5, 12.0), 0.5);
}

}  // namespace
}  // namespace engsystems
