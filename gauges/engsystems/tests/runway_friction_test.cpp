// The runway friction factor from the weather and the ground speed, at the thresholds of its
// tables.
#include "runway_friction.h"

#include <gtest/gtest.h>

namespace engsystems {
namespace {

// Each band starts at its listed lower bound and includes it. -11 is still band 1 while -10 is
// band 2, -2 and -1 share band 4, everything below -20 is band 0, and 45 shows band 9 has no upper
// end.
TEST(RunwayFriction, TemperatureBandsChangeAtTheirLowerBounds) {
  const struct {
    int32_t t, band;
  } cases[] = {{-21, 0}, {-20, 1}, {-11, 1}, {-10, 2}, {-6, 2}, {-5, 3}, {-3, 3},
               {-2, 4},  {-1, 4},  {0, 5},   {1, 5},   {2, 6},  {4, 6},  {5, 7},
               {9, 7},   {10, 8},  {19, 8},  {20, 9},  {45, 9}};
  for (const auto& c : cases) EXPECT_EQ(TemperatureBand(c.t), c.band) << c.t;
}

TEST(RunwayFriction, SurfacePercentComesFromTheWeathersTable) {
  const struct {
    bool rain, snow;
    int32_t intensity, t, percent;
  } cases[] = {
      {false, false, 0, 15, 80}, {false, false, 0, 7, 70}, {false, false, 0, -1, 50},
      {true, false, 1, 15, 65},  {true, false, 6, 25, 30}, {true, false, 3, 3, 45},
      {false, true, 2, -3, 40},  {false, true, 3, -3, 35}, {false, true, 6, -25, 35},
  };
  // The dry rows pass intensity 0 and still succeed, so the 1..6 check applies only when rain or
  // snow is set.
  for (const auto& c : cases) {
    // Preset to -1 so a call that reports success without writing a percent fails the comparison.
    int32_t percent = -1;
    EXPECT_TRUE(SurfaceFrictionPercentFor(c.rain, c.snow, c.intensity, c.t, &percent));
    EXPECT_EQ(percent, c.percent) << c.rain << c.snow << " " << c.intensity << " " << c.t;
  }
  // An intensity outside 1..6 keeps the previous percent.
  for (int32_t intensity : {0, 7, -1}) {
    // No row above expects 61, so a percent left untouched shows up as exactly that value.
    int32_t percent = 61;
    EXPECT_FALSE(SurfaceFrictionPercentFor(true, false, intensity, 10, &percent));
    EXPECT_FALSE(SurfaceFrictionPercentFor(false, true, intensity, 10, &percent));
    EXPECT_EQ(percent, 61);
  }
}

TEST(RunwayFriction, PercentTurnsIntoTheScaleInFifths) {
  const struct {
    int32_t percent;
    double f;
  } cases[] = {{0, 0.03},   {29, 0.03}, {30, 0.08},  {32, 0.096}, {34, 0.112}, {35, 0.12},
               {49, 0.178}, {50, 0.18}, {79, 0.295}, {80, 0.3},   {100, 0.3}};
  // From 0 to 29 every percent reads 0.03 and from 80 up every percent reads 0.3, so both ends of
  // the scale are held.
  for (const auto& c : cases) {
    EXPECT_NEAR(FrictionOfPercent(c.percent), c.f, 1e-6) << c.percent;
  }
}

// Each pair sits either side of an edge: snow at intensity 6 is strong at -2 but not at -3, rain
// at intensity 4 is not strong, and with neither, intensity 6 is not strong.
TEST(RunwayFriction, IcingAndStrongPrecipitationAtTheirEdges) {
  EXPECT_TRUE(IcingFor(0, -3));
  EXPECT_FALSE(IcingFor(0, -4));
  EXPECT_TRUE(IcingFor(-6, -6));
  EXPECT_FALSE(IcingFor(-7, -7));
  EXPECT_FALSE(IcingFor(1, 1));
  EXPECT_TRUE(StrongPrecipitationFor(true, false, 5, -20));
  EXPECT_FALSE(StrongPrecipitationFor(true, false, 4, 10));
  EXPECT_TRUE(StrongPrecipitationFor(false, true, 6, -2));
  EXPECT_FALSE(StrongPrecipitationFor(false, true, 6, -3));
  EXPECT_FALSE(StrongPrecipitationFor(false, false, 6, 10));
}

// Dry and 15 deg C: a percent of 80, a surface factor of 0.3.
TEST(RunwayFriction, GroundSpeedBandsBendTheFactor) {
  // Up to 20 the factor is 0.43 and just past it 0.41. 30, 50 and 70 give 0.41, 0.35 and 0.29, a
  // fall of 0.003 per unit. Just past 70 it is 0.38 up to 130, and past 130 it is the surface
  // factor 0.3.
  const struct {
    double v;
    double f;
  } cases[] = {
      {0.0, 0.43},  {20.0, 0.43}, {20.5, 0.41},  {29.9, 0.41}, {30.0, 0.41}, {50.0, 0.35},
      {70.0, 0.29}, {70.5, 0.38}, {130.0, 0.38}, {130.5, 0.3}, {400.0, 0.3},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(RunwayFrictionFor(80, false, false, c.v), c.f, 1e-6) << c.v;
  }
}

TEST(RunwayFriction, IcingAndStrongPrecipitationMakeItSlippery) {
  // Icing at any speed above the slow roll.
  EXPECT_NEAR(RunwayFrictionFor(80, true, false, 100.0), 0.03 + 0.08, 1e-6);
  // At 200 the extra 0.08 seen at 100 is gone, leaving 0.03.
  EXPECT_NEAR(RunwayFrictionFor(80, true, false, 200.0), 0.03, 1e-6);
  // Strong precipitation only strictly between 160 and 220 km/h.
  EXPECT_NEAR(RunwayFrictionFor(80, false, true, 160.0), 0.3, 1e-6);
  EXPECT_NEAR(RunwayFrictionFor(80, false, true, 160.5), 0.03, 1e-6);
  EXPECT_NEAR(RunwayFrictionFor(80, false, true, 219.5), 0.03, 1e-6);
  EXPECT_NEAR(RunwayFrictionFor(80, false, true, 220.0), 0.3, 1e-6);
  // At a standstill, whatever the weather.
  EXPECT_NEAR(RunwayFrictionFor(25, true, true, 0.0), 0.43, 1e-6);
}

}  // namespace
}  // namespace engsystems
