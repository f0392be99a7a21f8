// The module's state kept with a saved flight through the navigation complex's save/load service,
// and restored when the modules start again with that flight.
#include <gtest/gtest.h>

#include <cstring>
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

// Without the service in its first three runs the module saves nothing: the next start finds
// none of its keys in the flight's state file.
TEST_F(EngsystemsState, AModuleThatMissedTheServiceIsNotRestored) {
  SetFlight("late.flt");
  ASSERT_TRUE(Load("engsystems"));
  Tick(3);
  ASSERT_TRUE(Load("navcomplex"));
  Tick(10);
  SetP("ebES2", 1);
  SaveFlight("late.flt");
  Stop();
  Start();
  Tick(10);
  EXPECT_EQ(P("StateRestored"), 1);
  EXPECT_EQ(P("ebES2"), 0);
}

}  // namespace
}  // namespace engsystems
