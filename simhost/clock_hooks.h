// The host hooks of the platform layer, exported by the program that links the stand-in: the
// modules' high-resolution counter and millisecond clock follow the host's tick timeline, their
// executable path is the simulator folder's sim.exe and the simulator's main window is found.
#pragma once

#include <cstdint>

namespace simhost {

// Moves the clocks the hooks show to this many ticks since the host started. Lock-free, so a
// module's thread reads the clocks without the host's lock.
void SetHookTimeline(uint64_t totalTicks);
// Moves the clocks the hooks show to this many milliseconds waited since the host started, on top
// of the ticks (a simulator that stalled between two ticks).
void SetHookWaited(uint64_t milliseconds);
// Moves the clocks this many milliseconds past the ticks and waits, for a step of the host on its
// way to the next tick or the end of a wait; reset by the two above.
void SetHookStep(uint64_t milliseconds);
// How many milliseconds the millisecond clock moves at the next tick (55 or 56).
uint32_t HookMsOfNextTick();
// Keeps the hooks' export in every program that links the stand-in.
void KeepHooksExported();

}  // namespace simhost
