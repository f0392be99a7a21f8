// Module entry, global objects, the periodic callback and the saved state of the auxiliary module.
#include "module.h"

#include "aux_config.h"
#include "aux_sounds.h"
#include "fire_panel.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "gauge_list.h"
#include "top_panel.h"

using namespace auxgauge;

extern "C" {

VK_EXPORTED sdk::ModuleLinkage<kGaugeList.size()> Linkage = {
    {0x13, frame::Shielded<AuxModuleInit>, frame::Shielded<AuxModuleDeinit>, 0, 0, 0x900}, {}};

// Table 0x2C is asked for and never called.
VK_IMPORT_TABLE({sdk::kTableCallbacks, nullptr}, {sdk::kTableFlight, nullptr}, {0, nullptr});

}  // extern "C"

namespace auxgauge {

AuxExchanger::AuxExchanger() : frame::DataExchanger(frame::ExchangerOpening::kFirstInstanceOnly) {
  // A client that cannot be set up stays inactive: its reads answer -1.0.
  try {
    Open();
  } catch (...) {
    Close();
  }
}

AuxSystemState::AuxSystemState() : snapshot(AuxSnap) {
  AuxFirePanelInit();
  AuxTopPanelInit();
}

// The global objects, constructed in this order when the library loads and destroyed in the
// reverse order when it unloads.
AuxExchanger Exchanger;
AuxSoundSet AuxSounds;
AuxConfig AuxCfg;
AuxSystemState AuxState;

frame::SaveLoadClient AuxSaveLoad;
uint32_t AuxCallCount = 0;
VK_PROBE(AuxCallCount);
uint32_t AuxLastTick18 = 0;
VK_PROBE(AuxLastTick18);
uint32_t AuxStepCount = 0;
VK_PROBE(AuxStepCount);

frame::DataExchanger& AuxExchangerClient() { return Exchanger; }
AuxSoundSet& AuxSoundsSet() { return AuxSounds; }

namespace {

sdk::MODULE_VAR gTick18Var = {1, nullptr, 0, 0.0, 0.0};

// The gauge records are complete when the library has loaded, before the simulator reads them.
struct LinkageFiller {
  LinkageFiller() {
    for (std::size_t i = 0; i < kGaugeList.size(); ++i) Linkage.gauges[i] = kGaugeList[i]();
    Linkage.gauges[kGaugeList.size()] = nullptr;
    frame::SetGenericRoutineGauge(Linkage.gauges[0]);
  }
} gLinkageFiller;

}  // namespace

void AuxModuleInit() {
  AuxSoundOpen();
  AuxSoundLoad();
  frame::host::HostRegisterCallback(sdk::kCallbackPeriodic, frame::Shielded<AuxTick>);
}

void AuxModuleDeinit() {
  frame::host::HostUnregisterCallback(sdk::kCallbackPeriodic, frame::Shielded<AuxTick>);
  AuxSoundRelease();
  // The service keeps no listener of a module that is gone.
  AuxSaveLoad.Remove();
}

void AuxTick(uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
  if (AuxCallCount < UINT32_MAX) ++AuxCallCount;
  // On every call: the navigation complex may be loaded after this module, or again.
  AuxSaveLoad.Schedule(AuxCallCount, frame::Shielded<AuxStateSave>, frame::Shielded<AuxStateLoad>);
  if (AuxCallCount < kFirstWorkCall) return;
  frame::host::lookup_var(&gTick18Var);
  // Token 1 truncated toward zero, as an unsigned 32-bit number. A value that cannot be read as
  // one runs nothing and leaves the last tick as it was.
  int64_t wide = 0;
  if (!frame::CheckedTrunc(gTick18Var.var_value, wide)) return;
  const uint32_t tick = static_cast<uint32_t>(static_cast<uint64_t>(wide));
  if (tick > AuxLastTick18) AuxStep();
  // Followed on every call, so a counter that went back (a flight reload) is tracked down and its
  // next increase runs a step.
  AuxLastTick18 = tick;
}

// One step: the snapshot first, since both panels read it; the fire panel before the top panel.
void AuxStep() {
  AuxTakeSnapshot();
  AuxFirePanelUpdate();
  AuxTopPanelUpdate();
  ++AuxStepCount;
}

int32_t AuxStateSave(frame::ISaveLoadS* service) {
  AuxTopPanelSave(service);
  AuxFirePanelSave(service);
  return 0;
}

int32_t AuxStateLoad(frame::ISaveLoadS* service) {
  AuxTopPanelLoad(service);
  AuxFirePanelLoad(service);
  return 0;
}

}  // namespace auxgauge

// Every module exports its probes, the shipped one too; the simulator never calls it.
VK_MODULE_EXPORT int32_t VkProbe(const char* name, double* value, int32_t write) {
  try {
    return frame::ProbeAccess(name, value, write);
  } catch (...) {
    return 0;
  }
}
