// Win32 answers for the host services.
#include "system.h"

#include <vector>

#include "platform/host_hooks.h"
#include "windows_api.h"

namespace platform {

namespace detail {

VkHostHooksGetFn FindHostHooksGetter() {
  FARPROC symbol = ::GetProcAddress(::GetModuleHandleA(nullptr), "VkHostHooksGet");
  return reinterpret_cast<VkHostHooksGetFn>(reinterpret_cast<void*>(symbol));
}

std::string SystemExecutablePath() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    DWORD length = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::string(buffer.data(), length);
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

uint64_t SystemCounter() {
  LARGE_INTEGER value;
  ::QueryPerformanceCounter(&value);
  return static_cast<uint64_t>(value.QuadPart);
}

uint64_t SystemCounterFrequency() {
  LARGE_INTEGER value;
  ::QueryPerformanceFrequency(&value);
  return static_cast<uint64_t>(value.QuadPart);
}

uint32_t SystemTickCountMs() { return ::GetTickCount(); }

void* SystemFindWindow(const char* className) { return ::FindWindowA(className, nullptr); }

}  // namespace detail
}  // namespace platform
