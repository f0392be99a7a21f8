// The stand-in's game controllers: the `joystick` command's words and what they set, and the
// controllers a module's platform layer opens through VkHostControllersGet.
#include "joystick.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/game_controller.h"
#include "platform/scripted_controllers.h"
#include "simhost/host.h"

namespace simhost {
namespace {

// The name's underscore becomes a space, so "Big_Pad" is stored as "Big Pad". The braced GUID
// fills data1 with 0x12345678 and the last data4 byte with 0xEF. Axes keep the order of the comma
// list, and each hat starts centred at 0xFFFFFFFF. The word "-" declares a device with no axes.
TEST(StandInJoystick, AddSetsNameGuidAxesButtonsAndHats) {
  Host host;
  std::string error;
  ASSERT_TRUE(JoystickCommand(
      host,
      {"add", "Big_Pad", "{12345678-ABCD-0123-0123-456789ABCDEF}", "X,rz,Slider,Other", "12", "1"},
      &error))
      << error;
  platform::ScriptedDevice* d = host.Controllers().Device(0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->name, "Big Pad");
  EXPECT_EQ(d->guid.data1, 0x12345678u);
  EXPECT_EQ(d->guid.data4[7], 0xEF);
  EXPECT_EQ(d->axes, (std::vector<platform::ScriptedAxis>{
                         platform::ScriptedAxis::kX, platform::ScriptedAxis::kRz,
                         platform::ScriptedAxis::kSlider, platform::ScriptedAxis::kOther}));
  EXPECT_EQ(d->buttons, 12u);
  EXPECT_EQ(d->hats, 1u);
  EXPECT_EQ(d->state.povs[0], 0xFFFFFFFFu);
  ASSERT_TRUE(JoystickCommand(
      host, {"add", "Wheel", "{00000001-0000-0000-0000-000000000000}", "-", "0", "0"}, &error))
      << error;
  EXPECT_TRUE(host.Controllers().Device(1)->axes.empty());
}

TEST(StandInJoystick, MovesAxesButtonsAndHatsAndUnplugs) {
  Host host;
  std::string error;
  ASSERT_TRUE(JoystickCommand(
      host, {"add", "Pad", "{12345678-ABCD-0123-0123-456789ABCDEF}", "X,Y", "200", "2"}, &error));
  // "S1" addresses the second slider. A button value of 1 is stored as the byte 0x80. Button 150
  // is accepted because 200 were declared. A hat value of -1 centres the hat (0xFFFFFFFF).
  const std::vector<std::vector<std::string>> lines = {
      {"axis", "0", "X", "-16384"}, {"axis", "0", "S1", "300"}, {"button", "0", "5", "1"},
      {"button", "0", "150", "1"},  {"hat", "0", "1", "-1"},    {"hat", "0", "0", "27000"}};
  for (const auto& line : lines) EXPECT_TRUE(JoystickCommand(host, line, &error)) << error;
  const platform::ControllerState& s = host.Controllers().Device(0)->state;
  EXPECT_EQ(s.x, -16384);
  EXPECT_EQ(s.sliders[1], 300);
  EXPECT_EQ(s.buttons[5], 0x80);
  EXPECT_EQ(s.povs[0], 27000u);
  EXPECT_EQ(s.povs[1], 0xFFFFFFFFu);
  // Unplugging keeps the device at its index, so Device(0) still answers and only its flag
  // changes.
  EXPECT_TRUE(JoystickCommand(host, {"unplug", "0"}, &error));
  EXPECT_TRUE(host.Controllers().Device(0)->unplugged);
}

TEST(StandInJoystick, MalformedLinesAreRefusedWithAMessage) {
  Host host;
  std::string error;
  ASSERT_TRUE(JoystickCommand(
      host, {"add", "Pad", "{12345678-ABCD-0123-0123-456789ABCDEF}", "X", "2", "1"}, &error));
  // The bad lines cover a GUID without braces, an unknown axis word, a non-numeric count, a device
  // index that does not exist, an axis value too large, a button past the declared count, a button
  // state of 2, a hat past the count, and a negative index.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"press", "0"},
      {"add", "Pad", "12345678-ABCD-0123-0123", "X", "2", "1"},
      {"add", "Pad", "{12345678-ABCD-0123-0123-456789ABCDEF}", "X,Throttle", "2", "1"},
      {"add", "Pad", "{12345678-ABCD-0123-0123-456789ABCDEF}", "X", "two", "1"},
      {"axis", "1", "X", "0"},
      {"axis", "0", "W", "0"},
      {"axis", "0", "X", "5000000000"},
      {"button", "0", "200", "1"},
      {"button", "0", "1", "2"},
      {"hat", "0", "4", "0"},
      {"unplug", "-1"},
  };
  for (const auto& line : bad) {
    // The error is cleared before each line, so a message left by an earlier line cannot make this
    // one pass.
    error.clear();
    EXPECT_FALSE(JoystickCommand(host, line, &error)) << (line.empty() ? "" : line[0]);
    EXPECT_FALSE(error.empty());
  }
  // None of the malformed "add" lines created a device.
  EXPECT_EQ(host.Controllers().devices().size(), 1u);
}

// A module's platform layer finds this host's controllers, and loses them with the host.
TEST(StandInJoystick, ModulesOpenTheCurrentHostsControllers) {
  // The controller system a module opens finds the Host that currently exists. Creating a device
  // by GUID raises the device's openCount, and releasing it lowers the count again. The device and
  // the system are released before the host. Once the host is gone, opening the system no longer
  // succeeds.
  auto host = std::make_unique<Host>();
  platform::ControllerGuid guid;
  ASSERT_TRUE(platform::ParseControllerGuid("{12345678-ABCD-0123-0123-456789ABCDEF}", &guid));
  host->Controllers().Add("Pad", guid, {platform::ScriptedAxis::kX}, 1, 0);
  std::unique_ptr<platform::ControllerSystem> system;
  ASSERT_EQ(platform::OpenControllerSystem(system), platform::controller::kOk);
  std::vector<std::string> names;
  // The callback gets back the `names` vector through its context pointer and records each
  // device's name.
  system->EnumDevices(
      [](const platform::ControllerInstance& i, void* context) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(i.name);
        return true;
      },
      &names);
  EXPECT_EQ(names, std::vector<std::string>{"Pad"});
  std::unique_ptr<platform::ControllerDevice> device;
  ASSERT_EQ(system->CreateDevice(guid, device), platform::controller::kOk);
  EXPECT_EQ(host->Controllers().Device(0)->openCount, 1);
  device.reset();
  EXPECT_EQ(host->Controllers().Device(0)->openCount, 0);
  system.reset();
  host.reset();
  EXPECT_FALSE(platform::controller::Succeeded(platform::OpenControllerSystem(system)));
}

}  // namespace
}  // namespace simhost
