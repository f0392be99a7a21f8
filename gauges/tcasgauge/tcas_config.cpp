#include "tcas_config.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "frame/convert.h"
#include "frame/probe.h"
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

std::optional<double> SysValue(const char* key, const char* defaultText) {
  char text[kValueSize] = {};
  platform::GetProfileString(kSys, key, defaultText, text, kValueSize, TcasConfigFile);
  return ConfigNumber(text);
}

void ReadDouble(const char* key, const char* defaultText, double& out) {
  if (const std::optional<double> v = SysValue(key, defaultText)) out = *v;
}

void ReadInt(const char* key, const char* defaultText, int32_t& out) {
  if (const std::optional<double> v = SysValue(key, defaultText)) frame::CheckedTrunc(*v, out);
}

void ReadSoundInt(const char* key, int32_t defaultValue, int32_t& out) {
  out = static_cast<int32_t>(platform::GetProfileInt(kSound, key, defaultValue, TcasConfigFile));
}

}  // namespace

std::optional<double> ConfigNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') {
    ++i;
    if (i < text.size() && text[i] == '-') return 0.0;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                            std::chars_format::general);
  (void)end;
  if (error == std::errc::invalid_argument) return 0.0;
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

void TcasPathsInit() {
  // The simulator folder is the executable's path cut at its last backslash.
  const std::string executable = platform::HostExecutablePath();
  const std::size_t cut = executable.rfind('\\');
  CopyPath(FsRootDir, cut == std::string::npos ? std::string() : executable.substr(0, cut));
  CopyPath(TcasConfigFile, std::string(FsRootDir) + kTcasFolder + kTcasConfigName);
  FsMainWindow = platform::FindWindowByClass("FS98MAIN");
}

void TcasConfigReadInit() {
  ReadInt("azs_var_1", "1", azs_var_1);
  ReadInt("azs_var_2", "1", azs_var_2);
  ReadInt("azs_proc", "1", azs_proc);
  ReadInt("azs_otv", "1", azs_otv);
  // A breaker is on for any value but 0.
  for (int32_t* breaker : {&azs_var_1, &azs_var_2, &azs_proc, &azs_otv}) {
    *breaker = *breaker != 0 ? 1 : 0;
  }
  ReadInt("tcas_iva_dop_ta", "0", tcas_iva_dop_ta);
  ReadSoundInt("sound", 1, sound);
  ReadSoundInt("key_sound", 1, key_sound);
  ReadSoundInt("sound_lev", 70, sound_lev);
  ReadSoundInt("key_lev", 30, key_lev);
}

void TcasConfigReadTraffic() {
  ReadInt("trafic_no_alt", "1", trafic_no_alt);
  ReadInt("trafic_no_alt_k", "123", trafic_no_alt_k);
  ReadInt("encoder_impuls_dig", "-1", encoder_impuls_dig);
  ReadDouble("crash_r", "301", crash_r);
  ReadDouble("crash_dh", "301", crash_dh);
  ReadInt("online_alt_ver", "0", online_alt_ver);
}

}  // namespace tcasgauge
