// POSIX audio: the process's software device on the platform clock, stdio media files, and no
// executable resources.
#include "platform/audio.h"

#include <time.h>

#include <cerrno>
#include <cstdio>

#include "audio_system.h"
#include "platform/paths.h"
#include "platform/software_audio.h"

namespace platform {

namespace {

class StdioFile final : public MediaFile {
 public:
  explicit StdioFile(std::FILE* file) : file_(file) {}
  ~StdioFile() override { std::fclose(file_); }

  int32_t Read(void* buffer, uint32_t size) override {
    if (buffer == nullptr && size > 0) return -1;
    const std::size_t limited = size > 0x7FFFFFFF ? 0x7FFFFFFF : size;
    const std::size_t count = std::fread(buffer, 1, limited, file_);
    if (count < limited && std::ferror(file_) != 0) return -1;
    return static_cast<int32_t>(count);
  }

  int64_t Seek(int64_t offset, int origin) override {
    const int whence = origin == 0   ? SEEK_SET
                       : origin == 1 ? SEEK_CUR
                       : origin == 2 ? SEEK_END
                                     : -1;
    if (whence < 0) return -1;
    if (fseeko(file_, static_cast<off_t>(offset), whence) != 0) return -1;
    return static_cast<int64_t>(ftello(file_));
  }

 private:
  std::FILE* file_;
};

}  // namespace

namespace detail {

int32_t SystemOpenAudioDevice(WindowHandle, uint32_t cooperativeLevel, AudioDevice** device) {
  // One software device for the process, kept to its end: modules may still hold its buffers
  // while static objects go.
  static SoftwareAudio* const audio = new SoftwareAudio();
  return audio->OpenDevice(cooperativeLevel, nullptr, device);
}

bool SystemFindResource(const char*, const char*, std::vector<uint8_t>*) { return false; }

}  // namespace detail

void AudioWait(uint32_t ms) {
  timespec delay{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {
  }
}

std::unique_ptr<MediaFile> OpenMediaFile(std::string_view path) {
  // Only a regular file opens, as with the multimedia functions (a folder does not).
  if (path.empty() || !FileExists(path)) return nullptr;
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) return nullptr;
  return std::make_unique<StdioFile>(file);
}

}  // namespace platform
