#include "tcas_config.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "frame/probe.h"
#include "frame/state_key.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "tcas_panel.h"

namespace tcasgauge {

char FsRootDir[kPathSize];
VK_PROBE(FsRootDir);
char TcasConfigFile[kPathSize];
VK_PROBE(TcasConfigFile);
platform::WindowHandle FsMainWindow = nullptr;
int32_t tcas_iva_dop_ta = 0;
VK_PROBE(tcas_iva_dop_ta);
int32_t trafic_no_alt = 1;
VK_PROBE(trafic_no_alt);
int32_t trafic_no_alt_k = 123;
VK_PROBE(trafic_no_alt_k);
int32_t encoder_impuls_dig = -1;
VK_PROBE(encoder_impuls_dig);
double crash_r = 301.0;
VK_PROBE(crash_r);
double crash_dh = 301.0;
VK_PROBE(crash_dh);
int32_t online_alt_ver = 0;
VK_PROBE(online_alt_ver);
int32_t sound = 1;
VK_PROBE(sound);
int32_t key_sound = 1;
VK_PROBE(key_sound);
int32_t sound_lev = 70;
VK_PROBE(sound_lev);
int32_t key_lev = 30;
VK_PROBE(key_lev);
int32_t TcasConfigReloadDue = 0;
VK_PROBE(TcasConfigReloadDue);

namespace {

constexpr char kSys[] = "sys";
constexpr char kSound[] = "sound";
constexpr uint32_t kValueSize = 16;  // 15 characters and the terminator

// Copies text into a path buffer, cut to fit and terminated.
void CopyPath(char (&to)[kPathSize], const std::string& text) {
  std::memset(to, 0, kPathSize);
  std::memcpy(to, text.data(), std::min(text.size(), kPathSize - 1));
}

using frame::KeyRange;

constexpr KeyRange kFlag = frame::kSwitch;
// Any number a 32-bit integer holds, taken truncated.
constexpr KeyRange kInteger = KeyRange::Finite(-2147483648.0, 2147483647.0);
// A volume level: any number a 32-bit integer holds, truncated; the volume holds it within
// 0..100.
constexpr KeyRange kLevel = KeyRange::Finite(-2147483648.0, 2147483647.0);
// Distances that are read and kept.
constexpr KeyRange kDistance = KeyRange::Finite(0, 100000);

// A key of "sys": its text of at most 15 characters as a number the key may hold, else the
// default.
double SysValue(const char* key, const KeyRange& range, double defaultValue) {
  char text[kValueSize] = {};
  platform::GetProfileString(kSys, key, "", text, kValueSize, TcasConfigFile);
  return frame::ReadConfigNumber(text, range, defaultValue);
}

// Within a range of 32-bit integers: the value truncated.
int32_t SysInt(const char* key, const KeyRange& range, int32_t defaultValue) {
  return static_cast<int32_t>(SysValue(key, range, defaultValue));
}

int32_t SoundInt(const char* key, const KeyRange& range, int32_t defaultValue) {
  return static_cast<int32_t>(
      frame::ReadConfigKey(kSound, key, range, defaultValue, TcasConfigFile));
}

}  // namespace

void TcasPathsInit() {
  // The simulator folder is the executable's path cut at its last backslash.
  const std::string executable = platform::HostExecutablePath();
  const std::size_t cut = executable.rfind('\\');
  CopyPath(FsRootDir, cut == std::string::npos ? std::string() : executable.substr(0, cut));
  CopyPath(TcasConfigFile, std::string(FsRootDir) + kTcasFolder + kTcasConfigName);
  FsMainWindow = platform::FindWindowByClass("FS98MAIN");
}

void TcasConfigReadInit() {
  azs_var_1 = SysInt("azs_var_1", kFlag, 1);
  azs_var_2 = SysInt("azs_var_2", kFlag, 1);
  azs_proc = SysInt("azs_proc", kFlag, 1);
  azs_otv = SysInt("azs_otv", kFlag, 1);
  tcas_iva_dop_ta = SysInt("tcas_iva_dop_ta", kFlag, 0);
  sound = SoundInt("sound", kFlag, 1);
  key_sound = SoundInt("key_sound", kFlag, 1);
  sound_lev = SoundInt("sound_lev", kLevel, 70);
  key_lev = SoundInt("key_lev", kLevel, 30);
}

void TcasConfigReadTraffic() {
  trafic_no_alt = SysInt("trafic_no_alt", kFlag, 1);
  trafic_no_alt_k = SysInt("trafic_no_alt_k", kInteger, 123);
  encoder_impuls_dig = SysInt("encoder_impuls_dig", kInteger, -1);
  crash_r = SysValue("crash_r", kDistance, 301);
  crash_dh = SysValue("crash_dh", kDistance, 301);
  online_alt_ver = SysInt("online_alt_ver", KeyRange::Positions(0, 2), 0);
}

}  // namespace tcasgauge
