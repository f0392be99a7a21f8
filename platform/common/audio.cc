// The audio device and the executable's resources: the host's when its hooks give them, else the
// system's; and memory files.
#include "platform/audio.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "audio_system.h"
#include "platform/host_hooks.h"

namespace platform {

namespace {

// The answer OpenAudioDevice gives instead of opening the system device; while it holds kOk the
// system device is opened. Atomic, so a store from SetSystemAudioRefusal never tears against a
// load in OpenAudioDevice.
std::atomic<int32_t> gRefusal{audio::kOk};

// The hooks when they are of a version that has the audio fields.
const VkHostHooks* AudioHooks() {
  // Null when the host gives no hooks or only a layout older than version 2, so callers go to the
  // system.
  const VkHostHooks* hooks = HostHooks();
  return hooks != nullptr && hooks->version >= 2 ? hooks : nullptr;
}

// Reads from bytes it owns. The position may lie past the end.
class MemoryFile final : public MediaFile {
 public:
  explicit MemoryFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  int32_t Read(void* buffer, uint32_t size) override {
    // A null buffer is allowed only for a read of zero bytes.
    if (buffer == nullptr && size > 0) return -1;
    const std::size_t left = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    // Capped so the count fits the int32_t result. Example: at position 10 of 16 bytes, asking 100
    // reads 6; at or past the end, it reads 0.
    const std::size_t count = std::min<std::size_t>({left, size, 0x7FFFFFFF});
    if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return static_cast<int32_t>(count);
  }

  // Origin 0 counts from the start, 1 from the position and 2 from the end; any other origin fails
  // with -1 and leaves the position as it was.
  int64_t Seek(int64_t offset, int origin) override {
    int64_t base = 0;
    if (origin == 1) {
      base = static_cast<int64_t>(position_);
    } else if (origin == 2) {
      base = static_cast<int64_t>(bytes_.size());
    } else if (origin != 0) {
      return -1;
    }
    // Anywhere from the start on, as in a file: reads past the end find nothing.
    if (offset < -base || offset > INT64_MAX - base) return -1;
    position_ = static_cast<std::size_t>(base + offset);
    return static_cast<int64_t>(position_);
  }

 private:
  std::vector<uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace

// With the host's hook, its result is returned unchanged and the system is never tried. A success
// that yields no device becomes kFail, and on failure *device is left untouched. Without the hook,
// a refusal that has been set is answered before the system is asked.
int32_t OpenAudioDevice(WindowHandle window, uint32_t cooperativeLevel, AudioDevice** device) {
  if (device == nullptr) return audio::kInvalidArg;
  const VkHostHooks* hooks = AudioHooks();
  if (hooks != nullptr && hooks->open_audio != nullptr) {
    void* opened = nullptr;
    const int32_t result = hooks->open_audio(window, cooperativeLevel, &opened);
    if (audio::Succeeded(result)) {
      if (opened == nullptr) return audio::kFail;
      *device = static_cast<AudioDevice*>(opened);
    }
    return result;
  }
  const int32_t refusal = gRefusal.load();
  if (!audio::Succeeded(refusal)) return refusal;
  return detail::SystemOpenAudioDevice(window, cooperativeLevel, device);
}

void SetSystemAudioRefusal(int32_t result) { gRefusal = result; }

std::unique_ptr<MediaFile> OpenMediaMemory(std::vector<uint8_t> bytes) {
  return std::make_unique<MemoryFile>(std::move(bytes));
}

// When the host gives the hook, a null answer means not found and the system is not asked.
// Otherwise `size` bytes are copied from the host's data.
bool FindExecutableResource(const char* name, const char* type, std::vector<uint8_t>* bytes) {
  if (name == nullptr || type == nullptr || bytes == nullptr) return false;
  const VkHostHooks* hooks = AudioHooks();
  if (hooks != nullptr && hooks->find_resource != nullptr) {
    uint32_t size = 0;
    const void* data = hooks->find_resource(name, type, &size);
    if (data == nullptr) return false;
    const auto* first = static_cast<const uint8_t*>(data);
    bytes->assign(first, first + size);
    return true;
  }
  return detail::SystemFindResource(name, type, bytes);
}

}  // namespace platform
