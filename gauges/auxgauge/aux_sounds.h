// The module's six sounds on the shared wave player: four switch clicks and two sirens.
//
// Reads from other systems: the [sound] keys (aux_config.h); the simulator folder; the window
// "FS98MAIN".
// Owns:
//   AuxSounds            the sound set: the device and the six sounds (null when absent)
//   AuxSoundVolume[i]    the volume last set on sound i, hundredths of a decibel (0: none set)
// Publishes nothing; the sounds play through the module's sound device.
#pragma once

#include <cstdint>
#include <string>

#include "frame/module_local.h"
#include "frame/wave_player.h"

namespace VK_MODULE_LOCAL auxgauge {

enum AuxSoundId : int {
  kSoundSwitch = 0,  // "Tumb_fix.wav"
  kSoundCover,       // "Kolp.wav"
  kSoundButton,      // "Tumb_no_fix.wav"
  kSoundRotary,      // "Galetn.wav"
  kSoundSiren,       // "SIRENA.wav"
  kSoundWarnSiren,   // "sirena_pr.wav"
  kSoundCount
};

extern const char* const kAuxSoundFiles[kSoundCount];
extern int32_t AuxSoundVolume[kSoundCount];

class AuxSoundSet {
 public:
  AuxSoundSet() = default;
  ~AuxSoundSet() { Release(); }
  AuxSoundSet(const AuxSoundSet&) = delete;
  AuxSoundSet& operator=(const AuxSoundSet&) = delete;

  void Open();
  void Load();
  void Release();
  void Click(AuxSoundId id);
  void SirenStart(AuxSoundId id);
  void SirenStop(AuxSoundId id);
  // Sets the volume unless it is the one set last.
  void SetVolume(AuxSoundId id, int32_t volume);

  frame::CSound* loaded(AuxSoundId id) const { return sounds_[id]; }

 private:
  frame::CSoundDevice* device_ = nullptr;
  frame::CSound* sounds_[kSoundCount] = {};
  bool volumeSet_[kSoundCount] = {};
};

extern AuxSoundSet& AuxSoundsSet();  // the global object (module.cpp)

void AuxSoundOpen();
void AuxSoundLoad();
void AuxSoundRelease();
void AuxPlaySwitchClick();
void AuxPlayCoverClick();
void AuxPlayButtonClick();
void AuxPlayRotaryClick();
void AuxSirenStart();
void AuxSirenStop();
void AuxWarnSirenStart();
void AuxWarnSirenStop();

// ---- plain functions ---------------------------------------------------------------------------

// Level x 20 - 2000 hundredths of a decibel, without a limit (held to the 32-bit range only).
int32_t AuxVolumeForLevel(int32_t level);
// The wave's path: "<simulator folder>\Gauges\Vk730m_cfg\Sound\<file>", or relative to the
// current directory (".\Gauges\...") when the simulator folder is not known.
std::string AuxSoundPath(const char* simulatorFolder, const char* file);

}  // namespace auxgauge
