// The joystick assignment file "joy.cfg" as text: an INI file, read once into the INI rules'
// parsed form (which answers as the profile functions do) and written whole, its changes made by
// the same INI rules. Section [joy_DI] holds five settings; one section per controller, named by
// its identity ("NAME {GUID}"), holds per axis channel N (1..12) "AxesKanal_N", "Zone0Kanal_N",
// "KoefKanal_N", "CenterKanal_N", "FilterKanal_N", "LinearKanal_N", "InvKanal_N" and per button
// command N (1..190) "KeyButton_N" and "Switch_N". -777 marks a missing value.
//
// This is where the file's text enters the module. A value that is not a finite number, or that
// the tables cannot hold, counts as missing: dead zone kept to 0..50 and smoothing to 0..100, a
// curve of 0 or less reads 1.0, an inversion other than -1 reads 1, a button code outside
// 0..249 leaves its command unassigned, and a trim time of 0 or less reads as missing.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

inline constexpr int32_t kJoyFileChannels = 13;   // 1..12
inline constexpr int32_t kJoyFileCommands = 191;  // 1..190

struct JoyChannelSetting {
  int32_t device = -1;
  int32_t index = 0;
  int32_t invert = 1;
  int8_t deadZone = 0;
  double gain = 1.0;
  double centre = 0.0;
  double filter = 0.0;
  double curve = 1.0;
};

struct JoyCommandSetting {
  int32_t device = -1;
  int32_t button = 0;
  int32_t switchFlag = 0;
};

struct JoyFileSettings {
  double absuOtklPer = 150.0;
  int32_t brakeApOff = 0;
  int32_t rudReversOn = 0;
  double rvTrimmTime = 10.0;
  double apTangSpeed = 10.0;
};

struct JoyCfgTables {
  JoyChannelSetting channels[kJoyFileChannels];
  JoyCommandSetting commands[kJoyFileCommands];
  JoyFileSettings settings;
};

// The standard text-to-number conversion as the file is read: leading blanks skipped, the longest
// decimal prefix ([sign] digits [. digits] [e [sign] digits]), 0.0 when there is none.
double JoyParseDecimal(const char* text);

// Merges the file into the tables: the sections of the given controller identities (device d is
// identities[d]), then [joy_DI]. Nothing is reset first. True when every required key was found
// (the reload lamp lights).
bool JoyCfgReadFile(const char* path, const char* const* identities, int32_t deviceCount,
                    JoyCfgTables& tables);

// Rewrites [joy_DI] and the sections of the given controllers from the tables: each of those
// sections is removed first, and then written with the channels and commands assigned to its
// device. Sections of controllers that are not given stay as they are. The new file is built
// whole, written beside the old one and renamed over it only once complete: true when it
// replaced the old file (the save lamp lights); on a failure the old file stays as it was.
bool JoyCfgWriteFile(const char* path, const char* const* identities, int32_t deviceCount,
                     const JoyCfgTables& tables);

}  // namespace navcomplex
