// The module's sound bank: nineteen wave sounds with their volumes, played and stopped by row,
// with the shared siren rows (12, 13) and loudspeaker row (14) that sound only while the
// navigation complex's siren and loudspeaker switches are on. It plays through the module's copy
// of the wave player (frame/wave_player.h).
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/wave_player.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kSoundBankRows = 19;

// Rows by use.
inline constexpr int kSoundRowSwitch = 0;        // "Tumb_fix.wav", a toggle switch
inline constexpr int kSoundRowSpringSwitch = 1;  // "Tumb_no_fix.wav", spring-loaded switches
inline constexpr int kSoundRowButton = 2;        // "Tumb_no_fix.wav", push buttons and lamp tests
inline constexpr int kSoundRowGuard = 3;         // "Kolp.wav"
inline constexpr int kSoundRowSelector = 4;      // "Galetn.wav"
inline constexpr int kSoundRowSiren = 12;        // "SIRENA.WAV": gear warning, fire alarms
inline constexpr int kSoundRowWarnSiren = 13;    // "sirena_pr.wav": air-conditioning warning
inline constexpr int kSoundRowLoudspeaker = 14;  // "dinamik_pr.wav", the take-off-run warning

// What a row is, fixed: its wave file, its level key in [sound] of "vk730_gau.cfg" (empty: none),
// its default level (0..100) and its kind.
enum SoundKind : int32_t { kSoundOther = 0, kSoundClick = 1, kSoundApu = 2, kSoundApuExternal = 3 };
struct SoundBankRowSpec {
  const char* waveName;
  const char* configKey;
  int32_t defaultLevel;
  int32_t kind;
};
extern const SoundBankRowSpec kSoundBankRowSpecs[kSoundBankRows];

// The owners of the siren holds: each sets its flag while it wants row 12 to sound, and the row
// stops only when none is set.
inline constexpr int kSirenHoldGear = 0;
inline constexpr int kSirenHoldFireSmoke = 1;   // FireSirenSmokeRequest
inline constexpr int kSirenHoldFireBottle = 2;  // FireSirenBottleRequest

// ---- read from other systems ------------------------------------------------------------------
// SirenSwitchRequest, SpeakerSwitchRequest (shared_vars.h: slots 64 and 65, a busy slot's -1
// counting as on); FsMainWindow, ConfigFolderPath, GaugeConfigPath (paths.h).

// ---- owned --------------------------------------------------------------------------------------
extern frame::CSoundDevice* SoundBankDevice;           // null when it could not be opened
extern frame::CSound* SoundBankSound[kSoundBankRows];  // null when the row's wave did not load
extern int32_t SoundBankVolume[kSoundBankRows];        // hundredths of a decibel, -2000..0
extern int32_t SoundOn;          // [sound] "sound"; 0 until the bank is initialised
extern int32_t KeySoundOn;       // [sound] "key_sound_on"; 0 until the bank is initialised
extern int32_t SirenRequest[2];  // rows 12 and 13 asked to loop
extern int32_t SpeakerRequest;   // row 14 asked to loop
extern int32_t SirenHolds[3];    // kSirenHold...

// ---- published: nothing; the sounds play through the module's sound device -----------------

// Module initialisation: opens the device, loads the rows from the configuration folder's
// "SOUND\" folder at their configured volumes. Without a device the bank stays empty and silent.
void SoundBankInit();
// Module deinitialisation: every sound deleted, the device released.
void SoundBankFree();
// Plays a row from its start (or from `position`), looped when `loop` is non-zero; a row that
// plays is restarted.
void SoundBankPlay(int row, int loop, int position);
void SoundBankStop(int row);
int32_t SoundBankIsPlaying(int row);    // 0 for an empty row or one outside 0..18
uint32_t SoundBankBufferSize(int row);  // 1 for an empty row or one outside 0..18
int32_t SoundBankSetPosition(int row, uint32_t position);
// Last in the master update: volumes applied again, and the siren and loudspeaker rows started or
// stopped after their switches.
void SoundBankRefresh();

}  // namespace engsystems
