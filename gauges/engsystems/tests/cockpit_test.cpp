// The cockpit's and the fire panel's formulas on their own.
#include <gtest/gtest.h>

#include <cmath>

#include "animation.h"
#include "cockpit/agr72.h"
#include "cockpit/small_gauges.h"
#include "fire/fire_panel.h"
#include "gear/gear.h"

namespace engsystems {
namespace {

// Each selector position indexes its angle table: five module positions from 0 to
// kModulesSelectorTop and seven sensor positions from 0 to kSensorsSelectorTop.
TEST(FirePanel, SelectorNeedlesStandAtTheirPositionsAngles) {
  const double modules[] = {-105.0, -75.0, -46.0, -17.0, 12.0};
  for (int p = 0; p <= kModulesSelectorTop; ++p) {
    EXPECT_EQ(ModulesSelectorAngle(p), modules[p]) << p;
  }
  const double sensors[] = {-90.0, -60.0, -30.0, 0.0, 29.0, 59.0, 89.0};
  for (int p = 0; p <= kSensorsSelectorTop; ++p) {
    EXPECT_EQ(SensorsSelectorAngle(p), sensors[p]) << p;
  }
  // A position outside the range (a probe write) reads as the nearest end, never past the table.
  EXPECT_EQ(ModulesSelectorAngle(-3), -105.0);
  EXPECT_EQ(ModulesSelectorAngle(9), 12.0);
  EXPECT_EQ(SensorsSelectorAngle(7), 89.0);
}

// The fire queues keep their state in globals that every test shares, so the fixture zeroes them
// and the lamps check both before and after each test.
class FireQueues : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int q = 0; q < kQueueCount; ++q) QueueFired[q] = QueueDelay[q] = QueueDone[q] = 0;
    FireLampsCheck = 0;
  }
  void TearDown() override { SetUp(); }
};

TEST_F(FireQueues, AFiredQueueLightsOnTheNinetiethUpdateAndIsDoneOnTheNext) {
  FireQueueIStart();
  // Updates 1 to kQueueDelayFrames - 1 stay dark. Update kQueueDelayFrames lights the lamp without
  // setting done; the next update lights it and sets done.
  for (int update = 1; update < kQueueDelayFrames; ++update) {
    ASSERT_FALSE(FireQueueLampUpdate(0)) << update;
  }
  EXPECT_TRUE(FireQueueLampUpdate(0));
  EXPECT_EQ(QueueDone[0], 0);
  EXPECT_TRUE(FireQueueLampUpdate(0));
  EXPECT_EQ(QueueDone[0], 1);
}

TEST_F(FireQueues, ADoneQueueIsNotStartedAgain) {
  QueueFired[0] = 1;
  QueueDone[0] = 1;
  // A queue that has fired and is done gets no new delay count when the start runs again.
  FireQueueIStart();
  EXPECT_EQ(QueueDelay[0], 0);
}

TEST_F(FireQueues, ALampOutsideTheQueuesIsDarkAndChangesNothing) {
  FireLampsCheck = 1;
  // Indices -1 and kQueueCount fall outside the queues and read dark even with the lamps check on.
  EXPECT_FALSE(FireQueueLampUpdate(-1));
  EXPECT_FALSE(FireQueueLampUpdate(kQueueCount));
  EXPECT_TRUE(FireQueueLampUpdate(1));  // the lamps check lights a queue that has not fired
}

TEST(Agr72, FastErectionMovesTowardsLevelUntilHalfADegreeBeyondTheAttitude) {
  struct Case {
    double deviation, attitude, expected;
  } cases[] = {
      {-35.0, 0.0, -34.85},                     // below: up
      {35.0, 0.0, 34.85},                       // above: down
      {0.6, 0.0, 0.45},                         // just beyond the margin
      {0.5, 0.0, 0.5},                          // at it: no move
      {-0.4, 0.0, -0.4},    {10.0, 5.0, 9.85},  // towards -5
      {5.4, 5.0, 5.4},                          // within 0.5 of the attitude's size
      {-6.0, 5.0, -5.85},
  };
  for (const Case& c : cases) {
    // The fast rate moves the deviation 0.15 towards minus the attitude (10 with attitude 5 goes
    // to 9.85). It stops once the deviation is within 0.5 beyond the attitude's size, so 5.4 stays
    // while -6 moves to -5.85. The caged rate moves 0.2.
    EXPECT_NEAR(Agr72FastErection(c.deviation, c.attitude, kAgr72FastRate), c.expected, 1e-12)
        << c.deviation << " " << c.attitude;
  }
  EXPECT_NEAR(Agr72FastErection(-35.0, 0.0, kAgr72CagedRate), -34.8, 1e-12);
}

TEST(Agr72, SlowErectionSettlesWithinAHundredthsStep) {
  // The slow step is 0.03 towards zero. A deviation of 0.01 overshoots to -0.02 and comes back, so
  // starting from -0.1 it ends between 0 and kAgr72SlowRate.
  EXPECT_NEAR(Agr72SlowErection(1.0), 0.97, 1e-12);
  EXPECT_NEAR(Agr72SlowErection(-1.0), -0.97, 1e-12);
  EXPECT_NEAR(Agr72SlowErection(0.01), 0.01, 1e-12);  // down to -0.02, then back up
  double d = -0.1;
  for (int i = 0; i < 20; ++i) d = Agr72SlowErection(d);
  EXPECT_GE(d, 0.0);
  EXPECT_LE(d, kAgr72SlowRate);
}

TEST(SmallGauges, TachometerMovesTwoATickTowardsN2WithinTheScale) {
  struct Case {
    double memory, n2;
    bool powered;
    double expected;
  } cases[] = {
      {0.0, 50.0, true, 2.0},     {49.0, 50.0, true, 50.0}, {50.0, 10.0, true, 48.0},
      {99.5, 120.0, true, 100.0}, {1.0, -5.0, true, 0.0},   {50.0, 80.0, false, 48.0},
      {1.5, 80.0, false, 0.0},
  };
  // The needle moves 2 per tick towards N2 but never overshoots (49 towards 50 gives 50) and stays
  // within 0 to 100. Unpowered, it falls 2 per tick to no lower than 0, so 1.5 gives 0.
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(TachometerStep(c.memory, c.n2, c.powered), c.expected)
        << c.memory << " " << c.n2 << " " << c.powered;
  }
}

TEST(Animation, VisualModelValues) {
  // 16384 is full flap travel. The pitch is turned into radians, 10 degrees giving about 0.349.
  EXPECT_DOUBLE_EQ(FlapAnimationPercent(8192.0), 50.0);
  EXPECT_DOUBLE_EQ(FlapAnimationPercent(16384.0), 100.0);
  EXPECT_NEAR(PitchAnimationValue(10.0), 0.34906585, 1e-8);
  EXPECT_EQ(GearTapAnimationValue(kGearTapUp), 0.0);
  EXPECT_EQ(GearTapAnimationValue(kGearTapNeutral), 1.0);
  EXPECT_EQ(GearTapAnimationValue(kGearTapDown), 2.0);
}

}  // namespace
}  // namespace engsystems
