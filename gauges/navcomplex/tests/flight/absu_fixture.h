// A test bed for the autopilot's channels through the stand-in: a pad whose buttons carry joystick
// commands and whose X and Y axes carry the wheel and the column, main power with buses 5 and 8,
// the boosters and the power switch.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scripted_controllers.h"
#include "testbed.h"

namespace navcomplex {

class AbsuFixture : public testbed::ModuleTest {
 protected:
  static constexpr char kModule[] = "navcomplex";
  static constexpr uint32_t kKeyElevator = 0x1009E;
  static constexpr uint32_t kKeyAileron = 0x1009F;

  AbsuFixture() : ModuleTest({}) {}

  double P(const std::string& name) { return Probe(kModule, name); }
  void Set(const std::string& name, double value) { SetProbe(kModule, name, value); }
  uint64_t Sent(uint32_t id, uint32_t value) { return host().KeySentCount(id, value); }

  // Loads the module with a pad: `commands` pairs a command with its button (push buttons),
  // `settings` are lines of [joy_DI], and with `axes` the wheel and column sit on X and Y with
  // the given gain.
  void LoadWithPad(const std::vector<std::pair<int, int>>& commands,
                   const std::string& settings = "", bool axes = false, double gain = 1.0) {
    platform::ControllerGuid guid;
    ASSERT_TRUE(platform::ParseControllerGuid("{12345678-ABCD-0123-0123-456789ABCDEF}", &guid));
    host().Controllers().Add("Pad", guid, {platform::ScriptedAxis::kX, platform::ScriptedAxis::kY},
                             12, 0);
    std::string file =
        "[joy_DI]\r\n" + settings + "[Pad {12345678_ABCD_0123_0123456789ABCDEF}]\r\n";
    if (axes) file += Channel(1, 0, gain) + Channel(2, 1, gain);
    for (const auto& [command, button] : commands) {
      file += "KeyButton_" + std::to_string(command) + "=" + std::to_string(button) +
              "\r\nSwitch_" + std::to_string(command) + "=0\r\n";
    }
    WriteFile("gauges\\vk730m_cfg\\joy\\joy.cfg", file);
    ASSERT_TRUE(Load(kModule));
    Tick(3);  // the file is read, the pad acquired and polled
  }
  void Button(int b, bool down) {
    host().Controllers().Device(0)->state.buttons[b] = down ? 0x80 : 0;
  }
  // Pushing an axis toward its minimum gives positive channel values.
  void Wheel(int32_t value) { host().Controllers().Device(0)->state.x = -value; }
  void Column(int32_t value) { host().Controllers().Device(0)->state.y = -value; }
  // One press of a push button over two updates.
  void Press(int b) {
    Button(b, true);
    Tick();
    Button(b, false);
    Tick();
  }

  // Main power with buses 5 to 8 (read at the end of a tick for the next), the three boosters
  // and two vertical gyros, without which the channels do not stay engaged.
  void PowerAndBoosters() {
    WriteSlot(109, 1.0);
    WriteSlot(110, 1.0);
    WriteSlot(111, 1.0);  // buses 7 and 6 of gyros 1 and 2
    WriteSlot(112, 1.0);
    WriteSlot(113, 1.0);
    for (const char* b : {"ABSU_BUST_1_KEY", "ABSU_BUST_2_KEY", "ABSU_BUST_3_KEY"}) Set(b, 1);
    Set("SORB_azs_pkp_l", 1);
    Set("SORB_azs_pkp_p", 1);
    Tick(2);
    // The gyros erected once powered: no start errors.
    for (const char* e : {"SORB_cgv1_error_tang", "SORB_cgv1_error_kren", "SORB_cgv2_error_tang",
                          "SORB_cgv2_error_kren", "SORB_cgv3_error_tang", "SORB_cgv3_error_kren"}) {
      Set(e, 0.0);
    }
    Tick(2);
  }
  // The power switch cycled on; both channel switches on when asked.
  void AutopilotOn(bool channelSwitches = true) {
    if (channelSwitches) {
      Set("SORB_absu_pult_key_kren", 1);
      Set("SORB_absu_pult_key_tang", 1);
    }
    Set("AZS_SAU_STU", 1);
    Tick();
  }

 private:
  static std::string Channel(int n, int axis, double gain) {
    const std::string k = std::to_string(n);
    char g[16];
    std::snprintf(g, sizeof g, "%.2f", gain);
    return "AxesKanal_" + k + "=" + std::to_string(axis) + "\r\nZone0Kanal_" + k +
           "=0\r\nKoefKanal_" + k + "=" + g + "\r\nCenterKanal_" + k + "=0.00\r\nFilterKanal_" + k +
           "=0.00\r\nLinearKanal_" + k + "=1.00\r\nInvKanal_" + k + "=1\r\n";
  }
};

}  // namespace navcomplex
