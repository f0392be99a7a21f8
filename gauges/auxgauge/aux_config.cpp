#include "aux_config.h"

#include <algorithm>
#include <cstring>

#include "frame/probe.h"
#include "frame/state_key.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace auxgauge {

char FsRootDir[kPathSize];
VK_PROBE(FsRootDir);
char AuxConfigFile[kPathSize];
VK_PROBE(AuxConfigFile);
char AuxAircraftFile[kPathSize];
VK_PROBE(AuxAircraftFile);
int32_t AuxPayloadKg = 0;
VK_PROBE(AuxPayloadKg);
double AuxWaterUsePerTick = 0.0;
VK_PROBE(AuxWaterUsePerTick);
int32_t key_lev = 30;
VK_PROBE(key_lev);
int32_t sound = 1;
VK_PROBE(sound);
int32_t key_sound_on = 1;
VK_PROBE(key_sound_on);
int32_t sirena_lev = 70;
VK_PROBE(sirena_lev);

namespace {

constexpr char kSoundSection[] = "sound";
constexpr char kWeightSection[] = "WEIGHT_AND_BALANCE";
constexpr double kTicksPerHour = 3600.0 * 18.0;

// The text into the buffer when it fits with its terminator; else the buffer stays empty, so no
// file is read from a cut path.
void CopyBounded(char (&to)[kPathSize], std::string_view text) {
  std::memset(to, 0, kPathSize);
  if (text.size() > kPathSize - 1) return;
  std::memcpy(to, text.data(), text.size());
}

using frame::KeyRange;

constexpr KeyRange kFlag = frame::kSwitch;
constexpr KeyRange kLevel = KeyRange::Positions(0, 100);  // volume levels
// Payload pounds: more than ten times what the aircraft can lift is no payload.
constexpr KeyRange kPayloadPounds = KeyRange::Finite(0, 1000000);

int32_t ReadInt(const char* key, const KeyRange& range, int32_t defaultValue) {
  return static_cast<int32_t>(
      frame::ReadConfigKey(kSoundSection, key, range, defaultValue, AuxConfigFile));
}

}  // namespace

AuxConfig::AuxConfig() { AuxReadConfig(); }

std::string PathAppend(std::string_view folder, std::string_view relative) {
  if (folder.empty()) return std::string(relative);
  while (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  while (!relative.empty() && relative.front() == '\\') relative.remove_prefix(1);
  std::string joined(folder);
  joined += '\\';
  joined += relative;
  return joined;
}

std::string FolderOf(std::string_view executable) {
  const std::size_t cut = executable.rfind('\\');
  return cut == std::string_view::npos ? std::string() : std::string(executable.substr(0, cut + 1));
}

int32_t PayloadPoundsOf(std::string_view station) {
  // The load planner writes the payload's pounds as the first comma-separated field.
  const std::string field(station.substr(0, station.find(',')));
  const double pounds =
      frame::ReadConfigNumber(field.c_str(), kPayloadPounds, kDefaultPayloadPounds);
  return static_cast<int32_t>(pounds);
}

int32_t PayloadKgFromPounds(int32_t pounds) { return static_cast<int32_t>(pounds * 0.45); }

double WaterHours(int32_t payloadKg) {
  const int32_t tonnes = payloadKg / 1000;
  return std::max(20.9 - 0.9 * tonnes, 2.0);
}

double WaterUsePerTick(int32_t payloadKg) {
  return 1000.0 / (WaterHours(payloadKg) * kTicksPerHour);
}

void AuxReadConfig() {
  CopyBounded(FsRootDir, FolderOf(platform::HostExecutablePath()));
  std::memset(AuxConfigFile, 0, kPathSize);
  std::memset(AuxAircraftFile, 0, kPathSize);
  if (FsRootDir[0] != '\0') {
    CopyBounded(AuxConfigFile, PathAppend(FsRootDir, kConfigRelative));
    CopyBounded(AuxAircraftFile, PathAppend(FsRootDir, kAircraftRelative));
  }
  // Without a path the reads find no file and give their defaults.
  key_lev = ReadInt("key_lev", kLevel, 30);
  sound = ReadInt("sound", kFlag, 1);
  key_sound_on = ReadInt("key_sound_on", kFlag, 1);
  sirena_lev = ReadInt("sirena_lev", kLevel, 70);
  const std::string station =
      platform::ProfileString(kWeightSection, "station_load.0", "", AuxAircraftFile);
  AuxPayloadKg = PayloadKgFromPounds(PayloadPoundsOf(station));
  AuxWaterUsePerTick = WaterUsePerTick(AuxPayloadKg);
}

}  // namespace auxgauge
