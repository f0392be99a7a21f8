// The navigation complex's published variables, its bindings to what the engineering module
// publishes (here the stand-in publishes in its place), and the spoiler command, through the
// stand-in.
#include <gtest/gtest.h>

#include <string>

#include "platform/scripted_controllers.h"
#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";

class NavcomplexPublishedVars : public testbed::ModuleTest {
 protected:
  NavcomplexPublishedVars() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Publish(const std::string& name, double value, bool isInt = false) {
    std::string error;
    ASSERT_TRUE(host().PublishStandIn(name, value, isInt, &error)) << error;
  }
  void PublishHandler(const std::string& name) {
    std::string error;
    ASSERT_TRUE(host().PublishStandInHandler(name, &error)) << error;
  }
  void Withdraw(const std::string& name) {
    std::string error;
    ASSERT_TRUE(host().WithdrawStandIn(name, &error)) << error;
  }
};

// Every variable the module publishes, with its value from module initialisation on.
const struct {
  const char* name;
  double value;
} kPublishedAtStart[] = {
    {"HYDRO_RP_ELEVATOR_1", 0},
    {"HYDRO_RP_ELEVATOR_2", 0},
    {"HYDRO_RP_ELEVATOR_3", 0},
    {"HYDRO_RP_AILERON_1", 0},
    {"HYDRO_RP_AILERON_2", 0},
    {"HYDRO_RP_AILERON_3", 0},
    {"HYDRO_RP_RUDDER_1", 0},
    {"HYDRO_RP_RUDDER_2", 0},
    {"HYDRO_RP_RUDDER_3", 0},
    {"AZS_SAU_STU", 0},
    {"ABSU_BUST_1_KEY", 0},
    {"ABSU_BUST_2_KEY", 0},
    {"ABSU_BUST_3_KEY", 0},
    {"ABSU_BUST_KRY", 1},
    {"VK730_KONTR_LAMP", 0},
    {"AP_KREN_ON", 0},
    {"AP_TANG_ON", 0},
    {"AZS_KOLESO", 0},
    {"AT_ON", 0},
    {"AZS_SIRENA", 1},
    {"AZS_DINAMIK", 1},
    {"GEAR_KEY_TOGGLE", 0},
    {"GEAR_KEY_UP", 0},
    {"GEAR_KEY_ZERO", 0},
    {"GEAR_KEY_DOWN", 0},
    {"GEAR_KEY_UP_ON", 0},
    {"GEAR_KEY_DOWN_ON", 0},
    {"GEAR_KEY_UP_SWITCH", 0},
    {"GEAR_KEY_DOWN_SWITCH", 0},
    {"RUD_1_POS", 0},
    {"RUD_2_POS", 0},
    {"RUD_3_POS", 0},
    {"SpoilersHPosToEQ", 0},
    {"FlapsCmdFSUToEQ", 65536},
    {"LeftDuctValveSw", 0},
    {"RightDuctValveSw", 0},
    {"GearVentilationSw", 2},
    {"PP_TKS_GA_1_KURS", 0},
    {"PP_TKS_GA_2_KURS", 0},
    {"PP_TKS_GPK_KURS", 0},
    {"PP_TKS_MK_1_KURS", 0},
    {"PP_TKS_MK_2_KURS", 0},
    {"PP_TKS_GA_1_OTKAZ", 0},
    {"PP_TKS_GA_2_OTKAZ", 0},
    {"PP_TKS_REZIM", 0},
    {"PP_NVU_SNOS", 0},
    {"PP_NVU_ZPU", 0},
    {"PP_SOUND_GEAR", 0},
    {"PP_SOUND_NE_GOTOV", 0},
    {"PP_SOUND_SM_ORT", 0},
    {"PP_VPR_OUT", 0},
};

TEST_F(NavcomplexPublishedVars, EveryVariableStandsFromInitialisationToUnload) {
  for (const auto& v : kPublishedAtStart) EXPECT_EQ(Published(v.name), v.value) << v.name;
  Unload(kModule);
  for (const auto& v : kPublishedAtStart) EXPECT_EQ(Published(v.name), std::nullopt) << v.name;
}

TEST_F(NavcomplexPublishedVars, FailureFlagsAreThirtyTwoBitIntegers) {
  // Unpowered, both gyro units are failed: the published flags read 1 as the 32-bit integers
  // their type code promises.
  Tick(2);
  EXPECT_EQ(Published("PP_TKS_GA_1_OTKAZ"), 1.0);
  EXPECT_EQ(Published("PP_TKS_GA_2_OTKAZ"), 1.0);
}

TEST_F(NavcomplexPublishedVars, HydraulicCopiesFollowThePublisherAndFallBackWhenItGoes) {
  Tick();
  EXPECT_EQ(P("HydroSet2PressureCopy"), 180.0);
  EXPECT_EQ(P("HydroSet3EfCopy"), 100.0);
  EXPECT_EQ(P("Ra56ChannelCopies[8]"), 1.0);

  Publish("HYDRO_SET_2_P", 95.0);
  Publish("HYDRO_SET_3_EF", 38.0);
  Publish("HYDRO_RA56_YAW3", 0.0, true);
  Tick();  // found: first read on the next tick
  EXPECT_EQ(P("HydroSet2PressureCopy"), 180.0);
  Tick();
  EXPECT_EQ(P("HydroSet2PressureCopy"), 95.0);
  EXPECT_EQ(P("HydroSet3EfCopy"), 38.0);
  EXPECT_EQ(P("Ra56ChannelCopies[8]"), 0.0);
  EXPECT_EQ(P("Ra56ChannelCopies[7]"), 1.0);

  SetPublished("HYDRO_SET_2_P", 60.0);
  Tick();
  EXPECT_EQ(P("HydroSet2PressureCopy"), 60.0);

  // Published anew (new storage, the old freed): the copy follows the new address.
  Publish("HYDRO_SET_2_P", 70.0);
  Tick();
  EXPECT_EQ(P("HydroSet2PressureCopy"), 70.0);

  // Withdrawn: the default again, and the freed storage is never read.
  Withdraw("HYDRO_SET_2_P");
  Withdraw("HYDRO_RA56_YAW3");
  Tick();
  EXPECT_EQ(P("HydroSet2PressureCopy"), 180.0);
  EXPECT_EQ(P("Ra56ChannelCopies[8]"), 1.0);
  EXPECT_EQ(P("HydroSet3EfCopy"), 38.0);
  Tick(3);
  EXPECT_EQ(P("HydroSet2PressureCopy"), 180.0);
}

TEST_F(NavcomplexPublishedVars, CommandHandlersAreFoundTheFirstTickAndDroppedWhenWithdrawn) {
  Tick();
  EXPECT_EQ(P("ApuCommandHandlerBound"), 0.0);
  PublishHandler("HAPUSwAndBtns");
  PublishHandler("HStrtESwAndBtns");
  Tick();
  EXPECT_EQ(P("ApuCommandHandlerBound"), 1.0);
  EXPECT_EQ(P("EngineStartCommandHandlerBound"), 1.0);
  Withdraw("HAPUSwAndBtns");
  Tick();
  EXPECT_EQ(P("ApuCommandHandlerBound"), 0.0);
  EXPECT_EQ(P("EngineStartCommandHandlerBound"), 1.0);
  // Nothing in the module calls a handler on its own.
  uint64_t calls = 99;
  std::string error;
  ASSERT_TRUE(host().HandlerCalls("HAPUSwAndBtns", &calls, &error)) << error;
  EXPECT_EQ(calls, 0u);
}

TEST_F(NavcomplexPublishedVars, ANameAModulePublishesCannotBeStoodInFor) {
  std::string error;
  EXPECT_FALSE(host().PublishStandIn("RUD_1_POS", 5.0, false, &error));
  EXPECT_NE(error.find("navcomplex"), std::string::npos) << error;
  EXPECT_EQ(Published("RUD_1_POS"), 0.0);
}

constexpr uint32_t kSpoilersOff = 0x10211;
constexpr uint32_t kSpoilersOn = 0x10210;
constexpr uint32_t kSpoilersSet = 0x100FA;

TEST_F(NavcomplexPublishedVars, SpoilersStayRetractedWithoutDcPowerOrHydraulics) {
  SetProbe(kModule, "SpoilerLever", 8000);
  Tick();
  EXPECT_EQ(KeyCount(kSpoilersOff), 1u);
  Tick();
  EXPECT_EQ(KeyCount(kSpoilersOff), 2u);  // every tick while the command is 0
  EXPECT_EQ(Published("SpoilersHPosToEQ"), 0.0);

  WriteSlot(109, 1.0);  // DC power, read this tick, used by the spoiler step of this tick
  SetProbe(kModule, "SpoilerLever", 8001);
  Tick();
  EXPECT_EQ(LastKey(kSpoilersSet), 8001u);
  EXPECT_EQ(Published("SpoilersHPosToEQ"), 8001.0);

  // Hydraulic system 1 below 100 (published in the engineering module's place): retracted.
  Publish("HYDRO_SET_1_P", 99.9);
  Tick(2);  // found on the first, read on the second
  EXPECT_EQ(Published("SpoilersHPosToEQ"), 0.0);
  EXPECT_EQ(KeyCount(kSpoilersOff), 3u);
  SetPublished("HYDRO_SET_1_P", 100.0);
  SetProbe(kModule, "SpoilerLever", 8002);
  Tick();
  EXPECT_EQ(LastKey(kSpoilersSet), 8002u);
}

TEST_F(NavcomplexPublishedVars, SpoilerCommandFollowsTheLeverTheJoystickOrTheSimulator) {
  // A pad whose X axis drives the spoiler channel (7) while the channel is assigned to it: the
  // joystick's value is (channel output + 16383) / 2, the output the axis negated.
  ASSERT_TRUE(Unload(kModule));
  platform::ControllerGuid guid;
  ASSERT_TRUE(platform::ParseControllerGuid("{12345678-ABCD-0123-0123-456789ABCDEF}", &guid));
  host().Controllers().Add("Pad", guid, {platform::ScriptedAxis::kX}, 0, 0);
  ASSERT_TRUE(Load(kModule));
  WriteSlot(109, 1.0);
  Tick();
  const struct {
    const char* what;
    double lever, joyAssigned, joyAxis, token325;
    uint32_t key;
    double command;
  } steps[] = {
      {"lever at 16382", 16382, 0, 0, 0, kSpoilersSet, 16382},
      {"lever at 16383", 16383, 0, 0, 0, kSpoilersOn, 16383},
      {"lever unchanged, the simulator's handle moves", 16383, 0, 0, 4000.7, kSpoilersSet, 4000},
      {"joystick assigned", 100, 1, 15783, 4000.7, kSpoilersSet, 300},
      {"joystick overrides a panel move", 9000, 1, 15781, 4000.7, kSpoilersSet, 301},
      {"joystick released, nothing moves", 301, 0, 0, 4000.7, kSpoilersSet, 301},
      {"lever to 0", 0, 0, 0, 4000.7, kSpoilersOff, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    SetProbe(kModule, "SpoilerLever", s.lever);
    SetProbe(kModule, "JoyAxisDevice[7]", s.joyAssigned == 1 ? 0 : -1);
    host().Controllers().Device(0)->state.x = static_cast<int32_t>(s.joyAxis);
    SetToken(325, s.token325);
    const uint64_t before = KeyCount(s.key);
    Tick();
    EXPECT_EQ(KeyCount(s.key), before + 1);
    EXPECT_EQ(Published("SpoilersHPosToEQ"), s.command);
    EXPECT_EQ(P("SpoilerLever"), s.command);
  }
}

}  // namespace
}  // namespace navcomplex
