// The sound device and the sounds of the wave player.
#include "frame/wave_player.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace frame {

namespace {

namespace audio = platform::audio;

// A lost buffer is restored with attempts 10 ms apart, for at most half a second, so the
// simulator's thread is never held for long.
constexpr int kRestoreAttempts = 50;
// At 50 attempts and 10 ms between them, a restore waits about half a second in total.
constexpr uint32_t kRestoreWaitMs = 10;
// The play cursor is held this many bytes before the buffer's end.
constexpr uint32_t kPositionMargin = 14;
// Volumes are in hundredths of a decibel, from −2000 for the lowest level to 0 for the highest.
constexpr int32_t kVolumeLowest = -2000;

}  // namespace

// Level 50 gives 50 × 20 − 2000 = −1000. Clamping before the multiply keeps large 64-bit levels
// from overflowing the 32-bit result.
int32_t VolumeForLevel(int64_t level) {
  // Held before it is scaled: a level straight from a configuration file may be any value.
  return static_cast<int32_t>(std::clamp<int64_t>(level, 0, 100) * 20 + kVolumeLowest);
}

// ---- CSound ------------------------------------------------------------------------------------

CSound::CSound(platform::AudioBuffer* buffer, uint32_t bufferSize, CWaveReader* reader,
               uint32_t creationFlags)
    : buffer_(buffer), bufferSize_(bufferSize), reader_(reader), creationFlags_(creationFlags) {
  // The buffer is filled at construction, so it holds the wave's samples before the first Play.
  FillBuffer();
}

// The sound owns both the buffer it was given and the reader, and frees both here.
CSound::~CSound() {
  if (buffer_ != nullptr) buffer_->Release();
  delete reader_;
}

// Returns kFalse when the buffer is not lost, which callers treat as success without a refill.
// *restored becomes true only after a restore has actually succeeded. The wait comes between
// attempts, never after the last one.
int32_t CSound::RestoreBuffer(bool* restored) {
  if (restored != nullptr) *restored = false;
  if (buffer_ == nullptr) return audio::kNotInitialized;
  uint32_t status = 0;
  int32_t result = buffer_->GetStatus(&status);
  if (!audio::Succeeded(result)) return result;
  if ((status & audio::kStatusLost) == 0) return audio::kFalse;
  for (int attempt = 0;; ++attempt) {
    result = buffer_->Restore();
    if (result != audio::kBufferLost) break;
    if (attempt + 1 >= kRestoreAttempts) return result;
    platform::AudioWait(kRestoreWaitMs);
  }
  if (!audio::Succeeded(result)) return result;
  if (restored != nullptr) *restored = true;
  return audio::kOk;
}

// Each fill locks the whole buffer and seeks the reader back to the start of the data, so a refill
// after a loss writes the same samples as the first fill.
int32_t CSound::FillBuffer() {
  if (buffer_ == nullptr) return audio::kNotInitialized;
  int32_t result = RestoreBuffer(nullptr);
  if (!audio::Succeeded(result)) return result;
  void* locked = nullptr;
  uint32_t lockedBytes = 0;
  result = buffer_->Lock(0, bufferSize_, &locked, &lockedBytes, nullptr, nullptr, 0);
  if (!audio::Succeeded(result)) return result;
  // A null lock pointer is treated as zero bytes, so neither Read nor memset writes through it.
  if (locked == nullptr) lockedBytes = 0;
  auto* bytes = static_cast<uint8_t*>(locked);
  uint32_t read = 0;
  result = reader_ != nullptr ? reader_->SeekToData() : audio::kNotInitialized;
  if (audio::Succeeded(result)) result = reader_->Read(bytes, lockedBytes, &read);
  // On a read error nothing counts as read, so the whole locked region becomes silence. The buffer
  // is still unlocked before the error is returned.
  if (!audio::Succeeded(result)) read = 0;
  read = std::min(read, lockedBytes);
  // The rest is silence; the sound is never repeated to fill a longer buffer.
  const platform::AudioFormat* format = reader_ != nullptr ? reader_->format() : nullptr;
  // 8-bit samples are unsigned, so their silence is the midpoint 128. Wider samples are signed,
  // and their silence is 0.
  const uint8_t silence = format != nullptr && format->bitsPerSample == 8 ? 128 : 0;
  if (read < lockedBytes) std::memset(bytes + read, silence, lockedBytes - read);
  const int32_t unlocked = buffer_->Unlock(locked, lockedBytes, nullptr, 0);
  return audio::Succeeded(result) ? unlocked : result;
}

// A lost buffer has lost its contents, so Play refills it before playing whenever a restore
// happened. A volume of 0 means keep the current one. The frequency changes only when asked for
// and when the sound was created with frequency caps. Pan is set whenever pan caps are present.
int32_t CSound::Play(uint32_t priority, uint32_t flags, int32_t volume, uint32_t frequency,
                     int32_t pan) {
  if (buffer_ == nullptr) return audio::kFail;
  bool restored = false;
  int32_t result = RestoreBuffer(&restored);
  if (!audio::Succeeded(result)) return result;
  if (restored) {
    result = FillBuffer();
    if (!audio::Succeeded(result)) return result;
  }
  if ((creationFlags_ & audio::kCapsVolume) != 0 && volume != 0) SetVolume(volume);
  if (frequency != kFrequencyUnchanged && (creationFlags_ & audio::kCapsFrequency) != 0) {
    buffer_->SetFrequency(frequency);
  }
  if ((creationFlags_ & audio::kCapsPan) != 0) buffer_->SetPan(pan);
  return buffer_->Play(priority, flags);
}

int32_t CSound::Stop() {
  if (buffer_ == nullptr) return audio::kNotInitialized;
  return buffer_->Stop();
}

int32_t CSound::Rewind() {
  if (buffer_ == nullptr) return audio::kNotInitialized;
  return buffer_->SetCurrentPosition(0);
}

int32_t CSound::IsPlaying() {
  if (buffer_ == nullptr) return 0;
  uint32_t status = 0;
  if (!audio::Succeeded(buffer_->GetStatus(&status))) return 0;
  return (status & audio::kStatusPlaying) != 0 ? 1 : 0;
}

int32_t CSound::SetVolume(int32_t volume) {
  if (buffer_ == nullptr) return audio::kFalse;
  volume_ = volume;
  return buffer_->SetVolume(volume);
}

// The cursor is capped at bufferSize − 14. A buffer smaller than the margin ignores the request
// and still returns kOk.
int32_t CSound::SetPlayPosition(uint32_t position) {
  if (buffer_ == nullptr) return audio::kFail;
  if (bufferSize_ < kPositionMargin) return audio::kOk;
  return buffer_->SetCurrentPosition(std::min(position, bufferSize_ - kPositionMargin));
}

// A failed query reads as position 0. Only the play cursor is returned, and the write cursor is
// discarded.
uint32_t CSound::GetPlayPosition() {
  if (buffer_ == nullptr) return 0;
  uint32_t play = 0, write = 0;
  if (!audio::Succeeded(buffer_->GetCurrentPosition(&play, &write))) return 0;
  return play;
}

// ---- CSoundDevice ------------------------------------------------------------------------------

CSoundDevice::~CSoundDevice() { Release(); }

// Any device already open is released first, so reopening does not keep the old one.
int32_t CSoundDevice::Open(platform::WindowHandle window, uint32_t cooperativeLevel) {
  Release();
  return platform::OpenAudioDevice(window, cooperativeLevel, &device_);
}

int32_t CSoundDevice::SetPrimaryFormat(uint16_t channels, uint32_t samplesPerSec,
                                       uint16_t bitsPerSample) {
  if (device_ == nullptr) return audio::kNotInitialized;
  return device_->SetPrimaryFormat(channels, samplesPerSec, bitsPerSample);
}

// The device check comes before the argument checks, so an unopened device reports kNotInitialized
// even for bad arguments. On every failure the reader and buffer are freed and *sound is left
// unchanged.
int32_t CSoundDevice::CreateSound(CSound** sound, const char* waveName, uint32_t creationFlags,
                                  const uint8_t* algorithm3d, uint32_t bufferCount) {
  if (device_ == nullptr) return audio::kNotInitialized;
  if (sound == nullptr || waveName == nullptr || bufferCount == 0) return audio::kInvalidArg;
  auto* reader = new (std::nothrow) CWaveReader;
  if (reader == nullptr) return audio::kOutOfMemory;
  // The open's own answer is not what counts: a wave without data, or not PCM, makes no sound.
  reader->Open(waveName);
  const platform::AudioFormat* format = reader->format();
  if (reader->dataSize() == 0 || format == nullptr ||
      format->formatTag != platform::audio::kFormatPcm) {
    delete reader;
    return audio::kFail;
  }
  platform::AudioBufferDesc desc;
  desc.flags = creationFlags;
  // The buffer is sized to the whole data chunk, so the single fill holds the entire wave.
  desc.bufferBytes = reader->dataSize();
  desc.format = format;
  desc.extraBytes = reader->formatExtra().empty() ? nullptr : reader->formatExtra().data();
  desc.algorithm3d = algorithm3d;
  platform::AudioBuffer* buffer = nullptr;
  const int32_t result = device_->CreateBuffer(desc, waveName, &buffer);
  if (!audio::Succeeded(result) || buffer == nullptr) {
    delete reader;
    return audio::Succeeded(result) ? audio::kFail : result;
  }
  // DirectSound's success without virtualisation is passed on as it came.
  const int32_t answer = result == audio::kNoVirtualization ? result : audio::kOk;
  auto* created = new (std::nothrow) CSound(buffer, desc.bufferBytes, reader, creationFlags);
  if (created == nullptr) {
    buffer->Release();
    delete reader;
    return audio::kOutOfMemory;
  }
  *sound = created;
  return answer;
}

// Clearing the pointer makes a second Release, or the destructor after one, do nothing.
void CSoundDevice::Release() {
  if (device_ != nullptr) device_->Release();
  device_ = nullptr;
}

}  // namespace frame
