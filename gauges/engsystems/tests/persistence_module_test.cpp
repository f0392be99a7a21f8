// The module's state kept with a saved flight through the navigation complex's save/load service,
// and restored when the modules start again with that flight.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "engsystems_test.h"

namespace engsystems {
namespace {

class EngsystemsState : public EngsystemsTest {
 protected:
  EngsystemsState() : EngsystemsTest({}) {}

  void Start() {
    ASSERT_TRUE(Load("navcomplex"));
    ASSERT_TRUE(Load("engsystems"));
  }
  void Stop() {
    ASSERT_TRUE(Unload("engsystems"));
    ASSERT_TRUE(Unload("navcomplex"));
  }
};

TEST_F(EngsystemsState, TheStateIsSavedWithTheFlightAndRestoredAtTheNextStart) {
  SetFlight("leg.flt");
  Start();
  Tick(10);
  SetP("ebES2", 1);
  SetP("ebRA56_Switch_Yaw3", 1);
  SetP("HYDRO_RA56_KOLC_SWITCH", 0);
  SetP("mfHS1P", 123.5);
  SetP("mfHS3V", 20.25);
  SetP("efBrakeEmP", 230.0);
  SetP("bAGR72Switch", 1);
  SetP("fAGR72BankDeviation", -12.5);
  SetP("fAGR72Bank", -12.5);  // the unpowered gyro keeps its deviation from the level aircraft
  Tick();  // the published pressures take the model's
  SaveFlight("leg.flt");
  Stop();

  Start();
  Tick(6);
  EXPECT_EQ(P("StateRestored"), 0);
  EXPECT_EQ(P("ebES2"), 0);
  // The navigation complex loads the flight's state at its seventh tick.
  Tick();
  EXPECT_EQ(P("StateRestored"), 1);
  EXPECT_EQ(P("ebES2"), 1);
  EXPECT_EQ(P("ebRA56_Switch_Yaw3"), 1);
  EXPECT_EQ(P("HYDRO_RA56_KOLC_SWITCH"), 0);
  EXPECT_EQ(Published("HYDRO_RA56_KOLC_SWITCH"), 0.0);
  EXPECT_EQ(P("mfHS1P"), 123.5);
  EXPECT_EQ(P("HYDRO_SET_1_P"), 123.5);
  EXPECT_EQ(P("mfHS3V"), 20.25);
  EXPECT_EQ(P("efBrakeEmP"), 230.0);
  EXPECT_EQ(P("bAGR72Switch"), 1);
  EXPECT_EQ(P("fAGR72BankDeviation"), -12.5);
  // The hold starts with the first tick that runs the models.
  Tick(2);
  EXPECT_EQ(P("RestoreHoldRunning"), 0);
  Tick();
  EXPECT_EQ(P("RestoreHoldRunning"), 1);
}

// A state file as another (older) build wrote it: keys that are missing keep their values, an
// integer takes the saved value truncated, and the hold still starts.
TEST_F(EngsystemsState, KeysAbsentFromTheFileKeepTheirValues) {
  std::string file;
  auto record = [&](const char* name, double value) {
    char bytes[40] = {};
    std::strncpy(bytes, name, 30);
    std::memcpy(bytes + 32, &value, sizeof value);
    file.append(bytes, sizeof bytes);
  };
  record("HS_ebES3", 0.9);
  record("HS_ebJoinSwitch", 1.0);
  record("EQ_fAGR72Pitch", 4.5);
  WriteFile("old.flt.qv730msave", file);
  SetFlight("old.flt");
  Start();
  Tick(7);
  EXPECT_EQ(P("ebES3"), 0);
  EXPECT_EQ(P("ebJoinSwitch"), 1);
  EXPECT_EQ(P("fAGR72Pitch"), 4.5);
  EXPECT_EQ(P("fAGR72Bank"), -81.0);  // the tumbled gyro of initialisation
  EXPECT_EQ(P("mfHS1V"), 24.0);
  EXPECT_EQ(P("StateRestored"), 1);
}

// Loaded well before the navigation complex, the module still keeps its state with the flight:
// the next start restores it.
TEST_F(EngsystemsState, AModuleLoadedBeforeTheServiceIsRestored) {
  SetFlight("late.flt");
  ASSERT_TRUE(Load("engsystems"));
  Tick(20);
  ASSERT_TRUE(Load("navcomplex"));
  Tick(10);
  SetP("ebES2", 1);
  SaveFlight("late.flt");
  Stop();
  Start();
  Tick(10);
  EXPECT_EQ(P("StateRestored"), 1);
  EXPECT_EQ(P("ebES2"), 1);
}

// A value that is no position of its switch, or outside its quantity's range, leaves the variable
// as a missing key does: the module holds what it holds after a load of an empty file.
TEST_F(EngsystemsState, ValuesOutsideTheirKeysRangeAreNotRestored) {
  const struct {
    const char* key;
    double value;
    const char* probe;
  } cases[] = {
      {"bEngineStartModeSwitch", -1, "bEngineStartModeSwitch"},  // would crank with fuel cut off
      {"bEngineStartPanelCover", 5, "bEngineStartPanelCover"},
      {"dwEngineStartSelectSwitch", 4, "dwEngineStartSelectSwitch"},
      {"SEFlightTimeHours", 1e9, "SEFlightTimeHours"},
      {"ECTL2SW_CTRLE1", 7, "EngineControlSwitch[0]"},
      {"ECTL2SW_CTRLE2", 1, "EngineControlSwitch[1]"},  // the middle springs back
      {"EQ_bAGR72Switch", 2, "bAGR72Switch"},
      {"EQ_fAGR72Pitch", std::numeric_limits<double>::infinity(), "fAGR72Pitch"},
      {"EL_ELECSW_PTS1", 7, "ElecSwitchPos[2]"},
      {"EL_ELECSW_BAT1", -5, "ElecSwitchPos[4]"},
      {"EL_ELECCV_PTS1", 7, "ElecGuardClosed[0]"},
      {"HS_bKolcSwitch", 9, "HYDRO_RA56_KOLC_SWITCH"},
      {"HS_mfHS1V", -1e6, "mfHS1V"},
      {"HS_efBrakeEmP", 1e308, "efBrakeEmP"},
      {"gear_tap_pos", 0x100 + 0.5, "GearTapPosition"},
      {"FUELbPkran_0_", 2, "FUELbPkran_0_"},
  };
  auto startWith = [&](const std::string& flight, bool bad) {
    std::string file;
    for (const auto& c : cases) {
      if (!bad) continue;
      char bytes[40] = {};
      std::strncpy(bytes, c.key, 30);
      std::memcpy(bytes + 32, &c.value, sizeof c.value);
      file.append(bytes, sizeof bytes);
    }
    WriteFile(flight + ".qv730msave", file);
    SetFlight(flight);
    Start();
    Tick(7);
    EXPECT_EQ(P("StateRestored"), 1);
  };
  startWith("empty.flt", false);
  std::map<std::string, double> fresh;
  for (const auto& c : cases) fresh[c.probe] = P(c.probe);
  Stop();
  startWith("bad.flt", true);
  for (const auto& c : cases) EXPECT_EQ(P(c.probe), fresh[c.probe]) << c.key << " " << c.value;
}

}  // namespace
}  // namespace engsystems
