// Sound starts: how many times the modules started each sound, counted where the stand-in hands
// a module its sound device. The device and its buffers are wrapped; every call goes through to
// the software device, and a Play that finds its buffer silent counts one start of that buffer's
// wave (by file name, any case).
//
// The wrappers live until their owner is dropped or the counter ends, after the devices and
// buffers they wrap are released; every operation is safe to call from any thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace simhost {

class SoundStartCounter {
 public:
  SoundStartCounter();
  ~SoundStartCounter();
  SoundStartCounter(const SoundStartCounter&) = delete;
  SoundStartCounter& operator=(const SoundStartCounter&) = delete;

  // The device to hand the module in place of `device`.
  platform::AudioDevice* Wrap(platform::AudioDevice* device, const void* owner);
  // Frees the wrappers of an owner whose devices and buffers are gone.
  void DropOwner(const void* owner);
  // Starts of the wave so far (its file name, any case).
  uint64_t Starts(const std::string& name) const;

  class Device;
  class Buffer;
  void CountStart(const std::string& label);

 private:
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Device>> devices_;
  std::map<std::string, uint64_t> starts_;
};

// The wave's file name of a buffer's label, lower case: what follows the last separator.
std::string SoundKey(const std::string& label);

}  // namespace simhost
