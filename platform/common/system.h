// What each backend answers when the host gives no hook: the operating system's own services.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host_hooks.h"

namespace platform::detail {

// The host executable's VkHostHooksGet, or null when it exports none.
VkHostHooksGetFn FindHostHooksGetter();

std::string SystemExecutablePath();  // backslash separators; empty when unknown
uint64_t SystemCounter();
uint64_t SystemCounterFrequency();
uint32_t SystemTickCountMs();
void* SystemFindWindow(const char* className);

}  // namespace platform::detail
