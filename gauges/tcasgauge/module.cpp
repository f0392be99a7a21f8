// Module entry, lifecycle and the periodic callback of the traffic module.
#include "module.h"

#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "gauge_list.h"
#include "platform/drawing.h"
#include "tcas_config.h"
#include "tcas_core.h"
#include "tcas_display.h"
#include "tcas_panel.h"
#include "tcas_sound.h"
#include "tcas_state.h"
#include "traffic.h"

using namespace tcasgauge;

extern "C" {

VK_EXPORTED sdk::ModuleLinkage<kGaugeList.size()> Linkage = {
    {0x13, frame::Shielded<ModuleInit>, frame::Shielded<ModuleDeinit>, 0, 0, 0x800}, {}};

VK_IMPORT_TABLE({sdk::kTableCallbacks, nullptr}, {0, nullptr});

}  // extern "C"

namespace tcasgauge {

uint32_t TcasCallCount = 0;
VK_PROBE(TcasCallCount);
uint32_t TcasLastTick18 = 0;
VK_PROBE(TcasLastTick18);
uint32_t TcasWorkRuns = 0;
VK_PROBE(TcasWorkRuns);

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

// One tick's work, in this order: the configuration keys due (on the first tick and after the
// panel's reload), the threat logic (own state, operation, tracking, classes, advisory), then the
// panel and transponder update and the aural alerts, which show and speak what the logic decided
// this tick.
void RunTick() {
  if (TcasConfigReloadDue != 0) {
    TcasConfigReadTraffic();
    TcasConfigReloadDue = 0;
  }
  TcasCore();
  TcasPanelUpdate();
  TcasSoundUpdate();
}

}  // namespace

void ModuleInit() {
  TrafficOpen();
  TcasPathsInit();
  frame::host::HostRegisterCallback(sdk::kCallbackPeriodic, frame::Shielded<TcasTick>);
  TcasConfigReadInit();
  TcasCoreInit();
  TcasConfigReloadDue = 1;
  TcasSoundInit();
}

void ModuleDeinit() {
  TcasSoundRelease();
  frame::host::HostUnregisterCallback(sdk::kCallbackPeriodic, frame::Shielded<TcasTick>);
  TcasSaveLoadRemove();
  // The displays' own bitmaps, fonts and pens: nothing draws any more.
  TcasDisplayRelease();
  TcasPanelRelease();
  platform::ReleaseDrawingCaches();
  TrafficClose();
}

void TcasTick(uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
  ++TcasCallCount;
  // On every call: the navigation complex may be loaded after this module, or again.
  TcasSaveLoadRegister(TcasCallCount);
  if (TcasCallCount < kFirstWorkCall) return;
  frame::host::lookup_var(&gTick18Var);
  // The tick value: token 1 truncated toward zero, as an unsigned 32-bit number. A value that
  // cannot be read as one runs nothing and leaves the last tick as it was.
  int64_t wide = 0;
  if (!frame::CheckedTrunc(gTick18Var.var_value, wide)) return;
  const uint32_t tick = static_cast<uint32_t>(static_cast<uint64_t>(wide));
  if (tick > TcasLastTick18) {
    RunTick();
    ++TcasWorkRuns;
  }
  // Followed on every call, so a counter that moves backwards is tracked down and its next
  // increase runs a tick.
  TcasLastTick18 = tick;
}

}  // namespace tcasgauge

// Every module exports its probes, the shipped one too; the simulator never calls it.
VK_MODULE_EXPORT int32_t VkProbe(const char* name, double* value, int32_t write) {
  try {
    return frame::ProbeAccess(name, value, write);
  } catch (...) {
    return 0;
  }
}
