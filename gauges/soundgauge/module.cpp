// Module entry, lifecycle and the periodic callback of the crew-voice module. The voice work runs
// in the call-out object's own threads; the frame only starts, enables and stops them.
#include "module.h"

#include "check_cards.h"
#include "checklist_gauges.h"
#include "crew_sounds.h"
#include "flap_reply.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "gauge_list.h"

using namespace soundgauge;

extern "C" {

VK_EXPORTED sdk::ModuleLinkage<kGaugeList.size()> Linkage = {
    {0x13, frame::Shielded<ModuleInit>, frame::Shielded<ModuleDeinit>, 0, 0, 0x800}, {}};

VK_IMPORT_TABLE({sdk::kTableCallbacks, nullptr}, {0, nullptr});

}  // extern "C"

namespace soundgauge {

std::atomic<CCrewSounds*> CrewSounds{nullptr};
CCheckCards* CheckCards = nullptr;
int32_t InfoWindowIdent = 0;
VK_PROBE(InfoWindowIdent);
bool InfoWindowOpen = false;
VK_PROBE(InfoWindowOpen);
uint32_t SoundCallCount = 0;
VK_PROBE(SoundCallCount);
uint32_t SoundLastCallCount = 0;
VK_PROBE(SoundLastCallCount);
// Opened when the library loads, closed when it unloads.
frame::DataExchanger ModuleExchanger;

namespace {

frame::SaveLoadClient gSaveLoad;

// The gauge records are complete when the library has loaded, before the simulator reads them;
// the module's exchanger opens with them.
struct LinkageFiller {
  LinkageFiller() {
    for (std::size_t i = 0; i < kGaugeList.size(); ++i) Linkage.gauges[i] = kGaugeList[i]();
    Linkage.gauges[kGaugeList.size()] = nullptr;
    frame::SetGenericRoutineGauge(Linkage.gauges[0]);
    ModuleExchanger.Open(frame::ExchangerEvents::kAllOrNone);
  }
  ~LinkageFiller() { ModuleExchanger.Close(); }
} gLinkageFiller;

}  // namespace

void ModuleInit() {
  if (CheckCards == nullptr) CheckCards = new CCheckCards(kCheckCardsIni, &CardPage);
  if (CrewSounds.load() == nullptr) CrewSounds = new CCrewSounds(kCrewVoicesIni);
  InfoWindowIdent = CheckCards->config().infoPanelId;
  FlapReplyInit();
  FlapKeyHandlerInstall();
  frame::host::HostRegisterCallback(sdk::kCallbackPeriodic, frame::Shielded<OnSimTick>);
  SoundCallCount = 0;
  SoundLastCallCount = 0;
  gSaveLoad = frame::SaveLoadClient();
}

void ModuleDeinit() {
  frame::host::HostUnregisterCallback(sdk::kCallbackPeriodic, frame::Shielded<OnSimTick>);
  FlapKeyHandlerRemove();
  gSaveLoad.Remove();
  // The checklist's worker ends at once, whatever it waits for.
  delete CheckCards;
  CheckCards = nullptr;
  CCrewSounds* crew = CrewSounds.load();
  // The call-out object ends its waits first, so a pending flap reply that uses it finishes;
  // the object goes only after the reply's thread has ended.
  if (crew != nullptr) crew->BeginEnding();
  FlapReplyStop();
  CrewSounds = nullptr;
  delete crew;
}

void OnSimTick(uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
  ++SoundCallCount;
  CCrewSounds* crew = CrewSounds.load();
  // Calls 1 to 3 look the service up; from call 4 on the listeners are registered with the one
  // published now (the navigation complex may be loaded after this module, or again).
  gSaveLoad.Schedule(SoundCallCount, frame::Shielded<CrewStateSave>,
                     frame::Shielded<CrewStateLoad>);
  if (SoundCallCount < kFirstEnabledCall) {
    if (crew != nullptr) crew->SetEnabled(false);
  } else if (SoundCallCount > SoundLastCallCount && crew != nullptr) {
    crew->SetEnabled(true);
  }
  SoundLastCallCount = SoundCallCount;
}

int32_t CrewStateSave(frame::ISaveLoadS* service) {
  if (CCrewSounds* crew = CrewSounds.load()) crew->SaveState(service);
  if (CheckCards != nullptr) CheckCards->SaveState(service);
  return 0;
}

int32_t CrewStateLoad(frame::ISaveLoadS* service) {
  if (CCrewSounds* crew = CrewSounds.load()) crew->LoadState(service);
  if (CheckCards != nullptr) CheckCards->LoadState(service);
  return 0;
}

}  // namespace soundgauge

// Every module exports its probes, the shipped one too; the simulator never calls it.
VK_MODULE_EXPORT int32_t VkProbe(const char* name, double* value, int32_t write) {
  try {
    return frame::ProbeAccess(name, value, write);
  } catch (...) {
    return 0;
  }
}
