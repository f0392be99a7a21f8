/*
 * Loads the nineteen wave rows and plays or stops them by row for the module's panels and systems.
 * SoundBankInit opens the device, reads each row's level from the [sound] section of the gauge
 * configuration, turns it into a volume and loads the row's wave from the configuration folder's
 * "SOUND\" folder. SoundBankPlay and SoundBankStop act on one row. For the siren and loudspeaker
 * rows they also record looped requests in SirenRequest and SpeakerRequest, which SoundBankRefresh
 * then starts or stops each tick after the siren and loudspeaker switches. SirenHolds lets other
 * systems keep row 12 sounding against a stop, and SoundBankFree undoes the initialisation.
 */
#include "sound_bank.h"

#include <cstring>
#include <new>
#include <string_view>

#include "frame/probe.h"
#include "frame/state_key.h"
#include "paths.h"
#include "platform/profile.h"
#include "shared_vars.h"

namespace engsystems {

// The row order fixes the row numbers in sound_bank.h. An empty key means the default level is
// used without reading the configuration. Rows of kind kSoundClick stay silent while
// "key_sound_on" is 0.
const SoundBankRowSpec kSoundBankRowSpecs[kSoundBankRows] = {
    {"Tumb_fix.wav", "key_lev", 30, kSoundClick},
    {"Tumb_no_fix.wav", "key_lev", 30, kSoundClick},
    {"Tumb_no_fix.wav", "key_lev", 30, kSoundClick},
    {"Kolp.wav", "key_lev", 30, kSoundClick},
    {"Galetn.wav", "key_lev", 30, kSoundClick},
    {"VSU_Strt.wav", "", 100, kSoundApu},
    {"VSU_Act.wav", "", 100, kSoundApu},
    {"VSU_Shut.wav", "", 100, kSoundApu},
    {"Hol_VSU.wav", "", 100, kSoundApu},
    {"VSU_Strt_Ext.wav", "", 100, kSoundApuExternal},  // loaded; nothing plays it
    {"730_GearDown_l.wav", "", 100, kSoundOther},
    {"730_GearUp_l.wav", "", 100, kSoundOther},
    {"SIRENA.WAV", "sirena_lev", 70, kSoundOther},
    {"sirena_pr.wav", "sirena_lev", 70, kSoundOther},
    {"dinamik_pr.wav", "dinamik_lev", 70, kSoundOther},
    {"SCV.wav", "scv_lev", 68, kSoundOther},
    {"Electric_Start_1.wav", "electric_lev", 100, kSoundOther},
    {"Electric_Work_1.wav", "electric_lev", 100, kSoundOther},
    {"Electric_Stop_1.wav", "electric_lev", 100, kSoundOther},
};

frame::CSoundDevice* SoundBankDevice = nullptr;
frame::CSound* SoundBankSound[kSoundBankRows] = {};
int32_t SoundBankVolume[kSoundBankRows] = {};
VK_PROBE(SoundBankVolume);
int32_t SoundOn = 0;
VK_PROBE(SoundOn);
int32_t KeySoundOn = 0;
VK_PROBE(KeySoundOn);
// Index 0 is row 12 and index 1 is row 13. A looped play sets a flag and a stop clears it. While
// the flag is set, each refresh starts the row again whenever its switch is on.
int32_t SirenRequest[2] = {};
VK_PROBE(SirenRequest);
int32_t SpeakerRequest = 0;
VK_PROBE(SpeakerRequest);
// Only a stop of row 12 checks these holds. While any of them is non-zero, that stop keeps the
// request and lets the sound play on.
int32_t SirenHolds[3] = {};
VK_PROBE(SirenHolds);

namespace {

constexpr char kSoundSection[] = "sound";
constexpr char kSoundFolder[] = "SOUND\\";
constexpr uint32_t kCooperativeNormal = 1;

// Every public entry goes through this, so any row number is accepted. Rows outside 0..18 and rows
// whose wave did not load both come back null.
frame::CSound* Loaded(int row) {
  return row >= 0 && row < kSoundBankRows ? SoundBankSound[row] : nullptr;
}

// The text of the parts into the buffer when the whole fits with its terminator; else false, and
// the row stays empty rather than load a file from a cut path.
bool JoinBounded(char (&buffer)[kPathSize], std::string_view a, std::string_view b,
                 std::string_view c) {
  // Zeroing first leaves an empty string on failure. On success the terminator is already in
  // place, because the joined text is at most kPathSize - 1 bytes. For example, parts of 10, 6 and
  // 12 bytes fill bytes 0..27, and byte 28 is still zero.
  std::memset(buffer, 0, kPathSize);
  if (a.size() + b.size() + c.size() > kPathSize - 1) return false;
  char* out = buffer;
  for (std::string_view part : {a, b, c}) {
    std::memcpy(out, part.data(), part.size());
    out += part.size();
  }
  return true;
}

// A level is any number a 32-bit integer holds, truncated (the volume holds it within 0..100); a
// flag is 0 or 1. A text that is no such number gives the default.
constexpr frame::KeyRange kLevel = frame::KeyRange::Finite(-2147483648.0, 2147483647.0);

// The range keeps the double that ReadConfigKey returns inside int32_t, so the cast cannot
// overflow.
int32_t SoundInt(const char* key, const frame::KeyRange& range, int32_t defaultValue) {
  return static_cast<int32_t>(
      frame::ReadConfigKey(kSoundSection, key, range, defaultValue, GaugeConfigPath));
}

// A sound that is not playing is left alone and keeps its current position.
void StopAndRewind(frame::CSound* sound) {
  if (sound->IsPlaying() == 0) return;
  sound->Stop();
  sound->Rewind();
}

// The siren rows start, looped, while asked for and the switch is on, and stop while it is off.
void RefreshSwitchedRow(int row, int32_t requested, int32_t switchOn) {
  // Switching off stops the row but keeps its request, so switching on again restarts the loop. A
  // requested row that is already playing is not restarted.
  frame::CSound* sound = Loaded(row);
  if (sound == nullptr) return;
  if (switchOn == 0) {
    StopAndRewind(sound);
  } else if (requested != 0 && sound->IsPlaying() == 0) {
    sound->Play(0, frame::kSoundPlayLooping, 0, frame::kFrequencyUnchanged, 0);
  }
}

}  // namespace

void SoundBankInit() {
  // The flags are cleared before the device is opened, so they start at 0 even when the bank stays
  // empty.
  SirenRequest[0] = SirenRequest[1] = SpeakerRequest = 0;
  SirenHolds[0] = SirenHolds[1] = SirenHolds[2] = 0;
  SirenSwitchRequest = SpeakerSwitchRequest = 0;
  SoundBankDevice = new (std::nothrow) frame::CSoundDevice;
  // On either early return SoundOn stays 0, so SoundBankPlay does nothing.
  if (SoundBankDevice == nullptr) return;
  if (SoundBankDevice->Open(FsMainWindow, kCooperativeNormal) != 0) {
    SoundBankDevice->Release();
    delete SoundBankDevice;
    SoundBankDevice = nullptr;
    return;
  }
  SoundBankDevice->SetPrimaryFormat(2, 22050, 16);
  if (ConfigFolderPath[0] != '\0') {
    for (int row = 0; row < kSoundBankRows; ++row) {
      const SoundBankRowSpec& spec = kSoundBankRowSpecs[row];
      const int32_t level = spec.configKey[0] != '\0'
                                ? SoundInt(spec.configKey, kLevel, spec.defaultLevel)
                                : spec.defaultLevel;
      // The volume is stored even when the wave later fails to load. Refresh applies volumes only
      // to loaded rows.
      SoundBankVolume[row] = frame::VolumeForLevel(level);
      char path[kPathSize];
      if (!JoinBounded(path, ConfigFolderPath, kSoundFolder, spec.waveName)) continue;
      // Starting from null means a failed create leaves the row empty, which Loaded reports.
      frame::CSound* sound = nullptr;
      SoundBankDevice->CreateSound(&sound, path, frame::kSoundCapsVolume, nullptr, 1);
      SoundBankSound[row] = sound;
      if (sound != nullptr) sound->SetVolume(SoundBankVolume[row]);
    }
  }
  SoundOn = SoundInt("sound", frame::kSwitch, 1);
  KeySoundOn = SoundInt("key_sound_on", frame::kSwitch, 1);
}

// The sounds are deleted before the device is released. Every pointer is then nulled, so later
// calls see empty rows and a second call does nothing.
void SoundBankFree() {
  for (frame::CSound*& sound : SoundBankSound) {
    delete sound;
    sound = nullptr;
  }
  if (SoundBankDevice != nullptr) {
    SoundBankDevice->Release();
    delete SoundBankDevice;
    SoundBankDevice = nullptr;
  }
}

void SoundBankPlay(int row, int loop, int position) {
  frame::CSound* sound = Loaded(row);
  if (SoundOn == 0 || sound == nullptr) return;
  // SoundOn must be checked first: it also guards the row index used here, because Loaded returned
  // null for any row outside 0..18.
  if (KeySoundOn == 0 && kSoundBankRowSpecs[row].kind == kSoundClick) return;
  // A looped request is recorded even while the switch is off. A one-shot play with the switch off
  // is dropped and not recorded.
  if (row == kSoundRowSiren || row == kSoundRowWarnSiren) {
    if (loop != 0) SirenRequest[row - kSoundRowSiren] = 1;
    if (SirenSwitchRequest == 0) return;  // the refresh starts it when the switch comes on
  } else if (row == kSoundRowLoudspeaker) {
    if (loop != 0) SpeakerRequest = 1;
    if (SpeakerSwitchRequest == 0) return;
  }
  StopAndRewind(sound);
  // After the rewind, a position of 0 plays from the start.
  if (position != 0) sound->SetPlayPosition(static_cast<uint32_t>(position));
  sound->Play(0, loop != 0 ? frame::kSoundPlayLooping : 0, 0, frame::kFrequencyUnchanged, 0);
}

void SoundBankStop(int row) {
  frame::CSound* sound = Loaded(row);
  if (sound == nullptr) return;
  if (row == kSoundRowSiren) {
    if (SirenHolds[0] != 0 || SirenHolds[1] != 0 || SirenHolds[2] != 0) return;
    SirenRequest[0] = 0;
  } else if (row == kSoundRowWarnSiren) {
    SirenRequest[1] = 0;
  } else if (row == kSoundRowLoudspeaker) {
    SpeakerRequest = 0;
  }
  StopAndRewind(sound);
}

int32_t SoundBankIsPlaying(int row) {
  frame::CSound* sound = Loaded(row);
  return sound != nullptr ? sound->IsPlaying() : 0;
}

uint32_t SoundBankBufferSize(int row) {
  frame::CSound* sound = Loaded(row);
  return sound != nullptr ? sound->GetBufferSize() : 1;
}

int32_t SoundBankSetPosition(int row, uint32_t position) {
  frame::CSound* sound = Loaded(row);
  return sound != nullptr ? sound->SetPlayPosition(position) : 0;
}

// This reapplies the volumes on every call. Row 13 follows the siren switch together with row 12.
void SoundBankRefresh() {
  for (int row = 0; row < kSoundBankRows; ++row) {
    if (SoundBankSound[row] != nullptr) SoundBankSound[row]->SetVolume(SoundBankVolume[row]);
  }
  RefreshSwitchedRow(kSoundRowSiren, SirenRequest[0], SirenSwitchRequest);
  RefreshSwitchedRow(kSoundRowWarnSiren, SirenRequest[1], SirenSwitchRequest);
  RefreshSwitchedRow(kSoundRowLoudspeaker, SpeakerRequest, SpeakerSwitchRequest);
}

}  // namespace engsystems
