// The crew-voice module's frame: entry, linkage, the periodic callback that binds the save/load
// service and enables the call-outs, and the save and load listeners.
//
// Owned: `SoundCallCount`, `SoundLastCallCount`, `InfoWindowIdent`, `InfoWindowOpen`, the
// call-out object `CrewSounds` and the check-card object `CheckCards`. Published: the save and
// load listeners with the save/load service.
#pragma once

#include <atomic>
#include <cstdint>

#include "frame/exchanger.h"
#include "frame/module_local.h"
#include "frame/save_load.h"

namespace VK_MODULE_LOCAL soundgauge {

class CCrewSounds;
class CCheckCards;

inline constexpr char kCheckCardsIni[] = "Gauges\\checkcards.ini";
inline constexpr char kCrewVoicesIni[] = "Gauges\\crewvoices.ini";
// Calls 1 to 9 keep the call-outs disabled; from call 10 on they run.
inline constexpr uint32_t kFirstEnabledCall = 10;

extern std::atomic<CCrewSounds*> CrewSounds;
extern CCheckCards* CheckCards;
extern int32_t InfoWindowIdent;
extern bool InfoWindowOpen;
extern uint32_t SoundCallCount;
extern uint32_t SoundLastCallCount;
extern frame::DataExchanger ModuleExchanger;

void ModuleInit();
void ModuleDeinit();
void OnSimTick(uintptr_t, uintptr_t, uintptr_t, uintptr_t);
int32_t CrewStateSave(frame::ISaveLoadS* service);
int32_t CrewStateLoad(frame::ISaveLoadS* service);

}  // namespace soundgauge
