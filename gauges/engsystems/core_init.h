// The module's core state put into a known condition at initialisation.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr uint32_t kKeyFuelSelector = 0x101A9;  // sent once at initialisation

// Thrust model bases, the simulator's own values as initialisation found them.
extern double ThrustBaseB1;  // the engine-data double at byte 0x4A4
extern double ThrustBaseB2;  // the engine-data double at byte 0x341

// The last step of module initialisation: the start-up state cleared, the core globals set,
// "eqm.cfg" read (eqm_config.h) with its start variant, and the thrust bases taken.
void CoreInit();

}  // namespace engsystems
