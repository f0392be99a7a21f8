/*
 * Loads and plays the module's six wave sounds through one sound device. Open creates the device
 * on the simulator's main window. Load then creates each sound from the simulator's sound folder
 * and sets the click and siren volumes from the configured levels. Release frees everything. The
 * free functions route every call to the one global set, and click and siren calls do nothing for
 * a sound that failed to load.
 */
#include "aux_sounds.h"

#include <algorithm>
#include <new>

#include "aux_config.h"
#include "frame/probe.h"
#include "platform/window.h"

namespace auxgauge {

const char* const kAuxSoundFiles[kSoundCount] = {"Tumb_fix.wav", "Kolp.wav",   "Tumb_no_fix.wav",
                                                 "Galetn.wav",   "SIRENA.wav", "sirena_pr.wav"};
int32_t AuxSoundVolume[kSoundCount] = {};
VK_PROBE(AuxSoundVolume);

namespace {

constexpr uint32_t kCooperativeNormal = 1;
constexpr char kSoundFolder[] = "Gauges\\Vk730m_cfg\\Sound\\";

}  // namespace

int32_t AuxVolumeForLevel(int32_t level) {
  // The 64-bit product keeps level times 20 from overflowing before the clamp. For example, level
  // 100 gives 0, level 50 gives -1000 and level 0 gives -2000.
  const int64_t volume = int64_t{level} * 20 - 2000;
  return static_cast<int32_t>(std::clamp<int64_t>(volume, INT32_MIN, INT32_MAX));
}

std::string AuxSoundPath(const char* simulatorFolder, const char* file) {
  // A null or empty folder falls back to a path relative to the current directory.
  std::string path = simulatorFolder != nullptr && simulatorFolder[0] != '\0'
                         ? PathAppend(simulatorFolder, kSoundFolder)
                         : std::string(".\\") + kSoundFolder;
  return path + file;
}

void AuxSoundSet::Open() {
  // Reopening first drops the earlier sounds and device, so recorded volumes are forgotten too.
  Release();
  device_ = new (std::nothrow) frame::CSoundDevice;
  if (device_ == nullptr) return;
  if (device_->Open(platform::FindWindowByClass("FS98MAIN"), kCooperativeNormal) != 0) {
    // A device that fails to open is freed at once and device_ stays null, so Load then loads
    // nothing.
    device_->Release();
    delete device_;
    device_ = nullptr;
    return;
  }
  device_->SetPrimaryFormat(2, 22050, 16);
}

void AuxSoundSet::Load() {
  if (device_ == nullptr) return;
  for (int i = 0; i < kSoundCount; ++i) {
    frame::CSound* loaded = nullptr;
    device_->CreateSound(&loaded, AuxSoundPath(FsRootDir, kAuxSoundFiles[i]).c_str(),
                         frame::kSoundCapsVolume, nullptr, 1);
    // The first wave that fails ends the loading: it and every later one stay absent.
    if (loaded == nullptr) return;
    sounds_[i] = loaded;
  }
  // The volumes only when all six loaded; otherwise the loaded ones keep the full volume.
  const int32_t clicks = AuxVolumeForLevel(key_lev);
  const int32_t sirens = AuxVolumeForLevel(sirena_lev);
  for (AuxSoundId id : {kSoundSwitch, kSoundCover, kSoundButton, kSoundRotary}) {
    SetVolume(id, clicks);
  }
  SetVolume(kSoundSiren, sirens);
  SetVolume(kSoundWarnSiren, sirens);
}

void AuxSoundSet::Release() {
  for (int i = 0; i < kSoundCount; ++i) {
    delete sounds_[i];
    sounds_[i] = nullptr;
    // Clearing volumeSet_ makes the first SetVolume after a reload apply even a value equal to the
    // old one.
    volumeSet_[i] = false;
    AuxSoundVolume[i] = 0;
  }
  if (device_ != nullptr) {
    device_->Release();
    delete device_;
    device_ = nullptr;
  }
}

void AuxSoundSet::Click(AuxSoundId id) {
  frame::CSound* s = sounds_[id];
  if (s == nullptr) return;
  // Stop and rewind always run, so a click already playing ends even when the sound switches are
  // off, and each new press starts from the beginning.
  s->Stop();
  s->Rewind();
  if (sound != 0 && key_sound_on != 0) s->Play(0, 0, 0, frame::kFrequencyUnchanged, 0);
}

void AuxSoundSet::SirenStart(AuxSoundId id) {
  frame::CSound* s = sounds_[id];
  // A siren already playing is left alone, so repeated starts while a button is held don't restart
  // it.
  if (s == nullptr || sound == 0 || s->IsPlaying() != 0) return;
  s->Play(0, frame::kSoundPlayLooping, 0, frame::kFrequencyUnchanged, 0);
}

void AuxSoundSet::SirenStop(AuxSoundId id) {
  frame::CSound* s = sounds_[id];
  if (s == nullptr) return;
  s->Stop();
  s->Rewind();
}

void AuxSoundSet::SetVolume(AuxSoundId id, int32_t volume) {
  frame::CSound* s = sounds_[id];
  // volumeSet_ tells an unset volume from a set volume of 0, which AuxSoundVolume alone cannot.
  if (s == nullptr || (volumeSet_[id] && AuxSoundVolume[id] == volume)) return;
  s->SetVolume(volume);
  volumeSet_[id] = true;
  AuxSoundVolume[id] = volume;
}

void AuxSoundOpen() { AuxSoundsSet().Open(); }
void AuxSoundLoad() { AuxSoundsSet().Load(); }
void AuxSoundRelease() { AuxSoundsSet().Release(); }
void AuxPlaySwitchClick() { AuxSoundsSet().Click(kSoundSwitch); }
void AuxPlayCoverClick() { AuxSoundsSet().Click(kSoundCover); }
void AuxPlayButtonClick() { AuxSoundsSet().Click(kSoundButton); }
void AuxPlayRotaryClick() { AuxSoundsSet().Click(kSoundRotary); }
void AuxSirenStart() { AuxSoundsSet().SirenStart(kSoundSiren); }
void AuxSirenStop() { AuxSoundsSet().SirenStop(kSoundSiren); }
void AuxWarnSirenStart() { AuxSoundsSet().SirenStart(kSoundWarnSiren); }
void AuxWarnSirenStop() { AuxSoundsSet().SirenStop(kSoundWarnSiren); }

}  // namespace auxgauge
