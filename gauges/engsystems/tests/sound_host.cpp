/*
 * Supplies the host hooks this test program exports. The clock hooks read a counter that only
 * AdvanceSeconds moves. The device hook fails with kNoDriver while refused and otherwise opens a
 * device on the one shared software device. TestAudio's clock reads the same counter at the same
 * rate, so one advance moves the hooks' time and the sounds' playback together.
 */
#include "sound_host.h"

#include <cstdint>

#include "platform/audio.h"
#include "platform/host_hooks.h"

#ifdef _WIN32
#define VK_TEST_EXPORT __declspec(dllexport)
#else
#define VK_TEST_EXPORT __attribute__((visibility("default")))
#endif

namespace engsystems::test {

namespace {

constexpr uint64_t kCountsPerSecond = 1000000;
uint64_t gCounter = kCountsPerSecond;
bool gRefused = false;

const VkHostHooks kHooks = {
    kVkHostHooksVersion,
    nullptr,
    [] { return gCounter; },
    [] { return kCountsPerSecond; },
    nullptr,
    nullptr,
    [](void*, uint32_t level, void** device) -> int32_t {
      if (gRefused) return platform::audio::kNoDriver;
      platform::AudioDevice* opened = nullptr;
      const int32_t result = TestAudio().OpenDevice(level, nullptr, &opened);
      *device = opened;
      return result;
    },
    nullptr,
};

}  // namespace

platform::SoftwareAudio& TestAudio() {
  static platform::SoftwareAudio audio({[] { return gCounter; }, kCountsPerSecond});
  return audio;
}

void AdvanceSeconds(double seconds) {
  // Fractions of a count are dropped, so 0.477 s adds 477000 counts.
  gCounter += static_cast<uint64_t>(seconds * kCountsPerSecond);
}

void SetAudioRefused(bool refused) { gRefused = refused; }

}  // namespace engsystems::test

extern "C" VK_TEST_EXPORT const VkHostHooks* VkHostHooksGet() { return &engsystems::test::kHooks; }
