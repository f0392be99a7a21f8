#include "input/joystick_file_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "frame/decimal.h"
#include "frame/state_file.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace navcomplex {

namespace {

constexpr char kSettingsSection[] = "joy_DI";
constexpr int32_t kMissing = -777;
constexpr char kMissingText[] = "-777.0";
constexpr int32_t kValueChars = 348;  // a value's text, read into 349 bytes
constexpr int32_t kLastButtonCode = 249;

std::string Key(const char* word, int32_t number) {
  char key[16] = {};
  std::snprintf(key, sizeof key, "%s%d", word, static_cast<int>(number));
  return key;
}

// The file as read once: each key is looked up in it as the profile functions would find it.
using JoyFile = platform::ini::Document;

// A number key: missing when absent, empty, -777 or not finite at single precision.
bool ReadNumber(const char* section, const char* word, int32_t number, const JoyFile& file,
                double& out) {
  char value[kValueChars + 1] = {};
  const std::string key = Key(word, number);
  file.GetString(section, key.c_str(), kMissingText, value, sizeof value);
  if (value[0] == '\0') return false;
  const float single = static_cast<float>(JoyParseDecimal(value));
  if (!std::isfinite(single) || single == static_cast<float>(kMissing)) return false;
  out = single;
  return true;
}

// An integer key as the profile functions read it: missing when it reads -777.
bool ReadInt(const char* section, const char* key, const JoyFile& file, int32_t& out) {
  const int32_t value = static_cast<int32_t>(file.GetInt(section, key, kMissing));
  if (value == kMissing) return false;
  out = value;
  return true;
}

bool ReadIntKey(const char* section, const char* word, int32_t number, const JoyFile& file,
                int32_t& out) {
  return ReadInt(section, Key(word, number).c_str(), file, out);
}

void ReadDevice(const char* section, int32_t device, const JoyFile& file, JoyCfgTables& t,
                bool& complete) {
  for (int32_t n = 1; n < kJoyFileChannels; ++n) {
    JoyChannelSetting& c = t.channels[n];
    int32_t axis = 0;
    if (!ReadIntKey(section, "AxesKanal_", n, file, axis)) continue;
    c.device = device;
    c.index = axis;
    int32_t zone = 0;
    if (ReadIntKey(section, "Zone0Kanal_", n, file, zone)) {
      c.deadZone = static_cast<int8_t>(std::clamp(zone, 0, 50));
    } else {
      complete = false;
    }
    double v = 0.0;
    if (ReadNumber(section, "KoefKanal_", n, file, v)) {
      c.gain = v;
    } else {
      complete = false;
    }
    if (ReadNumber(section, "CenterKanal_", n, file, v)) {
      c.centre = v;
    } else {
      complete = false;
    }
    // Above 100 the smoothing state would grow without bound.
    if (ReadNumber(section, "FilterKanal_", n, file, v)) {
      c.filter = std::clamp(v, 0.0, 100.0);
    } else {
      complete = false;
    }
    if (ReadNumber(section, "LinearKanal_", n, file, v)) {
      c.curve = v > 0.0 ? v : 1.0;
    } else {
      complete = false;
    }
    int32_t invert = 0;
    if (ReadIntKey(section, "InvKanal_", n, file, invert)) {
      c.invert = invert == -1 ? -1 : 1;
    } else {
      complete = false;
    }
  }
  for (int32_t n = 1; n < kJoyFileCommands; ++n) {
    JoyCommandSetting& c = t.commands[n];
    int32_t button = 0;
    if (!ReadIntKey(section, "KeyButton_", n, file, button)) continue;
    // A code the input table has no entry for leaves the command as if the key were missing.
    if (button < 0 || button > kLastButtonCode) continue;
    c.button = button;
    c.device = device;
    int32_t sw = 0;
    if (ReadIntKey(section, "Switch_", n, file, sw)) {
      c.switchFlag = sw;
    } else {
      complete = false;
    }
  }
}

void ReadSettings(const JoyFile& file, JoyFileSettings& s, bool& complete) {
  char value[kValueChars + 1] = {};
  file.GetString(kSettingsSection, "absu_otkl_per", kMissingText, value, sizeof value);
  if (value[0] != '\0') {
    const double v = JoyParseDecimal(value);
    if (v == kMissing || !std::isfinite(v)) {
      s.absuOtklPer = 151.0;
      complete = false;
    } else {
      s.absuOtklPer = v;
    }
  }
  int32_t i = 0;
  s.brakeApOff = ReadInt(kSettingsSection, "brake_ap_off", file, i) ? i : (complete = false, 0);
  s.rudReversOn = ReadInt(kSettingsSection, "rud_revers_on", file, i) ? i : (complete = false, 0);
  // The autopilot's trim divides by this time: 0 or less counts as missing.
  if (ReadInt(kSettingsSection, "rv_trimm_time", file, i) && i > 0) {
    s.rvTrimmTime = i;
  } else {
    s.rvTrimmTime = 20.0;
    complete = false;
  }
  if (ReadInt(kSettingsSection, "ap_tang_speed", file, i)) {
    s.apTangSpeed = i;
  } else {
    s.apTangSpeed = 10.0;
    complete = false;
  }
}

// The file's text as the save edits it: each change applied in memory by the INI rules, as the
// profile functions would apply it to the file, and the file written once at the end.
class JoyText {
 public:
  explicit JoyText(std::string text) : text_(std::move(text)) {}

  void Write(const char* section, const std::string& key, const char* value) {
    if (auto updated = platform::ini::Write(text_, section, key.c_str(), value)) {
      text_ = std::move(*updated);
    }
  }
  // Removes a section with all its keys. A file may hold the same section more than once, and a
  // read takes the first that has the key: removal goes on while the name still lists keys.
  void RemoveSection(const char* section) {
    for (;;) {
      auto updated = platform::ini::Write(text_, section, nullptr, nullptr);
      if (!updated) return;
      text_ = std::move(*updated);
      char keys[4] = {};
      if (platform::ini::GetString(text_, section, nullptr, "", keys, sizeof keys) == 0) return;
    }
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The file as it stands: empty when there is none; nullopt when it exists but cannot be read,
// so a save never rebuilds the file from less than it holds.
std::optional<std::string> ReadJoyText(const char* path) {
  if (!platform::PathExists(path)) return std::string();
  std::FILE* file = platform::OpenFile(path, "rb");
  if (file == nullptr) return std::nullopt;
  std::string text;
  char chunk[4096];
  std::size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, count);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return text;
}

// The whole text written whole: a failure (a full disk) keeps the old assignments.
bool WriteJoyText(const char* path, const std::string& text) {
  return platform::SaveFileWhole(path, text);
}

std::string Number(double v) {
  char text[kValueChars + 1] = {};
  std::snprintf(text, sizeof text, "%3.2f", v);
  return text;
}

std::string Integer(int32_t v) { return std::to_string(v); }

}  // namespace

double JoyParseDecimal(const char* text) { return frame::DecimalPrefix(text); }

bool JoyCfgReadFile(const char* path, const char* const* identities, int32_t deviceCount,
                    JoyCfgTables& tables) {
  bool complete = true;
  // About 200 keys a controller: the file is read and parsed once, not once a key.
  const JoyFile file = platform::ReadProfileDocument(path);
  for (int32_t d = 0; d < deviceCount; ++d) {
    if (identities[d] == nullptr) continue;
    ReadDevice(identities[d], d, file, tables, complete);
  }
  ReadSettings(file, tables.settings, complete);
  return complete;
}

bool JoyCfgWriteFile(const char* path, const char* const* identities, int32_t deviceCount,
                     const JoyCfgTables& tables) {
  if (path == nullptr) return false;
  std::optional<std::string> old = ReadJoyText(path);
  if (!old) return false;
  JoyText file(std::move(*old));
  // The sections of the attached controllers go, with all their keys, each removed by its name
  // however many other sections the file holds; those of controllers that are not attached now
  // stay, so their assignments survive a save.
  for (int32_t d = 0; d < deviceCount; ++d) {
    if (identities[d] != nullptr) file.RemoveSection(identities[d]);
  }
  const JoyFileSettings& s = tables.settings;
  file.Write(kSettingsSection, "absu_otkl_per", Number(s.absuOtklPer).c_str());
  file.Write(kSettingsSection, "brake_ap_off", Integer(s.brakeApOff).c_str());
  file.Write(kSettingsSection, "rud_revers_on", Integer(s.rudReversOn).c_str());
  file.Write(kSettingsSection, "rv_trimm_time", Number(s.rvTrimmTime).c_str());
  file.Write(kSettingsSection, "ap_tang_speed", Number(s.apTangSpeed).c_str());
  for (int32_t d = 0; d < deviceCount; ++d) {
    const char* section = identities[d];
    if (section == nullptr) continue;
    for (int32_t n = 1; n < kJoyFileChannels; ++n) {
      const JoyChannelSetting& c = tables.channels[n];
      if (c.device != d) continue;
      file.Write(section, Key("AxesKanal_", n), Integer(c.index).c_str());
      file.Write(section, Key("Zone0Kanal_", n), Integer(c.deadZone).c_str());
      file.Write(section, Key("KoefKanal_", n), Number(c.gain).c_str());
      file.Write(section, Key("CenterKanal_", n), Number(c.centre).c_str());
      file.Write(section, Key("FilterKanal_", n), Number(c.filter).c_str());
      file.Write(section, Key("LinearKanal_", n), Number(c.curve).c_str());
      file.Write(section, Key("InvKanal_", n), Integer(c.invert).c_str());
    }
    for (int32_t n = 1; n < kJoyFileCommands; ++n) {
      const JoyCommandSetting& c = tables.commands[n];
      if (c.device != d) continue;
      file.Write(section, Key("KeyButton_", n), Integer(c.button).c_str());
      file.Write(section, Key("Switch_", n), Integer(c.switchFlag).c_str());
    }
  }
  return WriteJoyText(path, file.text());
}

}  // namespace navcomplex
