// The module's frame as the simulator runs it: the tick gate, the start-up phases, what it
// publishes and withdraws, its paths, and the hydraulic pressures it writes into the simulator.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include "engsystems_test.h"

namespace engsystems {
namespace {

using Field = simhost::Host::AircraftField;

TEST_F(EngsystemsTest, MasterUpdateRunsOncePerAdvanceOfTheTickCounter) {
  SetToken(1, 5);
  host().Poll(4);
  EXPECT_EQ(P("MasterCallCount"), 1);
  EXPECT_EQ(P("LastTick18"), 5);
  // Many ticks at once still run it once.
  SetToken(1, 40);
  host().Poll();
  EXPECT_EQ(P("MasterCallCount"), 2);
  // A counter that went back runs nothing but is followed down.
  SetToken(1, 10);
  host().Poll(3);
  EXPECT_EQ(P("MasterCallCount"), 2);
  EXPECT_EQ(P("LastTick18"), 10);
  SetToken(1, 11);
  host().Poll();
  EXPECT_EQ(P("MasterCallCount"), 3);
}

TEST_F(EngsystemsTest, StartupPhasesFollowTheRunCount) {
  const struct {
    int runs, phase;
  } cases[] = {{1, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {9, 2}, {10, 3}, {11, 3}};
  int done = 0;
  SetToken(341, 20.0);
  for (const auto& c : cases) {
    Tick(c.runs - done);
    done = c.runs;
    EXPECT_EQ(P("StartupPhaseValue"), c.phase) << c.runs;
    // The models, the input stage first, run from the tenth run on.
    EXPECT_EQ(P("OutsideAirTemp"), c.runs >= 10 ? 20.0 : 0.0) << c.runs;
  }
}

TEST_F(EngsystemsTest, PublishesItsVariablesAtInitAndItsHandlersFromTheFirstRun) {
  EXPECT_EQ(Published("HYDRO_SET_1_P"), 0.0);
  EXPECT_EQ(Published("HYDRO_RA56_KOLC_SWITCH"), 1.0);
  EXPECT_EQ(Published("QV_GAUGE_LIGHT"), 0.0);
  EXPECT_FALSE(Published("HAPUSwAndBtns").has_value());
  Tick();
  EXPECT_TRUE(Published("HAPUSwAndBtns").has_value());
  EXPECT_TRUE(Published("HStrtESwAndBtns").has_value());
  ASSERT_TRUE(Unload("engsystems"));
  for (const char* name :
       {"HYDRO_SET_1_P", "HYDRO_RA56_YAW3", "QV_PANEL_LIGHT", "HAPUSwAndBtns", "HStrtESwAndBtns"}) {
    EXPECT_FALSE(Published(name).has_value()) << name;
  }
  EXPECT_EQ(host().leftovers(), 0);
}

class EngsystemsWithNavcomplex : public EngsystemsTest {
 protected:
  EngsystemsWithNavcomplex() : EngsystemsTest({"navcomplex", "engsystems"}) {}
};

TEST_F(EngsystemsWithNavcomplex, SaveAndLoadAreRegisteredOnTheFourthRun) {
  EXPECT_EQ(P("SaveLoadServicePtr"), 0);
  Tick();
  EXPECT_NE(P("SaveLoadServicePtr"), 0);
  Tick(2);
  EXPECT_EQ(P("ListenersRegistered"), 0);
  EXPECT_EQ(P("SaveLoadListenersAdded"), 0);
  Tick();
  EXPECT_EQ(P("ListenersRegistered"), 1);
  EXPECT_EQ(P("SaveLoadListenersAdded"), 1);
}

// A service that appears after the first runs (its module loaded later) is bound and the
// functions registered with it at the next run; so is one published again after a reload.
TEST_F(EngsystemsTest, RegistrationWhenTheServiceComesLateOrAgain) {
  Tick(10);
  EXPECT_EQ(P("SaveLoadServicePtr"), 0);
  EXPECT_EQ(P("ListenersRegistered"), 1);
  EXPECT_EQ(P("SaveLoadListenersAdded"), 0);
  ASSERT_TRUE(Load("navcomplex"));
  Tick();
  EXPECT_NE(P("SaveLoadServicePtr"), 0);
  EXPECT_EQ(P("SaveLoadListenersAdded"), 1);
  ASSERT_TRUE(Unload("navcomplex"));
  Tick();
  ASSERT_TRUE(Load("navcomplex"));
  Tick();
  EXPECT_NE(P("SaveLoadServicePtr"), 0);
  EXPECT_EQ(P("SaveLoadListenersAdded"), 1);
}

class EngsystemsLoadedLater : public EngsystemsTest {
 protected:
  EngsystemsLoadedLater() : EngsystemsTest({}) {}
};

// An install folder so long that the configuration folder's path would not fit: the module keeps
// the paths that fit, leaves the others empty, and runs.
TEST_F(EngsystemsLoadedLater, ALongInstallFolderLeavesThePathsThatDoNotFitEmpty) {
  namespace fs = std::filesystem;
  // The module sees the folder with backslashes; its length is the native path's.
  std::random_device random;
  const fs::path base = fs::temp_directory_path() / ("engsystems-long-" + std::to_string(random()));
  const std::size_t want = 250;
  ASSERT_LT(base.string().size() + 2, want);
  const std::string longFolder =
      (base / std::string(want - base.string().size() - 1, 'f')).string();
  ASSERT_EQ(longFolder.size(), want);
  std::string error;
  ASSERT_TRUE(host().SetFolder(longFolder, &error)) << error;
  ASSERT_TRUE(Load("engsystems"));
  EXPECT_EQ(ProbeText("engsystems", "FsRootDir").size(), want);
  EXPECT_EQ(ProbeText("engsystems", "ConfigFolderPath"), "");
  EXPECT_EQ(ProbeText("engsystems", "EqmConfigPath"), "");
  Tick(12);
  EXPECT_EQ(P("MasterCallCount"), 12);
  ASSERT_TRUE(Unload("engsystems"));
  std::error_code ec;
  fs::remove_all(base, ec);
}

TEST_F(EngsystemsTest, FlaggedHydraulicPressuresAreWrittenAfterTheUpdate) {
  EXPECT_EQ(P("HostHydraulicPtr2") - P("HostHydraulicPtr1"), 16);
  host().SetUserAircraftValue(Field::kHydraulic, 2, 1000.0);
  SetP("HostHydraulicOverride2", 1);
  SetP("HostHydraulicValue2", 210.0 * 2048.16064453125);
  Tick();
  EXPECT_DOUBLE_EQ(AircraftValue(Field::kHydraulic, 2), 210.0 * 2048.16064453125);
  EXPECT_EQ(AircraftValue(Field::kHydraulic, 1), 0.0);
  // Without the flag nothing is written; a value that is not a number never is.
  SetP("HostHydraulicOverride2", 0);
  SetP("HostHydraulicValue2", 5.0);
  Tick();
  EXPECT_DOUBLE_EQ(AircraftValue(Field::kHydraulic, 2), 210.0 * 2048.16064453125);
  SetP("HostHydraulicOverride2", 1);
  SetP("HostHydraulicValue2", std::numeric_limits<double>::quiet_NaN());
  Tick();
  EXPECT_DOUBLE_EQ(AircraftValue(Field::kHydraulic, 2), 210.0 * 2048.16064453125);
}

// The hydraulic block is looked up for each write: an aircraft the simulator gives only after
// initialisation gets the pressure, and one it has taken away is never written through an old
// address.
TEST_F(EngsystemsLoadedLater, TheHydraulicBlockIsLookedUpAtEachWrite) {
  host().SetAircraftPresent(false);
  ASSERT_TRUE(Load("engsystems"));
  EXPECT_EQ(P("HostHydraulicPtr1"), 0);
  host().SetAircraftPresent(true);
  SetP("HostHydraulicOverride1", 1);
  SetP("HostHydraulicValue1", 42.0);
  Tick();
  EXPECT_EQ(AircraftValue(Field::kHydraulic, 1), 42.0);
  EXPECT_NE(P("HostHydraulicPtr1"), 0);

  host().SetAircraftPresent(false);
  SetP("HostHydraulicValue1", 43.0);
  Tick();
  EXPECT_EQ(P("HostHydraulicPtr1"), 0);
  host().SetAircraftPresent(true);
  EXPECT_EQ(AircraftValue(Field::kHydraulic, 1), 42.0);
}

}  // namespace
}  // namespace engsystems
