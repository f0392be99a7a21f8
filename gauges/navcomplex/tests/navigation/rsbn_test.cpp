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
  // A record that lacks a separator, or holds a number that is not finite, leaves the record as
  // it was.
  for (const char* bad : {"27,55*4530,37,180", "27,55,4530,37*2710,180", "27", "",
                          "27,nan*0,37*0,180", "27,55*0,37*0,1e999", "inf,55*0,37*0,180"}) {
    StationRecord kept;
    kept.channel = 5.0;
    EXPECT_FALSE(ParseStationRecord(bad, kept)) << bad;
    EXPECT_EQ(kept.channel, 5.0) << bad;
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
