// Module entry, lifecycle and the tick gate of the engineering systems.
#include "module.h"

#include <cmath>
#include <cstring>

#include "aircond/cabin.h"
#include "animation.h"
#include "core_init.h"
#include "electrical.h"
#include "fire/fire_panel.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "gauge_list.h"
#include "host_tables.h"
#include "master_update.h"
#include "paths.h"
#include "sdk/panels.h"
#include "shared_vars.h"
#include "sim_inputs.h"
#include "sound_bank.h"

using namespace engsystems;

extern "C" {

VK_EXPORTED sdk::ModuleLinkage<kGaugeList.size()> Linkage = {
    {0x13, frame::Shielded<ModuleInit>, frame::Shielded<ModuleDeinit>, 0, 0, 0x900}, {}};

// Table 0x2C is asked for and never called.
VK_IMPORT_TABLE({sdk::kTableHostData, nullptr}, {sdk::kTableCallbacks, nullptr},
                {sdk::kTableAircraft, nullptr}, {sdk::kTableWeather, nullptr},
                {sdk::kTableFlight, nullptr}, {0, nullptr});

}  // extern "C"

namespace engsystems {

// The global objects, constructed in this order when the library loads and destroyed in the
// reverse order when it unloads: the exchanger, then the engine order (drawn at once; simulation
// time still reads 0 then, so it takes the seed 5961).
ModuleExchanger Exchanger;
UniqueRandomSet EngineOrderSet(3, 1, 3, 100);
frame::SaveLoadClient SaveLoad;

uint32_t LastTick18 = 0;
VK_PROBE(LastTick18);
uintptr_t SaveLoadServicePtr = 0;
VK_PROBE(SaveLoadServicePtr);
uintptr_t HostHydraulicPtr1 = 0;
VK_PROBE(HostHydraulicPtr1);
uintptr_t HostHydraulicPtr2 = 0;
VK_PROBE(HostHydraulicPtr2);
uintptr_t HostHydraulicPtr3 = 0;
VK_PROBE(HostHydraulicPtr3);
int32_t HostHydraulicOverride1 = 0;
VK_PROBE(HostHydraulicOverride1);
int32_t HostHydraulicOverride2 = 0;
VK_PROBE(HostHydraulicOverride2);
int32_t HostHydraulicOverride3 = 0;
VK_PROBE(HostHydraulicOverride3);
double HostHydraulicValue1 = 0.0;
VK_PROBE(HostHydraulicValue1);
double HostHydraulicValue2 = 0.0;
VK_PROBE(HostHydraulicValue2);
double HostHydraulicValue3 = 0.0;
VK_PROBE(HostHydraulicValue3);

namespace {

// The gauge records are complete when the library has loaded, before the simulator reads them.
struct LinkageFiller {
  LinkageFiller() {
    for (std::size_t i = 0; i < kGaugeList.size(); ++i) Linkage.gauges[i] = kGaugeList[i]();
    Linkage.gauges[kGaugeList.size()] = nullptr;
    if (Linkage.gauges[0] != nullptr) frame::SetGenericRoutineGauge(Linkage.gauges[0]);
  }
} gLinkageFiller;

void WriteHostHydraulic(uintptr_t target, int32_t override, double value) {
  if (override == 0 || target == 0 || !std::isfinite(value)) return;
  std::memcpy(reinterpret_cast<void*>(target), &value, sizeof value);
}

}  // namespace

void LookUpHostHydraulicPointers() {
  HostHydraulicPtr1 = HostHydraulicPtr2 = HostHydraulicPtr3 = 0;
  const auto block = reinterpret_cast<uintptr_t>(HostHydraulicBlock());
  if (block == 0) return;
  HostHydraulicPtr1 = block + sdk::kHydraulicPressureOffsets[0];
  HostHydraulicPtr2 = block + sdk::kHydraulicPressureOffsets[1];
  HostHydraulicPtr3 = block + sdk::kHydraulicPressureOffsets[2];
}

void CacheHostHydraulicPointers() {
  HostHydraulicOverride1 = HostHydraulicOverride2 = HostHydraulicOverride3 = 0;
  LookUpHostHydraulicPointers();
}

void WriteHostHydraulicOverrides() {
  // Looked up at each write: the aircraft the simulator gives now, never one it has replaced.
  LookUpHostHydraulicPointers();
  WriteHostHydraulic(HostHydraulicPtr1, HostHydraulicOverride1, HostHydraulicValue1);
  WriteHostHydraulic(HostHydraulicPtr2, HostHydraulicOverride2, HostHydraulicValue2);
  WriteHostHydraulic(HostHydraulicPtr3, HostHydraulicOverride3, HostHydraulicValue3);
}

void ModuleInit() {
  BuildConfigPaths();
  SimToken614 = 0;
  UnitsCelsius = frame::host::get_units_enum("celsius");
  UnitsBool = frame::host::get_units_enum("bool");
  frame::host::HostRegisterCallback(sdk::kCallbackPeriodic, frame::Shielded<OnSimTick>);
  frame::host::HostRegisterCallback(sdk::kCallbackSecondary, frame::Shielded<OnSecondaryCallback>);

  GearControl::TokenSetup();
  RegisterHydroVariables();
  RegisterAnimationVariables();
  CacheHostHydraulicPointers();
  ElecInit();
  ApuInit();
  EngineInstrumentsInit();
  EngineControlInit();

  frame::host::register_key_event_handler(frame::Shielded<KeyEventHook>, nullptr);
  SoundBankInit();
  FireInit();
  CoreInit();
}

void ModuleDeinit() {
  GearControl::Deinit();
  UnregisterHydroVariables();
  UnpublishCommandHandlers();
  ApuDeinit();
  frame::host::HostUnregisterCallback(sdk::kCallbackSecondary,
                                      frame::Shielded<OnSecondaryCallback>);
  frame::host::HostUnregisterCallback(sdk::kCallbackPeriodic, frame::Shielded<OnSimTick>);
  frame::host::unregister_key_event_handler(frame::Shielded<KeyEventHook>, nullptr);
  SoundBankFree();
  // The service keeps no listener of a module that is gone. The exchanger closes with the
  // library.
  SaveLoad.Remove();
}

void OnSimTick(uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
  // Token 1 truncated toward zero, as an unsigned 32-bit number. A value that cannot be read as
  // one runs nothing and leaves the last tick as it was.
  int64_t wide = 0;
  if (!frame::CheckedTrunc(Token1.Refresh(), wide)) return;
  const uint32_t tick = static_cast<uint32_t>(static_cast<uint64_t>(wide));
  // Once however many ticks have passed; the hydraulic pressures the model flagged go into the
  // simulator after the whole update.
  if (tick > LastTick18) {
    MasterUpdate();
    WriteHostHydraulicOverrides();
  }
  // Followed on every call, so a counter that went back (a flight reload) is tracked down and its
  // next increase runs a tick.
  LastTick18 = tick;
}

void OnSecondaryCallback(uintptr_t, uintptr_t, uintptr_t, uintptr_t) {}

void KeyEventHook(uint32_t eventId, uint32_t, void*) {
  if (eventId == kExitRequestKeyEvent) CabinExitKeyHook();
}

}  // namespace engsystems

// Every module exports its probes, the shipped one too; the simulator never calls it.
VK_MODULE_EXPORT int32_t VkProbe(const char* name, double* value, int32_t write) {
  try {
    return frame::ProbeAccess(name, value, write);
  } catch (...) {
    return 0;
  }
}
