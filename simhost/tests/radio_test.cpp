// The stand-in's flying aircraft and its radio stations: the position moved by heading, airspeed
// and wind, the speed following the levers, and every receiver reading computed from geometry,
// valid only while tuned, within range and above the horizon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kinematic.h"
#include "radio.h"
#include "simhost/host.h"

namespace {

using simhost::Host;

constexpr double kLatitudeToken = 40007000.0 / 360.0;
constexpr double kLongitudeToken = 281474976710656.0 / 360.0;
constexpr double kPi = 3.141592653589793;

// The bearing and distance formulas against figures worked by hand on the stand-in's sphere
// (a meridian of 40,007,000 m): a degree of latitude is 111,130.6 m, a degree of longitude on
// the equator the same, the quadrants' bearings.
TEST(RadioGeometry, DistancesAndBearingsOnTheSphere) {
  EXPECT_NEAR(simhost::GroundDistance(0, 0, 1, 0), 111130.6, 0.5);
  EXPECT_NEAR(simhost::GroundDistance(0, 0, 0, 1), 111130.6, 0.5);
  EXPECT_NEAR(simhost::GroundDistance(60, 10, 60, 11), 111130.6 / 2, 50.0);
  const struct {
    double lat, lon, bearing;
  } cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, 1, 45}};
  for (const auto& c : cases) {
    EXPECT_NEAR(simhost::BearingTo(0, 0, c.lat, c.lon), c.bearing, 0.01) << c.lat << "," << c.lon;
  }
  // Off a great circle: left of an eastbound equator is north (negative), right of a northbound
  // meridian is east (positive, a degree of longitude shrunk by the cosine of the latitude);
  // a point on the circle beyond point 2 is on it.
  EXPECT_NEAR(simhost::CrossTrackDistance(0, 0, 0, 10, 0.01, 5), -1111.306, 0.01);
  EXPECT_NEAR(simhost::CrossTrackDistance(0, 0, 10, 0, 5, 0.01), 1111.306 * std::cos(5 * kPi / 180),
              0.05);
  EXPECT_NEAR(simhost::CrossTrackDistance(0, 0, 0, 10, 0, 20), 0.0, 1e-6);
  // A 3,000 m aircraft and a station at sea level: about 122 NM of line of sight.
  EXPECT_NEAR(simhost::RadioHorizon(3000, 0) / 1852.0, 121.8, 0.5);
}

// The needles as the receivers deliver them: +-127 full scale, positive when the course lies to
// the right; FROM on the course's side of the station, TO beyond; the localizer four times as
// sensitive as a VOR; the glide slope positive above the path.
TEST(RadioGeometry, NeedlesAndTheirSense) {
  const struct {
    double radial, course;
    double deviation;
    int toFrom;
  } vor[] = {
      {90, 90, 0, 2},      {95, 90, -63.5, 2},  {85, 90, 63.5, 2},   // outbound east
      {270, 90, 0, 1},     {275, 90, 63.5, 1},  {265, 90, -63.5, 1},  // inbound east, from the west
      {120, 90, -127, 2},  {5, 355, -127, 2},   {355, 5, 127, 2},    // full scale, across north
  };
  for (const auto& c : vor) {
    const simhost::CourseReading r = simhost::VorReading(c.radial, c.course);
    EXPECT_NEAR(r.deviation, c.deviation, 0.01) << c.radial << " on " << c.course;
    EXPECT_EQ(r.toFrom, c.toFrom) << c.radial << " on " << c.course;
  }
  // On an approach of course 80 the aircraft lies on the radial 260 of the antenna; north of the
  // centre line (a larger radial) the course lies right.
  EXPECT_NEAR(simhost::LocalizerReading(260, 80).deviation, 0.0, 1e-9);
  EXPECT_NEAR(simhost::LocalizerReading(261.25, 80).deviation, 63.5, 0.01);
  EXPECT_NEAR(simhost::LocalizerReading(258, 80).deviation, -101.6, 0.01);
  EXPECT_EQ(simhost::LocalizerReading(250, 80).deviation, -127.0);
  EXPECT_NEAR(simhost::GlideSlopeDeviation(3.0, 3.0), 0.0, 1e-9);
  EXPECT_NEAR(simhost::GlideSlopeDeviation(2.65, 3.0), -59.5, 0.01);
  EXPECT_EQ(simhost::GlideSlopeDeviation(4.0, 3.0), 119.0);
}

TEST(RadioGeometry, StationDeclarations) {
  const struct {
    std::vector<std::string> words;
    bool ok;
  } cases[] = {
      {{"vor", "ABC", "113.50", "10", "20", "100"}, true},
      {{"vor", "ABC", "113.50", "10", "20", "100", "60"}, true},
      {{"ils", "IXY", "110.30", "10", "20", "5", "80", "3", "10", "19.9"}, true},
      {{"ils", "IXY", "110.30", "10", "20", "5", "80", "3"}, false},
      {{"ils", "IXY", "110.30", "10", "20", "5", "80", "0", "10", "19.9"}, false},
      {{"marker", "OM", "75", "10", "20", "5", "outer"}, true},
      {{"marker", "OM", "75", "10", "20", "5", "far"}, false},
      {{"ndb", "N", "385.5", "10", "20", "5", "-3"}, false},
      {{"tacan", "T", "1", "10", "20", "5"}, false},
      {{"dme", "D", "113.50", "95", "20", "5"}, false},
      {{"dme", "D", "113.50", "x", "20", "5"}, false},
      {{"dme", "D", "113.50", "10", "20", "5", "40", "9"}, false},
  };
  for (const auto& c : cases) {
    simhost::Station s;
    std::string error;
    EXPECT_EQ(simhost::ParseStation(c.words, &s, &error), c.ok) << c.words[0] << " " << error;
  }
}

// North at 100 knots for an hour against 20 knots from the north: 80 NM north; a crosswind from
// the west carries the aircraft east.
TEST(KinematicPosition, HeadingAirspeedAndWindMoveThePosition) {
  double lat = 0.0, lon = 0.0;
  const simhost::GroundMotion g = simhost::KinematicGroundVelocity(0.0, 100.0, 0.0, 20.0);
  EXPECT_NEAR(g.north, 80.0 * 1852.0 / 3600.0, 1e-9);
  EXPECT_NEAR(g.east, 0.0, 1e-9);
  for (int i = 0; i < 3600 * 18; ++i) simhost::KinematicMove(lat, lon, g, 1.0 / 18.0);
  EXPECT_NEAR(simhost::GroundDistance(0, 0, lat, lon) / 1852.0, 80.0, 0.01);
  const simhost::GroundMotion cross = simhost::KinematicGroundVelocity(0.0, 100.0, 270.0, 20.0);
  EXPECT_NEAR(cross.east, 20.0 * 1852.0 / 3600.0, 1e-9);
  EXPECT_NEAR(simhost::KinematicLeverSpeed(0, 0, 0), simhost::kKinematicIdleKnots, 1e-9);
  EXPECT_NEAR(simhost::KinematicLeverSpeed(1, 1, 1), simhost::kKinematicFullKnots, 1e-9);
}

class FlyingHost : public ::testing::Test {
 protected:
  void Place(double lat, double lon, double altitudeMetres, double heading, double knots) {
    host_.SetToken(71, lat * kLatitudeToken);
    host_.SetToken(72, lon * kLongitudeToken);
    host_.SetToken(73, altitudeMetres);
    host_.SetToken(74, altitudeMetres / 0.3048);
    host_.SetToken(86, heading);
    host_.SetToken(61, knots);
  }
  double Lat() const { return host_.Token(71) / kLatitudeToken; }
  double Lon() const { return host_.Token(72) / kLongitudeToken; }
  void Station(std::vector<std::string> words) {
    std::string error;
    ASSERT_TRUE(host_.AddStation(words, &error)) << error;
  }
  Host host_;
};

// The simulator's variables follow the motion: ground speed and track in the aircraft's axes and
// north/east (ft/s), the height above the flat ground, and the speed the levers ask for reached
// with its lag.
TEST_F(FlyingHost, EveryVariableFollowsTheMotion) {
  Place(0, 0, 1000, 90, 200);
  host_.SetGroundElevation(200);
  host_.SetWind(0, 30);  // from the north: the aircraft drifts south
  host_.SetKinematic(true);
  host_.Fly(18 * 60);
  const double knotsToFeet = 1852.0 / 3600.0 / 0.3048;
  EXPECT_NEAR(host_.Token(551), 200 * knotsToFeet, 0.01);
  EXPECT_NEAR(host_.Token(552), 30 * knotsToFeet, 0.01) << "drift to the right of the heading";
  EXPECT_NEAR(host_.Token(554), -30 * knotsToFeet, 0.01);
  EXPECT_NEAR(host_.Token(555), 200 * knotsToFeet, 0.01);
  EXPECT_NEAR(simhost::GroundDistance(0, 0, 0, Lon()) / 1852.0, 200.0 / 60, 0.001);
  EXPECT_NEAR(simhost::GroundDistance(0, 0, Lat(), 0) / 1852.0, 30.0 / 60, 0.001);
  EXPECT_LT(Lat(), 0.0);
  EXPECT_NEAR(host_.Token(73), 1000, 1e-6);
  EXPECT_NEAR(host_.Token(614), 800, 1e-6);
  EXPECT_NEAR(host_.Token(2), 200 * 256, 1e-6);

  host_.SetKinematic(true, true);
  host_.SendKey(0x1011C, 8192);
  host_.SendKey(0x1011D, 8192);
  host_.SendKey(0x1011E, 8192);
  host_.Fly(static_cast<int>(simhost::kKinematicSpeedLag * 18));
  EXPECT_NEAR(host_.Token(558), 0.5, 1e-9);
  const double target = simhost::KinematicLeverSpeed(0.5, 0.5, 0.5);
  // One time constant: 63 % of the way (the per-tick steps make it a little more).
  EXPECT_NEAR(host_.Token(61), target + (200 - target) * std::exp(-1.0), 0.5);
}

// Switched off, the aircraft stands still: its ground velocity reads 0 and its position stays.
TEST_F(FlyingHost, SwitchedOffTheAircraftStandsStill) {
  Place(0, 0, 1000, 90, 200);
  host_.SetWind(0, 30);
  host_.SetKinematic(true);
  host_.Fly(18);
  ASSERT_GT(host_.Token(551), 0.0);
  host_.SetKinematic(false);
  for (uint32_t token : {551u, 552u, 554u, 555u}) EXPECT_EQ(host_.Token(token), 0.0) << token;
  const double lat = Lat(), lon = Lon();
  host_.Fly(18);
  EXPECT_EQ(Lat(), lat);
  EXPECT_EQ(Lon(), lon);
  for (uint32_t token : {551u, 552u, 554u, 555u}) EXPECT_EQ(host_.Token(token), 0.0) << token;
}

// The angle of attack lays the flight path below the pitch: 4 degrees nose up at the 160 knots the
// angle is given for holds the height; at twice the speed the angle is a quarter, and the same
// pitch climbs along 3 degrees; at any speed when no speed is given.
TEST_F(FlyingHost, AngleOfAttackLaysThePathBelowThePitch) {
  Place(0, 0, 1000, 90, 160);
  host_.SetToken(77, -4.0);
  host_.SetAttack(4.0, 160.0);
  host_.SetKinematic(true);
  host_.Fly(18 * 10);
  EXPECT_NEAR(host_.Token(73), 1000, 1e-6);
  EXPECT_NEAR(host_.Token(65), 0.0, 1e-6);
  EXPECT_NEAR(host_.Token(551), 160 * 1852.0 / 3600.0 / 0.3048, 1e-6) << "all of it along the path";

  host_.SetToken(61, 320);
  host_.Fly(1);
  const double climb = 320 * 1852.0 / 3600.0 * std::sin(3.0 / 57.29577951308232);
  EXPECT_NEAR(host_.Token(65) / 256.0, climb, 1e-6);
  EXPECT_NEAR(host_.Token(551) * 0.3048, 320 * 1852.0 / 3600.0 * std::cos(3.0 / 57.29577951308232),
              1e-6);

  host_.SetAttack(4.0, 0.0);
  host_.Fly(1);
  EXPECT_NEAR(host_.Token(65), 0.0, 1e-6) << "4 degrees at every speed";
}

// The static pressure (token 342, hPa x 16) comes with the weather: the record's pressure at the
// aircraft's altitude in the standard atmosphere, set with the weather and followed by the
// kinematic aircraft as it climbs; without a weather record the token stays as a scenario set it.
TEST_F(FlyingHost, StaticPressureFollowsTheWeatherAndTheAltitude) {
  Place(0, 0, 0, 90, 200);
  host_.SetToken(342, 12345);
  host_.SetKinematic(true);
  host_.Fly(2);
  EXPECT_EQ(host_.Token(342), 12345) << "no weather: the scenario's value stays";

  // Published figures of the standard atmosphere: 1013.25 hPa at 0 m, 701.1 at 3,000 m, 226.3 at
  // 11,000 m and 54.7 at 20,000 m; a weather of 1000 hPa scales them.
  const struct {
    double hpa, metres, expected;
  } cases[] = {{1013.25, 0, 1013.25},  {1013.25, 3000, 701.1}, {1013.25, 11000, 226.3},
               {1013.25, 20000, 54.7}, {1000, 3000, 691.9}};
  for (const auto& c : cases) {
    EXPECT_NEAR(simhost::StaticPressureToken(c.hpa, c.metres) / 16.0, c.expected, 0.2)
        << c.hpa << " hPa at " << c.metres << " m";
  }

  host_.SetWeather({.pressureMbar = 1013.25});
  EXPECT_NEAR(host_.Token(342), 1013.25 * 16, 1e-6) << "set with the weather, at 0 m";
  host_.SetToken(77, -5.0);  // nose up: the aircraft climbs
  host_.Fly(18 * 60);
  const double metres = host_.Token(73);
  EXPECT_GT(metres, 500);
  EXPECT_NEAR(host_.Token(342), simhost::StaticPressureToken(1013.25, metres), 1e-6);

  host_.ClearWeather();
  host_.SetToken(342, 12345);
  host_.Fly(2);
  EXPECT_EQ(host_.Token(342), 12345) << "the weather taken away: the pressure is left alone";
}

// A VOR with its DME on 113.50 MHz, tuned on NAV 1 only: radial, deviation, TO/FROM, relative
// bearing and slant distance on NAV 1; nothing on NAV 2; nothing when out of range or below the
// horizon, or when NAV 1 is tuned away.
TEST_F(FlyingHost, VorAndDmeOnlyWhileTunedAndInRange) {
  Station({"vor", "VOR", "113.50", "0", "0", "0"});
  Station({"dme", "VOR", "113.50", "0", "0", "0"});
  host_.SetToken(24, 0x1350);
  host_.SetToken(27, 0x1090);
  host_.SetToken(45, 90);
  // 20 NM east of the station at 3,000 m, a little north of the 090 radial, heading north.
  const double east = 20 * 1852.0 / 111130.6;
  Place(0.02, east, 3000, 0, 250);
  host_.Tick();
  const double radial = simhost::BearingTo(0, 0, 0.02, east);
  EXPECT_NEAR(host_.Token(25), std::round((radial - 0) / 180 * 32768), 1.0);
  EXPECT_EQ(host_.Token(43), 2.0) << "FROM";
  EXPECT_NEAR(host_.Token(40), simhost::VorReading(radial, 90).deviation, 1e-9);
  EXPECT_GT(host_.Token(40), 0.0) << "north of the outbound course: the course lies right";
  EXPECT_NEAR(host_.Token(550), simhost::Wrap360(radial + 180.0), 0.01) << "relative bearing";
  EXPECT_NEAR(host_.Token(31), std::hypot(simhost::GroundDistance(0, 0, 0.02, east), 3000.0) / 1852, 1e-6);
  EXPECT_EQ(host_.Token(42), 0.0);
  EXPECT_EQ(host_.Token(52), 0.0);
  EXPECT_EQ(host_.Token(35), -1.0);

  host_.SetToken(24, 0x1090);  // tuned away
  host_.Tick();
  EXPECT_EQ(host_.Token(43), 0.0);
  EXPECT_EQ(host_.Token(31), -1.0);
  host_.SetToken(24, 0x1350);
  Place(0, 125 * 1852.0 / 111130.6, 3000, 0, 250);  // within 130 NM but below the horizon
  host_.Tick();
  EXPECT_EQ(host_.Token(43), 0.0);
  EXPECT_EQ(host_.Token(31), -1.0);
  Place(0, 125 * 1852.0 / 111130.6, 9000, 0, 250);
  host_.Tick();
  EXPECT_EQ(host_.Token(43), 2.0);
}

// An ILS of course 090 whose threshold lies 1,000 m before its antenna: the localizer flag and
// deviation within 35 degrees of the course, the glide slope's flag and deviation within 10 NM,
// the aircraft on the path reading 0; markers heard only in the cone above them; an NDB's relative
// bearing and signal on the ADF tuned to it.
TEST_F(FlyingHost, IlsMarkersAndNdb) {
  const double metre = 1.0 / 111130.6;
  Station({"ils", "IAB", "110.30", "0", "0", "10", "90", "3", "0", std::to_string(-1000 * metre)});
  Station({"marker", "OM", "75", "0", std::to_string(-8000 * metre), "10", "outer"});
  Station({"ndb", "NB", "385.5", "0", std::to_string(-8000 * metre), "10"});
  host_.SetToken(24, 0x1030);
  // 6 km before the threshold, 100 m south of the centre line, on a 3-degree path, heading east.
  const double height = 10 + 6000 * std::tan(3.0 * kPi / 180);
  Place(-100 * metre, -7000 * metre, height, 90, 150);
  host_.Tick();
  EXPECT_EQ(host_.Token(42), 2.0);
  EXPECT_EQ(host_.Token(43), 1.0);
  EXPECT_EQ(host_.Token(44), 1.0);
  EXPECT_NEAR(host_.Token(41), 0.0, 0.5);
  EXPECT_LT(host_.Token(40), 0.0) << "south of an eastbound course: the course lies left";
  EXPECT_NEAR(host_.Token(40), -100.0 / 7000 * 180 / kPi / 2.5 * 127, 0.5);
  EXPECT_EQ(host_.Token(354), 0.0) << "a kilometre short of the outer marker";

  Place(0, -8000 * metre, 300, 90, 150);
  host_.Tick();
  EXPECT_EQ(host_.Token(354), 1.0);
  EXPECT_LT(host_.Token(41), 0.0) << "below the path";
  EXPECT_EQ(host_.AircraftVar(485, 1), 0.0) << "the ADF is not tuned";
  host_.SetAircraftVar(480, 1, 0x385, "Frequency BCD16");
  host_.SetAircraftVar(481, 1, 5, "Frequency BCD16");
  Place(0, -10000 * metre, 400, 0, 150);  // heading north, the beacon 2 km east
  host_.Tick();
  EXPECT_GT(host_.AircraftVar(485, 1), 1.0);
  EXPECT_NEAR(host_.AircraftVar(486, 1) * 180 / kPi, 90.0, 0.1);

  // Abeam the runway, 40 degrees off the course: no localizer, no glide slope.
  Place(-3000 * metre, -2500 * metre, 400, 90, 150);
  host_.Tick();
  EXPECT_EQ(host_.Token(43), 0.0);
  EXPECT_EQ(host_.Token(42), 0.0);
  EXPECT_EQ(host_.Token(44), 0.0);
}

}  // namespace
