// The services that a host may take over through its hooks, with the system as fallback.
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/host_hooks.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "system.h"

namespace platform {

// Resolved once. A host with no getter, or one that answers null or version 0, counts as giving no
// hooks, and every service then falls back to the system.
const VkHostHooks* HostHooks() {
  static const VkHostHooks* const hooks = []() -> const VkHostHooks* {
    VkHostHooksGetFn get = detail::FindHostHooksGetter();
    if (get == nullptr) return nullptr;
    const VkHostHooks* answer = get();
    // Version 1 is the oldest layout; later versions only add fields.
    if (answer == nullptr || answer->version < 1) return nullptr;
    return answer;
  }();
  return hooks;
}

// A reported length of 0 means the hook failed, and the system path is used. The last byte is
// zeroed, so strnlen stops within the 32768-character buffer even when the host fills it.
std::string HostExecutablePath() {
  const VkHostHooks* hooks = HostHooks();
  if (hooks != nullptr && hooks->executable_path != nullptr) {
    std::vector<char> buffer(32768, '\0');
    uint32_t length = hooks->executable_path(buffer.data(), static_cast<uint32_t>(buffer.size()));
    if (length != 0) {
      buffer.back() = '\0';
      // Trust the terminator rather than the reported length.
      return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
    }
  }
  return detail::SystemExecutablePath();
}

// Each service below uses the host's hook when it has one and otherwise the system's; the two
// sources are never mixed within a call.
uint64_t QueryCounter() {
  const VkHostHooks* hooks = HostHooks();
  if (hooks != nullptr && hooks->counter != nullptr) return hooks->counter();
  return detail::SystemCounter();
}

uint64_t CounterFrequency() {
  const VkHostHooks* hooks = HostHooks();
  if (hooks != nullptr && hooks->counter_frequency != nullptr) return hooks->counter_frequency();
  return detail::SystemCounterFrequency();
}

uint32_t TickCountMs() {
  const VkHostHooks* hooks = HostHooks();
  if (hooks != nullptr && hooks->tick_ms != nullptr) return hooks->tick_ms();
  return detail::SystemTickCountMs();
}

// A null class name finds nothing, and neither the host nor the system is asked.
WindowHandle FindWindowByClass(const char* className) {
  if (className == nullptr) return nullptr;
  const VkHostHooks* hooks = HostHooks();
  if (hooks != nullptr && hooks->find_window != nullptr) return hooks->find_window(className);
  return detail::SystemFindWindow(className);
}

}  // namespace platform
