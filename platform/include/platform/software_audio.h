// A sound device in software: the POSIX backend's device, and the one a host (the simulator
// stand-in) gives every module it loads, so that what the modules play can be asked for by name.
//
// It behaves as DirectSound's static secondary buffers do: a buffer plays from its play cursor at
// its format's byte rate (or the frequency set), a buffer that does not loop stops at its end, a
// looping one starts again; volume, pan and frequency are checked against DirectSound's ranges and
// need their capability flags. Time is the clock it is given (by default the platform's counter,
// which a host drives), so a buffer's state follows simulated time exactly.
//
// It can mix everything that plays into a wave file (16-bit stereo at 22050 Hz), rendered as the
// clock advances: before every change of a buffer and whenever the recording is flushed.
//
// Every operation is safe to call from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace platform {

class SoftwareAudio {
 public:
  struct Clock {
    std::function<uint64_t()> counter;  // counts
    uint64_t frequency = 1;             // counts per second
  };

  // The platform's counter (clock.h) as the clock.
  SoftwareAudio();
  explicit SoftwareAudio(Clock clock);
  ~SoftwareAudio();
  SoftwareAudio(const SoftwareAudio&) = delete;
  SoftwareAudio& operator=(const SoftwareAudio&) = delete;

  // A device of this audio, tagged with its owner (the host's module, or null). Devices and
  // buffers are released by their owners; DropOwner releases what an owner left behind.
  int32_t OpenDevice(uint32_t cooperativeLevel, const void* owner, AudioDevice** device);
  // Releases every buffer and device of the owner; how many buffers there were.
  int DropOwner(const void* owner);

  // What one buffer is doing now.
  struct BufferState {
    std::string label;
    const void* owner = nullptr;
    bool playing = false;
    bool looping = false;
    int32_t volume = 0;  // hundredths of a decibel
    uint32_t position = 0;
    uint32_t size = 0;
  };
  std::vector<BufferState> Buffers() const;
  int PlayingCount() const;

  // Starts mixing into a wave file at `path` (native path), replacing one being written. False
  // when the file cannot be created.
  bool Record(const std::string& path);
  // Renders up to now and brings the file's header up to date; the file stays open.
  void Flush();
  // Renders up to now, finishes the file and closes it. False when a write failed.
  bool StopRecording();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The sample frames a mixer takes from a PCM buffer: the left and right values of frame `frame`
// (as 16-bit values; mono gives both sides the same).
void DecodePcmFrame(const AudioFormat& format, const uint8_t* data, uint32_t frame, int32_t* left,
                    int32_t* right);
// The factor a volume in hundredths of a decibel gives (1.0 at 0, 0.0 at -10000).
double GainOfVolume(int32_t volume);

}  // namespace platform
