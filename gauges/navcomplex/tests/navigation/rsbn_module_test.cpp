// Short-range navigation through the stand-in, with a station file and the aircraft's position:
// the beacon search, line of sight, validity, the channel panel and the indicator's tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr char kStationFile[] = "gauges\\ZDR_RSBN_CFG\\rsbn_dat.cfg";

class NavcomplexRsbn : public testbed::ModuleTest {
 protected:
  NavcomplexRsbn() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  // Degrees north and east, metres: the simulator's encodings of tokens 71, 72 and 73.
  void Position(double lat, double lon, double alt) {
    SetToken(71, lat * 40007000.0 / 360.0);
    SetToken(72, lon * 281474976710656.0 / 360.0);
    SetToken(73, alt);
  }
  void PowerUp(int channel) {
    WriteSlot(109, 1.0);
    WriteSlot(113, 1.0);
    Set("InDcPower", 1);
    Set("SORB_azs_rsbn", 1);
    Set("SORB_rsbn_pult_per_1_pos", channel / 10);
    Set("SORB_rsbn_pult_per_2_pos", channel % 10);
  }
};

// Channel 27 twice within 450 km (keys 3 and 5), channel 12 far away, one broken record.
constexpr char kStations[] =
    "[rsbn]\r\n"
    "rsbn_1=12,10*0000,10*0000,0\r\n"
    "rsbn_2=27,55*4530\r\n"
    "rsbn_3=27,56*0000,37*0000,200\r\n"
    "rsbn_5=27,55*3000,37*0000,150\r\n";

TEST_F(NavcomplexRsbn, LowerKeyOnTheChannelIsChosenAndTheFixSettles) {
  WriteFile(kStationFile, kStations);
  PowerUp(27);
  Position(55.5, 37.0, 3000.0);
  Tick(80);
  ASSERT_EQ(P("RsbnFound"), 1.0);
  EXPECT_EQ(P("RsbnBeaconLat"), 56.0);
  EXPECT_EQ(P("RsbnStation[1][0]"), 0.0);  // the record without its separators stays empty
  EXPECT_EQ(P("RsbnRangeMissing"), 0.0);
  EXPECT_NEAR(P("RsbnRawAzimuth"), 180.0, 0.01);
  Tick(200);
  EXPECT_EQ(P("RsbnValid"), 1.0);
  EXPECT_NEAR(P("RsbnSmoothRange"), P("RsbnRawRange"), 1e-9);
  // The master switch off drops validity in the same tick.
  Set("SORB_azs_rsbn", 0);
  Tick();
  EXPECT_EQ(P("RsbnValid"), 0.0);
}

// 10,000 m above the beacon's elevation: the displays get the slant range, the navigation
// computer the smoothed ground range it is formed from.
TEST_F(NavcomplexRsbn, TheSlantRangeIsShownTheGroundRangeGoesToTheComputer) {
  WriteFile(kStationFile, kStations);
  PowerUp(27);
  Position(55.5, 37.0, 10200.0);  // 55,560 m south of key 3, which stands at 200 m
  Tick(300);
  ASSERT_EQ(P("RsbnValid"), 1.0);
  EXPECT_NEAR(P("RsbnGroundRange"), 55560.0, 0.5);
  EXPECT_EQ(P("RsbnGroundRange"), P("RsbnSmoothRange"));
  EXPECT_NEAR(P("RsbnRange"), std::sqrt(55560.0 * 55560.0 + 10000.0 * 10000.0), 0.5);
  EXPECT_EQ(P("RsbnRangeCounter"), std::trunc(P("RsbnRange")));
}

TEST_F(NavcomplexRsbn, ChannelWithoutABeaconDropsTheFixAndTheCorrectionAtTheNextSearch) {
  WriteFile(kStationFile, kStations);
  PowerUp(27);
  Set("SORB_nvu_v51_key_set", 1);
  Set("InBus5Powered", 1);
  Set("SORB_nvu_v51_key_korr", 1);
  Position(55.5, 37.0, 3000.0);
  Tick(300);
  ASSERT_EQ(P("RsbnValid"), 1.0);
  ASSERT_EQ(P("NvuRsbnCorrectionOn"), 1.0);
  Set("SORB_rsbn_pult_per_2_pos", 8);  // channel 28: no beacon
  Tick(37);
  EXPECT_EQ(P("RsbnFound"), 0.0);
  EXPECT_EQ(P("RsbnRangeMissing"), 1.0);
  EXPECT_EQ(P("RsbnValid"), 0.0);
  EXPECT_EQ(P("NvuRsbnCorrectionOn"), 0.0);
}

TEST_F(NavcomplexRsbn, BeaconBeyondLineOfSightLeavesTheSmoothedValues) {
  WriteFile(kStationFile, "[rsbn]\r\nrsbn_1=27,56*0000,37*0000,200\r\n");
  PowerUp(27);
  // About 430 km south of the beacon, 300 m above its elevation.
  Position(56.0 - 430.0 / 111.12, 37.0, 500.0);
  Tick(80);
  ASSERT_EQ(P("RsbnFound"), 1.0);
  EXPECT_GT(P("RsbnRawRange"), 400000.0);
  EXPECT_EQ(P("RsbnRangeMissing"), 1.0);
  EXPECT_EQ(P("RsbnAzimuthMissing"), 1.0);
  EXPECT_EQ(P("RsbnSmoothRange"), 0.0);
  EXPECT_EQ(P("RsbnSmoothAzimuth"), 0.0);
  EXPECT_EQ(P("RsbnValid"), 0.0);
}

// Hostile records: a hexadecimal channel is channel 0, not 27, and a station far below the
// ground is no station; the true one on channel 27 is found and its range stays finite.
TEST_F(NavcomplexRsbn, RecordsOutsideTheirRangesAreNotStations) {
  WriteFile(kStationFile,
            "[rsbn]\r\n"
            "rsbn_1=0x1B,55*3000,37*0000,150\r\n"
            "rsbn_2=27,55*3000,37*0000,-1e300\r\n"
            "rsbn_3=27,56*0000,37*0000,200\r\n");
  PowerUp(27);
  Position(55.5, 37.0, 3000.0);
  Tick(80);
  EXPECT_EQ(P("RsbnStation[0][0]"), 0.0);
  EXPECT_EQ(P("RsbnStation[0][1]"), 55.5);
  EXPECT_EQ(P("RsbnStation[1][3]"), 0.0);
  EXPECT_EQ(P("RsbnStation[1][1]"), 0.0);
  ASSERT_EQ(P("RsbnFound"), 1.0);
  EXPECT_EQ(P("RsbnBeaconLat"), 56.0);
  Tick(200);
  EXPECT_EQ(P("RsbnValid"), 1.0);
  EXPECT_NEAR(P("RsbnRange"), 55560.0, 200.0);
}

TEST_F(NavcomplexRsbn, WithoutAStationFileNothingIsFound) {
  PowerUp(27);
  Position(56.0, 37.0, 500.0);
  Tick(100);
  EXPECT_EQ(P("RsbnFound"), 0.0);
  EXPECT_EQ(P("RsbnRangeMissing"), 1.0);
  EXPECT_EQ(P("RsbnValid"), 0.0);
}

// The route data pushes a leg's channel for a while: the knobs show it on every tick, whatever
// the crew turns them to, and are the crew's again once the push ends.
TEST_F(NavcomplexRsbn, PushedChannelSetsTheKnobsOnEveryTick) {
  Set("NvuRouteChannel[1]", 27);
  Set("SORB_c_num", 1);
  Set("NvuChannelPushTicks", 40);
  for (int i = 1; i <= 3; ++i) {
    Tick();
    ASSERT_EQ(P("SORB_virt_n_rsbn_kanal"), 27.0) << i;
    EXPECT_EQ(P("SORB_rsbn_pult_per_1_pos"), 2.0) << i;
    EXPECT_EQ(P("SORB_rsbn_pult_per_2_pos"), 7.0) << i;
    EXPECT_EQ(P("RsbnChannel"), 27.0) << i;
    Click("RSBN_Pult", Point(60, 150));   // tens down
    Click("RSBN_Pult", Point(290, 150));  // units up
    EXPECT_EQ(P("SORB_rsbn_pult_per_1_pos"), 1.0) << i;
    EXPECT_EQ(P("SORB_rsbn_pult_per_2_pos"), 8.0) << i;
  }
  Tick(40);
  ASSERT_EQ(P("SORB_virt_n_rsbn_kanal"), 0.0);
  EXPECT_EQ(P("RsbnChannel"), 27.0);
  Click("RSBN_Pult", Point(60, 150));
  Tick();
  EXPECT_EQ(P("RsbnChannel"), 17.0);
}

TEST_F(NavcomplexRsbn, TestButtonsHoldForSixteenTicksAfterThePress) {
  Set("SORB_azs_rsbn", 1);
  Click("RSBN_Pult", Point(20, 60));  // azimuth test
  for (int i = 1; i <= 16; ++i) {
    Tick();
    EXPECT_EQ(P("RsbnAzimuthCounter"), 94500.0) << i;
  }
  EXPECT_NEAR(P("RsbnCoarseNeedle"), 4.5, 1e-9);
  EXPECT_NEAR(P("RsbnFineNeedle"), 72.0, 1e-9);
  Tick();
  EXPECT_EQ(P("RsbnAzimuthCounter"), 0.0);

  Click("RSBN_Pult", Point(320, 60));  // range test
  for (int i = 1; i <= 16; ++i) {
    Tick();
    EXPECT_EQ(P("RsbnRangeCounter"), 2000.0) << i;
  }
  EXPECT_EQ(P("RsbnPpdaDrum[0]"), 0.0);
  EXPECT_EQ(P("RsbnPpdaDrum[1]"), 200.0);
  EXPECT_EQ(P("RsbnPpdaDrum[2]"), 0.0);
  EXPECT_EQ(P("RsbnPpdaDrum[3]"), 0.0);
  Tick();
  EXPECT_EQ(P("RsbnRangeCounter"), 0.0);
}

}  // namespace
}  // namespace navcomplex
