// The route files and the data-entry panel "VirtNav" through the stand-in: reading a file, leg
// entry by the button and automatically after a leg change, the channel push, the meridian
// reference and the realignment, the panel's controls and texts, and the state kept with a
// flight.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "frame/save_load.h"
#include "frame/state_file.h"
#include "route_file.h"
#include "testbed.h"

namespace navcomplex {
namespace {

using testing::RouteFile;
using testing::TestLeg;

constexpr char kModule[] = "navcomplex";
constexpr char kPanel[] = "VirtNav";

// The panel's child areas, in the order of its mouse table.
enum PanelArea {
  kLegDown,
  kLegUp,
  kFileDown,
  kFileUp,
  kFileRead,
  kAutoEntry,
  kEnter,
  kAutoLatitude,
  kMeridian,
  kForkDown,
  kForkUp,
  kRealign,
};
// Its elements, in drawing order.
enum PanelElement {
  kFileLamp = 1,
  kEntryLamp,
  kAutoLatitudeLamp,
  kAutoEntryLamp,
  kCorrectionLamp,
  kLegText,
  kForkText,
  kFileText,
  kArrivalLamp,
  kRealignLamp,
  kCover,
};

// A route of three points: leg 1 with a short-range beacon, leg 2 without.
const RouteFile& ThreePointRoute() {
  static const RouteFile file(3, -2.5,
                              {{0.5, 120.0, 45.5, 1.5, -2.5, 33.0, 1.0, 15.0, 0.0, 35.0},
                               {-0.5, 80.0, 300.25, 0.0, 0.0, 0.0, 0.0, 20.0, 0.0, 0.0}});
  return file;
}

// A route of five points: tracks 10, 20, 30 and 40, lengths 100 to 400 km; leg 3 with a beacon
// on channel 7 and 10 km anticipation.
const RouteFile& FourLegRoute() {
  static const RouteFile file(5, 0.0,
                              {{0.0, 100.0, 10.0},
                               {0.0, 200.0, 20.0},
                               {0.0, 300.0, 30.0, 0, 0, 0, 1, 10, 0, 7},
                               {0.0, 400.0, 40.0}});
  return file;
}

class NavcomplexVirtNav : public testbed::ModuleTest {
 protected:
  NavcomplexVirtNav() : ModuleTest({kModule}) {}

  void SetUp() override {
    ModuleTest::SetUp();
    ASSERT_TRUE(OpenGauge(kPanel));
  }

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  void Press(PanelArea area, simhost::MouseEvent event = simhost::MouseEvent::kLeft,
             testbed::Where where = {}) {
    Click(kPanel, testbed::ModuleTest::Area(area), event, where);
  }
  double Lamp(PanelElement e) { return Element(kPanel, e).value; }
  std::string Text(PanelElement e) { return Element(kPanel, e).text; }

  void WriteRoute(int cell, const std::string& bytes) {
    WriteFile("gauges\\Vk730m_cfg\\nvu_dat_" + std::to_string(cell) + ".dat", bytes);
  }
  // The computer powered and switched on from the next tick.
  void PowerUp() {
    WriteSlot(109, 1.0);
    WriteSlot(113, 1.0);
    Set("InDcPower", 1);
    Set("InBus5Powered", 1);
    Set("SORB_nvu_v51_key_set", 1);
  }
  // Reads file 1 (automatic entry off).
  void ReadFileOne(const RouteFile& file) {
    WriteRoute(1, file.bytes());
    Press(kFileRead);
    Tick();
    ASSERT_EQ(P("NvuRouteFileResult"), 1.0);
  }
  // A leg change of the computer (its set-change request), served at the next tick.
  void LegChange() { Set("SORB_nvu_smena_kompl", 1); }
};

TEST_F(NavcomplexVirtNav, ReadingAFileFillsTheTablesAndSetsLegOne) {
  WriteRoute(3, ThreePointRoute().bytes());
  Press(kFileUp);
  Press(kFileUp, simhost::MouseEvent::kRepeat);
  EXPECT_EQ(P("SORB_c_file_num"), 3.0);
  EXPECT_EQ(Text(kFileText), "  3");
  EXPECT_EQ(Text(kLegText), " 0");
  Press(kFileRead);
  EXPECT_EQ(Lamp(kFileLamp), 0.0);
  Tick();
  EXPECT_EQ(P("SORB_c_num"), 1.0);
  EXPECT_EQ(P("NvuRoutePointCount"), 3.0);
  EXPECT_EQ(P("NvuRouteFork"), -2.5);
  EXPECT_EQ(P("NvuRouteLength[1]"), 120.0);
  EXPECT_EQ(P("NvuRouteTrack[2]"), 300.25);
  EXPECT_EQ(P("NvuRouteChannel[1]"), 35.0);
  EXPECT_EQ(P("NvuRouteTurnAnticipation[2]"), 20.0);
  EXPECT_EQ(Text(kLegText), " 1");
  EXPECT_EQ(Text(kForkText), "-2.5");
  EXPECT_EQ(Lamp(kCorrectionLamp), 0.0);  // leg 1 has its beacon
  EXPECT_EQ(Tooltip(kPanel, Point(190, 90)), "RSBN correction mode (approved)");
  // The lamp stays lit for the ten ticks of its timer.
  Tick(8);
  EXPECT_EQ(Lamp(kFileLamp), 0.0);
  Tick();
  EXPECT_EQ(Lamp(kFileLamp), -1.0);
}

// A file that does not open, a short one and a damaged one (a value that is no number, or one
// outside its range) all leave the tables and the leg as they were; the lamp goes out at once.
TEST_F(NavcomplexVirtNav, AFileThatIsNotAWholeRouteIsRefusedLikeAMissingOne) {
  ReadFileOne(ThreePointRoute());
  Press(kLegUp);
  ASSERT_EQ(P("SORB_c_num"), 2.0);

  RouteFile other(9, 7.0, {{9.0, 999.0, 99.0}, {9.0, 888.0, 88.0}});
  RouteFile damaged = other;
  damaged.Set(2, 2, std::numeric_limits<double>::quiet_NaN());
  // Values outside what the route calculator can write make a damaged file too.
  auto with = [&](int row, int column, double value) {
    RouteFile f = other;
    f.Set(row, column, value);
    return f.bytes();
  };
  const struct {
    const char* what;
    bool written;
    std::string bytes;
    double result;  // 0 not opened, -1 refused
  } cases[] = {
      {"missing", false, "", 0.0},
      {"short", true, other.bytes().substr(0, 4000), -1.0},
      {"empty", true, "", -1.0},
      {"damaged", true, damaged.bytes(), -1.0},
      {"a track of 1e300", true, with(3, 2, 1e300), -1.0},
      {"a start Z of 1e306", true, with(1, 1, 1e306), -1.0},
      {"a length of 1e306", true, with(2, 1, 1e306), -1.0},
      {"an anticipation of 1e9 km", true, with(8, 1, 1e9), -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Press(kFileUp);
    if (c.written) WriteRoute(static_cast<int>(P("SORB_c_file_num")), c.bytes);
    Press(kFileRead);
    Tick();
    EXPECT_EQ(P("NvuRouteFileResult"), c.result);
    EXPECT_EQ(Lamp(kFileLamp), -1.0);
    EXPECT_EQ(P("SORB_c_num"), 2.0);
    EXPECT_EQ(P("NvuRoutePointCount"), 3.0);
    EXPECT_EQ(P("NvuRouteFork"), -2.5);
    EXPECT_EQ(P("NvuRouteLength[1]"), 120.0);
    EXPECT_EQ(P("NvuRouteLength[2]"), 80.0);
  }
}

TEST_F(NavcomplexVirtNav, EnteringLegOneLoadsTheWorkingSetAndLegTwoTheStandbySet) {
  PowerUp();
  ReadFileOne(ThreePointRoute());
  Press(kEnter);
  EXPECT_EQ(Lamp(kEntryLamp), 0.0);
  Tick();
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_s"), -120000.0);
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_z"), 500.0);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 45.5);
  EXPECT_EQ(P("NvuZpu1Counter"), 45500.0);
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_s_p"), -2500.0);  // the beacon, in metres
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_z_p"), 1500.0);
  EXPECT_EQ(P("SORB_nvu_ugol_karty"), 33.0);
  EXPECT_EQ(P("SORB_nvu_v52_2_in_dig_s_p"), -80000.0);  // the end of leg 1 in leg 2's system
  EXPECT_EQ(P("SORB_nvu_v52_2_in_dig_z_p"), -500.0);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_2"), 300.25);
  EXPECT_EQ(P("NvuZpu2Counter"), 300250.0);
  EXPECT_EQ(P("SORB_nvu_v51_per_lbu"), 3.0);  // 15 km
  // The channel is pushed for 40 ticks.
  EXPECT_EQ(P("SORB_virt_n_rsbn_kanal"), 35.0);
  Tick(39);
  EXPECT_EQ(P("SORB_virt_n_rsbn_kanal"), 35.0);
  Tick();
  EXPECT_EQ(P("SORB_virt_n_rsbn_kanal"), 0.0);
  EXPECT_EQ(Lamp(kEntryLamp), -1.0);
  // The next tick's outputs carry the entered legs.
  EXPECT_EQ(P("NvuTrackAngle"), 45.5);
  EXPECT_EQ(P("NvuBeaconS"), -2500.0);
}

TEST_F(NavcomplexVirtNav, EnteringALaterLegLeavesThePositionAndAMissingBeacon) {
  PowerUp();
  ReadFileOne(ThreePointRoute());
  Press(kEnter);
  Tick();
  Set("SORB_nvu_v52_1_in_dig_s", -5000.0);
  Set("SORB_nvu_v52_1_in_dig_z", 42.0);
  Press(kLegUp);
  Press(kEnter);
  Tick();
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_s"), -5000.0);  // not re-entered
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_z"), 42.0);
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_s_p"), -2500.0);  // leg 2 has no beacon: kept
  EXPECT_EQ(P("SORB_nvu_ugol_karty"), 33.0);
  EXPECT_EQ(Lamp(kCorrectionLamp), -1.0);
  EXPECT_EQ(Tooltip(kPanel, Point(190, 90)), "RSBN correction mode (prohibited)");
  // Leg 3 is empty: the standby set gets no next leg.
  EXPECT_EQ(P("SORB_nvu_v52_2_in_dig_s_p"), 0.0);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_2"), 0.0);
  // Leg 2 is not the last point: its 20 km give preset 4. On leg 3, the route's last point, 0.
  EXPECT_EQ(P("SORB_nvu_v51_per_lbu"), 4.0);
  Press(kLegUp);
  Press(kEnter);
  Tick();
  EXPECT_EQ(P("SORB_nvu_v51_per_lbu"), 0.0);
}

TEST_F(NavcomplexVirtNav, UnpoweredAnEntryOnlyPushesTheChannelAndSetsThePreset) {
  ReadFileOne(ThreePointRoute());
  Press(kEnter);
  Tick();
  EXPECT_EQ(P("NvuPowered"), 0.0);
  EXPECT_EQ(P("SORB_virt_n_rsbn_kanal"), 35.0);
  EXPECT_EQ(P("SORB_nvu_v51_per_lbu"), 3.0);
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_s"), 0.0);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_2"), 0.0);
  EXPECT_EQ(P("NvuEntryRequest"), 0.0);
}

TEST_F(NavcomplexVirtNav, AutomaticEntryEntersTheNextLegOnTheThirtySeventhTick) {
  PowerUp();
  ReadFileOne(FourLegRoute());
  Press(kEnter);
  Tick();
  Press(kAutoEntry);
  EXPECT_EQ(Lamp(kAutoEntryLamp), 0.0);
  // The manual controls do nothing now; the meridian reference still asks for an entry.
  for (PanelArea a : {kLegUp, kLegDown, kFileUp, kFileDown, kFileRead, kEnter}) Press(a);
  EXPECT_EQ(P("SORB_c_num"), 1.0);
  EXPECT_EQ(P("SORB_c_file_num"), 1.0);
  EXPECT_EQ(P("NvuFileReadRequest"), 0.0);
  EXPECT_EQ(P("NvuEntryRequest"), 0.0);

  LegChange();
  Tick();  // the swap: set 2 works, set 1 is on standby; the swap tick counts as the first
  ASSERT_EQ(P("SORB_nvu_rab_kompl"), 1.0);
  EXPECT_EQ(P("NvuAutoEntryTicks"), 1.0);
  Tick(35);
  EXPECT_EQ(P("SORB_c_num"), 1.0);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 10.0);  // set 1 still holds leg 1
  Tick();
  EXPECT_EQ(P("SORB_c_num"), 2.0);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 30.0);  // leg 3 on standby
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_s_p"), -300000.0);
  EXPECT_EQ(P("SORB_nvu_smena_kompl_virtnav"), 0.0);
  EXPECT_EQ(P("NvuAutoEntryTicks"), 0.0);
  EXPECT_EQ(P("SORB_virt_n_rsbn_kanal"), 0.0);  // leg 2 has no channel

  Press(kMeridian);
  EXPECT_EQ(P("NvuEntryRequest"), 1.0);
}

TEST_F(NavcomplexVirtNav, WithoutAutomaticEntryALegChangeOnlyAdvancesTheLeg) {
  PowerUp();
  ReadFileOne(ThreePointRoute());
  Press(kEnter);
  Tick();
  LegChange();
  Tick();
  EXPECT_EQ(P("SORB_c_num"), 2.0);
  EXPECT_EQ(P("SORB_nvu_smena_kompl_virtnav"), 0.0);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 45.5);  // nothing entered into the new standby set
  Press(kEnter);
  Tick();
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 0.0);  // leg 3 (empty) entered
}

// Automatic entry switched on after a leg change made without it (during the change's wait or
// long before the next change point): the standby set, still holding the leg just left, gets the
// next leg at once, and the leg number, advanced at the change, stays. Once the leg is in, turning
// automatic entry off and on again enters nothing more.
TEST_F(NavcomplexVirtNav, AutomaticEntrySwitchedOnLateEntersTheLegTheStandbySetLacks) {
  PowerUp();
  ReadFileOne(FourLegRoute());
  Press(kEnter);
  Tick();
  LegChange();
  Tick();
  ASSERT_EQ(P("SORB_nvu_rab_kompl"), 1.0);
  ASSERT_EQ(P("SORB_c_num"), 2.0);
  Tick(100);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 10.0);  // set 1 on standby still holds leg 1
  EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 0.0);
  Press(kAutoEntry);
  Tick();
  EXPECT_EQ(P("SORB_c_num"), 2.0);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 30.0);  // leg 3
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_s_p"), -300000.0);
  EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 1.0);
  EXPECT_EQ(P("SORB_virt_n_rsbn_kanal"), 0.0);  // leg 2 has no channel
  // Nothing more: the crew's own change of the standby track stays.
  Set("SORB_nvu_v140_zpu_1", 77.0);
  Tick(10);
  Press(kAutoEntry);
  Tick();
  Press(kAutoEntry);
  Tick(10);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 77.0);
}

// An automatic entry that comes while the computer is unpowered enters nothing; when the power
// returns, with automatic entry still on, the standby set gets the next leg then.
TEST_F(NavcomplexVirtNav, AnAutomaticEntryMissedUnpoweredComesWhenThePowerReturns) {
  PowerUp();
  ReadFileOne(FourLegRoute());
  Press(kEnter);
  Tick();
  Press(kAutoEntry);
  LegChange();
  Tick(30);
  Set("SORB_nvu_v51_key_set", 0);
  Tick(20);
  ASSERT_EQ(P("NvuPowered"), 0.0);
  EXPECT_EQ(P("SORB_nvu_smena_kompl_virtnav"), 0.0);  // the entry came, unpowered
  EXPECT_EQ(P("SORB_c_num"), 2.0);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 10.0);
  EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 0.0);
  Tick(60);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 10.0);
  Set("SORB_nvu_v51_key_set", 1);
  Tick();
  EXPECT_EQ(P("NvuPowered"), 1.0);
  EXPECT_EQ(P("SORB_c_num"), 2.0);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 30.0);
  EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 1.0);
}

// A restored flight's route tables are empty until the crew reads its file again: automatic
// entry enters no leg the standby set lacks from them.
TEST_F(NavcomplexVirtNav, AutomaticEntryEntersNoLegBeforeARouteIsRead) {
  PowerUp();  // set 1 works, set 2 is on standby
  Set("SORB_c_num", 2);
  Set("SORB_c_virt_avto", 1);
  Set("SORB_nvu_rez_kompl_vvod", 0);
  Set("SORB_nvu_v140_zpu_2", 55.0);
  Set("SORB_nvu_v51_per_lbu", 3);
  Tick(20);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_2"), 55.0);
  EXPECT_EQ(P("SORB_nvu_v51_per_lbu"), 3.0);
  EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 0.0);
  // Read again (automatic entry off for that), the route's next leg comes with automatic entry.
  Press(kAutoEntry);
  ReadFileOne(FourLegRoute());
  Set("SORB_c_num", 2);
  Press(kAutoEntry);
  Tick();
  EXPECT_EQ(P("SORB_nvu_v140_zpu_2"), 30.0);
  EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 1.0);
}

// A file number stepped one too far and read by mistake (no file there, or one that is no whole
// route), then stepped back: the tables are still those of the good read, and automatic entry
// switched on in the change's wait enters the leg the standby set lacks from them at once. A good
// read since the module loaded counts, whatever the latest read gave.
TEST_F(NavcomplexVirtNav, AutomaticEntryTakesTheTablesOfAGoodReadThroughAFailedOne) {
  const struct {
    const char* what;
    const char* bytes;  // file 2's, nullptr for none
    double result;
  } cases[] = {{"no file 2", nullptr, 0.0}, {"file 2 no route", "not a route file", -1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Unload(kModule));
    ASSERT_TRUE(Load(kModule));
    ASSERT_TRUE(OpenGauge(kPanel));
    PowerUp();
    ReadFileOne(FourLegRoute());
    Press(kEnter);
    Tick();
    LegChange();
    Tick();
    ASSERT_EQ(P("SORB_c_num"), 2.0);
    if (c.bytes != nullptr) WriteRoute(2, c.bytes);
    Press(kFileUp);
    Press(kFileRead);
    Tick();
    ASSERT_EQ(P("NvuRouteFileResult"), c.result);
    Press(kFileDown);
    ASSERT_EQ(P("SORB_c_file_num"), 1.0);
    Tick(100);
    EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 0.0);
    EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 10.0);  // set 1 on standby still holds leg 1
    Press(kAutoEntry);
    Tick();
    EXPECT_EQ(P("SORB_c_num"), 2.0);
    EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 30.0);  // leg 3
    EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_s_p"), -300000.0);
    EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 1.0);
  }
}

TEST_F(NavcomplexVirtNav, OnTheArrivalMeridianTheStandbyTrackTakesTheFork) {
  PowerUp();
  RouteFile route(3, 3.5, {{0.0, 100.0, 10.0}, {0.0, 50.0, 358.0}});
  ReadFileOne(route);
  EXPECT_EQ(Tooltip(kPanel, Area(kMeridian)), "TKS alignment longitude (departure)");
  Press(kMeridian);  // the reference on arrival, and an entry
  EXPECT_EQ(Tooltip(kPanel, Area(kMeridian)), "TKS alignment longitude (airport of arrival)");
  Tick();
  EXPECT_EQ(Lamp(kArrivalLamp), 0.0);
  EXPECT_DOUBLE_EQ(P("SORB_nvu_v140_zpu_2"), 1.5);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 10.0);  // leg 1 itself without the fork
}

TEST_F(NavcomplexVirtNav, TheRealignmentTurnsTheGyrosAndTheTrackToTheArrivalMeridian) {
  PowerUp();
  RouteFile route(4, 3.5, {{0.0, 100.0, 10.0}, {0.0, 50.0, 358.0}, {0.0, 50.0, 90.0}});
  ReadFileOne(route);
  Press(kEnter);
  Tick();
  EXPECT_EQ(Lamp(kCover), 0.0);

  // Refused with the cover closed, and on leg 1 with it open.
  Press(kRealign);
  EXPECT_EQ(P("NvuRealignLamp"), 0.0);
  Press(kRealign, simhost::MouseEvent::kRight);
  EXPECT_EQ(Lamp(kCover), -1.0);
  Press(kRealign);
  EXPECT_EQ(P("NvuRealignLamp"), 0.0);

  LegChange();
  Tick();  // leg 2 works (set 2), nothing entered
  ASSERT_EQ(P("SORB_c_num"), 2.0);
  ASSERT_EQ(P("NvuTrackAngle"), 358.0);
  Set("SORB_tks_ga_1_error", 1.0);
  Set("SORB_tks_ga_2_error", 2.0);
  Press(kRealign);
  EXPECT_EQ(Lamp(kRealignLamp), 0.0);
  EXPECT_EQ(P("TksAlignTicks"), 9.0);
  EXPECT_EQ(P("SORB_tks_ga_1_error"), 4.5);
  EXPECT_EQ(P("SORB_tks_ga_2_error"), 5.5);
  EXPECT_EQ(P("SORB_c_virt_zpu_p"), 1.0);
  EXPECT_DOUBLE_EQ(P("SORB_nvu_v140_zpu_2"), 1.5);  // the working set's track, wrapped
  EXPECT_EQ(P("NvuZpu2Counter"), 1500.0);
  Tick();  // the next leg goes into the standby set with the fork
  EXPECT_DOUBLE_EQ(P("SORB_nvu_v140_zpu_1"), 93.5);
  // Refused once the reference is on arrival.
  Set("SORB_tks_ga_1_error", 0.0);
  Press(kRealign);
  EXPECT_EQ(P("SORB_tks_ga_1_error"), 0.0);
  // The lamp goes out after 9 ticks, the cover closes 90 ticks after it was opened.
  Tick(8);
  EXPECT_EQ(Lamp(kRealignLamp), -1.0);
  Tick(90 - 11);
  EXPECT_EQ(Lamp(kCover), -1.0);
  Tick();
  EXPECT_EQ(Lamp(kCover), 0.0);
}

// The tables end at leg 31: entering it gives the standby set no leg beyond them.
TEST_F(NavcomplexVirtNav, TheThirtyFirstLegReadsNoThirtySecond) {
  PowerUp();
  std::vector<TestLeg> legs;
  for (int k = 1; k <= 31; ++k) legs.push_back({0.0, 10.0 * k, 1.0 * k, 0, 0, 0, 0, 5.0});
  ReadFileOne(RouteFile(40, 2.0, legs));
  for (int i = 0; i < 40; ++i) Press(kLegUp, simhost::MouseEvent::kRepeat);
  ASSERT_EQ(P("SORB_c_num"), 31.0);
  Press(kMeridian);  // with the fork, and an entry
  Tick();
  EXPECT_EQ(P("SORB_nvu_v52_2_in_dig_s_p"), 0.0);
  EXPECT_EQ(P("SORB_nvu_v52_2_in_dig_z_p"), 0.0);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_2"), 2.0);   // the fork alone
  EXPECT_EQ(P("SORB_nvu_v51_per_lbu"), 1.0);  // leg 31 is not the route's last point
  // A leg change there keeps the leg number at 31.
  LegChange();
  Tick();
  EXPECT_EQ(P("SORB_c_num"), 31.0);
}

TEST_F(NavcomplexVirtNav, TheArrowsKeepLegAndFileNumbersInRange) {
  for (int i = 0; i < 25; ++i) Press(kFileUp, simhost::MouseEvent::kRepeat);
  EXPECT_EQ(P("SORB_c_file_num"), 20.0);
  EXPECT_EQ(Text(kFileText), " 20");
  for (int i = 0; i < 25; ++i) Press(kFileDown);
  EXPECT_EQ(P("SORB_c_file_num"), 1.0);
  Press(kLegDown);
  EXPECT_EQ(P("SORB_c_num"), 0.0);  // nothing below 1 to step to
  Press(kLegUp);
  Press(kLegDown);
  EXPECT_EQ(P("SORB_c_num"), 1.0);
}

TEST_F(NavcomplexVirtNav, TheForkStepsAndItsLimitsAreTestedBeforeTheStep) {
  Press(kForkUp);
  EXPECT_NEAR(P("NvuRouteFork"), 0.1, 1e-12);
  Press(kForkUp, simhost::MouseEvent::kRight);
  EXPECT_NEAR(P("NvuRouteFork"), 1.1, 1e-12);
  Press(kForkDown, simhost::MouseEvent::kRight);
  Press(kForkDown, simhost::MouseEvent::kRight);
  EXPECT_NEAR(P("NvuRouteFork"), -0.9, 1e-12);
  EXPECT_EQ(Text(kForkText), "-0.9");
  Set("NvuRouteFork", 179.5);
  Press(kForkUp, simhost::MouseEvent::kRight);
  EXPECT_EQ(P("NvuRouteFork"), 180.5);
  Press(kForkUp);
  EXPECT_EQ(P("NvuRouteFork"), 180.5);
  Set("NvuRouteFork", -180.0);
  Press(kForkDown);
  EXPECT_EQ(P("NvuRouteFork"), -180.0);
  EXPECT_EQ(Text(kForkText), "-180.0");
  EXPECT_EQ(Tooltip(kPanel, Area(kForkUp)), "Fork");
  EXPECT_EQ(Tooltip(kPanel, Area(kLegUp)), "Leg number");
  EXPECT_EQ(Tooltip(kPanel, Area(kFileDown)), "File number");
  EXPECT_EQ(Tooltip(kPanel, Area(kFileRead)), "File reading");
  EXPECT_EQ(Tooltip(kPanel, Area(kAutoEntry)), "NVU data auto enter");
  EXPECT_EQ(Tooltip(kPanel, Area(kEnter)), "NVU data enter");
  EXPECT_EQ(Tooltip(kPanel, Area(kAutoLatitude)), "NVU latitude auto mode");
  EXPECT_EQ(Tooltip(kPanel, Area(kRealign)), "NVU/TKC arrival airport meridian realignment");
}

TEST_F(NavcomplexVirtNav, AutomaticLatitudeFollowsTheAircraft) {
  SetToken(71, 55.5 * 40007000.0 / 360.0);
  Tick();
  const double before = P("SORB_tks_schirota_zad");
  EXPECT_NE(before, 55.5);
  Press(kAutoLatitude);
  EXPECT_EQ(Lamp(kAutoLatitudeLamp), 0.0);
  Tick();
  EXPECT_NEAR(P("SORB_tks_schirota_zad"), 55.5, 1e-9);
  Press(kAutoLatitude);
  SetToken(71, 10.0 * 40007000.0 / 360.0);
  Tick();
  EXPECT_NEAR(P("SORB_tks_schirota_zad"), 55.5, 1e-9);
}

TEST_F(NavcomplexVirtNav, ItsNumbersAreRestoredHeldToTheirRanges) {
  SetFlight("leg.flt");
  Tick(7);
  Set("SORB_c_num", 12);
  Set("SORB_c_file_num", 7);
  Set("SORB_c_virt_avto", 1);
  Set("SORB_c_virt_avto_shir", 1);
  Set("SORB_c_virt_zpu_p", 1);
  Set("SORB_virt_n_rsbn_kanal", 35);
  SaveFlight("leg.flt");
  const std::string file = FlightPath("leg.flt") + frame::kStateFileSuffix;
  frame::StateValues saved;
  ASSERT_TRUE(frame::ReadStateFile(file, saved));
  Unload(kModule);
  Load(kModule);
  Tick(7);
  for (const char* name : {"SORB_c_virt_avto", "SORB_c_virt_avto_shir", "SORB_c_virt_zpu_p"}) {
    EXPECT_EQ(P(name), 1.0) << name;
  }
  EXPECT_EQ(P("SORB_c_num"), 12.0);
  EXPECT_EQ(P("SORB_c_file_num"), 7.0);

  // Numbers that would index outside the tables or the file list, or are no leg or file number
  // at all, leave the module's own (leg 0, file 1); the last leg and file are taken.
  const struct {
    double leg, file, legKept, fileKept;
  } bad[] = {
      {32, 0, 0, 1},      {-1, 21, 0, 1},      {1e12, -3, 0, 1},
      {31.5, 20.9, 0, 1}, {-1e12, 1e12, 0, 1}, {31, 20, 31, 20},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.leg);
    saved["SORB_c_num"] = b.leg;
    saved["SORB_c_file_num"] = b.file;
    ASSERT_TRUE(frame::WriteStateFile(file, saved));
    Unload(kModule);
    Load(kModule);
    Tick(7);
    const double fileKept = b.fileKept;
    EXPECT_EQ(P("SORB_c_num"), b.legKept);
    EXPECT_EQ(P("SORB_c_file_num"), fileKept);
    // Reading and entering work on from there.
    Set("SORB_c_virt_avto", 0);
    WriteRoute(static_cast<int>(fileKept), ThreePointRoute().bytes());
    ASSERT_TRUE(OpenGauge(kPanel));
    Press(kFileRead);
    Tick(20);  // after the second that a restored state holds the models
    EXPECT_EQ(P("NvuRouteFileResult"), 1.0);
  }
}

}  // namespace
}  // namespace navcomplex
