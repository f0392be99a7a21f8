// The joystick input's own functions: the game controllers over the stand-in's scripted
// controllers, the axis shaping, the panel's button codes and the assignment file.
#include "input/joystick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "flight/absu_panel.h"
#include "flight/altimeters.h"
#include "flight/autothrottle_panel.h"
#include "flight/lights.h"
#include "flight/breakers.h"
#include "group_member.h"
#include "input/button_commands.h"
#include "input/joystick_devices.h"
#include "input/joystick_file_format.h"
#include "input/joystick_panel.h"
#include "navigation/ark.h"
#include "navigation/kursmp.h"
#include "navigation/nvu_panels.h"
#include "platform/profile.h"
#include "platform/scripted_controllers.h"
#include "simhost/host.h"

namespace navcomplex {
namespace {

using platform::ScriptedAxis;

const platform::ControllerGuid kPad = {
    0x12345678, 0xABCD, 0x0123, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

platform::ControllerGuid Numbered(uint32_t n) {
  platform::ControllerGuid g = kPad;
  g.data1 = n;
  return g;
}

// The devices found over a stand-in host's scripted controllers, released after each test.
class JoystickDevices : public ::testing::Test {
 protected:
  void TearDown() override { JoyReleaseAll(); }
  platform::ScriptedControllers& Pads() { return host_.Controllers(); }
  simhost::Host host_;
};

TEST_F(JoystickDevices, NoControllerGivesNoDeviceAndNeutralReaders) {
  JoyInit();
  EXPECT_EQ(JoyInitialised, 1);
  EXPECT_EQ(JoyDeviceCount, 0);
  EXPECT_EQ(JoyPoll(0), 0);
  EXPECT_EQ(JoyReadAxis(0, 0), 0);
  EXPECT_EQ(JoyReadButton(0, 0), 0);
  EXPECT_EQ(JoyReadPov(0, 0), -2);
  EXPECT_EQ(JoyDeviceName(0), nullptr);
  EXPECT_EQ(JoyObjectName(0, 0, 0), nullptr);
  char buffer[8] = "keep";
  EXPECT_EQ(JoyDeviceIdentity(0, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "keep");
}

TEST_F(JoystickDevices, AtMostSixteenControllersAndEightAxesOfTheKnownKinds) {
  for (uint32_t i = 0; i < 17; ++i) {
    Pads().Add("Pad", Numbered(i), {ScriptedAxis::kX}, 1, 0);
  }
  // The first pad: ten axes, one of a kind that is not recorded and takes no place.
  Pads().Device(0)->axes = {ScriptedAxis::kX,     ScriptedAxis::kOther,  ScriptedAxis::kY,
                            ScriptedAxis::kZ,     ScriptedAxis::kRx,     ScriptedAxis::kRy,
                            ScriptedAxis::kRz,    ScriptedAxis::kSlider, ScriptedAxis::kSlider,
                            ScriptedAxis::kSlider};
  JoyInit();
  EXPECT_EQ(JoyDeviceCount, 16);
  EXPECT_EQ(JoyAxisCount(0), 8);
  EXPECT_STREQ(JoyObjectName(0, 0, 1), "Axis 2");  // the other kind was skipped
  EXPECT_EQ(JoyDeviceTable[0].axes[6].sliderSlot, 0x10000u);
  EXPECT_EQ(JoyDeviceTable[0].axes[7].sliderSlot, 0x10001u);
  EXPECT_EQ(Pads().Device(16)->openCount, 0);
}

TEST_F(JoystickDevices, ThirdSliderAndButtonsBeyondTheStateReadZero) {
  Pads().Add("Pad", kPad, {ScriptedAxis::kSlider, ScriptedAxis::kSlider, ScriptedAxis::kSlider},
             140, 0);
  auto& state = Pads().Device(0)->state;
  state.sliders[0] = 100;
  state.sliders[1] = 200;
  state.buttons[127] = 0x80;
  JoyInit();
  ASSERT_EQ(JoyPoll(0), 0);  // the first poll acquires
  ASSERT_EQ(JoyPoll(0), 1);
  EXPECT_EQ(JoyDeviceTable[0].axes[2].sliderSlot, 0x10002u);
  EXPECT_EQ(JoyReadAxis(0, 0), 100);
  EXPECT_EQ(JoyReadAxis(0, 1), 200);
  EXPECT_EQ(JoyReadAxis(0, 2), 0);
  EXPECT_EQ(JoyButtonCount(0), 140);
  EXPECT_EQ(JoyReadButton(0, 127), 1);
  EXPECT_EQ(JoyReadButton(0, 130), 0);
}

// Reading a device's buttons together gives what reading each alone gives: devices with fewer,
// exactly 128 and more buttons than the state holds, counts below, at and past the recorded
// buttons, and device numbers that name no device.
TEST_F(JoystickDevices, ButtonsReadTogetherAnswerAsEachReadAlone) {
  const int32_t buttonCounts[] = {0, 12, 128, 140};
  for (int32_t buttons : buttonCounts) Pads().Add("Pad", kPad, {ScriptedAxis::kX}, buttons, 0);
  for (int i = 0; i < 4; ++i) {
    auto& state = Pads().Device(i)->state;
    for (std::size_t b = 0; b < sizeof state.buttons; ++b) {
      state.buttons[b] = static_cast<uint8_t>(
          (b * 7 + static_cast<std::size_t>(i)) % 3 == 0 ? 0x80 : (b % 5 == 0 ? 0x7F : 0));
    }
  }
  JoyInit();
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(JoyPoll(i), 0);
    ASSERT_EQ(JoyPoll(i), 1);
  }
  const int32_t devices[] = {-1, 0, 1, 2, 3, 4, kJoyMaxDevices};
  const int32_t counts[] = {0, 1, 11, 12, 13, 127, 128, 129, 140, kJoyMaxButtons};
  for (int32_t device : devices) {
    for (int32_t count : counts) {
      std::vector<int32_t> together(kJoyMaxButtons + 1, -7);
      JoyReadButtons(device, count, together.data());
      for (int32_t b = 0; b < count; ++b) {
        ASSERT_EQ(together[static_cast<std::size_t>(b)], JoyReadButton(device, b))
            << "device " << device << ", count " << count << ", button " << b;
      }
      EXPECT_EQ(together[static_cast<std::size_t>(count)], -7) << "written past the count";
    }
  }
}

TEST_F(JoystickDevices, PollsDeliverFromTheSecondAndKeepTheLastStateWhenUnplugged) {
  Pads().Add("Pad", kPad, {ScriptedAxis::kX}, 1, 1);
  Pads().Device(0)->state.x = 5000;
  Pads().Device(0)->state.povs[0] = 9000;
  JoyInit();
  EXPECT_EQ(JoyPoll(0), 0);
  EXPECT_EQ(JoyPoll(0), 1);
  EXPECT_EQ(JoyReadAxis(0, 0), 5000);
  EXPECT_EQ(JoyReadPov(0, 0), 9000);
  EXPECT_EQ(JoyReadPov(0, 1), -2);
  Pads().Device(0)->state.x = 7000;
  Pads().Device(0)->unplugged = true;
  EXPECT_EQ(JoyPoll(0), 0);
  EXPECT_EQ(JoyReadAxis(0, 0), 5000);
  EXPECT_EQ(JoyPoll(0), 0);
  Pads().Device(0)->unplugged = false;
  EXPECT_EQ(JoyPoll(0), 0);  // acquires again
  EXPECT_EQ(JoyPoll(0), 1);
  EXPECT_EQ(JoyReadAxis(0, 0), 7000);
}

TEST_F(JoystickDevices, IdentityIsTheNameAndTheGuidInUpperCase) {
  Pads().Add("Pad", kPad, {}, 0, 0);
  JoyInit();
  char identity[kJoyNameSize];
  EXPECT_EQ(JoyDeviceIdentity(0, identity, sizeof identity), 41);
  EXPECT_STREQ(identity, "Pad {12345678_ABCD_0123_0123456789ABCDEF}");
  char small[8];
  EXPECT_LT(JoyDeviceIdentity(0, small, sizeof small), 0);
  EXPECT_STREQ(small, "Pad {12");
}

// A device that fails to open, is refused a format, capabilities or objects, or refuses an axis's
// range ends the enumeration there: the devices before it stay, it and the later ones go.
TEST_F(JoystickDevices, FailingDeviceEndsTheEnumeration) {
  struct Case {
    const char* what;
    void (*fail)(platform::ScriptedDevice&);
  };
  const Case cases[] = {
      {"create", [](platform::ScriptedDevice& d) { d.createResult = platform::controller::kFail; }},
      {"format", [](platform::ScriptedDevice& d) { d.formatResult = platform::controller::kFail; }},
      {"caps", [](platform::ScriptedDevice& d) { d.capsResult = platform::controller::kFail; }},
      {"objects",
       [](platform::ScriptedDevice& d) { d.objectsResult = platform::controller::kFail; }},
      {"range", [](platform::ScriptedDevice& d) { d.refusedRangeAxis = 1; }},
  };
  for (const Case& c : cases) {
    simhost::Host host;
    for (uint32_t i = 0; i < 3; ++i)
      host.Controllers().Add("Pad", Numbered(i), {ScriptedAxis::kX, ScriptedAxis::kY}, 2, 0);
    c.fail(*host.Controllers().Device(1));
    JoyInit();
    EXPECT_EQ(JoyInitialised, 1) << c.what;
    EXPECT_EQ(JoyDeviceCount, 1) << c.what;
    EXPECT_EQ(host.Controllers().Device(1)->openCount, 0) << c.what;
    EXPECT_EQ(host.Controllers().Device(2)->openCount, 0) << c.what;
    JoyReleaseAll();
    EXPECT_EQ(host.Controllers().Device(0)->openCount, 0) << c.what;
  }
}

TEST_F(JoystickDevices, SystemThatCannotStartOrEnumerateLeavesTheModuleUninitialised) {
  Pads().Add("Pad", kPad, {}, 1, 0);
  Pads().createResult = platform::controller::kFail;
  JoyInit();
  EXPECT_EQ(JoyInitialised, 0);
  EXPECT_EQ(JoyButtonCount(0), 0);
  Pads().createResult = 0;
  Pads().enumResult = platform::controller::kFail;
  JoyInit();
  EXPECT_EQ(JoyInitialised, 0);
}

// ---- shaping ---------------------------------------------------------------------------------

TEST(JoystickShaping, DeadZoneOfACentredChannel) {
  const double d = 10 * 163.84;
  struct Case {
    double in, out;
  } cases[] = {{0, 0},          {1638.4, 0},    {-1638.4, 0},    {1638.5, 0.1111},
               {8192, 7281.78}, {16384, 16384}, {-16384, -16384}};
  for (const Case& c : cases) EXPECT_NEAR(JoyDeadZoneCentred(c.in, d), c.out, 0.01) << c.in;
}

TEST(JoystickShaping, DeadZoneOfABrakeLiesAtTheReleasedEnd) {
  const double d = 10 * 163.84;
  for (double in : {14745.6, 15000.0, 16384.0}) EXPECT_NEAR(JoyDeadZoneLever(in, d), 16384, 1e-9);
  EXPECT_NEAR(JoyDeadZoneLever(-16384, d), -16384, 1e-9);
  EXPECT_LT(JoyDeadZoneLever(14745.5, d), 16384);
}

TEST(JoystickShaping, CurveGainCentreAndSmoothing) {
  EXPECT_NEAR(JoyCurve(8192, 2.0), 4096, 1e-9);
  EXPECT_NEAR(JoyCurve(-8192, 2.0), -4096, 1e-9);
  EXPECT_NEAR(JoyCurve(16384, 2.5), 16384, 1e-9);
  double state = 0.0;
  EXPECT_NEAR(JoyShape(4, 16384, 0, 2.5, 0.0, 1.0, 0.0, state), 40960, 1e-9);
  state = 0.0;
  EXPECT_NEAR(JoyShape(4, 4000, 0, 1.0, 0.5, 1.0, 0.0, state), 4000 - 8192, 1e-9);
  state = 0.0;
  EXPECT_NEAR(JoyShape(4, 1000, 0, 1.0, 0.0, 1.0, 50.0, state), 500, 1e-9);
  EXPECT_NEAR(JoyShape(4, 1000, 0, 1.0, 0.0, 1.0, 50.0, state), 750, 1e-9);
  EXPECT_NEAR(JoySmooth(123.0, 9999.0, 100.0), 123.0, 1e-12);
}

// ---- commands acted on inside other systems' updates ---------------------------------------

// Commands 151 and 152 at the end of the altimeter's update: a step on the first update of a
// press, then on every update whose count is above 6 and divisible by 3, only while powered.
TEST(JoystickCommandsElsewhere, AltimeterPressureStepsWithKeyRepeat) {
  JoystickInit();
  JoyCmdAssigned[151] = 1;
  JoyCmdState[151] = 1;
  Vbe1Pressure = 700;  // below the range the simulator is sent
  Vbe1Powered = 0;
  JoyVbe1PressureCommands();
  EXPECT_EQ(Vbe1Pressure, 700);
  Vbe1Powered = 1;
  JoyCmdPrevious[151] = 0;
  std::vector<int> stepsAt;
  for (int count = 1; count <= 15; ++count) {
    const int32_t before = Vbe1Pressure;
    JoyVbe1PressureCommands();
    if (Vbe1Pressure != before) stepsAt.push_back(count);
  }
  EXPECT_EQ(stepsAt, (std::vector<int>{1, 9, 12, 15}));
  EXPECT_EQ(VbePressureKnobTicks, 10);
  JoyCmdState[151] = 0;  // released: the count starts again
  JoyVbe1PressureCommands();
  EXPECT_EQ(JoyVbePressureIncCount, 0);
  Vbe1Powered = 0;
  JoyCmdAssigned[151] = 0;
}

// Command 53 at the start of the navigation computer's update: a push button sets dead reckoning
// while held, a switch makes it follow.
TEST(JoystickCommandsElsewhere, DeadReckoningCommand) {
  JoystickInit();
  SORB_nvu_v51_key_scisl = 0;
  JoyCmdAssigned[53] = 1;
  JoyCmdState[53] = 1;
  JoyNvuSchislCommand();
  EXPECT_EQ(SORB_nvu_v51_key_scisl, 1);
  JoyCmdState[53] = 0;
  JoyNvuSchislCommand();
  EXPECT_EQ(SORB_nvu_v51_key_scisl, 1);  // a push button only sets it
  JoyCmdSwitch[53] = 1;
  JoyNvuSchislCommand();
  EXPECT_EQ(SORB_nvu_v51_key_scisl, 0);
  JoyCmdAssigned[53] = 0;
  JoyCmdSwitch[53] = 0;
}

// The switches that follow a command (rising edge 1, falling edge 0) and the three-position ones
// worked by a pair of commands (rising edge the end position, falling edge the middle): an edge
// acts only on an assigned command, and every update leaves the previous state equal to the
// state. Each command alone, over every pair of previous and current states and both kinds.
TEST(JoystickCommandsElsewhere, FollowingAndSpringSwitchesActOnEdgesOfAssignedCommands) {
  JoystickInit();
  struct Case {
    int32_t n;
    std::function<int32_t()> get;
    std::function<void(int32_t)> set;
    int32_t rising, falling;
  };
  auto word = [](int32_t& v) {
    return std::pair{std::function<int32_t()>([&v] { return v; }),
                     std::function<void(int32_t)>([&v](int32_t x) { v = x; })};
  };
  auto byte = [](int8_t& v) {
    return std::pair{std::function<int32_t()>([&v] { return int32_t{v}; }),
                     std::function<void(int32_t)>([&v](int32_t x) { v = static_cast<int8_t>(x); })};
  };
  std::vector<Case> cases;
  auto add = [&](int32_t n, auto access, int32_t rising, int32_t falling) {
    cases.push_back({n, access.first, access.second, rising, falling});
  };
  add(87, word(SORB_azs_vbe_1), 1, 0);  // the first and last of the breaker run
  add(124, word(SORB_azs_dek_3), 1, 0);
  add(27, word(SORB_azs_ark_vor_1), 1, 0);
  add(134, word(ABSU_BUST_KRY), 1, 0);
  add(135, byte(SORB_ark_1_vkl), 1, 0);
  add(125, byte(SORB_fice_obogr_1), 2, 1);
  add(130, byte(SORB_fice_obogr_3), 0, 1);
  add(83, word(SORB_azs_dme_1_2), 0, 1);
  add(84, word(SORB_azs_dme_1_2), 2, 1);
  for (const Case& c : cases) {
    for (int32_t assigned : {0, 1}) {
      for (int32_t previous : {-1, 0, 1, 2}) {
        for (int32_t state : {-1, 0, 1, 2}) {
          for (int32_t start : {0, 1, 7}) {
            c.set(start);
            JoyCmdAssigned[c.n] = assigned;
            JoyCmdState[c.n] = state;
            JoyCmdPrevious[c.n] = previous;
            ButtonCommandsUpdate();
            const int32_t expected = assigned == 1 && state > previous   ? c.rising
                                     : assigned == 1 && state < previous ? c.falling
                                                                         : start;
            EXPECT_EQ(c.get(), expected) << c.n << " assigned " << assigned << " previous "
                                         << previous << " state " << state << " from " << start;
            EXPECT_EQ(JoyCmdPrevious[c.n], state) << c.n;
          }
        }
      }
    }
    c.set(0);
    JoyCmdAssigned[c.n] = 0;
    JoyCmdState[c.n] = 0;
    JoyCmdPrevious[c.n] = 0;
  }
  ButtonCommandsInit();
}

// The runs of commands that act on edges only (the breakers 87..124 and 125..138, the lights
// 62..68, the guarded test switches 76..80 and the springs 83..86, the autothrottle 139..142, the
// view modes 189..190) are skipped as blocks when none of their commands moved: an edge at any
// one of them, alone or with others in the run, is still seen (the previous state catches up and
// the switch follows), and a change on an unassigned command still updates its previous state.
TEST(JoystickCommandsElsewhere, AnEdgeAnywhereInTheBreakerRunIsSeen) {
  JoystickInit();
  const std::pair<int32_t, int32_t> runs[] = {{62, 68},   {76, 80},   {83, 86},
                                              {87, 138},  {139, 142}, {189, 190}};
  for (const auto& [first, last] : runs) {
    for (int32_t n = first; n <= last; ++n) {
      for (int32_t assigned : {0, 1}) {
        JoyCmdAssigned[n] = assigned;
        JoyCmdState[n] = 1;
        JoyCmdPrevious[n] = 0;
        ButtonCommandsUpdate();
        EXPECT_EQ(JoyCmdPrevious[n], 1) << n << " assigned " << assigned;
        JoyCmdState[n] = 0;
        ButtonCommandsUpdate();
        EXPECT_EQ(JoyCmdPrevious[n], 0) << n << " assigned " << assigned;
        JoyCmdAssigned[n] = 0;
      }
    }
  }
  // A light, a guarded switch and the autothrottle's readiness key still follow their edges.
  SORB_azs_fary_pol = 0;
  AZS_SAU_STU = 0;
  SORB_azs_sau_stu_kry = 1;
  SORB_at_usi_key = 0;
  for (int32_t n : {68, 77, 140}) JoyCmdAssigned[n] = JoyCmdSwitch[n] = 1;
  for (int32_t n : {68, 77, 140}) JoyCmdState[n] = 1;
  ButtonCommandsUpdate();
  EXPECT_EQ(SORB_azs_fary_pol, 1);
  EXPECT_EQ(AZS_SAU_STU, 1);
  EXPECT_EQ(SORB_azs_sau_stu_kry, 0);
  EXPECT_EQ(SORB_at_usi_key, 1);
  for (int32_t n : {68, 77, 140}) JoyCmdState[n] = 0;
  ButtonCommandsUpdate();
  EXPECT_EQ(SORB_azs_fary_pol, 0);
  EXPECT_EQ(AZS_SAU_STU, 0);
  EXPECT_EQ(SORB_azs_sau_stu_kry, 1);
  EXPECT_EQ(SORB_at_usi_key, 0);
  for (int32_t n : {68, 77, 140}) JoyCmdAssigned[n] = JoyCmdSwitch[n] = 0;
  // Two edges at once, at the ends of the run, with a quiet command between them.
  SORB_azs_vbe_1 = 0;
  SORB_azs_dek_3 = 1;
  SORB_azs_dek_2 = 7;
  JoyCmdAssigned[87] = JoyCmdAssigned[123] = JoyCmdAssigned[124] = 1;
  JoyCmdState[87] = 1;
  JoyCmdPrevious[124] = 1;
  ButtonCommandsUpdate();
  EXPECT_EQ(SORB_azs_vbe_1, 1);
  EXPECT_EQ(SORB_azs_dek_3, 0);
  EXPECT_EQ(SORB_azs_dek_2, 7);
  // Nothing moved: nothing changes.
  ButtonCommandsUpdate();
  EXPECT_EQ(SORB_azs_vbe_1, 1);
  EXPECT_EQ(SORB_azs_dek_3, 0);
  EXPECT_EQ(SORB_azs_dek_2, 7);
  SORB_azs_vbe_1 = SORB_azs_dek_3 = SORB_azs_dek_2 = 0;
  JoyCmdAssigned[87] = JoyCmdAssigned[123] = JoyCmdAssigned[124] = 0;
  JoyCmdState[87] = JoyCmdPrevious[87] = 0;
  ButtonCommandsInit();
}

// ---- command states ---------------------------------------------------------------------------

// Each update gives every command the state its assignment names in the input table, 0 (and not
// assigned) for an assignment the table cannot hold, whatever changed since the previous update:
// one assignment or several, to places inside and just outside the table, the input alone, or
// nothing. Checked against the rule itself over a long run of random changes.
TEST(JoystickCommandStates, FollowTheAssignmentsAndTheInputsOnEveryUpdate) {
  JoystickInit();
  JoyCfgReadRequest = 0;
  const int32_t devices[] = {kJoyNotAssigned, -2,  0, 1, 7, kJoyMaxDevices - 1,
                             kJoyMaxDevices,  1000};
  const int32_t buttons[] = {
      -1, 0, 1, 11, 127, 199, kJoyHatCodeBase, kJoyRawButtons - 1, kJoyRawButtons, 100000};
  std::mt19937 random(730);
  auto pick = [&](const auto& values) {
    return values[std::uniform_int_distribution<std::size_t>(0, std::size(values) - 1)(random)];
  };
  auto command = [&] {
    return std::uniform_int_distribution<int32_t>(1, kJoyCommands - 1)(random);
  };
  for (int update = 0; update < 600; ++update) {
    switch (update % 6) {
      case 0:  // one assignment changed
        JoyCmdDevice[command()] = pick(devices);
        break;
      case 1:
        JoyCmdButton[command()] = pick(buttons);
        break;
      case 2:  // several at once
        for (int i = 0; i < 20; ++i) {
          const int32_t n = command();
          JoyCmdDevice[n] = pick(devices);
          JoyCmdButton[n] = pick(buttons);
        }
        break;
      default:  // the assignments as they were
        break;
    }
    for (int i = 0; i < 40; ++i) {
      const int32_t d = std::uniform_int_distribution<int32_t>(0, kJoyMaxDevices - 1)(random);
      const int32_t b = std::uniform_int_distribution<int32_t>(0, kJoyRawButtons - 1)(random);
      JoyRawButtons[d][b] = std::uniform_int_distribution<int32_t>(-1, 2)(random);
    }
    if (update % 50 == 0) JoyRawButtons[kJoyMaxDevices - 1][kJoyRawButtons - 1] ^= 1;
    JoystickUpdate();
    for (int32_t n = 1; n < kJoyCommands; ++n) {
      const int32_t d = JoyCmdDevice[n];
      const int32_t b = JoyCmdButton[n];
      const bool assigned = d >= 0 && d < kJoyMaxDevices && b >= 0 && b < kJoyRawButtons;
      ASSERT_EQ(JoyCmdAssigned[n], assigned ? 1 : 0) << "update " << update << ", command " << n;
      ASSERT_EQ(JoyCmdState[n], assigned ? JoyRawButtons[d][b] : 0)
          << "update " << update << ", command " << n;
    }
  }
  JoystickInit();
  JoyCfgReadRequest = 0;
  for (auto& device : JoyRawButtons) std::fill(std::begin(device), std::end(device), 0);
  JoystickUpdate();
}

// ---- the panel's button codes --------------------------------------------------------------

TEST(JoystickPanelCodes, TwelveButtonsAndOneHatCycle) {
  std::vector<int32_t> seen;
  int32_t code = 0;
  for (int i = 0; i < 21; ++i) {
    seen.push_back(code);
    code = JoyNextButtonCode(code, 12, 1);
  }
  std::vector<int32_t> expected;
  for (int32_t b = 0; b < 12; ++b) expected.push_back(b);
  for (int32_t k = 200; k <= 207; ++k) expected.push_back(k);
  expected.push_back(0);
  EXPECT_EQ(seen, expected);
  // And back the other way.
  std::vector<int32_t> back;
  code = 0;
  for (int i = 0; i < 21; ++i) {
    back.push_back(code);
    code = JoyPreviousButtonCode(code, 12, 1);
  }
  std::vector<int32_t> reversed = {0};
  for (int32_t k = 207; k >= 200; --k) reversed.push_back(k);
  for (int32_t b = 11; b >= 0; --b) reversed.push_back(b);
  EXPECT_EQ(back, reversed);
}

TEST(JoystickPanelCodes, HatsSkipTheGapsAndDevicesWithoutHatsWrapToZero) {
  EXPECT_EQ(JoyNextButtonCode(207, 4, 2), 210);
  EXPECT_EQ(JoyNextButtonCode(217, 4, 2), 0);
  EXPECT_EQ(JoyPreviousButtonCode(210, 4, 2), 207);
  EXPECT_EQ(JoyPreviousButtonCode(0, 4, 2), 217);
  EXPECT_EQ(JoyNextButtonCode(3, 4, 0), 0);
  EXPECT_EQ(JoyPreviousButtonCode(0, 4, 0), 3);
}

// ---- the assignment file ---------------------------------------------------------------------

class JoystickFile : public ::testing::Test {
 protected:
  JoystickFile() {
    folder_ = std::filesystem::temp_directory_path() /
              ("vk-joyfile-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "joy.cfg").string();
  }
  ~JoystickFile() override { std::filesystem::remove_all(folder_); }
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static constexpr const char* kIdentity = "Pad {12345678_ABCD_0123_0123456789ABCDEF}";
  static constexpr const char* kSettings =
      "[joy_DI]\r\nabsu_otkl_per=151.00\r\nbrake_ap_off=0\r\nrud_revers_on=0\r\n"
      "rv_trimm_time=20.00\r\nap_tang_speed=10.00\r\n";
  std::filesystem::path folder_;
  std::string path_;
  const char* ids_[1] = {kIdentity};
  JoyCfgTables tables_;
};

TEST_F(JoystickFile, AnAxisKeyAloneAssignsTheChannelAndLeavesTheLampDark) {
  Write(std::string(kSettings) + "[" + kIdentity + "]\r\nAxesKanal_3=2\r\n");
  tables_.channels[3].gain = 1.7;
  EXPECT_FALSE(JoyCfgReadFile(path_.c_str(), ids_, 1, tables_));
  EXPECT_EQ(tables_.channels[3].device, 0);
  EXPECT_EQ(tables_.channels[3].index, 2);
  EXPECT_EQ(tables_.channels[3].gain, 1.7);
  EXPECT_EQ(tables_.channels[1].device, -1);
}

TEST_F(JoystickFile, ValuesTheTablesCannotHoldAreKeptInRangeOrCountAsMissing) {
  struct Case {
    const char* key;
    const char* value;
    double JoyChannelSetting::*number;
    double expected;
  } numbers[] = {
      {"FilterKanal_1", "150", &JoyChannelSetting::filter, 100.0},
      {"FilterKanal_1", "-3", &JoyChannelSetting::filter, 0.0},
      {"LinearKanal_1", "0", &JoyChannelSetting::curve, 1.0},
      {"LinearKanal_1", "-2", &JoyChannelSetting::curve, 1.0},
      {"KoefKanal_1", "1e999", &JoyChannelSetting::gain, 0.9},  // not finite: missing
      {"KoefKanal_1", "-777", &JoyChannelSetting::gain, 0.9},
      {"KoefKanal_1", "1.25abc", &JoyChannelSetting::gain, 1.25},
      {"KoefKanal_1", "abc", &JoyChannelSetting::gain, 0.0},
  };
  for (const Case& c : numbers) {
    Write(std::string("[") + kIdentity + "]\r\nAxesKanal_1=0\r\n" + c.key + "=" + c.value + "\r\n");
    JoyCfgTables t;
    t.channels[1].gain = 0.9;
    JoyCfgReadFile(path_.c_str(), ids_, 1, t);
    EXPECT_NEAR(t.channels[1].*c.number, c.expected, 1e-6) << c.key << "=" << c.value;
  }
  struct IntCase {
    const char* value;
    int32_t invert;
  } inverts[] = {{"-1", -1}, {"1", 1}, {"5", 1}, {"0", 1}, {"-2", 1}};
  for (const IntCase& c : inverts) {
    Write(std::string("[") + kIdentity + "]\r\nAxesKanal_1=0\r\nInvKanal_1=" + c.value + "\r\n");
    JoyCfgTables t;
    JoyCfgReadFile(path_.c_str(), ids_, 1, t);
    EXPECT_EQ(t.channels[1].invert, c.invert) << c.value;
  }
  for (const auto& [zone, expected] : {std::pair{"80", 50}, {"-5", 0}, {"10", 10}}) {
    Write(std::string("[") + kIdentity + "]\r\nAxesKanal_1=0\r\nZone0Kanal_1=" + zone + "\r\n");
    JoyCfgTables t;
    JoyCfgReadFile(path_.c_str(), ids_, 1, t);
    EXPECT_EQ(t.channels[1].deadZone, expected) << zone;
  }
}

TEST_F(JoystickFile, ButtonCodeOutsideTheInputTableLeavesTheCommandUnassigned) {
  Write(std::string("[") + kIdentity +
        "]\r\nKeyButton_1=250\r\nSwitch_1=1\r\nKeyButton_2=-4\r\nKeyButton_3=249\r\n");
  EXPECT_FALSE(JoyCfgReadFile(path_.c_str(), ids_, 1, tables_));
  EXPECT_EQ(tables_.commands[1].device, -1);
  EXPECT_EQ(tables_.commands[1].switchFlag, 0);
  EXPECT_EQ(tables_.commands[2].device, -1);
  EXPECT_EQ(tables_.commands[3].device, 0);
  EXPECT_EQ(tables_.commands[3].button, 249);
}

TEST_F(JoystickFile, SettingsMissingEmptyAndTruncated) {
  Write("[joy_DI]\r\nabsu_otkl_per=\r\nrv_trimm_time=12.50\r\nap_tang_speed=7.9\r\n");
  tables_.settings.absuOtklPer = 140.0;
  EXPECT_FALSE(JoyCfgReadFile(path_.c_str(), ids_, 0, tables_));
  EXPECT_EQ(tables_.settings.absuOtklPer, 140.0);  // empty: kept
  EXPECT_EQ(tables_.settings.rvTrimmTime, 12.0);
  EXPECT_EQ(tables_.settings.apTangSpeed, 7.0);
  Write("[joy_DI]\r\nrv_trimm_time=0\r\n");
  JoyCfgReadFile(path_.c_str(), ids_, 0, tables_);
  EXPECT_EQ(tables_.settings.absuOtklPer, 151.0);  // missing
  EXPECT_EQ(tables_.settings.rvTrimmTime, 20.0);   // the trim divides by it
  Write(kSettings);
  EXPECT_TRUE(JoyCfgReadFile(path_.c_str(), ids_, 0, tables_));
}

TEST_F(JoystickFile, SaveWithoutAFileWritesTheSettingsFirstThenTheController) {
  tables_.settings = {151.0, 0, 0, 20.0, 10.0};
  tables_.channels[3] = {0, 2, -1, 10, 1.0, -0.35, 0.0, 1.5};
  tables_.commands[21] = {0, 203, 1};
  ASSERT_TRUE(JoyCfgWriteFile(path_.c_str(), ids_, 1, tables_));
  EXPECT_EQ(Read(), std::string(kSettings) + "[" + kIdentity +
                        "]\r\nAxesKanal_3=2\r\nZone0Kanal_3=10\r\nKoefKanal_3=1.00\r\n"
                        "CenterKanal_3=-0.35\r\nFilterKanal_3=0.00\r\nLinearKanal_3=1.50\r\n"
                        "InvKanal_3=-1\r\nKeyButton_21=203\r\nSwitch_21=1\r\n");
  JoyCfgTables back;
  EXPECT_TRUE(JoyCfgReadFile(path_.c_str(), ids_, 1, back));
  EXPECT_EQ(back.channels[3].centre, static_cast<double>(-0.35f));
  EXPECT_EQ(back.commands[21].button, 203);
}

TEST_F(JoystickFile, AnUnpluggedControllersSectionSurvivesASave) {
  Write(std::string(kSettings) + "[Stick {00000001_0000_0000_0000000000000000}]\r\n" +
        "KeyButton_5=3\r\nSwitch_5=0\r\n[" + kIdentity + "]\r\nKeyButton_7=1\r\nSwitch_7=0\r\n");
  tables_.commands[8] = {0, 4, 0};
  ASSERT_TRUE(JoyCfgWriteFile(path_.c_str(), ids_, 1, tables_));
  const std::string text = Read();
  EXPECT_NE(text.find("KeyButton_5=3"), std::string::npos);
  EXPECT_EQ(text.find("KeyButton_7"), std::string::npos);  // rewritten from the tables
  EXPECT_NE(text.find("KeyButton_8=4"), std::string::npos);
}

// The disk fills up midway through a save (the process's file-size limit stands in for it): the
// old assignments stay as they were, with no temporary file left beside them, and with room the
// same save goes through.
TEST_F(JoystickFile, ASaveThatCannotBeWrittenWholeKeepsTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "the file-size limit is a POSIX one";
#else
  const std::string old =
      std::string(kSettings) + "[" + kIdentity + "]\r\nKeyButton_7=1\r\nSwitch_7=0\r\n";
  Write(old);
  // Every axis and every command assigned: about 400 keys, several times the limit below.
  for (int n = 1; n < kJoyFileChannels; ++n) tables_.channels[n] = {0, n, 1, 0, 1.0, 0.0, 0.0, 1.0};
  for (int n = 1; n < kJoyFileCommands; ++n) tables_.commands[n] = {0, n, 0};
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 1024;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = JoyCfgWriteFile(path_.c_str(), ids_, 1, tables_);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(Read(), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                          std::filesystem::directory_iterator()),
            1);
  ASSERT_TRUE(JoyCfgWriteFile(path_.c_str(), ids_, 1, tables_));
  JoyCfgTables back;
  EXPECT_TRUE(JoyCfgReadFile(path_.c_str(), ids_, 1, back));
  EXPECT_EQ(back.commands[190].button, 190);
  EXPECT_EQ(back.channels[12].index, 12);
#endif
}

// The user's file keeps what it is: its permissions, a link to where it really lives, and a file
// beside it that an older save left under its temporary name ("joy.cf~").
TEST_F(JoystickFile, ASaveKeepsTheFilesModeAndLinkAndLeavesOtherFilesAlone) {
#ifdef _WIN32
  GTEST_SKIP() << "permission bits and symbolic links are POSIX ones";
#else
  namespace fs = std::filesystem;
  fs::create_directory(folder_ / "real");
  {
    std::ofstream(folder_ / "real" / "joy.cfg", std::ios::binary) << kSettings;
  }
  fs::permissions(folder_ / "real" / "joy.cfg", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real/joy.cfg", path_);
  {
    std::ofstream(folder_ / "joy.cf~", std::ios::binary) << "left over";
  }
  tables_.commands[8] = {0, 4, 0};
  ASSERT_TRUE(JoyCfgWriteFile(path_.c_str(), ids_, 1, tables_));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_NE(Read().find("KeyButton_8=4"), std::string::npos);
  EXPECT_EQ(fs::status(folder_ / "real" / "joy.cfg").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  std::ifstream leftover(folder_ / "joy.cf~", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(leftover), {}), "left over");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "real"), fs::directory_iterator()), 1);
#endif
}

#ifndef _WIN32
// The assignments and their folder belong to the account that installed the simulator and are
// shared with a group: a member of the group saves, and the file holds the new assignment and
// stays the owner's, in the group, with its mode; so the owner, who is not in the group, saves it
// again after.
TEST_F(JoystickFile, AGroupMemberSavesAnAssignmentFileAnotherUserOwns) {
  using namespace platform::test;
  if (!CanActAsGroupMember()) GTEST_SKIP() << "only root can hand files to another user";
  Write(kSettings);
  ASSERT_TRUE(ShareWithGroup(folder_, 0775));
  ASSERT_TRUE(ShareWithGroup(path_, 0664));
  tables_.commands[8] = {0, 4, 0};
  const std::optional<std::string> failed = RunAsGroupMember(folder_, [&]() -> std::string {
    return JoyCfgWriteFile(path_.c_str(), ids_, 1, tables_) ? "" : "the save failed";
  });
  if (!failed) GTEST_SKIP() << "cannot act as another user here";
  EXPECT_EQ(*failed, "");
  EXPECT_NE(Read().find("KeyButton_8=4"), std::string::npos);
  EXPECT_EQ(OwnerOf(path_), (FileOwner{kFileOwner, kSharedGroup}));
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::group_write | fs::perms::others_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  tables_.commands[8] = {0, 5, 0};
  auto save = [&]() -> std::string {
    return JoyCfgWriteFile(path_.c_str(), ids_, 1, tables_) ? "" : "the save failed";
  };
  EXPECT_EQ(RunAsFileOwner(folder_, save), std::optional<std::string>(""));
  EXPECT_NE(Read().find("KeyButton_8=5"), std::string::npos);
  EXPECT_EQ(OwnerOf(path_), (FileOwner{kFileOwner, kSharedGroup}));
}
#endif

TEST_F(JoystickFile, SaveIntoAMissingFolderCreatesNothingAndFails) {
  const std::string missing = (folder_ / "absent" / "joy.cfg").string();
  EXPECT_FALSE(JoyCfgWriteFile(missing.c_str(), ids_, 1, tables_));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "absent"));
}

TEST(JoystickFileNumbers, DecimalPrefixOnly) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"  12.5", 12.5}, {"-0.35", -0.35}, {"1.25abc", 1.25}, {"abc", 0.0},
               {"0x10", 0.0},    {"inf", 0.0},     {"1e3", 1000.0},   {"1e", 1.0},
               {".5", 0.5},      {"+7", 7.0},      {"", 0.0}};
  for (const Case& c : cases) EXPECT_EQ(JoyParseDecimal(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(JoyParseDecimal("1e999")));
}

}  // namespace
}  // namespace navcomplex
