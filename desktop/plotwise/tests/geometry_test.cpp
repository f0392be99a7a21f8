#include "calc/geometry.h"

#include <cmath>

#include "data/coords.h"
#include "gtest/gtest.h"
#include "oracle.h"

namespace plotwise {
namespace {

using testing::AngleDiff;
using testing::OracleInverse;
using testing::OracleTurn;

constexpr double D = kRadiansPerDegree;

struct Pair {
  double lat1, lon1, lat2, lon2;
};

// Pairs in every quadrant, long and short, across the equator and the 180th meridian.
const Pair kPairs[] = {
    {55.9733, 37.4147, 59.8003, 30.2625},
    {55.9733, 37.4147, 56.7431, 60.8028},
    {56.7431, 60.8028, 55.9733, 37.4147},
    {59.8003, 30.2625, 43.4499, 39.9566},
    {-33.9461, 151.1772, -37.6733, 144.8433},
    {-33.9461, 151.1772, 1.3644, 103.9915},
    {40.6413, -73.7781, 51.4700, -0.4543},
    {51.4700, -0.4543, 40.6413, -73.7781},
    {64.7343, 177.7413, 64.3781, -173.2433},
    {64.3781, -173.2433, 64.7343, 177.7413},
    {10.0, 20.0, -10.0, 25.0},
    {0.0, 0.0, 0.5, 179.0},
    {70.0, 10.0, 70.0, 30.0},
    {-5.0, -40.0, 5.0, -41.0},
};

TEST(GeometryTest, DistanceAndCourseMatchGreatCircles) {
  for (const Pair& p : kPairs) {
    const auto oracle = OracleInverse(p.lat1, p.lon1, p.lat2, p.lon2);
    EXPECT_NEAR(GreatCircleDistanceKm(p.lat1 * D, p.lon1 * D, p.lat2 * D, p.lon2 * D), oracle.km,
                1e-6)
        << p.lat1 << "," << p.lon1 << " -> " << p.lat2 << "," << p.lon2;
    const double course = InitialCourse(p.lat1 * D, p.lon1 * D, p.lat2 * D, p.lon2 * D);
    EXPECT_GE(course, 0);
    EXPECT_LE(course, 360);
    EXPECT_NEAR(AngleDiff(course, oracle.course1), 0, 1e-7)
        << p.lat1 << "," << p.lon1 << " -> " << p.lat2 << "," << p.lon2;
  }
}

TEST(GeometryTest, ConvergenceIsTheTurnOfTheGreatCircleSignedByDirection) {
  for (const Pair& p : kPairs) {
    const double convergence = ConvergenceAngle(p.lat1 * D, p.lon1 * D, p.lat2 * D, p.lon2 * D);
    const double turn = OracleTurn(p.lat1, p.lon1, p.lat2, p.lon2);
    double east = p.lon2 - p.lon1;
    if (east > 180) east -= 360;
    if (east < -180) east += 360;
    EXPECT_NEAR(convergence, east > 0 ? std::fabs(turn) : -std::fabs(turn), 1e-7)
        << p.lat1 << "," << p.lon1 << " -> " << p.lat2 << "," << p.lon2;
  }
}

TEST(GeometryTest, SameMeridianLegs) {
  // Due north: the guarded longitude difference leaves the course just under 360.
  const double north = InitialCourse(50 * D, 30 * D, 60 * D, 30 * D);
  EXPECT_LT(north, 360);
  EXPECT_GT(north, 359.999);
  EXPECT_DOUBLE_EQ(RoundTenth(north), 360.0);
  EXPECT_DOUBLE_EQ(RoundTenth(InitialCourse(60 * D, 30 * D, 50 * D, 30 * D)), 180.0);
  EXPECT_NEAR(ConvergenceAngle(50 * D, 30 * D, 60 * D, 30 * D), 0, 0.01);
  EXPECT_DOUBLE_EQ(RoundTenth(ConvergenceAngle(50 * D, 30 * D, 60 * D, 30 * D)), 0);
  EXPECT_NEAR(GreatCircleDistanceKm(50 * D, 30 * D, 60 * D, 30 * D), 600 * 1.852, 1e-9);
}

TEST(GeometryTest, WesternLegHasCourseInWestHalf) {
  const double course = InitialCourse(55 * D, 37 * D, 55.5 * D, 30 * D);
  EXPECT_GT(course, 180);
  EXPECT_LT(course, 360);
}

TEST(GeometryTest, IdenticalAntipodalAndQuarterPointsGiveFiniteResults) {
  const Pair cases[] = {
      {57.3, 61.9, 57.3, 61.9},  // identical
      {0, 0, 0, 180},            // antipodal on the equator
      {45, 10, -45, -170},       // antipodal elsewhere
      {0, 0, 0, 90},             // a quarter circle: cosine exactly 0
      {90, 0, -90, 0},           // pole to pole
      {0, 0, 90, 0},             // to the pole
  };
  for (const Pair& p : cases) {
    const double a1 = p.lat1 * D, o1 = p.lon1 * D, a2 = p.lat2 * D, o2 = p.lon2 * D;
    const double values[] = {GreatCircleDistanceKm(a1, o1, a2, o2), InitialCourse(a1, o1, a2, o2),
                             ConvergenceAngle(a1, o1, a2, o2), RouteFork(a1, o1, a2, o2, 10, 12)};
    for (double v : values) EXPECT_TRUE(std::isfinite(v)) << p.lat1 << "," << p.lon1;
  }
  EXPECT_DOUBLE_EQ(GreatCircleDistanceKm(1, 1, 1, 1), 0);
  EXPECT_DOUBLE_EQ(InitialCourse(1, 1, 1, 1), 0);
  EXPECT_DOUBLE_EQ(ConvergenceAngle(1, 1, 1, 1), 0);
  EXPECT_NEAR(GreatCircleDistanceKm(0, 0, 0, 180 * D), 180 * 60 * 1.852, 1e-6);
  EXPECT_NEAR(GreatCircleDistanceKm(0, 0, 0, 90 * D), 90 * 60 * 1.852, 1e-6);
}

TEST(GeometryTest, Normalisation) {
  EXPECT_DOUBLE_EQ(Normalize360Once(361), 1);
  EXPECT_DOUBLE_EQ(Normalize360Once(-10), 350);
  EXPECT_DOUBLE_EQ(Normalize360Once(800), 440);  // once only
  EXPECT_DOUBLE_EQ(Normalize360Once(360), 360);
  EXPECT_DOUBLE_EQ(Normalize360(-730), 350);
  EXPECT_DOUBLE_EQ(Normalize360(800), 80);
  EXPECT_DOUBLE_EQ(Normalize360(720), 360);
  EXPECT_DOUBLE_EQ(Normalize360(0), 0);
  EXPECT_TRUE(std::isnan(Normalize360(NAN)));
}

TEST(GeometryTest, TurnAnticipationThresholds) {
  struct Case {
    double v, p;
    int lur;
  };
  const Case cases[] = {
      {100, 60, 5},  {100, 59, 10},  {100, 30, 10},  {100, 29, 15},   {350, 0, 5},   {0, 350, 5},
      {10, 190, 15}, {100, 60.4, 5}, {100, 59.5, 5}, {100, 58.5, 10}, {100, 100, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(TurnAnticipationKm(c.v, c.p), c.lur) << c.v << " " << c.p;
}

}  // namespace
}  // namespace plotwise
