#include "tcas_sound.h"

#include <cstring>
#include <new>
#include <string_view>

#include "frame/probe.h"
#include "tcas_config.h"
#include "tcas_core.h"
#include "tcas_panel.h"

namespace tcasgauge {

const SoundSpec kSoundTable[kSoundCount] = {
    {"WAV_ADJUST.wav", false},
    {"WAV_CLEAR.wav", false},
    {"WAV_CLIMB.wav", false},
    {"WAV_CLIMB_CROSSING.wav", false},
    {"WAV_CLIMB_NOW.wav", false},
    {"WAV_DESCEND.wav", false},
    {"WAV_DESCEND_CROSSING.wav", false},
    {"WAV_DESCEND_NOW.wav", false},
    {"WAV_INCREASE_CLIMB.wav", false},
    {"WAV_INCREASE_DESCENT.wav", false},
    {"WAV_MAINTAIN.wav", false},
    {"WAV_MAINTAIN_CROSSING.wav", false},
    {"WAV_MONITOR_SPEED.wav", false},
    {"WAV_TCAS_FAIL.wav", false},
    {"WAV_TCAS_OK.wav", false},
    {"WAV_TRAFFIC.wav", false},
    {"Tumb_fix.wav", true},
};

frame::CSoundDevice* TcasSoundDevice = nullptr;
frame::CSound* TcasSound[kSoundCount] = {};
int32_t TcasSoundVolume[kSoundCount] = {};
VK_PROBE(TcasSoundVolume);
int32_t TcasBreakerSum = 0;
VK_PROBE(TcasBreakerSum);
int32_t TcasSoundRepeat[kRepeatCount] = {};
VK_PROBE(TcasSoundRepeat);

namespace {

constexpr char kSoundFolder[] = "SOUND\\";
constexpr uint32_t kCooperativeNormal = 1;

static_assert(kSoundCount == kVoices + 1, "the voices, then the click");

int32_t BreakerSum() { return azs_var_1 + azs_var_2 + azs_proc + azs_otv; }

bool Repeated(int index) {
  for (int r : kRepeatedVoices) {
    if (r == index) return true;
  }
  return false;
}

// The wave's path below the module's folder, when the whole fits with its terminator; else
// false, and the sound stays empty rather than load a file from a cut path.
bool WavePath(char (&path)[kPathSize], const char* wave) {
  std::memset(path, 0, kPathSize);
  char* out = path;
  std::size_t left = kPathSize - 1;
  for (std::string_view part : {std::string_view(FsRootDir), std::string_view(kTcasFolder),
                                std::string_view(kSoundFolder), std::string_view(wave)}) {
    if (part.size() > left) return false;
    std::memcpy(out, part.data(), part.size());
    out += part.size();
    left -= part.size();
  }
  return true;
}

}  // namespace

void TcasSoundInit() {
  for (int i = 0; i < kSoundCount; ++i) {
    TcasSoundVolume[i] = frame::VolumeForLevel(kSoundTable[i].keyLevel ? key_lev : sound_lev);
  }
  TcasBreakerSum = BreakerSum();
  TcasSoundDevice = new (std::nothrow) frame::CSoundDevice;
  if (TcasSoundDevice == nullptr) return;
  if (TcasSoundDevice->Open(FsMainWindow, kCooperativeNormal) != 0) {
    TcasSoundDevice->Release();
    delete TcasSoundDevice;
    TcasSoundDevice = nullptr;
    return;
  }
  TcasSoundDevice->SetPrimaryFormat(2, 22050, 16);
  for (int i = 0; i < kSoundCount; ++i) {
    char path[kPathSize];
    if (!WavePath(path, kSoundTable[i].wave)) continue;
    frame::CSound* created = nullptr;
    TcasSoundDevice->CreateSound(&created, path, frame::kSoundCapsVolume, nullptr, 1);
    TcasSound[i] = created;
    if (created != nullptr) created->SetVolume(TcasSoundVolume[i]);
  }
}

void TcasSoundRelease() {
  for (frame::CSound*& s : TcasSound) {
    delete s;
    s = nullptr;
  }
  if (TcasSoundDevice != nullptr) {
    TcasSoundDevice->Release();
    delete TcasSoundDevice;
    TcasSoundDevice = nullptr;
  }
}

bool TcasSoundIsPlaying(int index) {
  if (index < 0 || index >= kSoundCount || TcasSound[index] == nullptr) return false;
  return TcasSound[index]->IsPlaying() != 0;
}

void TcasSoundPlay(int index, bool loop, uint32_t position) {
  if (index < 0 || index >= kSoundCount || TcasSound[index] == nullptr) return;
  frame::CSound* s = TcasSound[index];
  if (s->IsPlaying() != 0) {
    s->Stop();
    s->Rewind();
  }
  if (position != 0) s->SetPlayPosition(position);
  s->Play(0, loop ? frame::kSoundPlayLooping : 0, 0, frame::kFrequencyUnchanged, 0);
}

void TcasSoundStop(int index) {
  if (!TcasSoundIsPlaying(index)) return;
  TcasSound[index]->Stop();
  TcasSound[index]->Rewind();
}

void TcasSoundUpdate() {
  // 1. The volumes, set again each tick.
  for (int i = 0; i < kSoundCount; ++i) {
    if (TcasSound[i] != nullptr) TcasSound[i]->SetVolume(TcasSoundVolume[i]);
  }
  // 2. A breaker that changed clicks.
  const int32_t sum = BreakerSum();
  if (key_sound != 0 && sum != TcasBreakerSum) TcasSoundPlay(kSoundClick, false);
  TcasBreakerSum = sum;
  // 3. Silenced or not working: no voice plays, and none asked for meanwhile is kept for later,
  // so nothing speaks of an old event when the system works again.
  if (sound == 0 || TcasWorking == 0) {
    for (int i = 0; i < kVoices; ++i) {
      TcasSoundStop(i);
      TcasVoiceFlag[i] = 0;
    }
    for (int32_t& r : TcasSoundRepeat) r = 0;
    return;
  }
  // 4. Each voice asked for plays once, unless it plays already; voices asked for on one tick
  // play together. Most ticks ask for none.
  int32_t asked = 0;
  for (int i = 0; i < kVoices; ++i) asked |= TcasVoiceFlag[i];
  if (asked != 0) {
    for (int i = 0; i < kVoices; ++i) {
      if (TcasVoiceFlag[i] == 0 || Repeated(i)) continue;
      TcasVoiceFlag[i] = 0;
      if (!TcasSoundIsPlaying(i)) TcasSoundPlay(i, false);
    }
  }
  // 5. Climb, descend and traffic sound twice in a row: a flag taken while the voice is silent
  // (one set while it plays waits) sets the count, and each later silent tick starts it again
  // until the count is spent.
  for (int r = 0; r < kRepeatCount; ++r) {
    const int voice = kRepeatedVoices[r];
    if (TcasSoundIsPlaying(voice)) continue;
    if (TcasSoundRepeat[r] > 0) {
      TcasSoundPlay(voice, false);
      --TcasSoundRepeat[r];
    } else if (TcasVoiceFlag[voice] != 0) {
      TcasVoiceFlag[voice] = 0;
      TcasSoundRepeat[r] = 2;
    }
  }
}

}  // namespace tcasgauge
