// The audio device: one sound device per module with static secondary buffers, in the shape of
// DirectSound 8 (the Win32 backend is DirectSound itself), and the multimedia file functions that
// the wave reader reads through.
//
// Every operation answers a Windows result code (HRESULT): 0 or another non-negative code for
// success, a negative one for failure; nothing throws. Volumes are hundredths of a decibel (0 full,
// -10000 silence), pans -10000 (left) to 10000 (right), positions byte offsets into a buffer.
//
// Where the device comes from: a host that gives audio through its hooks (host_hooks.h) serves
// every module's device, on either backend; otherwise the Win32 backend opens DirectSound 8 (the
// library is loaded at run time, so a machine without it only has no device) and the POSIX
// backend a software device of the process that keeps each buffer's state on the platform clock
// and can mix what plays into a wave file (software_audio.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/window.h"

namespace platform {

namespace audio {
// Result codes, as Windows and DirectSound define them.
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kFalse = 1;                      // S_FALSE
inline constexpr int32_t kNoVirtualization = 0x0878000A;  // DS_NO_VIRTUALIZATION
inline constexpr int32_t kNotInitialized = static_cast<int32_t>(0x800401F0);  // CO_E_NOTINITIALIZED
inline constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057);      // E_INVALIDARG
inline constexpr int32_t kOutOfMemory = static_cast<int32_t>(0x8007000E);     // E_OUTOFMEMORY
inline constexpr int32_t kFail = static_cast<int32_t>(0x80004005);            // E_FAIL
inline constexpr int32_t kControlUnavailable = static_cast<int32_t>(0x8878001E);
inline constexpr int32_t kPriorityLevelNeeded = static_cast<int32_t>(0x88780046);
inline constexpr int32_t kNoDriver = static_cast<int32_t>(0x88780078);
inline constexpr int32_t kBufferLost = static_cast<int32_t>(0x88780096);

// Cooperative levels.
inline constexpr uint32_t kLevelNormal = 1;
inline constexpr uint32_t kLevelPriority = 2;

// Buffer capability flags.
inline constexpr uint32_t kCapsPrimary = 0x1;
inline constexpr uint32_t kCapsFrequency = 0x20;
inline constexpr uint32_t kCapsPan = 0x40;
inline constexpr uint32_t kCapsVolume = 0x80;

// Play flags, status bits and lock flags.
inline constexpr uint32_t kPlayLooping = 0x1;
inline constexpr uint32_t kStatusPlaying = 0x1;
inline constexpr uint32_t kStatusLost = 0x2;
inline constexpr uint32_t kStatusLooping = 0x4;
inline constexpr uint32_t kLockFromWriteCursor = 0x1;
inline constexpr uint32_t kLockEntireBuffer = 0x2;

// Limits DirectSound sets on a secondary buffer.
inline constexpr uint32_t kMinBufferBytes = 4;
inline constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;
inline constexpr int32_t kVolumeMin = -10000;
inline constexpr int32_t kPanRange = 10000;
inline constexpr uint32_t kFrequencyMin = 100;
inline constexpr uint32_t kFrequencyMax = 200000;
inline constexpr uint32_t kFrequencyOriginal = 0;

inline constexpr uint16_t kFormatPcm = 1;

inline bool Succeeded(int32_t result) { return result >= 0; }
}  // namespace audio

// A WAVEFORMATEX: the 18 bytes of the record (extraSize counts the bytes that follow it).
struct AudioFormat {
  uint16_t formatTag = audio::kFormatPcm;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;
};

// A PCM format: block alignment and byte rate derived as Windows requires them.
AudioFormat PcmFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample);

// A buffer description (DSBUFFERDESC): flags, size, format and 3D algorithm.
struct AudioBufferDesc {
  uint32_t flags = 0;
  uint32_t bufferBytes = 0;
  const AudioFormat* format = nullptr;
  const uint8_t* extraBytes = nullptr;   // the format's extraSize bytes, or null
  const uint8_t* algorithm3d = nullptr;  // 16 bytes of a GUID, or null for the default
};

// A secondary buffer. Release() ends it.
class AudioBuffer {
 public:
  virtual int32_t GetStatus(uint32_t* status) = 0;
  virtual int32_t Restore() = 0;
  // Locks `bytes` bytes from `offset` (wrapping at the end: a second region from the start) for
  // writing; kLockEntireBuffer locks all of it.
  virtual int32_t Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes,
                       void** second, uint32_t* secondBytes, uint32_t flags) = 0;
  virtual int32_t Unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes) = 0;
  virtual int32_t Play(uint32_t priority, uint32_t flags) = 0;
  virtual int32_t Stop() = 0;
  virtual int32_t SetCurrentPosition(uint32_t position) = 0;
  virtual int32_t GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;
  virtual int32_t SetVolume(int32_t volume) = 0;
  virtual int32_t SetFrequency(uint32_t frequency) = 0;
  virtual int32_t SetPan(int32_t pan) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~AudioBuffer() = default;
};

// One module's device. Release() ends it; its buffers are released before it.
class AudioDevice {
 public:
  // Creates the primary buffer, sets its format to PCM with these values and releases it again.
  virtual int32_t SetPrimaryFormat(uint16_t channels, uint32_t samplesPerSec,
                                   uint16_t bitsPerSample) = 0;
  // A static secondary buffer. `label` names what it plays (the wave's name) for a host that
  // reports sounds by name; the system ignores it.
  virtual int32_t CreateBuffer(const AudioBufferDesc& desc, const char* label,
                               AudioBuffer** buffer) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~AudioDevice() = default;
};

// Creates the default device and sets its cooperative level on the window. *device is set only
// on success.
int32_t OpenAudioDevice(WindowHandle window, uint32_t cooperativeLevel, AudioDevice** device);

// For tests: while `result` is a failure code, opening the system's device fails with it as a
// machine without a sound device would refuse it; kOk lets the system answer again. A host's
// device (host hooks) is not affected.
void SetSystemAudioRefusal(int32_t result);

// Waits about `ms` milliseconds (the wave player's waits between restoring a lost buffer).
void AudioWait(uint32_t ms);

// ---- multimedia files ---------------------------------------------------------------------------

// A file opened for buffered reading (mmioOpen with MMIO_READ on Win32), or a block of memory.
class MediaFile {
 public:
  virtual ~MediaFile() = default;
  // Reads up to `size` bytes; the count read (0 at the end), or -1 on failure.
  virtual int32_t Read(void* buffer, uint32_t size) = 0;
  // Moves to `offset` from the start (origin 0), the current position (1) or the end (2); the new
  // position, or -1 when it cannot.
  virtual int64_t Seek(int64_t offset, int origin) = 0;
};

// The file at a Windows-style path (paths.h); null when it does not open.
std::unique_ptr<MediaFile> OpenMediaFile(std::string_view path);
// A memory file over the bytes (the wave reader's copy of a resource).
std::unique_ptr<MediaFile> OpenMediaMemory(std::vector<uint8_t> bytes);

// A resource of the host executable (not of the module) by name and type ("WAVE"), copied; false
// when there is none. A host's hooks may answer in the system's place.
bool FindExecutableResource(const char* name, const char* type, std::vector<uint8_t>* bytes);

}  // namespace platform
