/*
 * Counts how often the modules start each sound by placing wrappers between the modules and the
 * real audio device. Wrap returns a Device wrapper, and its CreateBuffer wraps each new buffer in
 * a Buffer. The Buffer passes every call straight through, except that a successful Play on a
 * buffer that was not already playing adds one to that buffer's count. Counts are kept under
 * SoundKey of the buffer label, so paths and letter case do not split them. One mutex guards the
 * device list, each device's buffer list and the counts, and DropOwner discards every wrapper made
 * for one owner.
 */
#include "sound_starts.h"

#include <algorithm>
#include <cctype>

namespace simhost {

// For "Sounds\Engine/Start.WAV" the last separator is '/', which gives "start.wav". A label with
// no separator is only lower-cased, and a label ending in a separator gives "".
std::string SoundKey(const std::string& label) {
  const std::size_t slash = label.find_last_of("\\/");
  std::string name = slash == std::string::npos ? label : label.substr(slash + 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Does not own inner_. It only forwards to it and reports starts back to the counter it was made
// by.
class SoundStartCounter::Buffer : public platform::AudioBuffer {
 public:
  Buffer(SoundStartCounter& starts, platform::AudioBuffer* inner, std::string label)
      : starts_(starts), inner_(inner), label_(std::move(label)) {}
  ~Buffer() override = default;

  int32_t GetStatus(uint32_t* status) override { return inner_->GetStatus(status); }
  int32_t Restore() override { return inner_->Restore(); }
  int32_t Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
               uint32_t* secondBytes, uint32_t flags) override {
    return inner_->Lock(offset, bytes, first, firstBytes, second, secondBytes, flags);
  }
  int32_t Unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes) override {
    return inner_->Unlock(first, firstBytes, second, secondBytes);
  }
  // The status is read before Play, so "already playing" means playing before this call. If a
  // looping buffer gets Play twice, the second call sees the playing bit and is not counted. If
  // GetStatus fails, wasPlaying is false, so a successful Play still counts.
  int32_t Play(uint32_t priority, uint32_t flags) override {
    uint32_t status = 0;
    const bool wasPlaying = platform::audio::Succeeded(inner_->GetStatus(&status)) &&
                            (status & platform::audio::kStatusPlaying) != 0;
    const int32_t result = inner_->Play(priority, flags);
    // No lock is held in Play, so CountStart can take the counter's mutex without deadlocking. A
    // failed Play is never counted.
    if (platform::audio::Succeeded(result) && !wasPlaying) starts_.CountStart(label_);
    return result;
  }
  int32_t Stop() override { return inner_->Stop(); }
  int32_t SetCurrentPosition(uint32_t position) override {
    return inner_->SetCurrentPosition(position);
  }
  int32_t GetCurrentPosition(uint32_t* play, uint32_t* write) override {
    return inner_->GetCurrentPosition(play, write);
  }
  int32_t SetVolume(int32_t volume) override { return inner_->SetVolume(volume); }
  int32_t SetFrequency(uint32_t frequency) override { return inner_->SetFrequency(frequency); }
  int32_t SetPan(int32_t pan) override { return inner_->SetPan(pan); }
  // The wrapper stays until its owner is dropped; only the buffer goes.
  void Release() override { inner_->Release(); }

 private:
  SoundStartCounter& starts_;
  platform::AudioBuffer* inner_;
  std::string label_;
};

class SoundStartCounter::Device : public platform::AudioDevice {
 public:
  Device(SoundStartCounter& starts, platform::AudioDevice* inner, const void* owner)
      : starts_(starts), inner_(inner), owner_(owner) {}
  ~Device() override = default;

  int32_t SetPrimaryFormat(uint16_t channels, uint32_t samplesPerSec,
                           uint16_t bitsPerSample) override {
    return inner_->SetPrimaryFormat(channels, samplesPerSec, bitsPerSample);
  }
  int32_t CreateBuffer(const platform::AudioBufferDesc& desc, const char* label,
                       platform::AudioBuffer** buffer) override {
    // If the call fails or returns no buffer, the result comes back unchanged and *buffer is not
    // written. A null label is stored as "", so all such buffers share the key "".
    platform::AudioBuffer* inner = nullptr;
    const int32_t result = inner_->CreateBuffer(desc, label, &inner);
    if (!platform::audio::Succeeded(result) || inner == nullptr) return result;
    // buffers_ belongs to this device but is guarded by the counter's single mutex, the same one
    // DropOwner holds while it destroys devices.
    std::lock_guard lock(starts_.mutex_);
    buffers_.push_back(std::make_unique<Buffer>(starts_, inner, label != nullptr ? label : ""));
    *buffer = buffers_.back().get();
    return result;
  }
  // Only the inner device is released. The wrapper and its buffers stay in devices_ until
  // DropOwner or the counter's destruction.
  void Release() override { inner_->Release(); }

  const void* owner() const { return owner_; }

 private:
  SoundStartCounter& starts_;
  platform::AudioDevice* inner_;
  const void* owner_;
  std::vector<std::unique_ptr<Buffer>> buffers_;
};

SoundStartCounter::SoundStartCounter() = default;
SoundStartCounter::~SoundStartCounter() = default;

// A null device returns null and records nothing. Each call adds a new wrapper, even for a device
// that was wrapped before.
platform::AudioDevice* SoundStartCounter::Wrap(platform::AudioDevice* device, const void* owner) {
  if (device == nullptr) return nullptr;
  std::lock_guard lock(mutex_);
  devices_.push_back(std::make_unique<Device>(*this, device, owner));
  return devices_.back().get();
}

void SoundStartCounter::DropOwner(const void* owner) {
  std::lock_guard lock(mutex_);
  // Erasing a Device destroys it and, through its unique_ptrs, every Buffer it created. The
  // pointers handed out for that owner must not be used after this.
  std::erase_if(devices_, [&](const auto& d) { return d->owner() == owner; });
}

// The query goes through SoundKey, so "Start.wav" and "dir\START.WAV" both read the key
// "start.wav". An unknown name returns 0 and adds no entry.
uint64_t SoundStartCounter::Starts(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto it = starts_.find(SoundKey(name));
  return it == starts_.end() ? 0 : it->second;
}

void SoundStartCounter::CountStart(const std::string& label) {
  std::lock_guard lock(mutex_);
  // operator[] creates a missing key at 0, so a sound's first start records 1.
  ++starts_[SoundKey(label)];
}

}  // namespace simhost
