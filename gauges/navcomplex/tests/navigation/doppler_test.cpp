// The Doppler's and the air data's formulas on their own.
#include "navigation/doppler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "navigation/air_data.h"
#include "navigation/usvp.h"

namespace navcomplex {
namespace {

constexpr double kKmhPerFps = 1.09728;

TEST(DissFormulas, TrackAngleByQuadrant) {
  const double g = 300.0;
  const double d = g / std::sqrt(2.0);
  const struct {
    double north, east, track;
  } cases[] = {
      {g, 0.0, 0.0},    {d, d, 45.0},    {0.0, g, 90.0},   {-d, d, 135.0},
      {-g, 0.0, 180.0}, {-d, -d, 225.0}, {0.0, -g, 270.0}, {d, -d, 315.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(TrackAngleOf(c.north, c.east, g), c.track, 1e-4) << c.north << " " << c.east;
  }
}

TEST(DissFormulas, DriftIsTrackLessHeadingWithinAHalfTurn) {
  const struct {
    double track, heading, drift;
  } cases[] = {{90.0, 80.0, 10.0}, {10.0, 350.0, 20.0}, {350.0, 10.0, -20.0},
               {90.0, 0.0, 90.0},  {180.0, 0.0, 180.0}, {181.0, 0.0, -179.0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(DriftOf(c.track, c.heading), c.drift) << c.track << " " << c.heading;
  }
}

TEST(DissFormulas, SignalSpeedCorrectsForPitchAndBank) {
  // Level: the body velocities as they are.
  EXPECT_NEAR(SignalDetectionSpeed(100.0, 0.0, 0.0, 0.0), 100.0 * kKmhPerFps, 1e-9);
  EXPECT_NEAR(SignalDetectionSpeed(30.0, 40.0, 0.0, 0.0), 50.0 * kKmhPerFps, 1e-9);
  // Pitch 30 degrees: divided by cos(30).
  EXPECT_NEAR(SignalDetectionSpeed(100.0, 0.0, 30.0, 0.0),
              100.0 * kKmhPerFps / std::cos(30.0 / 57.29578), 1e-9);
  // A pitch beyond one radian counts as one radian, either way.
  EXPECT_NEAR(SignalDetectionSpeed(100.0, 0.0, 80.0, 0.0), 100.0 * kKmhPerFps / std::cos(1.0),
              1e-9);
  EXPECT_NEAR(SignalDetectionSpeed(100.0, 0.0, -80.0, 0.0), 100.0 * kKmhPerFps / std::cos(1.0),
              1e-9);
  // A bank between one radian and 5.28 radians counts as one radian; outside that it stands.
  EXPECT_NEAR(SignalDetectionSpeed(0.0, 100.0, 0.0, 80.0), 100.0 * kKmhPerFps / std::cos(1.0),
              1e-9);
  EXPECT_NEAR(SignalDetectionSpeed(0.0, 100.0, 0.0, 310.0),
              100.0 * kKmhPerFps / std::cos(310.0 / 57.29578), 1e-9);
  EXPECT_NEAR(SignalDetectionSpeed(0.0, 100.0, 0.0, -30.0),
              100.0 * kKmhPerFps / std::cos(-30.0 / 57.29578), 1e-9);
}

TEST(SvsFormulas, TrueAirspeedOfMachAndTemperature) {
  EXPECT_DOUBLE_EQ(MachOf(16384.0), 0.8);
  // Mach 0.8 at -50 degrees C: 0.8 x 20 x sqrt(223.15) x 3.6.
  EXPECT_NEAR(TrueAirspeedOf(0.8, -50.0), 860.44, 0.005);
  EXPECT_NEAR(TrueAirspeedOf(0.5, 15.0), 0.5 * 20.0 * std::sqrt(288.15) * 3.6, 1e-9);
  EXPECT_EQ(TrueAirspeedOf(0.0, 15.0), 0.0);
}

TEST(UsvpFormulas, ANeedleTurnIsAThousandKilometresAnHour) {
  EXPECT_DOUBLE_EQ(UsvpAngleOf(0.0), -90.0);
  EXPECT_DOUBLE_EQ(UsvpAngleOf(710.0), 165.6);
  EXPECT_DOUBLE_EQ(UsvpAngleOf(1000.0), 270.0);
}

}  // namespace
}  // namespace navcomplex
