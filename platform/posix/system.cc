// POSIX answers for the host services: the hooks looked up in the process, the monotonic clock,
// /proc/self/exe, and no windows.
#include "system.h"

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/host_hooks.h"
#include "platform/host_timeline.h"

namespace platform {

namespace detail {

VkHostHooksGetFn FindHostHooksGetter() {
  return reinterpret_cast<VkHostHooksGetFn>(dlsym(RTLD_DEFAULT, "VkHostHooksGet"));
}

VkHostTimelineGetFn FindHostTimelineGetter() {
  return reinterpret_cast<VkHostTimelineGetFn>(dlsym(RTLD_DEFAULT, "VkHostTimelineGet"));
}

std::string SystemExecutablePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size()) {
      std::string path(buffer.data(), static_cast<std::size_t>(length));
      std::replace(path.begin(), path.end(), '/', '\\');
      return path;
    }
    buffer.resize(buffer.size() * 2);
  }
}

namespace {
uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}
}  // namespace

uint64_t SystemCounter() { return MonotonicNs(); }
uint64_t SystemCounterFrequency() { return 1000000000u; }
uint32_t SystemTickCountMs() { return static_cast<uint32_t>(MonotonicNs() / 1000000u); }
void* SystemFindWindow(const char*) { return nullptr; }

}  // namespace detail
}  // namespace platform

namespace platform::detail {

// Nothing feeds keyboard hooks on POSIX without a host: a hook is accepted and never called.
namespace {
char gPosixHook;
}  // namespace

void* SystemInstallKeyboardHook(intptr_t (*)(int32_t, uintptr_t, intptr_t)) { return &gPosixHook; }
bool SystemRemoveKeyboardHook(void* hook) { return hook == &gPosixHook; }
intptr_t SystemCallNextKeyboardHook(void*, int32_t, uintptr_t, intptr_t) { return 0; }
bool SystemIsKeyDown(int32_t) { return false; }

}  // namespace platform::detail
