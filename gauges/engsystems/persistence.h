// The module's state kept with the simulator's saved flights through the navigation complex's
// save/load service: one save and one load function that call every system's own and keep the
// hydraulic and standby attitude indicator keys themselves.
// The two functions are registered with the service published now, and again with one published
// anew (the navigation complex loaded after this module, or again).
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"

namespace VK_MODULE_LOCAL engsystems {

extern int32_t StateRestored;           // a saved state was applied
extern int32_t SaveLoadListenersAdded;  // 1 while the two functions are registered

// Registers SaveAllSystems and LoadAllSystems with the service published now unless they are
// registered with it already (frame::SaveLoadClient::Follow); called on every run from run 4 on.
void RegisterSaveLoad();
// Listeners (registered as frame::Shielded<...>).
int32_t SaveAllSystems(frame::ISaveLoadS* service);
int32_t LoadAllSystems(frame::ISaveLoadS* service);

}  // namespace engsystems
