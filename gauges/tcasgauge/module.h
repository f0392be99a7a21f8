// The traffic module's frame: its entry points and the periodic callback with its call phases
// and tick gate.
//
// Owns:
//   TcasCallCount   periodic calls since initialisation
//   TcasLastTick18  the tick counter (token 1) at the previous call from call 10 on
//   TcasWorkRuns    ticks whose work has run (diagnostic)
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL tcasgauge {

// Calls 1 to 3 bind the save/load service; from call 4 on, every call registers the listeners with
// the service published now when they are not registered with it (frame::SaveLoadClient::Follow).
// The work runs from this call on.
inline constexpr uint32_t kFirstWorkCall = 10;

extern uint32_t TcasCallCount;
extern uint32_t TcasLastTick18;
extern uint32_t TcasWorkRuns;

// Plain functions: the simulator reaches them only through frame::Shielded.
void ModuleInit();
void ModuleDeinit();
void TcasTick(uintptr_t, uintptr_t, uintptr_t, uintptr_t);

}  // namespace tcasgauge
