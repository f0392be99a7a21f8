// The auxiliary module's frame: its entry points, the global objects that live from library load
// to unload, the periodic callback with its call phases and tick gate, and the state saved with
// the flight.
//
// Owns:
//   AuxCallCount   periodic calls since initialisation (held at its largest value)
//   AuxLastTick18  the tick counter (token 1) at the previous call from call 10 on
//   AuxStepCount   steps run (diagnostic)
#pragma once

#include <cstdint>

#include "aux_inputs.h"
#include "frame/exchanger.h"
#include "frame/module_local.h"
#include "frame/save_load.h"

namespace VK_MODULE_LOCAL auxgauge {

// Calls 1 to 3 bind the save/load service; from call 4 on, every call registers the listeners with
// the service published now when they are not registered with it (frame::SaveLoadClient::Follow).
// The work runs from this call on.
inline constexpr uint32_t kFirstWorkCall = 10;

// The module's exchanger client: only the first in the process opens the shared objects; it opens
// when the library loads and closes when it unloads.
class AuxExchanger : public frame::DataExchanger {
 public:
  AuxExchanger();
};

// The system state: the snapshot (aux_inputs.h) and the panels' state, set up at load.
class AuxSystemState {
 public:
  AuxSystemState();
  AuxSnapshot& snapshot;
};

extern uint32_t AuxCallCount;
extern uint32_t AuxLastTick18;
extern uint32_t AuxStepCount;
extern frame::SaveLoadClient AuxSaveLoad;

// Plain functions: the simulator reaches them only through frame::Shielded.
void AuxModuleInit();
void AuxModuleDeinit();
void AuxTick(uintptr_t, uintptr_t, uintptr_t, uintptr_t);
void AuxStep();
int32_t AuxStateSave(frame::ISaveLoadS* service);
int32_t AuxStateLoad(frame::ISaveLoadS* service);

}  // namespace auxgauge
