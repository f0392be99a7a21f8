#include "clock_hooks.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "platform/host_hooks.h"
#include "simhost/host.h"
#include "sounds.h"
#include "text.h"
#include "timeline.h"

// Exported from the host executable, so the modules' platform layer reads this host's clocks,
// executable path and main window.
extern "C"
#if defined(_WIN32)
    __declspec(dllexport)
#else
    __attribute__((visibility("default")))
#endif
        const VkHostHooks* VkHostHooksGet();

namespace simhost {
namespace {

constexpr uint64_t kCounterPerTick = 1000000;  // high-resolution counts per 1/18 s

// The current host's timeline, read by the clock hooks without taking the host's lock. Bases
// keep both clocks away from zero. Waits (a stalled simulator) move the clocks without a tick.
std::atomic<uint64_t> gTotalTicks{0};
std::atomic<uint64_t> gWaitedMs{0};
// Milliseconds on top of both, while the host moves the clocks in steps to the deadlines of
// waiting module threads (timeline.cpp); 0 between steps.
std::atomic<uint64_t> gStepMs{0};
constexpr uint64_t kCounterPerMs = kCounterPerTick * 18 / 1000;

uint32_t HookExecutablePath(char* buffer, uint32_t size) {
  Host* h = Host::Current();
  if (h == nullptr || buffer == nullptr || size == 0) return 0;
  const std::string p = h->ExecutablePath();
  const std::size_t n = std::min<std::size_t>(p.size(), size - 1);
  std::memcpy(buffer, p.data(), n);
  buffer[n] = '\0';
  return static_cast<uint32_t>(n);
}

uint64_t HookCounter() {
  return kCounterPerTick * (1000 + gTotalTicks) + kCounterPerMs * (gWaitedMs + gStepMs);
}

uint64_t HookFrequency() { return kCounterPerTick * 18; }

uint32_t HookTickMs() {
  return static_cast<uint32_t>(100000 + gTotalTicks * 1000 / 18 + gWaitedMs + gStepMs);
}

void* HookFindWindow(const char* className) {
  static char mainWindow;  // a handle that stands for the simulator's main window
  if (Host::Current() != nullptr && className != nullptr && EqualNoCase(className, "FS98MAIN")) {
    return &mainWindow;
  }
  return nullptr;
}

const VkHostHooks kHooks = {
    kVkHostHooksVersion, HookExecutablePath, HookCounter,   HookFrequency,
    HookTickMs,          HookFindWindow,     HookOpenAudio, nullptr,
};

}  // namespace

// Module threads whose deadline the clocks reach test their conditions again.
void SetHookTimeline(uint64_t totalTicks) {
  gTotalTicks = totalTicks;
  gStepMs = 0;
  WakeTimelineClock();
}

void SetHookWaited(uint64_t milliseconds) {
  gWaitedMs = milliseconds;
  gStepMs = 0;
  WakeTimelineClock();
}

void SetHookStep(uint64_t milliseconds) {
  gStepMs = milliseconds;
  WakeTimelineClock();
}

uint32_t HookMsOfNextTick() {
  const uint64_t ticks = gTotalTicks;
  return static_cast<uint32_t>((ticks + 1) * 1000 / 18 - ticks * 1000 / 18);
}

void KeepHooksExported() {
  volatile auto keep = &VkHostHooksGet;
  (void)keep;
}

}  // namespace simhost

extern "C" const VkHostHooks* VkHostHooksGet() { return &simhost::kHooks; }
