// The traffic module's frame: its entry points and the periodic callback with its call phases
// and tick gate.
//
// Owns:
//   TcasCallCount   periodic calls since initialisation
//   TcasLastTick18  the tick counter (token 1) at the previous call from call 10 on
//   TcasWorkRuns    ticks whose work has run (diagnostic)
#pragma once

#include <cstdint>

namespace tcasgauge {

// Calls 1 to 3 bind the save/load service, 4 to 6 register the listeners, 7 to 9 do nothing; the
// work runs from this call on.
inline constexpr uint32_t kFirstWorkCall = 10;

extern uint32_t TcasCallCount;
extern uint32_t TcasLastTick18;
extern uint32_t TcasWorkRuns;

// Plain functions: the simulator reaches them only through frame::Shielded.
void ModuleInit();
void ModuleDeinit();
void TcasTick(uintptr_t, uintptr_t, uintptr_t, uintptr_t);

}  // namespace tcasgauge
