// The fuel system's and the fuel panel's formulas on their own, at their thresholds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fuel/fuel_panel.h"
#include "fuel/fuel_system.h"

namespace engsystems {
namespace {

TEST(FuelFormulas, TransferGroupsByTheTanksContents) {
  const struct {
    double t2l, t2r, t3l, t3r, t4;
    bool g2, g3, g4;
  } cases[] = {
      {3700.1, 3700.1, 5000, 5000, 5000, true, false, false},  // tanks 2 well filled: alone
      {3700.0, 3700.1, 5000, 5000, 5000, true, true, false},   // one at 3700: tanks 3 join
      {3700.0, 3700.1, 50.0, 5000, 5000, true, false, false},  // tank 3L empty: tanks 2 only
      {50.1, 50.1, 0, 0, 5000, true, false, false},
      {50.0, 5000, 50.1, 50.1, 5000, false, true, false},  // a tank 2 at 50 kg: on to tanks 3
      {50.0, 5000, 50.0, 5000, 50.1, false, false, true},
      {50.0, 5000, 50.0, 5000, 50.0, false, false, false},
  };
  for (const auto& c : cases) {
    const TransferGroups g = TransferGroupsFor(c.t2l, c.t2r, c.t3l, c.t3r, c.t4);
    EXPECT_EQ(g.g2, c.g2) << c.t2l << " " << c.t2r << " " << c.t3l << " " << c.t4;
    EXPECT_EQ(g.g3, c.g3) << c.t2l << " " << c.t2r << " " << c.t3l << " " << c.t4;
    EXPECT_EQ(g.g4, c.g4) << c.t2l << " " << c.t2r << " " << c.t3l << " " << c.t4;
  }
}

TEST(FuelFormulas, BalancingStopsTheFullerSideWithinItsLimit) {
  const struct {
    double t2l, t2r, t3l, t3r;
    Balance b;
  } cases[] = {
      {4000, 3600, 3000, 3000, {true, false, true, false, false}},  // 400 over: 2R stops
      {3600, 3950.1, 3000, 3000, {true, true, false, false, false}},
      {3600, 3950, 3000, 3000, {true, false, false, false, false}},  // 350 is not over
      {3000, 3000, 3300.1, 3000, {true, false, false, false, true}},
      {3000, 3000, 3000, 3300, {true, false, false, false, false}},
      {4500, 3600, 3000, 3000, {false, true, true, true, true}},  // 900: a fault, nothing stops
      {4400, 3600, 3000, 3000, {false, true, true, true, true}},  // 800 already is
      {3000, 3000, 3799.9, 3000, {true, false, false, false, true}},
  };
  for (const auto& c : cases) {
    const Balance b = BalanceFor(c.t2l, c.t2r, c.t3l, c.t3r);
    EXPECT_EQ(b.active, c.b.active) << c.t2l << " " << c.t2r << " " << c.t3l << " " << c.t3r;
    EXPECT_EQ(b.stop2L, c.b.stop2L) << c.t2l << " " << c.t2r;
    EXPECT_EQ(b.stop2R, c.b.stop2R) << c.t2l << " " << c.t2r;
    EXPECT_EQ(b.stop3L, c.b.stop3L) << c.t3l << " " << c.t3r;
    EXPECT_EQ(b.stop3R, c.b.stop3R) << c.t3l << " " << c.t3r;
  }
}

TEST(FuelFormulas, Tank1FillRequestHasAHysteresis) {
  EXPECT_EQ(Tank1FillRequestFor(2980.0, 0), 1);
  EXPECT_EQ(Tank1FillRequestFor(2980.1, 0), 0);
  EXPECT_EQ(Tank1FillRequestFor(2980.1, 1), 1);
  EXPECT_EQ(Tank1FillRequestFor(3129.9, 1), 1);
  EXPECT_EQ(Tank1FillRequestFor(3130.0, 1), 0);
}

// Each source gives its share of at most 150 kg a tick, and no more than it holds; tank 1 gains
// exactly what they gave, so no fuel is made.
TEST(FuelFormulas, AutomaticTransferMovesOnlyFuelThatIsThere) {
  const struct {
    double sources[kSourceTankCount];
    bool takesPart[kSourceTankCount];
    double gain;
    double given[kSourceTankCount];
  } cases[] = {
      {{5000, 5000, 0, 0, 0}, {true, true, false, false, false}, 150, {75, 75, 0, 0, 0}},
      {{0, 0, 60, 5000, 0}, {false, false, true, true, false}, 135, {0, 0, 60, 75, 0}},
      {{40, 30, 0, 0, 0}, {true, true, false, false, false}, 65, {35, 30, 0, 0, 0}},
      {{5000, 5000, 5000, 5000, 5000},
       {true, true, true, true, false},
       150,
       {37.5, 37.5, 37.5, 37.5, 0}},
      {{5000, 5000, 0, 0, 0}, {false, false, false, false, false}, 0, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    double given[kSourceTankCount];
    EXPECT_DOUBLE_EQ(AutoTransfer(c.sources, c.takesPart, given), c.gain);
    double sum = 0.0;
    for (int i = 0; i < kSourceTankCount; ++i) {
      EXPECT_DOUBLE_EQ(given[i], c.given[i]) << i;
      EXPECT_LE(given[i], c.sources[i]) << i;
      sum += given[i];
    }
    EXPECT_DOUBLE_EQ(sum, c.gain);
  }
}

TEST(FuelFormulas, CrossfeedGoesToTank1ThenToTanks2) {
  const double t = 0.5;
  const struct {
    double tank1, t2l, t2r;
    CrossfeedResult r;
  } cases[] = {
      {3000, 5000, 5000, {t, 0, 0, true}},
      {3129.5, 5000, 5000, {t, 0, 0, true}},  // tank 1 + T at 3130 still fits
      {3129.6, 5000, 5000, {0, t / 2, t / 2, true}},
      {3129.6, 5000, 9498, {0, t, 0, true}},  // 2R full: all to 2L
      {3129.6, 9498, 5000, {0, 0, t, true}},
      {3129.6, 9498, 9498, {0, 0, 0, false}},
      {3130, 9498, 9498, {0, 0, 0, false}},
      {3000, 9498, 9498, {t, 0, 0, true}},
  };
  for (const auto& c : cases) {
    const CrossfeedResult r = CrossfeedFor(c.tank1, c.t2l, c.t2r, t);
    EXPECT_DOUBLE_EQ(r.tank1Gain, c.r.tank1Gain) << c.tank1 << " " << c.t2l << " " << c.t2r;
    EXPECT_DOUBLE_EQ(r.tank2LGain, c.r.tank2LGain) << c.tank1 << " " << c.t2l << " " << c.t2r;
    EXPECT_DOUBLE_EQ(r.tank2RGain, c.r.tank2RGain) << c.tank1 << " " << c.t2l << " " << c.t2r;
    EXPECT_EQ(r.moved, c.r.moved) << c.tank1 << " " << c.t2l << " " << c.t2r;
  }
}

TEST(FuelFormulas, EngineFeedByValveLeverStarvationAndN2) {
  EXPECT_EQ(EngineFeedFor(true, true, false, 16.0), 0.0);
  EXPECT_EQ(EngineFeedFor(true, true, false, 16.1), 30.0);
  EXPECT_EQ(EngineFeedFor(true, true, false, 50.0), 30.0);
  EXPECT_DOUBLE_EQ(EngineFeedFor(true, true, false, 80.0), 50.0);
  EXPECT_EQ(EngineFeedFor(false, true, false, 80.0), 0.0);
  EXPECT_EQ(EngineFeedFor(true, false, false, 80.0), 0.0);
  EXPECT_EQ(EngineFeedFor(true, true, true, 80.0), 0.0);
}

TEST(FuelFormulas, FuelPressureOfTheOuterAndTheMiddleEngines) {
  EXPECT_DOUBLE_EQ(FuelPressureFor(1, 0.0), 1.8);
  EXPECT_DOUBLE_EQ(FuelPressureFor(3, 59.9), 1.8 + 0.599);
  EXPECT_DOUBLE_EQ(FuelPressureFor(1, 60.0), 2.4);
  EXPECT_DOUBLE_EQ(FuelPressureFor(2, 30.0), 1.8 + 0.013333333333333334 * 30.0);
  EXPECT_DOUBLE_EQ(FuelPressureFor(2, 60.0), 2.6);
}

// The feed pumps deliver while the whole part of their output is not zero: the comparison
// without rounding answers as std::trunc does, at the edges of 1 and for values that are not
// finite or not numbers.
TEST(FuelFormulas, WholePartNonZeroAnswersAsTheTruncatedValue) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double v : {0.0, -0.0, 5e-324, 0.5, 0.9999999999999999, 1.0, 1.0000000000000002, 10.0,
                   1e300, inf, nan, -nan}) {
    for (double s : {1.0, -1.0}) {
      const double x = v * s;
      EXPECT_EQ(WholePartNonZero(x), std::trunc(x) != 0.0) << x;
    }
  }
}

TEST(FuelPanelFormulas, NeedleMovesAtMostItsStep) {
  EXPECT_EQ(NeedleToward(5000.0, 0.0, 200.0), 200.0);
  EXPECT_EQ(NeedleToward(0.0, 1000.0, 200.0), 800.0);
  EXPECT_EQ(NeedleToward(150.0, 0.0, 200.0), 150.0);
}

TEST(FuelPanelFormulas, TotalNeedleTargetByTheTestButtons) {
  const double tanks[6] = {3000, 5000, 5000, 2000, 2000, 1000};  // 1, 2L, 2R, 3L, 3R, 4
  const struct {
    int32_t zero[kFuelDialCount];
    int32_t full[kFuelDialCount];
    double target;
  } cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}, 18000},
      {{1, 0, 0, 1}, {0, 0, 0, 0}, 0},  // tank 1's zero test first
      {{0, 0, 0, 1}, {0, 0, 0, 0}, 17000},
      {{0, 1, 1, 0}, {0, 0, 0, 0}, 8000},  // tank 2's before tank 3's
      {{0, 0, 1, 0}, {0, 0, 0, 0}, 14000},
      {{0, 0, 0, 0}, {1, 0, 0, 0}, 39750},
      {{0, 0, 0, 0}, {0, 1, 1, 1}, 18000},  // the other dials' full tests leave the total
  };
  for (const auto& c : cases) EXPECT_EQ(TotalNeedleTarget(tanks, c.zero, c.full), c.target);
  const double lots[6] = {10000, 10000, 10000, 10000, 10000, 10000};
  const int32_t none[kFuelDialCount] = {};
  EXPECT_EQ(TotalNeedleTarget(lots, none, none), 40000.0);
}

TEST(FuelPanelFormulas, AltimeterNeedles) {
  EXPECT_DOUBLE_EQ(KilometreNeedleDeg(0.0), -92.0);
  EXPECT_DOUBLE_EQ(KilometreNeedleDeg(2500.0), 0.0 - 2.0);
  EXPECT_DOUBLE_EQ(HundredMetreNeedleDeg(0.0), -90.0);
  EXPECT_NEAR(HundredMetreNeedleDeg(2250.0), 2.5 * 36.0 - 90.0, 1e-9);
  // Below 0 m the fraction is still the part above the whole kilometre below.
  EXPECT_NEAR(HundredMetreNeedleDeg(-250.0), 7.5 * 36.0 - 90.0, 1e-9);
  EXPECT_NEAR(BaroSettingNeedleDeg(760.0), -101.2, 1e-9);
  EXPECT_NEAR(BaroSettingNeedleDeg(800.0), -168.0, 1e-9);
  EXPECT_NEAR(BaroSettingNeedleDeg(900.0), -168.0, 1e-9);  // held at 800
  EXPECT_NEAR(BaroSettingNeedleDeg(500.0), 200.0 * 1.67 - 168.0, 1e-9);
}

}  // namespace
}  // namespace engsystems
