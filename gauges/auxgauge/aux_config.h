// The module's configuration, read once when the library loads: the [sound] keys of
// "vk730_gau.cfg" and the payload station `station_load.0` of the aircraft's own file, from which
// the potable water use per tick follows.
//
// Reads from other systems: the host executable's path; "\Gauges\Vk730m_cfg\vk730_gau.cfg" and
// "\Aircraft\QV_Vk-730M\Aircraft.cfg" below the simulator folder (outside input: a missing file
// or key, a text that is no number and a number outside what its key may hold give the default:
// levels 0..100, flags 0 or 1, the payload 0..1,000,000 lb).
// Owns:
//   FsRootDir            the simulator folder, with its trailing backslash ("" when unknown)
//   AuxConfigFile        the configuration's full path
//   AuxAircraftFile      the aircraft file's full path
//   AuxPayloadKg         payload mass, kg (station_load.0 in pounds x 0.45, truncated)
//   AuxWaterUsePerTick   potable water used per tick of 1/18 s, on a scale where 1000 is a full
//                        tank
//   key_lev              volume level of the four clicks, 0..100 (30)
//   sound                0 silences every sound of the module (1)
//   key_sound_on         0 silences the clicks (1)
//   sirena_lev           volume level of the two sirens, 0..100 (70)
// Publishes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL auxgauge {

inline constexpr std::size_t kPathSize = 260;
inline constexpr char kConfigRelative[] = "\\Gauges\\Vk730m_cfg\\vk730_gau.cfg";
inline constexpr char kAircraftRelative[] = "\\Aircraft\\QV_Vk-730M\\Aircraft.cfg";
inline constexpr int32_t kDefaultPayloadPounds = 1000;

extern char FsRootDir[kPathSize];
extern char AuxConfigFile[kPathSize];
extern char AuxAircraftFile[kPathSize];
extern int32_t AuxPayloadKg;
extern double AuxWaterUsePerTick;
extern int32_t key_lev;
extern int32_t sound;
extern int32_t key_sound_on;
extern int32_t sirena_lev;

// The configuration object of the module's global objects: reads everything at construction.
class AuxConfig {
 public:
  AuxConfig();
};

// Builds the paths from the host executable and reads both files.
void AuxReadConfig();

// ---- plain functions ---------------------------------------------------------------------------

// A folder and a relative path joined with exactly one backslash between them; an empty folder
// gives the relative path unchanged.
std::string PathAppend(std::string_view folder, std::string_view relative);
// The folder of an executable: its path cut after the last backslash ("" without one).
std::string FolderOf(std::string_view executable);
// The payload's pounds of a station_load.0 value: its first comma-separated field, a decimal
// number of 0..1,000,000 truncated, else the default 1000.
int32_t PayloadPoundsOf(std::string_view station);
// Payload kg from the pounds of station_load.0: x 0.45, truncated.
int32_t PayloadKgFromPounds(int32_t pounds);
// Hours a full tank lasts: 20.9 - 0.9 per whole tonne of payload, at least 2.0.
double WaterHours(int32_t payloadKg);
// Water used per tick so that a full tank (1000) lasts WaterHours at 18 ticks a second.
double WaterUsePerTick(int32_t payloadKg);

}  // namespace auxgauge
