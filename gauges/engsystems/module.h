// The module's frame: entry points, the tick gate, the host hydraulic writes and the global
// objects that live from library load to unload.
#pragma once

#include <cstdint>

#include "frame/exchanger.h"
#include "frame/module_local.h"
#include "frame/save_load.h"
#include "unique_random_set.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr uint32_t kExitRequestKeyEvent = 0x10355;

// The data exchanger, opened when the library loads and closed when it unloads.
class ModuleExchanger : public frame::DataExchanger {
 public:
  ModuleExchanger() { Open(); }
};

extern ModuleExchanger Exchanger;
extern UniqueRandomSet EngineOrderSet;  // a random order of the engine numbers 1..3
extern frame::SaveLoadClient SaveLoad;  // the navigation complex's save/load service
// The address of the service's table as the first three runs found it; 0 until then.
extern uintptr_t SaveLoadServicePtr;

extern uint32_t LastTick18;  // tick counter seen at the previous periodic call
// The simulator's hydraulic pressures that the hydraulic model overrides: the addresses of the
// three doubles of the aircraft record's hydraulic block at the last look-up (0 without one),
// whether to write each after this tick's master update, and what (in the simulator's unit).
extern uintptr_t HostHydraulicPtr1;
extern uintptr_t HostHydraulicPtr2;
extern uintptr_t HostHydraulicPtr3;
extern int32_t HostHydraulicOverride1, HostHydraulicOverride2, HostHydraulicOverride3;
extern double HostHydraulicValue1, HostHydraulicValue2, HostHydraulicValue3;

// Plain functions: the simulator reaches them only through frame::Shielded.
void ModuleInit();
void ModuleDeinit();
void OnSimTick(uintptr_t, uintptr_t, uintptr_t, uintptr_t);
void OnSecondaryCallback(uintptr_t, uintptr_t, uintptr_t, uintptr_t);
void KeyEventHook(uint32_t eventId, uint32_t value, void* userData);

// The addresses of the hydraulic block's three doubles in the aircraft the simulator gives now
// (0 without one).
void LookUpHostHydraulicPointers();
// At initialisation: no pressure flagged, the addresses looked up.
void CacheHostHydraulicPointers();
// Writes each flagged pressure into the simulator's block, looked up again for the write.
void WriteHostHydraulicOverrides();

}  // namespace engsystems
