/*
 * Plays a crew wave file. The whole file is read into memory and its RIFF header is checked, then
 * the samples are copied into a static buffer on a sound device opened just for this wave.
 * Playback is polled until it ends or the stop event is set. PlayWaveFileWait runs the player on
 * its own thread and waits a bounded time for it. A thread still running after that wait goes to
 * PlaybackThreads, which drops ended threads whenever it is touched and joins the rest in JoinAll.
 */
#include "crew_wave.h"

#include <cstring>
#include <string>

#include "platform/paths.h"
#include "platform/window.h"

namespace soundgauge {

namespace {

// Little-endian read: bytes 10 00 00 00 give 16. The caller must have checked that four bytes
// exist at `at`.
uint32_t Le32(std::string_view b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t Le16(std::string_view b, std::size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// The bounds test comes first, so a tag past the end gives false instead of letting the compare
// throw.
bool TagAt(std::string_view b, std::size_t at, const char* tag) {
  return at + 4 <= b.size() && b.compare(at, 4, tag) == 0;
}

// The whole file; false when it does not open or cannot be read.
bool ReadWholeFile(const char* path, std::string* bytes) {
  std::FILE* file = platform::OpenFile(path, "rb");
  if (file == nullptr) return false;
  bytes->clear();
  char chunk[65536];
  bool ok = true;
  for (;;) {
    const std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
    bytes->append(chunk, n);
    // A short read means end of file or an error, and ferror tells which. Stopping at the size cap
    // still counts as success, and the parser then refuses any data chunk the bytes do not hold.
    if (n < sizeof chunk) {
      ok = std::ferror(file) == 0;
      break;
    }
    // A file past the largest wave the player takes (header included) is not read further.
    if (bytes->size() > kMaxWaveDataBytes + 4096u) break;
  }
  std::fclose(file);
  return ok;
}

}  // namespace

bool ParseCrewWave(std::string_view b, CrewWave* wave) {
  std::size_t at = 0;
  // The RIFF size field at offset 4 is never read; the real lengths come from the chunk sizes.
  if (!TagAt(b, 0, "RIFF") || b.size() < 12 || !TagAt(b, 8, "WAVE")) return false;
  at = 12;
  if (!TagAt(b, at, "fmt ") || at + 8 > b.size()) return false;
  const uint32_t formatSize = Le32(b, at + 4);
  at += 8;
  // Fewer than 16 bytes cannot hold the format the player reads.
  if (formatSize < 16 || formatSize > b.size() - at) return false;
  platform::AudioFormat format;
  format.formatTag = Le16(b, at);
  format.channels = Le16(b, at + 2);
  format.samplesPerSec = Le32(b, at + 4);
  format.avgBytesPerSec = Le32(b, at + 8);
  format.blockAlign = Le16(b, at + 12);
  format.bitsPerSample = Le16(b, at + 14);
  format.extraSize = 0;
  if (format.formatTag != platform::audio::kFormatPcm) return false;
  at += formatSize;
  // Only "fact" may come between the format and data chunks. Any other chunk, such as "LIST",
  // makes the data tag test fail.
  if (TagAt(b, at, "fact")) {
    if (at + 8 > b.size()) return false;
    const uint32_t factSize = Le32(b, at + 4);
    at += 8;
    if (factSize > b.size() - at) return false;
    at += factSize;
  }
  if (!TagAt(b, at, "data") || at + 8 > b.size()) return false;
  const uint32_t dataSize = Le32(b, at + 4);
  at += 8;
  if (dataSize < 1 || dataSize > kMaxWaveDataBytes) return false;
  // A cut file: fewer samples than the chunk says.
  if (dataSize > b.size() - at) return false;
  // A null `wave` checks the header and records nothing.
  if (wave != nullptr) {
    wave->format = format;
    wave->dataOffset = at;
    wave->dataSize = dataSize;
  }
  return true;
}

int32_t CrewVolumeFor(int64_t level) {
  // Levels past 100 are full volume, those past -400 silence; only between is the formula used.
  if (level >= 100) return 0;
  if (level <= -400) return platform::audio::kVolumeMin;
  int64_t volume = level * 20 - 2000;
  if (volume > 0) volume = 0;
  if (volume < platform::audio::kVolumeMin) volume = platform::audio::kVolumeMin;
  return static_cast<int32_t>(volume);
}

bool CrewFileExists(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  // Wildcard characters are refused before the file system is asked.
  if (std::strpbrk(path, "*?") != nullptr) return false;
  return platform::FileExists(path);
}

void PlayWaveFile(const char* path, int32_t level, const platform::Event* stop) {
  std::string bytes;
  if (path == nullptr || !ReadWholeFile(path, &bytes)) return;
  CrewWave wave;
  if (!ParseCrewWave(bytes, &wave)) return;
  platform::AudioDevice* device = nullptr;
  // The device is opened on the simulator's main window; without that window nothing plays.
  const platform::WindowHandle window = platform::FindWindowByClass("FS98MAIN");
  if (window == nullptr) return;
  if (platform::OpenAudioDevice(window, platform::audio::kLevelNormal, &device) !=
          platform::audio::kOk ||
      device == nullptr) {
    return;
  }
  platform::AudioBufferDesc desc;
  desc.flags = kStaticVolumeBuffer;
  desc.bufferBytes = wave.dataSize;
  desc.format = &wave.format;
  platform::AudioBuffer* buffer = nullptr;
  // kNoVirtualization is accepted as a successful creation.
  const int32_t created = device->CreateBuffer(desc, path, &buffer);
  if ((created != platform::audio::kOk && created != platform::audio::kNoVirtualization) ||
      buffer == nullptr) {
    device->Release();
    return;
  }
  buffer->SetVolume(CrewVolumeFor(level));
  void* first = nullptr;
  void* second = nullptr;
  uint32_t firstBytes = 0, secondBytes = 0;
  // The lock can return two regions. With 1000 bytes and a first region of 600, 600 bytes go to
  // the first and the other 400 to the second.
  if (platform::audio::Succeeded(buffer->Lock(0, wave.dataSize, &first, &firstBytes, &second,
                                              &secondBytes, platform::audio::kLockEntireBuffer))) {
    const char* samples = bytes.data() + wave.dataOffset;
    const uint32_t a = std::min(firstBytes, wave.dataSize);
    if (first != nullptr) std::memcpy(first, samples, a);
    if (second != nullptr && secondBytes > 0 && a < wave.dataSize) {
      std::memcpy(second, samples + a, std::min(secondBytes, wave.dataSize - a));
    }
    if (platform::audio::Succeeded(buffer->Unlock(first, firstBytes, second, secondBytes)) &&
        platform::audio::Succeeded(buffer->Play(0, 0))) {
      // Status is checked between waits of up to 300 ms on `stop`, so the natural end is seen
      // within one poll. A result of 0 means stop was set.
      for (;;) {
        uint32_t status = 0;
        if (!platform::audio::Succeeded(buffer->GetStatus(&status)) ||
            status != platform::audio::kStatusPlaying) {
          break;
        }
        const platform::Event* events[] = {stop};
        if (platform::WaitAny(events, 1, kPlaybackPollMs) == 0) {
          buffer->Stop();
          break;
        }
      }
    }
  }
  // The buffer is released before the device that created it.
  buffer->Release();
  device->Release();
}

PlaybackThreads::~PlaybackThreads() = default;

// Pruning on every Keep keeps the list down to threads that are still running.
void PlaybackThreads::Keep(std::unique_ptr<platform::Thread> thread) {
  std::lock_guard guard(mutex_);
  // Threads that have ended since are joined and dropped.
  std::erase_if(threads_, [](const auto& t) { return t->Ended(); });
  threads_.push_back(std::move(thread));
}

void PlaybackThreads::JoinAll(uint32_t ms) {
  std::vector<std::unique_ptr<platform::Thread>> threads;
  {
    std::lock_guard guard(mutex_);
    // The list is swapped out under the lock and joined outside it, so a Keep during a long join
    // is not held up. Threads kept meanwhile wait for a later JoinAll.
    threads.swap(threads_);
  }
  for (auto& t : threads) t->Join(ms);
}

int PlaybackThreads::count() {
  std::lock_guard guard(mutex_);
  std::erase_if(threads_, [](const auto& t) { return t->Ended(); });
  return static_cast<int>(threads_.size());
}

void PlayWaveFileWait(const WavePlayRequest& request, const platform::Event* stop,
                      PlaybackThreads* lingering) {
  WavePlayRequest copy = request;
  // The copy is terminated in case the request's path fills all 260 bytes. The lambda holds its
  // own copy, so the thread does not depend on the caller's request.
  copy.path[sizeof copy.path - 1] = '\0';
  std::unique_ptr<platform::Thread> thread =
      platform::Thread::Start([copy, stop] { PlayWaveFile(copy.path, copy.level, stop); });
  // When the thread cannot start, the wave is skipped silently.
  if (thread == nullptr) return;
  if (thread->Join(kPlaybackWaitMs)) return;
  if (lingering != nullptr) lingering->Keep(std::move(thread));
}

}  // namespace soundgauge
