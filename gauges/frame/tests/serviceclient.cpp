// A small gauge module that uses the shared services the way the other gauge modules do, for
// the scenarios: it holds the data exchanger from library load to unload, writes and reads the
// slots its probes name, and keeps three values with the saved flight through the save/load
// service (bound during its first three calls, registered at its fourth, withdrawn at unload).
#include <cstdint>

#include "frame/exchanger.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/save_load.h"

namespace {

// Longer than the 30 characters a state file keeps of a name.
constexpr char kLongName[] = "CLIENT_a_name_longer_than_thirty_characters";
constexpr char kLongNameAsSaved[] = "CLIENT_a_name_longer_than_thir";

frame::DataExchanger gExchanger;
struct OpenAtLoad {
  OpenAtLoad() { gExchanger.Open(); }
} gOpenAtLoad;

frame::SaveLoadClient gSaveLoad;

uint32_t gCalls = 0;
// Exchanger: the slot read on every call and what it gave; a write made once on the next call.
int32_t gReadSlot = -1;
double gReadValue = 0.0;
int32_t gWriteSlot = -1;
double gWriteValue = 0.0;
int32_t gWriteOk = -1;
// State kept with the flight.
double gValue = 0.0;
int32_t gCount = 0;
double gLongValue = 0.0;
uint32_t gSaveCalls = 0;
uint32_t gLoadCalls = 0;

int32_t VK_FSAPI SaveState(frame::ISaveLoadS* service) {
  ++gSaveCalls;
  service->SetValue("CLIENT_value", gValue);
  service->SetValue("CLIENT_count", gCount);
  service->SetValue(kLongName, gLongValue);
  return 0;
}

int32_t VK_FSAPI LoadState(frame::ISaveLoadS* service) {
  ++gLoadCalls;
  frame::LoadSavedValue(service, "CLIENT_value", gValue);
  frame::LoadSavedValue(service, "CLIENT_count", gCount);
  frame::LoadSavedValue(service, kLongNameAsSaved, gLongValue);
  return 0;
}

void VK_FSAPI OnCall(uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
  ++gCalls;
  gSaveLoad.Schedule(gCalls, SaveState, LoadState);
  if (gWriteSlot >= 0) {
    gWriteOk = gExchanger.WriteSlot(gWriteSlot, gWriteValue) ? 1 : 0;
    gWriteSlot = -1;
  }
  if (gReadSlot >= 0) gReadValue = gExchanger.ReadSlot(gReadSlot);
}

void VK_FSAPI Init() { frame::host::HostRegisterCallback(sdk::kCallbackPeriodic, OnCall); }

void VK_FSAPI Deinit() {
  frame::host::HostUnregisterCallback(sdk::kCallbackPeriodic, OnCall);
  gSaveLoad.Remove();
}

}  // namespace

extern "C" {
VK_EXPORTED sdk::ModuleLinkage<0> Linkage = {{0x13, Init, Deinit, 0, 0, 0x900}, {}};
VK_EXPORTED sdk::ImportTableRecord ImportTable = {
    {{sdk::kTablePanels, nullptr}, {sdk::kTableCallbacks, nullptr}, {0, nullptr}}};
}

namespace {
VK_PROBE_NAMED("Calls", gCalls);
VK_PROBE_NAMED("ReadSlot", gReadSlot);
VK_PROBE_NAMED("ReadValue", gReadValue);
VK_PROBE_NAMED("WriteSlot", gWriteSlot);
VK_PROBE_NAMED("WriteValue", gWriteValue);
VK_PROBE_NAMED("WriteOk", gWriteOk);
VK_PROBE_NAMED("Value", gValue);
VK_PROBE_NAMED("Count", gCount);
VK_PROBE_NAMED("LongValue", gLongValue);
VK_PROBE_NAMED("SaveCalls", gSaveCalls);
VK_PROBE_NAMED("LoadCalls", gLoadCalls);
}  // namespace

VK_MODULE_EXPORT int32_t VkProbe(const char* name, double* value, int32_t write) {
  return frame::ProbeAccess(name, value, write);
}
