// What each backend answers when the host gives no hook: the operating system's own services.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host_hooks.h"
#include "platform/host_timeline.h"

namespace platform::detail {

// The host executable's VkHostHooksGet, or null when it exports none.
VkHostHooksGetFn FindHostHooksGetter();
// The host executable's VkHostTimelineGet, or null when it exports none.
VkHostTimelineGetFn FindHostTimelineGetter();

std::string SystemExecutablePath();  // backslash separators; empty when unknown
uint64_t SystemCounter();
uint64_t SystemCounterFrequency();
uint32_t SystemTickCountMs();
void* SystemFindWindow(const char* className);

// The system's keyboard hook for the calling thread (keyboard.h); POSIX has none to feed it.
void* SystemInstallKeyboardHook(intptr_t (*proc)(int32_t, uintptr_t, intptr_t));
bool SystemRemoveKeyboardHook(void* hook);
intptr_t SystemCallNextKeyboardHook(void* hook, int32_t code, uintptr_t key, intptr_t flags);
bool SystemIsKeyDown(int32_t virtualKey);

}  // namespace platform::detail
