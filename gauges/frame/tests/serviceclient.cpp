// A small gauge module that uses the shared services the way the other gauge modules do, for
// the scenarios and the tests through the stand-in: it holds the data exchanger from library load
// to unload, writes and reads the slots its probes name, and keeps three values with the saved
// flight through the save/load service (bound during its first three calls, registered from its
// fourth with the service published now, withdrawn at unload). Its probes also make it call the
// service's table as any module may (serviceclient.h) and show what its listeners saw.
#include "serviceclient.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "frame/exchanger.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/save_load.h"

namespace {

using namespace serviceclient;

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
uint32_t gWord = 0;
double gLongValue = 0.0;
uint32_t gSaveCalls = 0;
uint32_t gLoadCalls = 0;
// What the load listener's GetValue gave for names a state file never holds whole.
double gLongFullValue = 0.0;  // the long name uncut
double gAbsentValue = 0.0;
double gNullNameValue = 0.0;
// The binding: 1 once the table is found, 1 once the listeners are registered; the type of the
// published service variable at the latest call (0: not published).
int32_t gBound = 0;
int32_t gRegistered = 0;
uint32_t gPublishedType = 0;
// 0 keeps the listeners of the save listener's own from being registered at the fourth call.
int32_t gAutoRegister = 1;
// Misbehaviour of the save listener, once each: a save of its own, an exception.
int32_t gNestedSave = 0;
int32_t gThrowInSave = 0;
// Driving the table (serviceclient.h).
int32_t gAction = kNone;
double gCallLog = 0.0;
double gLoadedA = 0.0;
double gLoadedShared = 0.0;
double gOutsideValue = 0.0;

void Log(int digit) { gCallLog = gCallLog * 10.0 + digit; }

// The state file of the flight the simulator has open.
std::string StatePath() {
  std::array<char, sdk::kFlightInfoSize> info{};
  frame::host::HostGetFlightInfo(info.data());
  info.back() = '\0';
  return std::string(info.data() + sdk::kFlightInfoPathOffset) + frame::kStateFileSuffix;
}

int32_t VK_FSAPI SaveState(frame::ISaveLoadS* service) {
  ++gSaveCalls;
  service->SetValue("CLIENT_value", gValue);
  service->SetValue("CLIENT_count", gCount);
  service->SetValue("CLIENT_word", gWord);
  service->SetValue(kLongName, gLongValue);
  if (gNestedSave != 0) {
    gNestedSave = 0;
    service->Save(StatePath().c_str());
  }
  if (gThrowInSave != 0) {
    gThrowInSave = 0;
    throw std::runtime_error("a save listener that fails");
  }
  return 0;
}

int32_t VK_FSAPI LoadState(frame::ISaveLoadS* service) {
  ++gLoadCalls;
  frame::LoadSavedValue(service, "CLIENT_value", gValue);
  frame::LoadSavedValue(service, "CLIENT_count", gCount);
  frame::LoadSavedValue(service, "CLIENT_word", gWord);
  frame::LoadSavedValue(service, kLongNameAsSaved, gLongValue);
  gLongFullValue = service->GetValue(kLongName);
  gAbsentValue = service->GetValue("CLIENT_absent");
  gNullNameValue = service->GetValue(nullptr);
  return 0;
}

int32_t VK_FSAPI SaveA(frame::ISaveLoadS* service) {
  Log(kLogSaveA);
  service->SetValue("A_value", 1.5);
  service->SetValue("shared", 1.0);
  return 0;
}

int32_t VK_FSAPI SaveB(frame::ISaveLoadS* service) {
  Log(kLogSaveB);
  service->SetValue("B_value", -2.0);
  service->SetValue("shared", 2.0);
  return 0;
}

int32_t VK_FSAPI SaveRemovingB(frame::ISaveLoadS* service) {
  Log(kLogSaveRemovingB);
  service->RemoveSaveListener(SaveB);
  return 0;
}

int32_t VK_FSAPI LoadA(frame::ISaveLoadS* service) {
  Log(kLogLoadA);
  gLoadedA = service->GetValue("A_value");
  return 0;
}

int32_t VK_FSAPI LoadB(frame::ISaveLoadS* service) {
  Log(kLogLoadB);
  gLoadedShared = service->GetValue("shared");
  return 0;
}

void Act(frame::ISaveLoadS* table, int32_t action) {
  switch (action) {
    case kAddSaveA:
      table->AddSaveListener(SaveA);
      break;
    case kAddSaveB:
      table->AddSaveListener(SaveB);
      break;
    case kAddSaveNull:
      table->AddSaveListener(nullptr);
      break;
    case kAddSaveRemovingB:
      table->AddSaveListener(SaveRemovingB);
      break;
    case kAddLoadA:
      table->AddLoadListener(LoadA);
      break;
    case kAddLoadB:
      table->AddLoadListener(LoadB);
      break;
    case kRemoveSaveB:
      table->RemoveSaveListener(SaveB);
      break;
    case kRemoveLoadA:
      table->RemoveLoadListener(LoadA);
      break;
    case kRemoveLoadB:
      table->RemoveLoadListener(LoadB);
      break;
    case kSave:
      table->Save(StatePath().c_str());
      break;
    case kSaveEmptyPath:
      table->Save("");
      break;
    case kSaveNullPath:
      table->Save(nullptr);
      break;
    case kLoad:
      table->Load(StatePath().c_str());
      break;
    case kLoadNullPath:
      table->Load(nullptr);
      break;
    case kSetValueOutside:
      table->SetValue("stray", 5.0);
      break;
    case kGetValueOutside:
      gOutsideValue = table->GetValue("A_value");
      break;
    default:
      break;
  }
}

void VK_FSAPI OnCall(uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
  ++gCalls;
  if (gCalls <= 3 || gAutoRegister != 0) gSaveLoad.Schedule(gCalls, SaveState, LoadState);
  gBound = gSaveLoad.table() != nullptr ? 1 : 0;
  gRegistered = gSaveLoad.registered() ? 1 : 0;
  sdk::MODULE_VAR service = {};
  frame::host::initialize_var_by_name(&service, frame::kSaveLoadServiceName);
  gPublishedType = service.var_ptr != nullptr ? service.var_type : 0;

  const int32_t action = gAction;
  gAction = kNone;
  // Only a table that is still published is called: its owner may be gone.
  if (action != kNone && gSaveLoad.table() != nullptr && service.var_ptr == gSaveLoad.table()) {
    Act(gSaveLoad.table(), action);
  }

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
VK_IMPORT_TABLE({sdk::kTableCallbacks, nullptr}, {sdk::kTableFlight, nullptr}, {0, nullptr});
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
VK_PROBE_NAMED("Word", gWord);
VK_PROBE_NAMED("LongValue", gLongValue);
VK_PROBE_NAMED("SaveCalls", gSaveCalls);
VK_PROBE_NAMED("LoadCalls", gLoadCalls);
VK_PROBE_NAMED("LongFullValue", gLongFullValue);
VK_PROBE_NAMED("AbsentValue", gAbsentValue);
VK_PROBE_NAMED("NullNameValue", gNullNameValue);
VK_PROBE_NAMED("Bound", gBound);
VK_PROBE_NAMED("Registered", gRegistered);
VK_PROBE_NAMED("PublishedType", gPublishedType);
VK_PROBE_NAMED("AutoRegister", gAutoRegister);
VK_PROBE_NAMED("NestedSave", gNestedSave);
VK_PROBE_NAMED("ThrowInSave", gThrowInSave);
VK_PROBE_NAMED("Action", gAction);
VK_PROBE_NAMED("CallLog", gCallLog);
VK_PROBE_NAMED("LoadedA", gLoadedA);
VK_PROBE_NAMED("LoadedShared", gLoadedShared);
VK_PROBE_NAMED("OutsideValue", gOutsideValue);
}  // namespace

VK_MODULE_EXPORT int32_t VkProbe(const char* name, double* value, int32_t write) {
  return frame::ProbeAccess(name, value, write);
}
