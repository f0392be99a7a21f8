// Clocks that the modules read: the high-resolution counter and the millisecond tick count.
// A host that exports hooks (host_hooks.h) drives them; otherwise the system answers.
#pragma once

#include <cstdint>

namespace platform {

uint64_t QueryCounter();      // QueryPerformanceCounter
uint64_t CounterFrequency();  // QueryPerformanceFrequency, ticks per second
uint32_t TickCountMs();       // GetTickCount

}  // namespace platform
