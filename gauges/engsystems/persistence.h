// The module's state kept with the simulator's saved flights through the navigation complex's
// save/load service: one save and one load function, registered once, that call every system's
// own and keep the hydraulic and standby attitude indicator keys themselves.
#pragma once

#include <cstdint>

#include "frame/save_load.h"

namespace engsystems {

extern int32_t StateRestored;           // a saved state was applied
extern int32_t SaveLoadListenersAdded;  // 1 once the two functions are registered

// Registers SaveAllSystems and LoadAllSystems with the service when it was found; without it,
// nothing (and nothing tries again).
void RegisterSaveLoad();
// Listeners (registered as frame::Shielded<...>).
int32_t SaveAllSystems(frame::ISaveLoadS* service);
int32_t LoadAllSystems(frame::ISaveLoadS* service);

}  // namespace engsystems
