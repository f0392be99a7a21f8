// POSIX answers for the host services: the hooks looked up in the process, the monotonic clock,
// /proc/self/exe, and no windows.
#include "system.h"

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/host_hooks.h"

namespace platform {

namespace detail {

VkHostHooksGetFn FindHostHooksGetter() {
  return reinterpret_cast<VkHostHooksGetFn>(dlsym(RTLD_DEFAULT, "VkHostHooksGet"));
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
