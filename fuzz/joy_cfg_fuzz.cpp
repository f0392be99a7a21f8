// The joystick assignment file as the navigation complex reads it on its first update: the bytes
// become "joy.cfg" and are merged into the tables for two attached controllers. Whatever the file
// says, every channel and command either keeps its value or takes one its tables can hold: a
// device of the two, a dead zone 0..50, smoothing 0..100, a curve above 0, an inversion of 1 or
// -1, a button code 0..249, finite numbers, a trim time above 0. A save of what was read, over
// the same bytes behind the sections of 150 controllers no longer attached, reads back the same.
#include <cmath>
#include <string>

#include "fuzz_support.h"
#include "input/joystick_file_format.h"

namespace {

const char* const kIdentities[2] = {"Pad {12345678_ABCD_0123_0123456789ABCDEF}",
                                    "Stick {00000001_0002_0003_0405060708090A0B}"};

void CheckTables(const navcomplex::JoyCfgTables& t) {
  for (int n = 1; n < navcomplex::kJoyFileChannels; ++n) {
    const navcomplex::JoyChannelSetting& c = t.channels[n];
    fuzz::Require(c.device >= -1 && c.device < 2, "a channel names no attached device");
    fuzz::Require(c.deadZone >= 0 && c.deadZone <= 50, "a dead zone outside 0..50");
    fuzz::Require(c.filter >= 0.0 && c.filter <= 100.0, "smoothing outside 0..100");
    fuzz::Require(c.curve > 0.0 && std::isfinite(c.curve), "a curve of 0 or less");
    fuzz::Require(c.invert == 1 || c.invert == -1, "an inversion other than 1 or -1");
    fuzz::Require(std::isfinite(c.gain) && std::isfinite(c.centre), "a number that is not finite");
  }
  for (int n = 1; n < navcomplex::kJoyFileCommands; ++n) {
    const navcomplex::JoyCommandSetting& c = t.commands[n];
    fuzz::Require(c.device >= -1 && c.device < 2, "a command names no attached device");
    fuzz::Require(c.device == -1 || (c.button >= 0 && c.button <= 249),
                  "a button code outside the input table");
  }
  fuzz::Require(std::isfinite(t.settings.absuOtklPer), "an override threshold not finite");
  fuzz::Require(t.settings.rvTrimmTime > 0.0, "a trim time of 0 or less");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput("joy.cfg", fuzz::AsText(data, size));
  static navcomplex::JoyCfgTables tables;
  tables = navcomplex::JoyCfgTables{};
  navcomplex::JoyCfgReadFile(path.c_str(), kIdentities, 2, tables);
  CheckTables(tables);

  // What was read, saved over the file it came from behind many old sections and read again into
  // fresh tables, gives the same assignments.
  static const std::string oldSections = [] {
    std::string text;
    for (int k = 0; k < 150; ++k) {
      text += "[Old stick " + std::to_string(k) + " {00000000_0000_0000_0000000000000000}]\r\n" +
              "AxesKanal_1=0\r\nKeyButton_1=0\r\nSwitch_1=0\r\n";
    }
    return text;
  }();
  const std::string saved =
      fuzz::WriteInput("saved.cfg", oldSections + std::string(fuzz::AsText(data, size)));
  navcomplex::JoyCfgWriteFile(saved.c_str(), kIdentities, 2, tables);
  static navcomplex::JoyCfgTables back;
  back = navcomplex::JoyCfgTables{};
  navcomplex::JoyCfgReadFile(saved.c_str(), kIdentities, 2, back);
  CheckTables(back);
  for (int n = 1; n < navcomplex::kJoyFileChannels; ++n) {
    fuzz::Require(back.channels[n].device == tables.channels[n].device &&
                      back.channels[n].index == tables.channels[n].index &&
                      back.channels[n].deadZone == tables.channels[n].deadZone &&
                      back.channels[n].invert == tables.channels[n].invert,
                  "a saved channel reads back otherwise");
  }
  for (int n = 1; n < navcomplex::kJoyFileCommands; ++n) {
    fuzz::Require(back.commands[n].device == tables.commands[n].device &&
                      back.commands[n].button == tables.commands[n].button &&
                      back.commands[n].switchFlag == tables.commands[n].switchFlag,
                  "a saved command reads back otherwise");
  }
  return 0;
}
