#include "fuel_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace loadsheet {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each check at its bounds, in the order the checks run: the first that fails names its key.
TEST(LoadsheetFuelCalculator, ChecksDistanceLevelAndAlternateInOrder) {
  struct Case {
    double distance, level, alternate;
    int key;  // 0: accepted
  };
  const Case cases[] = {
      {0, 10100, 0, 151},    {-1, 10100, 0, 151},     {0.5, 10100, 0, 0},
      {5000, 10100, 0, 0},   {5000.5, 10100, 0, 151}, {5001, 10100, 0, 151},
      {kNaN, 10100, 0, 151}, {0, 0, 2000, 151},       {1000, 0, 0, 152},
      {1000, 899, 0, 152},   {1000, 900, 0, 0},       {1000, 11600, 0, 0},
      {1000, 11601, 0, 152}, {1000, kNaN, 0, 152},    {1000, 0, 2000, 152},
      {1000, 9100, 1500, 0}, {1000, 9100, 1501, 153}, {1000, 9100, kNaN, 153},
  };
  for (const Case& c : cases) {
    const FuelResult result = CalculateFuel(c.distance, c.level, c.alternate);
    EXPECT_EQ(result.failedCheckKey, c.key) << c.distance << " " << c.level << " " << c.alternate;
    EXPECT_EQ(result.plan.has_value(), c.key == 0);
  }
}

TEST(LoadsheetFuelCalculator, PlansTripReserveTotalAndFlightTime) {
  struct Case {
    double distance, level, alternate;
    int trip, reserve, total, hours, minutes;
  };
  const Case cases[] = {
      {2000, 10100, 300, 12785, 5181, 17966, 2, 29},
      // No alternate: the minimum reserve.
      {1000, 9100, 0, 8092, 5000, 13092, 1, 26},
      {1000, 10100, 1500, 8294, 11823, 20118, 1, 27},
      // The longest flight at the highest level: the most the six levels of the list give.
      {5000, 11600, 1500, 26559, 12359, 38919, 5, 35},
      // Climb and descent longer than the flight: the negative cruise still counts.
      {100, 11600, 0, 4557, 5000, 9557, 0, 35},
      // Cruise below 9090 m is slower and burns more; the height counts in whole metres.
      {3000, 9089.9, 0, 19911, 5000, 24911, 3, 39},
      {3000, 9090, 0, 17070, 5000, 22070, 3, 28},
      {1000, 900, 0, 7479, 5000, 12479, 1, 16},
  };
  for (const Case& c : cases) {
    const FuelResult result = CalculateFuel(c.distance, c.level, c.alternate);
    ASSERT_TRUE(result.plan) << c.distance << " " << c.level;
    const FuelPlan& plan = *result.plan;
    EXPECT_EQ(plan.tripFuel, c.trip) << c.distance << " " << c.level;
    EXPECT_EQ(plan.reserveFuel, c.reserve) << c.distance << " " << c.level;
    EXPECT_EQ(plan.totalFuel, c.total) << c.distance << " " << c.level;
    EXPECT_EQ(plan.hours, c.hours) << c.distance << " " << c.level;
    EXPECT_EQ(plan.minutes, c.minutes) << c.distance << " " << c.level;
  }
}

TEST(LoadsheetFuelCalculator, DistributesTheTotalFromTheCapacities) {
  const TankFigures capacities = {3300, 9500, 5425, 6600, 9500, 5425};
  struct Case {
    int total;
    TankFigures tanks;  // 1, 2 left, 3 left, 4, 2 right, 3 right
  };
  const Case cases[] = {
      {30000, {3300, 7925, 5425, 0, 7925, 5425}},
      {21500, {3300, 3675, 5425, 0, 3675, 5425}},
      {21501, {3300, 3676, 5425, 0, 3675, 5425}},  // the odd kilogram to tank 2 left
      {21499, {3300, 3675, 5425, 0, 3674, 5425}},  // tanks 3 full: tank 2 left takes it
      {12937, {3300, 1535, 3284, 0, 1534, 3284}},
      {6801, {3300, 0, 1751, 0, 0, 1750}},  // tank 2's share is 0: tanks 3 take the rest
      {3000, {3000, 0, 0, 0, 0, 0}},
      {10000, {3300, 800, 2550, 0, 800, 2550}},
      // Tanks 2 just full, then tank 4 takes the rest.
      {33150, {3300, 9500, 5425, 0, 9500, 5425}},
      {33151, {3300, 9500, 5425, 1, 9500, 5425}},
      {39750, {3300, 9500, 5425, 6600, 9500, 5425}},
  };
  for (const Case& c : cases) EXPECT_EQ(DistributeFuel(c.total, capacities), c.tanks) << c.total;

  // Other capacities move the pattern: smaller tanks 2 send more fuel to tank 4.
  EXPECT_EQ(DistributeFuel(39750, {3000, 9000, 5000, 9000, 9000, 5000}),
            (TankFigures{3000, 9000, 5000, 8750, 9000, 5000}));
}

// A large tank 1 leaves too little for tank 2's share (below tank 1 + 3500 kg) or for full tanks
// 3: those tanks get what is left, and never more than the total.
TEST(LoadsheetFuelCalculator, LargeTank1LeavesTheRestToTanks3) {
  const TankFigures capacities = {11000, 9500, 5425, 6600, 9500, 5425};
  struct Case {
    int total;
    TankFigures tanks;
  };
  const Case cases[] = {
      {13092, {11000, 0, 1046, 0, 0, 1046}},
      {13093, {11000, 0, 1047, 0, 0, 1046}},
      {14500, {11000, 0, 1750, 0, 0, 1750}},  // share exactly 0
      {14504, {11000, 1, 1751, 0, 1, 1751}},
      {9000, {9000, 0, 0, 0, 0, 0}},
      {21501, {11000, 0, 5251, 0, 0, 5250}},
      {21850, {11000, 0, 5425, 0, 0, 5425}},
      {21851, {11000, 1, 5425, 0, 0, 5425}},
  };
  for (const Case& c : cases) EXPECT_EQ(DistributeFuel(c.total, capacities), c.tanks) << c.total;
}

// Every total the calculator can give lands whole in the tanks, each within its capacity.
TEST(LoadsheetFuelCalculator, TanksHoldExactlyTheTotal) {
  const TankFigures layouts[] = {{3300, 9500, 5425, 6600, 9500, 5425},
                                 {11000, 9500, 5425, 6600, 9500, 5425}};
  for (const TankFigures& capacities : layouts) {
    for (int total = 0; total <= kMaxTotalFuel; ++total) {
      const TankFigures tanks = DistributeFuel(total, capacities);
      int sum = 0;
      for (size_t i = 0; i < tanks.size(); ++i) {
        ASSERT_GE(tanks[i], 0) << total;
        ASSERT_LE(tanks[i], capacities[i]) << total << " tank " << i;
        sum += tanks[i];
      }
      ASSERT_EQ(sum, total) << capacities[0];
    }
  }
}

}  // namespace
}  // namespace loadsheet
