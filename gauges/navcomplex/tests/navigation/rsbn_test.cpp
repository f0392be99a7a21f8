#include "navigation/rsbn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace navcomplex {
namespace {

TEST(Rsbn, StationRecordReadsItsFieldsOrIsSkipped) {
  StationRecord r;
  ASSERT_TRUE(ParseStationRecord("27,55*4530,37*2710,180", r));
  EXPECT_EQ(r.channel, 27.0);
  EXPECT_NEAR(r.latitude, 55.755, 1e-12);
  EXPECT_NEAR(r.longitude, 37.0 + 27.1 / 60.0, 1e-12);
  EXPECT_EQ(r.elevation, 180.0);
  // A record that lacks a separator, or holds a value outside its range, leaves the record as it
  // was: channel 0..99, latitude -90..90, longitude -180..180, elevation -500..9,000 m.
  for (const char* bad :
       {"27,55*4530,37,180", "27,55,4530,37*2710,180", "27", "", "27,55*0,37*0,1e999",
        "27,55*0,37*0,-1e300", "27,55*0,37*0,-500.5", "27,55*0,37*0,9000.5", "100,55*0,37*0,180",
        "-1,55*0,37*0,180", "27,90*1,37*0,180", "27,-91*0,37*0,180", "27,55*1e300,37*0,180",
        "27,55*0,180*1,180", "27,55*0,-181*0,180", "99.5,55*0,37*0,180"}) {
    StationRecord kept;
    kept.channel = 5.0;
    EXPECT_FALSE(ParseStationRecord(bad, kept)) << bad;
    EXPECT_EQ(kept.channel, 5.0) << bad;
  }
  // Numbers are their longest decimal prefix, 0 when there is none: no hexadecimal, "inf" or
  // "nan"; the ends of each range are taken.
  struct Read {
    const char* text;
    double channel, latitude, longitude, elevation;
  };
  for (const Read& c : {Read{"0x1B,55*0,37*0,180", 0.0, 55.0, 37.0, 180.0},
                        Read{"inf,55*0,37*0,180", 0.0, 55.0, 37.0, 180.0},
                        Read{"27,nan*0,37*0,180", 27.0, 0.0, 37.0, 180.0},
                        Read{"27,55*0,0x25*0,1e2", 27.0, 55.0, 0.0, 100.0},
                        Read{" 27x,55.5*0,37*0,180m", 27.0, 55.5, 37.0, 180.0},
                        Read{"99,90*0,180*0,9000", 99.0, 90.0, 180.0, 9000.0},
                        Read{"0,-90*0,-180*0,-500", 0.0, -90.0, -180.0, -500.0}}) {
    StationRecord got;
    ASSERT_TRUE(ParseStationRecord(c.text, got)) << c.text;
    EXPECT_EQ(got.channel, c.channel) << c.text;
    EXPECT_EQ(got.latitude, c.latitude) << c.text;
    EXPECT_EQ(got.longitude, c.longitude) << c.text;
    EXPECT_EQ(got.elevation, c.elevation) << c.text;
  }
  // Only 48 characters are read: a separator beyond them is not seen.
  const std::string padded = "27,55*4530,37*2710" + std::string(40, ' ') + ",180";
  EXPECT_FALSE(ParseStationRecord(padded.c_str(), r));
}

TEST(Rsbn, ArcCosineArgumentIsClampedAboveTheBeacon) {
  for (double lat : {0.0, 45.0, 55.755, 89.9}) {
    const double angle = CentralAngleDegrees(lat, lat, LongitudeDelta(37.0, 37.0));
    EXPECT_FALSE(std::isnan(angle)) << lat;
    EXPECT_NEAR(angle, 0.0, 1e-3) << lat;
  }
  EXPECT_EQ(LongitudeDelta(10.0, 10.0), 0.0001);
  EXPECT_EQ(LongitudeDelta(170.0, -20.0), -170.0);
  EXPECT_EQ(LongitudeDelta(-170.0, 20.0), 170.0);
}

TEST(Rsbn, SmoothingStepsAtTheirThresholds) {
  struct Case {
    double change, moved;
  };
  for (const Case& c : {Case{1000.0, 50.0}, Case{150.0, 20.0}, Case{-150.0, -20.0},
                        Case{100.0, 20.0}, Case{99.9, 99.9}, Case{90.0, 90.0}}) {
    EXPECT_NEAR(SmoothRangeStep(5000.0, 5000.0 + c.change, 1) - 5000.0, c.moved, 1e-9) << c.change;
  }
  EXPECT_EQ(SmoothRangeStep(5000.0, 6000.0, 0), 5000.0);  // out of line of sight: holds
  EXPECT_NEAR(SmoothAzimuthStep(10.0, 20.0, 1), 11.0, 1e-12);
  EXPECT_EQ(SmoothAzimuthStep(10.0, 10.05, 0), 10.05);
  EXPECT_EQ(SmoothAzimuthStep(10.0, 20.0, 0), 10.0);
}

TEST(Rsbn, LineOfSightAtThreeHundredMetres) {
  // 40 + 380 x sqrt(0.025) = 100.08 km.
  EXPECT_TRUE(InLineOfSight(100000.0, 300.0));
  EXPECT_FALSE(InLineOfSight(100100.0, 300.0));
  EXPECT_FALSE(InLineOfSight(430000.0, 300.0));
  EXPECT_TRUE(InLineOfSight(39999.0, 0.0));
}

TEST(Rsbn, AzimuthOfTheAircraftSeenFromTheBeacon) {
  // Due north and due east of a beacon on the equator.
  EXPECT_NEAR(BeaconAzimuth(1.0, 0.0, LongitudeDelta(0.0, 0.0)), 0.0, 0.01);
  EXPECT_NEAR(BeaconAzimuth(0.0, 0.0, LongitudeDelta(1.0, 0.0)), 90.0, 0.01);
  EXPECT_NEAR(BeaconAzimuth(0.0, 0.0, LongitudeDelta(-1.0, 0.0)), 270.0, 0.01);
  EXPECT_NEAR(BeaconAzimuth(-1.0, 0.0, LongitudeDelta(0.0, 0.0)), 180.0, 0.01);
}

}  // namespace
}  // namespace navcomplex
