// Keyboard hooks: the host's keyboard when it gives one (host_timeline.h), else the system's.
#include "platform/keyboard.h"

#include "platform/host_timeline.h"
#include "system.h"

namespace platform {

namespace {
// Returns the host's table only when all four keyboard entries are set. A table missing any of
// them makes every call below use the system functions instead, so host and system hooks are never
// mixed.
const VkHostTimeline* HostKeyboard() {
  const VkHostTimeline* timeline = HostTimeline();
  if (timeline == nullptr || timeline->keyboard_hook_add == nullptr ||
      timeline->keyboard_hook_remove == nullptr || timeline->keyboard_hook_next == nullptr ||
      timeline->key_state == nullptr) {
    return nullptr;
  }
  return timeline;
}
}  // namespace

void* InstallKeyboardHook(KeyboardHookProc proc) {
  // A null procedure is refused before either backend sees it, and null is the failure handle.
  if (proc == nullptr) return nullptr;
  if (const VkHostTimeline* host = HostKeyboard()) return host->keyboard_hook_add(proc);
  return detail::SystemInstallKeyboardHook(proc);
}

bool RemoveKeyboardHook(void* hook) {
  // A null handle is refused up front and reports false.
  if (hook == nullptr) return false;
  if (const VkHostTimeline* host = HostKeyboard()) return host->keyboard_hook_remove(hook) != 0;
  return detail::SystemRemoveKeyboardHook(hook);
}

intptr_t CallNextKeyboardHook(void* hook, int32_t code, uintptr_t key, intptr_t flags) {
  if (const VkHostTimeline* host = HostKeyboard()) {
    return host->keyboard_hook_next(hook, code, key, flags);
  }
  return detail::SystemCallNextKeyboardHook(hook, code, key, flags);
}

bool IsKeyDown(int32_t virtualKey) {
  if (const VkHostTimeline* host = HostKeyboard()) {
    // Only the 0x8000 bit of the host's key state counts as down; all other bits are ignored.
    return (host->key_state(virtualKey) & 0x8000) != 0;
  }
  return detail::SystemIsKeyDown(virtualKey);
}

}  // namespace platform
