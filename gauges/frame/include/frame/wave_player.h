// The wave player that every gauge module with sounds carries: `CSoundDevice` owns the module's
// sound device, `CSound` is one loaded wave with its own static secondary buffer, and
// `CWaveReader` parses a RIFF/WAVE file (or a wave resource of the simulator's executable) and
// hands out its format and samples.
//
// Operations answer Windows result codes (platform/audio.h: 0 or a success code, a negative code
// for failure); nothing throws and nothing is reported to the user. A module whose device does not
// open keeps null sounds, which its sound layer treats as silent. Every call comes from the
// simulator's thread; the player holds no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/window.h"

namespace frame {

// Volume levels 0..100 of the configuration files in hundredths of a decibel: level x 20 - 2000,
// held within -2000..0 (a level below 0 is as quiet as 0, one above 100 as loud as 100).
int32_t VolumeForLevel(int64_t level);

// The player's sounds are created with volume control and played with these flags.
inline constexpr uint32_t kSoundCapsVolume = platform::audio::kCapsVolume;
inline constexpr uint32_t kSoundPlayLooping = platform::audio::kPlayLooping;
inline constexpr uint32_t kFrequencyUnchanged = 0xFFFFFFFF;

// A RIFF chunk as the reader walks them: its identifier, size, form type (RIFF and LIST chunks)
// and the file offset of its data.
struct RiffChunk {
  uint32_t id = 0;
  uint32_t size = 0;
  uint32_t formType = 0;
  int64_t dataOffset = 0;
};

class CWaveReader {
 public:
  CWaveReader() = default;
  ~CWaveReader();
  CWaveReader(const CWaveReader&) = delete;
  CWaveReader& operator=(const CWaveReader&) = delete;

  // Opens the named wave file, or when none opens a resource of that name of type "WAVE" or
  // "WAV" of the simulator's executable; reads its format and moves to the start of its data.
  int32_t Open(const char* name);
  // The same over bytes in memory (a resource's copy).
  int32_t OpenMemory(std::vector<uint8_t> bytes);
  // Checks the RIFF/WAVE header and reads the "fmt " chunk.
  int32_t ReadFormat();
  // Moves to the start of the "data" chunk, its whole size left to read.
  int32_t SeekToData();
  // Reads up to `count` bytes of the data chunk; *read is what was read.
  int32_t Read(uint8_t* destination, uint32_t count, uint32_t* read);
  // Closes the file and frees the resource copy.
  int32_t Close();

  // Null until a format has been read.
  const platform::AudioFormat* format() const { return hasFormat_ ? &format_ : nullptr; }
  const std::vector<uint8_t>& formatExtra() const { return formatExtra_; }
  // The data chunk's size in bytes (what the file holds of it); 0 until a wave has opened.
  uint32_t dataSize() const { return dataSize_; }

 private:
  int32_t OpenFile(std::unique_ptr<platform::MediaFile> file);
  bool Descend(RiffChunk* chunk, const RiffChunk* parent, bool find);
  bool Ascend(const RiffChunk& chunk);
  bool ReadExactly(void* destination, uint32_t count);
  void FreeFormat();

  std::unique_ptr<platform::MediaFile> file_;
  RiffChunk riff_;
  RiffChunk data_;  // its size counts what is left to read
  uint32_t dataSize_ = 0;
  bool hasFormat_ = false;
  platform::AudioFormat format_;
  std::vector<uint8_t> formatExtra_;
};

class CSound {
 public:
  // Takes the buffer and the reader; fills the buffer at once.
  CSound(platform::AudioBuffer* buffer, uint32_t bufferSize, CWaveReader* reader,
         uint32_t creationFlags);
  virtual ~CSound();
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;

  // Plays from the play cursor; flags kSoundPlayLooping loops. A volume of 0 keeps the volume
  // set earlier; a frequency of kFrequencyUnchanged keeps the frequency.
  int32_t Play(uint32_t priority, uint32_t flags, int32_t volume, uint32_t frequency, int32_t pan);
  int32_t Stop();  // the play cursor stays where it stopped
  int32_t Rewind();
  int32_t IsPlaying();
  int32_t SetVolume(int32_t volume);
  // The play cursor at `position`, at most 14 bytes before the buffer's end; nothing for a buffer
  // shorter than 14 bytes.
  int32_t SetPlayPosition(uint32_t position);
  uint32_t GetPlayPosition();
  uint32_t GetBufferSize() const { return buffer_ != nullptr ? bufferSize_ : 0; }

  int32_t volume() const { return volume_; }
  uint32_t bufferCount() const { return 1; }
  uint32_t creationFlags() const { return creationFlags_; }

 private:
  int32_t FillBuffer();
  int32_t RestoreBuffer(bool* restored);

  platform::AudioBuffer* buffer_;
  uint32_t bufferSize_;
  CWaveReader* reader_;
  uint32_t creationFlags_;
  int32_t volume_ = 0;
};

class CSoundDevice {
 public:
  CSoundDevice() = default;
  virtual ~CSoundDevice();
  CSoundDevice(const CSoundDevice&) = delete;
  CSoundDevice& operator=(const CSoundDevice&) = delete;

  // Releases any device held, opens the default device and sets its cooperative level.
  int32_t Open(platform::WindowHandle window, uint32_t cooperativeLevel);
  int32_t SetPrimaryFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample);
  // Loads the wave into a new sound with one static buffer; *sound is set only on success.
  int32_t CreateSound(CSound** sound, const char* waveName, uint32_t creationFlags,
                      const uint8_t* algorithm3d, uint32_t bufferCount);
  void Release();

  bool isOpen() const { return device_ != nullptr; }

 private:
  platform::AudioDevice* device_ = nullptr;
};

}  // namespace frame
