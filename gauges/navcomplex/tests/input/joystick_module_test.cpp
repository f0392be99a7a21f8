// Joystick input through the stand-in: scripted controllers added before the module loads, the
// assignment file in the simulator folder, the channels, brakes, commands and the assignment
// panel as the simulator and the engineering module see them.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/scripted_controllers.h"
#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr char kFile[] = "gauges\\vk730m_cfg\\joy\\joy.cfg";
constexpr char kPad[] = "Pad {12345678_ABCD_0123_0123456789ABCDEF}";
constexpr char kSettings[] =
    "[joy_DI]\r\nabsu_otkl_per=151.00\r\nbrake_ap_off=0\r\nrud_revers_on=0\r\n"
    "rv_trimm_time=20.00\r\nap_tang_speed=10.00\r\n";

class NavcomplexJoystick : public testbed::ModuleTest {
 protected:
  NavcomplexJoystick() : ModuleTest({}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  double P(const std::string& name, int index, testbed::Where where = {}) {
    return Probe(kModule, testbed::Indexed(name, index), where);
  }
  // One pad with six axes, twelve buttons and a hat, assigned by the file's section for it.
  void LoadWithPad(const std::string& section) {
    platform::ControllerGuid guid;
    ASSERT_TRUE(platform::ParseControllerGuid("{12345678-ABCD-0123-0123-456789ABCDEF}", &guid));
    using platform::ScriptedAxis;
    host().Controllers().Add("Pad", guid,
                             {ScriptedAxis::kX, ScriptedAxis::kY, ScriptedAxis::kZ,
                              ScriptedAxis::kRx, ScriptedAxis::kRy, ScriptedAxis::kRz},
                             12, 1);
    WriteFile(kFile, std::string(kSettings) + "[" + kPad + "]\r\n" + section);
    ASSERT_TRUE(Load(kModule));
    Tick(3);  // the file is read, the pad acquired and polled
  }
  platform::ControllerState& State() { return host().Controllers().Device(0)->state; }
  void Button(int b, bool down) { State().buttons[b] = down ? 0x80 : 0; }
  // A command on a button, as a push button or a switch.
  static std::string Command(int n, int button, int sw = 0) {
    return "KeyButton_" + std::to_string(n) + "=" + std::to_string(button) + "\r\nSwitch_" +
           std::to_string(n) + "=" + std::to_string(sw) + "\r\n";
  }
  static std::string Channel(int n, int axis, int zone = 0) {
    const std::string k = std::to_string(n);
    return "AxesKanal_" + k + "=" + std::to_string(axis) + "\r\nZone0Kanal_" + k + "=" +
           std::to_string(zone) + "\r\nKoefKanal_" + k + "=1.00\r\nCenterKanal_" + k +
           "=0.00\r\nFilterKanal_" + k + "=0.00\r\nLinearKanal_" + k + "=1.00\r\nInvKanal_" + k +
           "=1\r\n";
  }
};

TEST_F(NavcomplexJoystick, NoControllerAssignsNothingAndPublishesTheUnassignedValues) {
  ASSERT_TRUE(Load(kModule));
  Tick(3);
  EXPECT_EQ(P("JoyInitialised"), 1.0);
  EXPECT_EQ(P("JoyDeviceCount"), 0.0);
  EXPECT_EQ(Published("FlapsCmdFSUToEQ"), 0x10000);
  EXPECT_EQ(Published("LeftDuctValveSw"), 3.0);
  EXPECT_EQ(Published("GEAR_KEY_UP_ON"), 0.0);
  EXPECT_EQ(KeyCount(0x10353), 0u);
  // The missing file gives the settings' defaults and leaves the reload lamp dark.
  EXPECT_EQ(P("absu_otkl_per"), 151.0);
  EXPECT_EQ(P("rv_trimm_time"), 20.0);
  EXPECT_EQ(P("JoyCfgReadResult"), 0.0);
}

TEST_F(NavcomplexJoystick, RudderDeadZoneAndBrakeAtTheAxisMaximum) {
  LoadWithPad(Channel(3, 0, 10) + Channel(9, 1));
  EXPECT_EQ(P("JoyCfgReadResult"), 36.0);
  struct Case {
    int32_t raw;
    double out;
  } cases[] = {{0, 0.0},         {-1638, 0.0},     {1638, 0.0},
               {-8192, 7281.78}, {8192, -7281.78}, {-16384, 16384.0}};
  for (const Case& c : cases) {
    State().x = c.raw;
    Tick();
    EXPECT_NEAR(P("JoyAxisValue", 3), c.out, 0.01) << c.raw;
  }
  State().y = 16384;
  Tick();
  EXPECT_EQ(LastKey(0x10353), 16384u);
}

// Gain and curve as the file sets them: the output is clamped to 21300 after the gain.
TEST_F(NavcomplexJoystick, GainIsClampedAndTheCurveBendsTheMiddle) {
  std::string section = Channel(1, 0) + Channel(2, 1);
  section.replace(section.find("KoefKanal_1=1.00"), 16, "KoefKanal_1=2.50");
  section.replace(section.find("LinearKanal_2=1.00"), 18, "LinearKanal_2=2.00");
  LoadWithPad(section);
  struct Case {
    int32_t x, y;
    double aileron, elevator;
  } cases[] = {{-16384, -8192, 21300.0, 4096.0},
               {16384, 8192, -21300.0, -4096.0},
               {-4000, -16384, 10000.0, 16384.0}};
  for (const Case& c : cases) {
    State().x = c.x;
    State().y = c.y;
    Tick();
    EXPECT_NEAR(P("JoyAxisValue", 1), c.aileron, 1e-9) << c.x;
    EXPECT_NEAR(P("JoyAxisValue", 2), c.elevator, 1e-9) << c.y;
  }
  EXPECT_NEAR(P("JoyAxisFiltered", 1), 10000.0, 1e-9);
}

TEST_F(NavcomplexJoystick, DifferentialBrakingLetsTheOtherBrakeOff) {
  LoadWithPad(Channel(3, 0) + Channel(11, 1));
  State().y = 16384;  // pedals fully pressed (the axis maximum): 16384
  Tick();
  ASSERT_EQ(LastKey(0x10353), 16384u);
  ASSERT_EQ(LastKey(0x10354), 16384u);
  State().x = -16384;  // full right rudder: beyond 8192 x gain
  int ticks = 0;
  do {
    Tick();
    ++ticks;
    EXPECT_EQ(LastKey(0x10353), 16384u) << ticks;  // the left brake follows the pedals
  } while (P("JoyRightBrakeRamp") > -16384 && ticks < 100);
  EXPECT_EQ(ticks, 37);
  EXPECT_EQ(LastKey(0x10354), static_cast<uint32_t>(-16384));
}

TEST_F(NavcomplexJoystick, HatDirectionsArePseudoButtons) {
  LoadWithPad(Command(10, 200) + Command(11, 201));
  State().povs[0] = 0;
  Tick();
  EXPECT_EQ(P("JoyRawButtons[0][200]"), 1.0);
  State().povs[0] = 4500;
  Tick();
  EXPECT_EQ(P("JoyRawButtons[0][200]"), 0.0);
  EXPECT_EQ(P("JoyRawButtons[0][201]"), 1.0);
  // A value outside one turn names no direction: every pseudo-button of the hat is clear, and
  // the next hat's first one stays clear.
  State().povs[0] = 36000;
  Tick();
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(P("JoyRawButtons[0][" + std::to_string(200 + k) + "]"), 0.0);
  EXPECT_EQ(P("JoyRawButtons[0][210]"), 0.0);
  State().povs[0] = 0xFFFFFFFFu;
  Tick();
  EXPECT_EQ(P("JoyRawButtons[0][201]"), 0.0);
}

TEST_F(NavcomplexJoystick, FlapButtonsGiveTheirKeyForOneUpdate) {
  LoadWithPad(Command(20, 0) + Command(21, 1) + Command(22, 2));
  Button(1, true);
  Tick();
  EXPECT_EQ(Published("FlapsCmdFSUToEQ"), 0x1003F);
  Tick();
  EXPECT_EQ(Published("FlapsCmdFSUToEQ"), 0x10000);
  Button(1, false);
  Button(0, true);
  Button(2, true);
  Tick();
  EXPECT_EQ(Published("FlapsCmdFSUToEQ"), 0x1003D);
}

TEST_F(NavcomplexJoystick, LookCommandRepeatsAndTheViewReturnsOnTheSecondUpdate) {
  LoadWithPad(Command(12, 3));
  Button(3, true);
  Tick(3);
  EXPECT_EQ(KeyCount(0x10088), 3u);
  Button(3, false);
  Tick();
  EXPECT_EQ(KeyCount(0x1036F), 0u);
  Tick();
  EXPECT_EQ(KeyCount(0x1036F), 1u);
  EXPECT_EQ(KeyCount(0x10088), 3u);
}

// The values published for the engineering module: the gear flags are the assigned and switch
// flags of the up and down commands; a duct valve reads 3 unless both of its commands are
// assigned, but its down command alone gives 0 while held.
TEST_F(NavcomplexJoystick, GearAndDuctValveValuesForTheEngineeringModule) {
  LoadWithPad(Command(57, 0, 1) + Command(59, 1) + Command(163, 2) + Command(166, 3));
  EXPECT_EQ(Published("GEAR_KEY_UP_ON"), 1.0);
  EXPECT_EQ(Published("GEAR_KEY_DOWN_ON"), 1.0);
  EXPECT_EQ(Published("GEAR_KEY_UP_SWITCH"), 1.0);
  EXPECT_EQ(Published("GEAR_KEY_DOWN_SWITCH"), 0.0);
  EXPECT_EQ(Published("GEAR_KEY_UP"), 0.0);
  EXPECT_EQ(Published("LeftDuctValveSw"), 3.0);
  EXPECT_EQ(Published("RightDuctValveSw"), 3.0);
  Button(0, true);
  Button(2, true);
  Button(3, true);
  Tick();
  EXPECT_EQ(Published("GEAR_KEY_UP"), 1.0);
  EXPECT_EQ(Published("LeftDuctValveSw"), 3.0);    // only its up command
  EXPECT_EQ(Published("RightDuctValveSw"), 0.0);   // only its down command, held
  EXPECT_EQ(Published("GearVentilationSw"), 2.0);  // not assigned: as at load
}

// The reverse command moves the levers only (no key event); the view modes act without the
// engine start panel's handler.
TEST_F(NavcomplexJoystick, ReverseSetsTheLeversAndViewModesNeedNoHandler) {
  LoadWithPad(Command(54, 0, 1) + Command(189, 1) + Command(190, 2, 1));
  Button(0, true);
  Tick();
  EXPECT_EQ(P("RUD_1_POS"), -1.0);
  EXPECT_EQ(P("RUD_3_POS"), -1.0);
  EXPECT_EQ(KeyCount(0x101AE), 0u);
  Button(0, false);  // as a switch: the release brings the levers back to 0
  Tick();
  EXPECT_EQ(P("RUD_1_POS"), 0.0);
  EXPECT_EQ(P("RUD_3_POS"), 0.0);
  Button(1, true);
  Button(2, true);
  Tick(2);
  Button(2, false);
  Tick();
  EXPECT_EQ(KeyCount(0x1001F), 1u);  // once per press
  EXPECT_EQ(KeyCount(0x100D5), 2u);  // on every change
}

TEST_F(NavcomplexJoystick, ApuHandlerIsCalledOnlyWhilePublished) {
  LoadWithPad(Command(172, 4) + Command(168, 5, 1));
  Button(4, true);
  Tick();  // nobody publishes the handler: nothing happens
  std::string error;
  ASSERT_TRUE(host().PublishStandInHandler("HAPUSwAndBtns", &error)) << error;
  Button(4, false);
  Tick();
  uint64_t calls = 0;
  ASSERT_TRUE(host().HandlerCalls("HAPUSwAndBtns", &calls, &error));
  EXPECT_EQ(calls, 0u);
  Button(4, true);
  Tick();
  bool called = false;
  std::array<int32_t, 3> args{};
  ASSERT_TRUE(host().HandlerLastCall("HAPUSwAndBtns", &called, &args, &error));
  EXPECT_EQ(args, (std::array<int32_t, 3>{5, 0, 0}));
  Button(4, false);
  Tick();
  host().HandlerLastCall("HAPUSwAndBtns", &called, &args, &error);
  EXPECT_EQ(args, (std::array<int32_t, 3>{6, 0, 0}));
  Button(5, true);  // the master switch as a switch
  Tick();
  host().HandlerLastCall("HAPUSwAndBtns", &called, &args, &error);
  EXPECT_EQ(args, (std::array<int32_t, 3>{0, 1, 1}));
  ASSERT_TRUE(host().HandlerCalls("HAPUSwAndBtns", &calls, &error));
  EXPECT_EQ(calls, 3u);
  // Withdrawn: a press calls nothing.
  ASSERT_TRUE(host().WithdrawStandIn("HAPUSwAndBtns", &error));
  Button(4, true);
  Tick(2);
  host().HandlerCalls("HAPUSwAndBtns", &calls, &error);
  EXPECT_EQ(calls, 3u);
}

// The engine start panel's commands 177..188 are passed over as a block while none moves: a
// press at either end of the block, or in its middle, still reaches the handler, once.
TEST_F(NavcomplexJoystick, EngineStartHandlerSeesEdgesAcrossItsCommands) {
  LoadWithPad(Command(177, 0) + Command(183, 1) + Command(188, 2));
  std::string error;
  ASSERT_TRUE(host().PublishStandInHandler("HStrtESwAndBtns", &error)) << error;
  Tick();
  const struct {
    int button;
    std::array<int32_t, 3> press;
  } cases[] = {{0, {0, 0, 0}}, {1, {6, 0, 0}}, {2, {16, 0, 0}}};
  uint64_t before = 0;
  ASSERT_TRUE(host().HandlerCalls("HStrtESwAndBtns", &before, &error));
  for (const auto& c : cases) {
    Button(c.button, true);
    Tick();
    bool called = false;
    std::array<int32_t, 3> args{};
    ASSERT_TRUE(host().HandlerLastCall("HStrtESwAndBtns", &called, &args, &error));
    EXPECT_EQ(args, c.press) << c.button;
    Tick(2);  // held: no more calls
    Button(c.button, false);
    Tick();
  }
  uint64_t after = 0;
  ASSERT_TRUE(host().HandlerCalls("HStrtESwAndBtns", &after, &error));
  // Three presses; the release of 183 calls its release control too.
  EXPECT_EQ(after - before, 4u);
}

TEST_F(NavcomplexJoystick, LatitudeUpHeldStepsWithKeyRepeatToNinety) {
  LoadWithPad(Command(143, 6));
  SetProbe(kModule, "SORB_tks_schirota_zad", 0.0);
  Button(6, true);
  std::vector<int> stepsAt;
  double last = 0.0;
  for (int count = 1; count <= 300; ++count) {
    Tick();
    const double now = P("SORB_tks_schirota_zad");
    if (now != last) stepsAt.push_back(count);
    last = now;
  }
  ASSERT_GE(stepsAt.size(), 4u);
  EXPECT_EQ(std::vector<int>(stepsAt.begin(), stepsAt.begin() + 4),
            (std::vector<int>{1, 18, 21, 24}));
  EXPECT_EQ(last, 90.0);
}

// The altitude preselect of VBE_1: a step of 100 m at once, then every second update from the
// eighth held on; nothing while the altimeter is unpowered.
TEST_F(NavcomplexJoystick, AltitudePreselectStepsWithKeyRepeatWhilePowered) {
  LoadWithPad(Command(148, 8));
  Button(8, true);
  Tick(3);
  EXPECT_EQ(P("Vbe1AltitudeSelect"), 0.0);
  Button(8, false);
  Tick();
  // The altimeter powered: its breaker and DC power.
  SetProbe(kModule, "SORB_azs_vbe_1", 1);
  ASSERT_EQ(WriteSlot(109, 1.0), true);
  Tick(2);  // the power slot is read at the end of a tick, the altimeter's power at the next
  Button(8, true);
  std::vector<int> stepsAt;
  double last = 0.0;
  for (int count = 1; count <= 12; ++count) {
    Tick();
    if (P("Vbe1AltitudeSelect") != last) stepsAt.push_back(count);
    last = P("Vbe1AltitudeSelect");
  }
  EXPECT_EQ(stepsAt, (std::vector<int>{1, 8, 10, 12}));
  EXPECT_EQ(last, 400.0);
  Button(8, false);
  Tick();
  EXPECT_EQ(P("JoyAltIncCount"), 0.0);
}

TEST_F(NavcomplexJoystick, PressureSettingStepsInTheAltimeterUpdateAndTellsTheSimulator) {
  LoadWithPad(Command(151, 8) + Command(152, 9));
  SetProbe(kModule, "SORB_azs_vbe_1", 1);
  ASSERT_EQ(WriteSlot(109, 1.0), true);
  Tick(2);
  ASSERT_EQ(P("Vbe1Powered"), 1.0);
  const uint64_t sent = KeyCount(0x101F8);
  Button(8, true);
  std::vector<int> stepsAt;
  double last = P("Vbe1Pressure");
  for (int count = 1; count <= 12; ++count) {
    Tick();
    if (P("Vbe1Pressure") != last) stepsAt.push_back(count);
    last = P("Vbe1Pressure");
  }
  // A step on the first held update, then on every update whose count is above 6 and divisible
  // by 3.
  EXPECT_EQ(stepsAt, (std::vector<int>{1, 9, 12}));
  EXPECT_EQ(last, 1016.0);
  EXPECT_EQ(KeyCount(0x101F8) - sent, 3u);
  EXPECT_EQ(LastKey(0x101F8), 1016u * 16u);
  Button(8, false);
  Tick();
  Button(9, true);
  Tick();
  EXPECT_EQ(P("Vbe1Pressure"), 1015.0);
  Button(9, false);
  Tick();
}

TEST_F(NavcomplexJoystick, PitotHeatFollowsTheCommand) {
  LoadWithPad(Command(26, 7, 1));
  Button(7, true);
  Tick();
  EXPECT_EQ(Token(13), 1.0);
  Tick(3);
  EXPECT_EQ(Token(13), 1.0);
  Button(7, false);
  Tick();
  EXPECT_EQ(Token(13), 0.0);
}

TEST_F(NavcomplexJoystick, PanelSavesOnlyWithTheGuardOpenAndLightsItsLamp) {
  LoadWithPad(Channel(3, 0));
  ASSERT_TRUE(OpenGauge("JoyService2"));
  Click("JoyService2", Point(450, 110));  // guard closed: nothing
  Tick();
  EXPECT_EQ(P("JoyCfgWriteResult"), 0.0);
  Click("JoyService2", Point(450, 110), simhost::MouseEvent::kRight);
  EXPECT_EQ(P("JoyPanelSaveGuard"), 0.0);
  Click("JoyService2", Point(450, 110));
  Tick();
  for (int i = 0; i < 35; ++i) {
    EXPECT_EQ(P("JoyPanelSaveLamp"), 1.0) << i;
    Tick();
  }
  EXPECT_EQ(P("JoyPanelSaveLamp"), 0.0);
  EXPECT_NE(ReadFile(kFile).find("AxesKanal_3=0"), std::string::npos);
  // The guard closes by itself after 200 gauge updates.
  Tick(200);
  EXPECT_EQ(P("JoyPanelSaveGuard"), 1.0);
}

// The channel stepped from the rudder (both markers) to a throttle (none) and back: the markers
// show again. Element 9 is the first dead-zone marker, 10 the second.
TEST_F(NavcomplexJoystick, DeadZoneMarkersShowAgainOnAChannelThatHasThem) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge("JoyService2"));
  Tick(3);
  const auto channelStep = [&](int steps) {
    for (int i = 0; i < std::abs(steps); ++i) {
      Click("JoyService2", Point(455, steps > 0 ? 8 : 22));
      Tick();
    }
  };
  channelStep(2);
  ASSERT_EQ(P("JoyPanelChannel"), 3.0);  // rudder: both markers
  EXPECT_FALSE(Element("JoyService2", 9).hidden);
  EXPECT_FALSE(Element("JoyService2", 10).hidden);
  channelStep(2);
  ASSERT_EQ(P("JoyPanelChannel"), 5.0);  // a throttle: none
  EXPECT_TRUE(Element("JoyService2", 9).hidden);
  EXPECT_TRUE(Element("JoyService2", 10).hidden);
  channelStep(4);
  ASSERT_EQ(P("JoyPanelChannel"), 9.0);  // a brake lever: the first only
  EXPECT_FALSE(Element("JoyService2", 9).hidden);
  EXPECT_TRUE(Element("JoyService2", 10).hidden);
  channelStep(-8);
  ASSERT_EQ(P("JoyPanelChannel"), 1.0);
  Tick(50);
  EXPECT_FALSE(Element("JoyService2", 9).hidden);
  EXPECT_FALSE(Element("JoyService2", 10).hidden);
}

// Behind the sections of 150 controllers used before, the pad's channel 1 unassigned on the
// panel and saved: the pad's old section is gone, so the next load leaves the channel free, and
// the old controllers' sections stay.
TEST_F(NavcomplexJoystick, ASaveBehindManyOldSectionsDropsWhatThePilotUnassigned) {
  std::string old;
  for (int k = 0; k < 150; ++k) {
    old += "[Old stick " + std::to_string(k) + " {00000000_0000_0000_0000000000000000}]\r\n" +
           Channel(2, 1) + Command(31, 4);
  }
  platform::ControllerGuid guid;
  ASSERT_TRUE(platform::ParseControllerGuid("{12345678-ABCD-0123-0123-456789ABCDEF}", &guid));
  host().Controllers().Add("Pad", guid, {platform::ScriptedAxis::kX, platform::ScriptedAxis::kY},
                           12, 0);
  WriteFile(kFile, std::string(kSettings) + old + "[" + kPad + "]\r\n" + Channel(1, 0));
  ASSERT_TRUE(Load(kModule));
  Tick(3);
  ASSERT_EQ(P("JoyAxisDevice", 1), 0.0);
  ASSERT_TRUE(OpenGauge("JoyService2"));
  Click("JoyService2", Point(455, 55));  // channel 1's device down: not assigned
  ASSERT_EQ(P("JoyAxisDevice", 1), -1.0);
  Click("JoyService2", Point(450, 110), simhost::MouseEvent::kRight);  // the guard open
  Click("JoyService2", Point(450, 110));
  Tick(2);
  ASSERT_EQ(P("JoyPanelSaveLamp"), 1.0);
  const std::string saved = ReadFile(kFile);
  EXPECT_EQ(saved.find(kPad), std::string::npos);
  EXPECT_NE(saved.find("[Old stick 149 {"), std::string::npos);

  ASSERT_TRUE(Unload(kModule));
  ASSERT_TRUE(Load(kModule));
  Tick(3);
  EXPECT_EQ(P("JoyAxisDevice", 1), -1.0);
}

TEST_F(NavcomplexJoystick, FailedSaveLeavesTheLampDark) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge("JoyService2"));
  Tick(3);
  Click("JoyService2", Point(450, 110), simhost::MouseEvent::kRight);
  Click("JoyService2", Point(450, 110));
  Tick(3);
  EXPECT_EQ(P("JoyPanelSaveLamp"), 0.0);
  EXPECT_FALSE(FileExists(kFile));
}

TEST_F(NavcomplexJoystick, PanelTextsAndButtonCodes) {
  LoadWithPad(Command(25, 1));
  ASSERT_TRUE(OpenGauge("JoyService2"));
  SetProbe(kModule, "JoyPanelChannel", 3);
  SetProbe(kModule, "JoyPanelCommand", 25);
  Tick();
  EXPECT_EQ(Element("JoyService2", 4).text, " 3__RUDDER");
  EXPECT_EQ(Element("JoyService2", 5).text, "     ----");
  EXPECT_EQ(Element("JoyService2", 21).text, " 25___UCHOD     ");
  EXPECT_EQ(Element("JoyService2", 22).text, " 0___Pad");
  EXPECT_EQ(Element("JoyService2", 23).text, "  1__Button 1");
  // Button up through the twelve buttons and the hat's eight directions back to 0.
  std::vector<double> codes;
  for (int i = 0; i < 20; ++i) {
    Click("JoyService2", Point(320, 272));
    codes.push_back(P("JoyCmdButton", 25));
  }
  EXPECT_EQ(codes[9], 11.0);
  EXPECT_EQ(codes[10], 200.0);
  EXPECT_EQ(codes[17], 207.0);
  EXPECT_EQ(codes[18], 0.0);
}

// A button code without a recorded object shows the code with an empty name, and a device
// name longer than its field is cut to the field.
TEST_F(NavcomplexJoystick, PanelLinesWithoutANameOrTooLong) {
  LoadWithPad(Command(1, 11));
  ASSERT_TRUE(OpenGauge("JoyService2"));
  SetProbe(kModule, "JoyCmdButton[1]", 128);
  Tick();
  EXPECT_EQ(Element("JoyService2", 23).text, "128__");
  host().Controllers().Device(0)->name.assign(80, 'N');
  ASSERT_TRUE(Unload(kModule));
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge("JoyService2"));
  Tick(3);
  SetProbe(kModule, "JoyCmdDevice[1]", 0);  // the file's section names the pad by its old name
  Tick();
  EXPECT_EQ(Element("JoyService2", 22).text, " 0___" + std::string(43, 'N'));
}

}  // namespace
}  // namespace navcomplex
