// The aural alerts: seventeen sounds from the module's sound folder "SOUND\" through the wave
// player, the voices that the threat logic and the panel ask for with one-shot flags, and the
// breakers' click. Each tick, after the panel update, TcasSoundUpdate turns the flags into sounds.
//
// Reads from other systems: the voice flags TcasVoiceFlag (set by the threat logic, cleared here)
//   and TcasWorking (tcas_core); the four breakers (tcas_panel); `sound`, `key_sound`,
//   `sound_lev`, `key_lev`, the simulator folder and main window (tcas_config).
// Owns:
//   TcasSoundVolume[17]    each sound's volume, hundredths of a decibel, -2000..0
//   TcasBreakerSum         the sum of the four breakers as last seen, 0..4
//   TcasSoundRepeat[3]     the repeat counters of "WAV_CLIMB.wav", "WAV_DESCEND.wav" and
//                          "WAV_TRAFFIC.wav", 0..2: starts still to come
// Publishes: nothing.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/wave_player.h"

namespace VK_MODULE_LOCAL tcasgauge {

inline constexpr int kSoundCount = 17;
inline constexpr int kSoundClick = 16;  // "Tumb_fix.wav", a breaker changed
inline constexpr int kRepeatCount = 3;

struct SoundSpec {
  const char* wave;
  bool keyLevel;  // the click's level `key_lev`; the voices' `sound_lev`
};
extern const SoundSpec kSoundTable[kSoundCount];
// The voices that sound twice, in the order of their repeat counters.
inline constexpr int kRepeatedVoices[kRepeatCount] = {2, 5, 15};

extern frame::CSoundDevice* TcasSoundDevice;
extern frame::CSound* TcasSound[kSoundCount];
extern int32_t TcasSoundVolume[kSoundCount];
extern int32_t TcasBreakerSum;
extern int32_t TcasSoundRepeat[kRepeatCount];

// At initialisation, after the configuration: the device on the simulator's window, the sounds
// and their volumes. Without a device no sound is made.
void TcasSoundInit();
// At deinitialisation: the sounds and the device.
void TcasSoundRelease();
// Each tick after the panel update.
void TcasSoundUpdate();

bool TcasSoundIsPlaying(int index);
// Stops and rewinds the sound when it plays, sets the position when one is given (non-zero), then
// starts it, looped when asked.
void TcasSoundPlay(int index, bool loop, uint32_t position = 0);
void TcasSoundStop(int index);

}  // namespace tcasgauge
