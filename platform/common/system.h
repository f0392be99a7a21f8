// What each backend answers when the host gives no hook: the operating system's own services.
#pragma once

#include <cstdint>
#include <string>

namespace platform::detail {

std::string SystemExecutablePath();  // backslash separators; empty when unknown
uint64_t SystemCounter();
uint64_t SystemCounterFrequency();
uint32_t SystemTickCountMs();
void* SystemFindWindow(const char* className);

}  // namespace platform::detail
