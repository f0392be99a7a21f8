// The navigation computer's formulas on their own.
#include "navigation/nvu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace navcomplex {
namespace {

TEST(NvuFormulas, TurnAnticipationIsFiveKilometresAPresetStep) {
  const struct {
    int32_t preset;
    double metres;
  } cases[] = {{-1, 0.0}, {0, 0.0}, {1, 5000.0}, {2, 10000.0}, {4, 20000.0}, {5, 25000.0}};
  for (const auto& c : cases) EXPECT_EQ(TurnAnticipationMetres(c.preset), c.metres) << c.preset;
}

TEST(NvuFormulas, TrackErrorWrapsOnceIntoAFullTurn) {
  const struct {
    double heading, drift, track, error;
  } cases[] = {
      {90.0, 0.0, 90.0, 0.0},     {90.0, 5.0, 90.0, 5.0},   {90.0, -5.0, 90.0, 355.0},
      {350.0, 20.0, 0.0, 10.0},   {10.0, 0.0, 350.0, 20.0}, {0.0, 0.0, 360.0, 0.0},
      {359.0, 359.0, 0.0, 358.0}, {360.0, 0.5, 0.0, 0.5},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TrackError(c.heading, c.drift, c.track), c.error)
        << c.heading << " " << c.drift << " " << c.track;
  }
}

TEST(NvuFormulas, AStepAboveOneSecondCountsAsAStall) {
  constexpr int64_t kFrequency = 18000000;  // the stand-in's counts per second
  const struct {
    int64_t counts;
    double seconds;
  } cases[] = {
      {1000000, 1.0 / 18.0}, {16200000, 0.9},   {18000000, 1.0},
      {18000001, 0.055},     {21600000, 0.055}, {1000000000, 0.055},  // the first tick: from 0
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(IntegrationStep(c.counts, kFrequency), c.seconds) << c.counts;
  }
  // A counter without a frequency measures nothing usable either.
  EXPECT_EQ(IntegrationStep(0, 0), 0.055);
  EXPECT_EQ(IntegrationStep(5, 0), 0.055);
}

// The triggers as the working S rises through the turn point with a preset of 2 (10 km).
TEST(NvuFormulas, LegEndTriggersWarnThenAskForTheChange) {
  int32_t armed = 0, warning = 0, request = 0;
  const double a = 10000.0;
  const struct {
    double old, d;
    int32_t armed, warning, request;
  } steps[] = {
      {-20000.0, -12500.0, 1, 0, 0},  // arms: farther than anticipation + 2 km
      {-12500.0, -12000.0, 1, 0, 0},  // at -12000 exactly: not yet
      {-12000.0, -11990.0, 0, 1, 0},  // the turn warning
      {-11990.0, -10000.0, 0, 1, 0},  // at -10000 exactly: not yet
      {-10000.0, -9990.0, 0, 0, 1},   // the set change is asked for
      {-9990.0, -9980.0, 0, 0, 1},
  };
  for (const auto& s : steps) {
    LegEndTriggers(s.d, s.old, a, 2, false, armed, warning, request);
    EXPECT_EQ(armed, s.armed) << s.d;
    EXPECT_EQ(warning, s.warning) << s.d;
    EXPECT_EQ(request, s.request) << s.d;
  }
}

TEST(NvuFormulas, LegEndNeedsAPresetAndAGrowingS) {
  for (int32_t preset : {0, -1}) {
    int32_t armed = 1, warning = 0, request = 0;
    LegEndTriggers(-1000.0, -3000.0, 0.0, preset, false, armed, warning, request);
    LegEndTriggers(500.0, -1000.0, 0.0, preset, false, armed, warning, request);
    EXPECT_EQ(warning, 0) << preset;
    EXPECT_EQ(request, 0) << preset;
  }
  // S standing still (or moving back) past the warning point changes nothing.
  int32_t armed = 1, warning = 0, request = 0;
  LegEndTriggers(-6000.0, -6000.0, 5000.0, 1, false, armed, warning, request);
  EXPECT_EQ(warning, 0);
  warning = 1;
  armed = 0;
  LegEndTriggers(-4000.0, -3000.0, 5000.0, 1, false, armed, warning, request);
  EXPECT_EQ(request, 0);
}

// A change held back (the next leg not entered yet) keeps the warning and comes once released.
TEST(NvuFormulas, AHeldLegChangeStaysDue) {
  int32_t armed = 0, warning = 1, request = 0;
  LegEndTriggers(-4000.0, -4100.0, 5000.0, 1, true, armed, warning, request);
  LegEndTriggers(-3900.0, -4000.0, 5000.0, 1, true, armed, warning, request);
  EXPECT_EQ(warning, 1);
  EXPECT_EQ(request, 0);
  LegEndTriggers(-3800.0, -3900.0, 5000.0, 1, false, armed, warning, request);
  EXPECT_EQ(warning, 0);
  EXPECT_EQ(request, 1);
}

TEST(NvuFormulas, StandbyConversionPutsTheAircraftInTheNextLegsSystem) {
  // Working leg eastbound, next leg southbound from the turn point 100 km on: 10 km before the
  // turn point the aircraft is 100 km before the next end point and 10 km west of the next leg,
  // which is to its right.
  // (57.29578 degrees a radian leave a tenth of a millimetre.)
  const SetPosition p = ConvertToStandby(90.0, 180.0, -10000.0, 0.0, -100000.0, 0.0);
  EXPECT_NEAR(p.s, -100000.0, 1e-3);
  EXPECT_NEAR(p.z, 10000.0, 1e-3);
  // The same track: only the offset pair moves the position.
  const SetPosition same = ConvertToStandby(45.0, 45.0, -2000.0, 300.0, -50000.0, 700.0);
  EXPECT_DOUBLE_EQ(same.s, -52000.0);
  EXPECT_DOUBLE_EQ(same.z, 1000.0);
}

TEST(NvuFormulas, ACoordinateStridesUntilCloseThenJumps) {
  const struct {
    double current, target, stride, result;
  } cases[] = {
      {0.0, 2000.0, 150.0, 150.0},
      {0.0, 500.1, 150.0, 150.0},
      {0.0, 500.0, 150.0, 500.0},
      {0.0, -500.0, 300.0, -500.0},
      {0.0, -500.1, 300.0, -300.0},
      {100.0, 100.0, 300.0, 100.0},
      {-80000.0, -79000.0, 300.0, -79700.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(MoveToward(c.current, c.target, c.stride), c.result)
        << c.current << " " << c.target;
  }
}

TEST(NvuFormulas, RadioFixFromAzimuthAndRange) {
  // The azimuth along the map angle lies on the S axis through the beacon.
  const SetPosition along = RadioFix(30.0, 30.0, 20000.0, -5000.0, 1000.0);
  EXPECT_NEAR(along.s, 15000.0, 1e-6);
  EXPECT_NEAR(along.z, 1000.0, 1e-6);
  const SetPosition across = RadioFix(120.0, 30.0, 20000.0, 0.0, 0.0);
  EXPECT_NEAR(across.s, 0.0, 0.01);
  EXPECT_NEAR(across.z, 20000.0, 1e-3);
}

TEST(NvuFormulas, WindIsWhereTheGroundVectorLeavesTheAirVector) {
  // No drift, ground speed 100 km/h above the airspeed on a northbound heading: a tail wind that
  // blows to the north.
  Wind w = WindFromDoppler(900.0, 0.0, 0.0, 800.0);
  EXPECT_NEAR(w.speed, 100.0, 1e-9);
  EXPECT_NEAR(w.direction, 0.0, 1e-9);
  // A head wind blows to the south: asin gives 0, and a negative north part turns it to 180.
  w = WindFromDoppler(700.0, 0.0, 0.0, 800.0);
  EXPECT_NEAR(w.speed, 100.0, 1e-9);
  EXPECT_NEAR(w.direction, 180.0, 1e-9);
  // Blowing to the south-west: the direction stays within -90..270.
  w = WindFromDoppler(std::hypot(700.0, 100.0), -std::atan2(100.0, 700.0) * 57.3, 0.0, 800.0);
  EXPECT_NEAR(w.speed, std::hypot(100.0, 100.0), 1e-6);
  EXPECT_NEAR(w.direction, 225.0, 0.01);  // in the wind formula's degrees of 57.3 a radian
  // Calm (at most 1 km/h): no direction.
  EXPECT_EQ(WindFromDoppler(800.5, 0.0, 90.0, 800.0).direction, 0.0);
}

TEST(NvuFormulas, MemoryModeSpeedFromAirspeedAndSetWind) {
  // A head wind on a heading of 90 degrees: the wind blows to 270. (The formula's 57.3 degrees a
  // radian leave a few thousandths.)
  MemorySpeed m = MemoryModeSpeed(100.0, 270.0, 90.0, 800.0);
  EXPECT_NEAR(m.groundSpeed, 700.0, 0.01);
  EXPECT_NEAR(m.drift, 0.0, 0.01);
  // A cross wind blowing to the right gives drift to the right.
  m = MemoryModeSpeed(100.0, 180.0, 90.0, 800.0);
  EXPECT_NEAR(m.groundSpeed, std::hypot(800.0, 100.0), 0.02);
  EXPECT_NEAR(m.drift, std::asin(100.0 / std::hypot(800.0, 100.0)) * 57.3, 0.01);
  // Below 72 km/h the computer takes no speed at all.
  EXPECT_EQ(MemoryModeSpeed(0.0, 0.0, 0.0, 60.0).groundSpeed, 0.0);
  EXPECT_EQ(MemoryModeSpeed(0.0, 0.0, 0.0, 60.0).drift, 0.0);
  EXPECT_EQ(MemoryModeSpeed(0.0, 0.0, 0.0, 72.0).groundSpeed, 72.0);
}

TEST(NvuFormulas, TrackCounterDrums) {
  EXPECT_EQ(TrackCounterDigits(123456), (std::array<int32_t, 4>{456, 300, 200, 100}));
  EXPECT_EQ(TrackCounterDigits(1500), (std::array<int32_t, 4>{500, 100, 0, 0}));
  EXPECT_EQ(TrackCounterDigits(359999), (std::array<int32_t, 4>{999, 900, 500, 300}));
  EXPECT_EQ(TrackCounterDigits(0), (std::array<int32_t, 4>{0, 0, 0, 0}));
}

TEST(NvuFormulas, CounterScaleIsOneOnlyForAnIntegerPartOfOne) {
  const struct {
    const char* text;
    double scale;
  } cases[] = {{"1", 1.0},   {"1.9", 1.0}, {" 1 ", 1.0},  {"0", 0.1},    {"2", 0.1},
               {"", 0.1},    {"x", 0.1},   {"-1", 0.1},   {"0.99", 0.1}, {"1e400", 0.1},
               {"nan", 0.1}, {"inf", 0.1}, {"1abc", 0.1}, {"0x1", 0.1},  {"4294967297", 0.1}};
  for (const auto& c : cases) EXPECT_EQ(CounterScaleOf(c.text), c.scale) << c.text;
  EXPECT_EQ(CounterScaleOf(nullptr), 0.1);
}

}  // namespace
}  // namespace navcomplex
