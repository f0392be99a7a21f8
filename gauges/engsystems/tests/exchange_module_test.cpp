// The module's side of the data exchanger and of the navigation complex's variables, through the
// stand-in.
#include <gtest/gtest.h>

#include <string>

#include "engsystems_test.h"

namespace engsystems {
namespace {

TEST_F(EngsystemsTest, TheSlotsWrittenCarryTheirValues) {
  const struct {
    const char* probe;
    double value;
    int slot;
    double written;
  } cases[] = {
      {"bAGR72Switch", 1, 11, 1},
      {"ApuRpm", 97.5, 12, 97.5},
      {"ApuMasterSwitchOn", 1, 14, 1},
      {"ApuStartModeSelected", 1, 15, 1},
      {"ApuStartButton", 1, 16, 1},
      {"bEngineStartMasterSwitch", 1, 19, 1},
      {"bEngineStartModeSwitch", 1, 20, 1},
      {"dwEngineStartSelectSwitch", 3, 21, 3},
      {"EngineStartRunning", 1, 22, 1},
      {"GearTapPosition", 256, 23, 256},
      {"CrewCallFlag", 1, 58, 1},
      {"bAGR72Switch", 1, 108, 1},
      {"FUELbPkran_0_", 1, 105, 1},
      {"FUELbPkran_2_", 1, 107, 1},
  };
  SetToken(331, 16383);  // the simulator's gear handle down
  PassStartup();
  Tick();
  for (const auto& c : cases) {
    EXPECT_EQ(Slot(c.slot), c.slot == 23 ? 258.0 : 0.0) << c.slot;  // the gear tap at neutral
  }
  EXPECT_EQ(Slot(4), 1.0);    // every door closed
  EXPECT_EQ(Slot(91), 2.0);   // the gear down
  EXPECT_EQ(Slot(104), 0.0);  // the fire siren is never inhibited
  for (const auto& c : cases) SetP(c.probe, c.value);
  // A start runs on while DC power is on and a starter turns.
  Battery1(true);
  SendKey(0x102FC);
  Tick();
  for (const auto& c : cases) EXPECT_EQ(Slot(c.slot), c.written) << c.probe << " -> " << c.slot;
}

TEST_F(EngsystemsTest, SlotsOfTwoConditionsNeedBoth) {
  PassStartup();
  SetP("ReverserDeployed1", 1);
  SetP("AftCargoDoorOpen", 1);
  SetP("mfHS1P", 210);
  SetP("mfHS2P", 210);
  SetP("mfHS3P", 210);
  SetP("efBrakeEmP", 189.9);
  Tick();
  EXPECT_EQ(Slot(70), 0.0);
  EXPECT_EQ(Slot(4), 0.0);
  EXPECT_EQ(Slot(8), 0.0);
  SetP("ReverserDeployed3", 1);
  SetP("AftCargoDoorOpen", 0);
  SetP("efBrakeEmP", 190);
  Tick();
  EXPECT_EQ(Slot(70), 1.0);
  EXPECT_EQ(Slot(4), 1.0);
  EXPECT_EQ(Slot(8), 1.0);
}

TEST_F(EngsystemsTest, SlotsReadAreTakenEachTick) {
  PassStartup();
  WriteSlot(64, 1.0);
  WriteSlot(65, 1.0);
  WriteSlot(10, 651.5);
  WriteSlot(102, 3.0);
  SetToken(342, 640.0 / 760.0 * 16208.0);  // the outside pressure
  Tick();
  EXPECT_EQ(P("SirenSwitchRequest"), 1);
  EXPECT_EQ(P("SpeakerSwitchRequest"), 1);
  EXPECT_EQ(P("ArdSettingMmHg"), 651.5);
  EXPECT_EQ(P("DoorHeatingBreaker"), 1);
  EXPECT_EQ(P("GearVentBreaker"), 2);
  EXPECT_EQ(Slot(90), 1.0);
  SetToken(342, 700.0 / 760.0 * 16208.0);
  WriteSlot(102, 2.0);
  Tick();
  EXPECT_EQ(Slot(90), 0.0);
  EXPECT_EQ(P("DoorHeatingBreaker"), 0);
  EXPECT_EQ(P("GearVentBreaker"), 2);
}

// A busy slot reads -1.0, a value these slots never carry: the module keeps what it read last
// rather than take -1 as a siren request, both breaker bits or a pressure setting of -1.
TEST_F(EngsystemsTest, ARefusedReadKeepsThePreviousValue) {
  PassStartup();
  WriteSlot(64, 0.0);
  WriteSlot(65, 0.0);
  WriteSlot(10, 650.0);
  WriteSlot(102, 0.0);
  Tick();
  for (int slot : {64, 65, 10, 102}) SetSlotBusy(slot, true);
  Tick(3);
  EXPECT_EQ(P("SirenSwitchRequest"), 0);
  EXPECT_EQ(P("SpeakerSwitchRequest"), 0);
  EXPECT_EQ(P("ArdSettingMmHg"), 650.0);
  EXPECT_EQ(P("DoorHeatingBreaker"), 0);
  EXPECT_EQ(P("GearVentBreaker"), 0);
  for (int slot : {64, 65, 10, 102}) SetSlotBusy(slot, false);
  WriteSlot(64, 1.0);
  Tick();
  EXPECT_EQ(P("SirenSwitchRequest"), 1);
}

TEST_F(EngsystemsTest, ABusySlotLosesOnlyThatTicksWrite) {
  PassStartup();
  Battery1(true);
  SetSlotBusy(13, true);
  Tick();
  SetSlotBusy(13, false);
  EXPECT_EQ(Slot(13), 0.0);
  EXPECT_EQ(Slot(109), 1.0);
  Tick();
  EXPECT_EQ(Slot(13), 1.0);
}

TEST_F(EngsystemsTest, NavigationComplexVariablesAreReadWhilePublished) {
  std::string error;
  PassStartup();
  Tick();
  EXPECT_EQ(P("SharedVarsBound"), 0);
  EXPECT_EQ(P("FlapsCommand"), 0x10000);
  ASSERT_TRUE(host().PublishStandIn("RUD_2_POS", 8000.0, false, &error)) << error;
  ASSERT_TRUE(host().PublishStandIn("FlapsCmdFSUToEQ", 0x1003F, true, &error)) << error;
  ASSERT_TRUE(host().PublishStandIn("VK730_KONTR_LAMP", 1, true, &error)) << error;
  Tick();
  EXPECT_EQ(P("SharedVarsBound"), 3);
  EXPECT_EQ(P("ThrottleCommand2"), 8000.0);
  EXPECT_EQ(P("FlapsCommand"), 0x1003F);
  EXPECT_EQ(P("LampTestActive"), 1);
  ASSERT_TRUE(host().SetPublishedValue("RUD_2_POS", 12000.0));
  Tick();
  EXPECT_EQ(P("ThrottleCommand2"), 12000.0);
  // A name withdrawn gives its default back; its storage is never read again.
  for (const char* name : {"RUD_2_POS", "FlapsCmdFSUToEQ", "VK730_KONTR_LAMP"}) {
    ASSERT_TRUE(host().WithdrawStandIn(name, &error)) << error;
  }
  Tick();
  EXPECT_EQ(P("SharedVarsBound"), 0);
  EXPECT_EQ(P("ThrottleCommand2"), 0.0);
  EXPECT_EQ(P("FlapsCommand"), 0x10000);
  EXPECT_EQ(P("LampTestActive"), 0);
}

}  // namespace
}  // namespace engsystems
