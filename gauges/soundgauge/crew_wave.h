// The crew's own wave player: each checklist or call-out wave is read whole from its PCM wave
// file and played once by a playback thread on a sound device of its own, in a static buffer at
// the crew volume; the caller waits for the thread at most 20 s, so a speaking thread says one
// wave at a time. A wave that outlives its caller's wait is kept with its owner, which stops and
// joins it before it goes.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "frame/module_local.h"
#include "platform/audio.h"
#include "platform/threads.h"

namespace VK_MODULE_LOCAL soundgauge {

inline constexpr uint32_t kMaxWaveDataBytes = 314572800;  // 300 MiB
inline constexpr uint32_t kPlaybackWaitMs = 20000;
inline constexpr uint32_t kPlaybackPollMs = 300;
inline constexpr uint32_t kStaticVolumeBuffer = 0x82;  // static, volume control

// What the header of a wave file says: its format and where its samples lie.
struct CrewWave {
  platform::AudioFormat format;
  std::size_t dataOffset = 0;
  uint32_t dataSize = 0;
};

// Reads the header as the player accepts it: "RIFF", size, "WAVE", "fmt " with a size of at
// least 16 and PCM format, an optional "fact" chunk, then "data" with 1..300 MiB of samples that
// the bytes hold whole. False for anything else.
bool ParseCrewWave(std::string_view bytes, CrewWave* wave);

// The buffer volume of a `CrewVolume` level in hundredths of a decibel: level x 20 - 2000, held
// within what the device takes (-10000..0).
int32_t CrewVolumeFor(int64_t level);

// Whether a file is at the path; no wildcards.
bool CrewFileExists(const char* path);

struct WavePlayRequest {
  char path[260] = {};
  int32_t level = 100;
};

// Plays the wave once and returns when it has ended or `stop` is set (then it stops the buffer);
// plays nothing for a file that is missing or malformed or a device that does not open.
void PlayWaveFile(const char* path, int32_t level, const platform::Event* stop);

// Playback threads that outlived their caller's wait, kept until they end.
class PlaybackThreads {
 public:
  ~PlaybackThreads();
  void Keep(std::unique_ptr<platform::Thread> thread);
  // Joins every kept thread, each at most `ms` milliseconds (the owner's stop has ended them).
  void JoinAll(uint32_t ms);
  int count();

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<platform::Thread>> threads_;
};

// Starts a playback thread with its own copy of the request and waits for it at most 20 s, or
// until `stop` is set; a thread still playing then goes to `lingering`.
void PlayWaveFileWait(const WavePlayRequest& request, const platform::Event* stop,
                      PlaybackThreads* lingering);

}  // namespace soundgauge
