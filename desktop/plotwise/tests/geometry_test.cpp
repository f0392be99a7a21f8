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

// The convergence is the great circle's own turn from point 1 to point 2: eastwards it is
// positive north of the equator and negative south of it, as the heading system's meridian
// convergence (sine of the latitude times the change of longitude).
TEST(GeometryTest, ConvergenceIsTheSignedTurnOfTheGreatCircle) {
  for (const Pair& p : kPairs) {
    EXPECT_NEAR(ConvergenceAngle(p.lat1 * D, p.lon1 * D, p.lat2 * D, p.lon2 * D),
                OracleTurn(p.lat1, p.lon1, p.lat2, p.lon2), 1e-7)
        << p.lat1 << "," << p.lon1 << " -> " << p.lat2 << "," << p.lon2;
  }
}

TEST(GeometryTest, ConvergenceSouthOfTheEquatorHasTheSignOfTheLatitude) {
  // Hobart to Christchurch, eastwards in the south: the great circle turns left.
  const Pair hobart{-42.8367, 147.5100, -43.4900, 172.5317};
  const double c =
      ConvergenceAngle(hobart.lat1 * D, hobart.lon1 * D, hobart.lat2 * D, hobart.lon2 * D);
  EXPECT_NEAR(c, OracleTurn(hobart.lat1, hobart.lon1, hobart.lat2, hobart.lon2), 1e-7);
  EXPECT_DOUBLE_EQ(RoundTenth(c), -17.3);
  // Back westwards it turns right; the northern mirror image keeps its old sign.
  EXPECT_DOUBLE_EQ(RoundTenth(ConvergenceAngle(hobart.lat2 * D, hobart.lon2 * D, hobart.lat1 * D,
                                               hobart.lon1 * D)),
                   17.3);
  EXPECT_DOUBLE_EQ(RoundTenth(ConvergenceAngle(-hobart.lat1 * D, hobart.lon1 * D, -hobart.lat2 * D,
                                               hobart.lon2 * D)),
                   17.3);
}

TEST(GeometryTest, SameMeridianLegs) {
  // Due north is written 360, due south 180.
  EXPECT_DOUBLE_EQ(InitialCourse(50 * D, 30 * D, 60 * D, 30 * D), 360.0);
  EXPECT_DOUBLE_EQ(InitialCourse(60 * D, 30 * D, 50 * D, 30 * D), 180.0);
  EXPECT_DOUBLE_EQ(ConvergenceAngle(50 * D, 30 * D, 60 * D, 30 * D), 0);
  EXPECT_NEAR(GreatCircleDistanceKm(50 * D, 30 * D, 60 * D, 30 * D), 600 * 1.852, 1e-9);
}

// Legs of a few metres keep their true direction: nothing stands in for a zero longitude
// difference.
TEST(GeometryTest, ShortLegsKeepTheirCourse) {
  constexpr double kMetre = 1.0 / (1852.0 * 60);  // degrees of arc
  const Pair cases[] = {
      {55.0, 37.0, 55.0 + 18.5 * kMetre, 37.0},                // 18.5 m due north
      {55.0, 37.0, 55.0 - 18.5 * kMetre, 37.0},                // 18.5 m due south
      {55.0, 37.0, 55.0 + 1000 * kMetre, 37.0},                // 1 km due north
      {-33.0, 151.0, -33.0 + 1000 * kMetre, 151.0},            // 1 km due north in the south
      {55.0, 37.0, 55.0 + 18.5 * kMetre, 37.0 + 10 * kMetre},  // 18.5 m, a little east
      {55.0, 37.0, 55.0 + 18.5 * kMetre, 37.0 - 10 * kMetre},  // 18.5 m, a little west
      {55.0, 37.0, 55.0, 37.0 + 18.5 * kMetre},                // 18.5 m along the parallel
  };
  for (const Pair& p : cases) {
    const double course = InitialCourse(p.lat1 * D, p.lon1 * D, p.lat2 * D, p.lon2 * D);
    EXPECT_NEAR(AngleDiff(course, OracleInverse(p.lat1, p.lon1, p.lat2, p.lon2).course1), 0, 1e-6)
        << p.lat1 << "," << p.lon1 << " -> " << p.lat2 << "," << p.lon2;
  }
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

// However large, a value is brought into range at once.
TEST(GeometryTest, NormalisationOfHugeValuesEnds) {
  EXPECT_DOUBLE_EQ(Normalize360(1e12), 280);
  EXPECT_DOUBLE_EQ(Normalize360(-1e12), 80);
  for (double huge : {1e17, -1e17, 1e300, -1e300}) {
    const double v = Normalize360(huge);
    EXPECT_GE(v, 0) << huge;
    EXPECT_LE(v, 360) << huge;
  }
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
