// The atmosphere math on its own.
#include "aircond/nav_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engsystems {
namespace {

TEST(NavMath, IsaTemperatureAtItsBreakpoints) {
  const struct {
    double h;
    double t;
  } cases[] = {
      {0.0, 15.0},      {5000.0, -17.5},  {10000.0, -50.0}, {10000.1, -50.00013},
      {15000.0, -56.5}, {15000.1, -56.5}, {20000.0, -56.5}, {-500.0, 18.25},
  };
  const NavMath math;
  for (const auto& c : cases) EXPECT_NEAR(math.IsaTemperature(c.h, 0), c.t, 1e-9) << c.h;
}

TEST(NavMath, OnlyKindZeroHasAModel) {
  const NavMath math;
  for (int kind : {1, 2, -1}) {
    EXPECT_EQ(math.IsaTemperature(0.0, kind), 0.0) << kind;
    EXPECT_EQ(math.IsaTemperature(12000.0, kind), 0.0) << kind;
  }
}

TEST(NavMath, CorrectionIsTheRatioOfAbsoluteTemperatures) {
  const NavMath math;
  EXPECT_DOUBLE_EQ(math.TemperatureCorrected(500.0, 0.0, 15.0), 500.0);
  EXPECT_DOUBLE_EQ(math.TemperatureCorrected(500.0, 0.0, -18.0), 500.0 * std::sqrt(288.0 / 255.0));
  // At 10000 m the standard air is -50 deg C: air at that temperature needs no correction.
  EXPECT_DOUBLE_EQ(math.TemperatureCorrected(800.0, 10000.0, -50.0), 800.0);
}

// Without an absolute temperature to divide by, the value stays as it is.
TEST(NavMath, NoCorrectionAtOrBelowAbsoluteZero) {
  const NavMath math;
  for (double t : {-273.0, -300.0}) {
    const double v = math.TemperatureCorrected(700.0, 0.0, t);
    EXPECT_TRUE(std::isfinite(v)) << t;
    EXPECT_EQ(v, 700.0) << t;
  }
  EXPECT_GT(math.TemperatureCorrected(700.0, 0.0, -272.9), 700.0);
}

}  // namespace
}  // namespace engsystems
