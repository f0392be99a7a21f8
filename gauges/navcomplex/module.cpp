// Module entry, lifecycle and the per-tick driver of the navigation complex.
#include "module.h"

#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/save_load.h"
#include "gauge_list.h"
#include "panel_state.h"
#include "setup.h"
#include "shared_state.h"
#include "throttle.h"

using namespace navcomplex;

extern "C" {

VK_EXPORTED sdk::ModuleLinkage<kGaugeList.size()> Linkage = {
    {0x13, ModuleInit, ModuleDeinit, 0, 0, 0x900}, {}};

VK_EXPORTED sdk::ImportTableRecord ImportTable = {{
    {sdk::kTablePanels, nullptr},
    {sdk::kTableHostData, nullptr},
    {sdk::kTableCallbacks, nullptr},
    {sdk::kTableAircraft, nullptr},
    {sdk::kTableOption, nullptr},
    {sdk::kTableWeather, nullptr},
    {sdk::kTableFlight, nullptr},
    {0, nullptr},
}};

}  // extern "C"

namespace navcomplex {

uint32_t FrameCounter = 0;
uint32_t LastTick18 = 0;
double StateLoadHoldStart = kNoHold;
int32_t StateLoadHoldRequest = 0;
uint32_t HostFlagAtInit = 0;
int32_t SauStuElecOnVarId = -1;
sdk::MODULE_VAR Tick18Var = {1, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR SimSecondsVar = {604, nullptr, 0, 0.0, 0.0};
frame::DataExchanger Exchanger;
uint32_t DriverSystemRuns = 0;
uint32_t DriverGaugeRuns = 0;
uint32_t DriverAlwaysRuns = 0;

namespace {

using TickFn = void (*)();

// The gauge records are complete when the library has loaded, before the simulator reads them.
struct LinkageFiller {
  LinkageFiller() {
    for (std::size_t i = 0; i < kGaugeList.size(); ++i) Linkage.gauges[i] = kGaugeList[i]();
    Linkage.gauges[kGaugeList.size()] = nullptr;
    frame::SetGenericRoutineGauge(Linkage.gauges[0]);
  }
} gLinkageFiller;

// The system group, in this order: joystick input, Doppler, air data, navigation computer,
// short-range navigation, autopilot, heading system (its first step sets the bus power that
// every later function of the tick reads), direction finders, VOR/ILS receivers and DME,
// recorder, instrument power feed, navigation-computer data and route files. Systems join at
// their place as they are built; an empty place is skipped.
TickFn SystemGroup[12] = {};

// The gauge group: the 68 gauge-side update functions in their fixed order.
TickFn GaugeGroup[68] = {};

// Run on every tick, held or not: sounds, cockpit variables, panel-state schedule.
TickFn AlwaysGroup[3] = {nullptr, nullptr, PanelStateSchedule};

void RunGroup(TickFn* group, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (group[i] != nullptr) group[i]();
  }
}

template <std::size_t N>
void RunGroup(TickFn (&group)[N]) {
  RunGroup(group, N);
}

}  // namespace

void VK_FSAPI ModuleInit() {
  ModuleSetup();
  // Game-controller devices open here.
  HostFlagAtInit = frame::host::HostGetOptionState();

  ABSU_BUST_1_KEY = 0;
  ABSU_BUST_2_KEY = 0;
  ABSU_BUST_3_KEY = 0;
  ABSU_BUST_KRY = 1;
  AbsuBooster1On = AbsuBooster2On = AbsuBooster3On = AbsuAnyBoosterOn = 0;
  KursMp1Powered = 0;
  KursMp2Powered = 0;
  BkkPowered = 0;

  SauStuElecOnVarId = frame::host::check_named_variable("sau_stu_elec_on");
  if (SauStuElecOnVarId == -1) {
    SauStuElecOnVarId = frame::host::register_named_variable("sau_stu_elec_on");
  }

  // The exchanger opens before the cockpit variables, sounds and models that use it.
  Exchanger.Open();

  // Then, in order: joystick input, cockpit variables, sounds, air-data variables, navigation
  // computer, short-range navigation, autopilot, heading system, recorder, altimeter, radio
  // altimeters, landing-light variables, route-file names.

  frame::SaveLoadServicePublish();
  PanelStateInitFlags();

  frame::host::HostRegisterCallback(sdk::kCallbackPeriodic, OnSimTick);
  frame::host::HostRegisterCallback(sdk::kCallbackEvent, OnFlightSaved);
  frame::host::HostRegisterCallback(sdk::kCallbackSecondary, OnSecondaryCallback);
}

void VK_FSAPI ModuleDeinit() {
  // Game-controller devices are released first.
  frame::host::HostUnregisterCallback(sdk::kCallbackPeriodic, OnSimTick);
  frame::host::HostUnregisterCallback(sdk::kCallbackEvent, OnFlightSaved);
  frame::host::HostUnregisterCallback(sdk::kCallbackSecondary, OnSecondaryCallback);
  // Sounds and cockpit variables are released here, before the exchanger they write closes.
  Exchanger.Close();
  // Then air-data and heading variables and the recorder.
  frame::SaveLoadServiceWithdraw();
  ThrottleKeyHandlerRemove();

  // The host option goes back on when it was on at initialisation and is off now.
  if (HostFlagAtInit != 0 && frame::host::HostGetOptionState() == 0) {
    frame::host::trigger_key_event(sdk::kKeyToggleHostOption, 0);
  }
}

void VK_FSAPI OnSimTick(uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
  frame::host::lookup_var(&Tick18Var);
  // The tick value: token 1 truncated toward zero, as an unsigned 32-bit number. A value that
  // cannot be read as one runs nothing and leaves the last tick as it was.
  int64_t wide = 0;
  if (!frame::CheckedTrunc(Tick18Var.var_value, wide)) return;
  const uint32_t tick = static_cast<uint32_t>(static_cast<uint64_t>(wide));

  if (tick > LastTick18) {
    HostStateRefresh();
    ++FrameCounter;
    frame::host::lookup_var(&SimSecondsVar);
    const double now = SimSecondsVar.var_value;
    if (StateLoadHoldRequest != 0) {
      StateLoadHoldStart = now;
      StateLoadHoldRequest = 0;
    }
    const bool held = StateLoadHoldStart != kNoHold && now - StateLoadHoldStart < 1.0;
    if (!held) {
      RunGroup(SystemGroup);
      ++DriverSystemRuns;
      RunGroup(GaugeGroup);
      ++DriverGaugeRuns;
    }
    RunGroup(AlwaysGroup);
    ++DriverAlwaysRuns;
  }
  // Followed on every call, so a counter that moves backwards is tracked down and its next
  // increase runs a tick.
  LastTick18 = tick;
}

void VK_FSAPI OnFlightSaved(uintptr_t event, uintptr_t data, uintptr_t, uintptr_t) {
  if (event != sdk::kEventFlightSaved || data == 0) return;
  PanelStateSaveToFile(reinterpret_cast<const void*>(data));
}

void VK_FSAPI OnSecondaryCallback(uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
  HostStructSetAngle(NoseWheelSteerAngle);
  if (AbsuReplayCmd1 != kNotSet) {
    frame::host::trigger_key_event(0x1009E, frame::TruncToWord(AbsuReplayCmd1));  // elevator
  }
  if (AbsuReplayCmd2 != kNotSet) {
    frame::host::trigger_key_event(0x1009F, frame::TruncToWord(AbsuReplayCmd2));  // aileron
  }
  frame::host::trigger_key_event(0x100AA, frame::TruncToWord(SORB_stab_pos_zad));  // stabilizer
  if (frame::host::HostGetOptionState() != 0) {
    frame::host::trigger_key_event(sdk::kKeyToggleHostOption, 0);
  }
}

}  // namespace navcomplex

// ---- probes for the stand-in -------------------------------------------------------------------

namespace {

using frame::ProbeType;

const frame::ProbeEntry kProbes[] = {
    {"FrameCounter", ProbeType::kUint32, &FrameCounter},
    {"LastTick18", ProbeType::kUint32, &LastTick18},
    {"StateLoadHoldStart", ProbeType::kDouble, &StateLoadHoldStart},
    {"StateLoadHoldRequest", ProbeType::kInt32, &StateLoadHoldRequest},
    {"HostFlagAtInit", ProbeType::kUint32, &HostFlagAtInit},
    {"SauStuElecOnVarId", ProbeType::kInt32, &SauStuElecOnVarId},
    {"DriverSystemRuns", ProbeType::kUint32, &DriverSystemRuns},
    {"DriverGaugeRuns", ProbeType::kUint32, &DriverGaugeRuns},
    {"DriverAlwaysRuns", ProbeType::kUint32, &DriverAlwaysRuns},
    {"RUD_1_POS", ProbeType::kDouble, &RUD_1_POS},
    {"RUD_2_POS", ProbeType::kDouble, &RUD_2_POS},
    {"RUD_3_POS", ProbeType::kDouble, &RUD_3_POS},
    {"NoseWheelSteerAngle", ProbeType::kDouble, &NoseWheelSteerAngle},
    {"AbsuReplayCmd1", ProbeType::kDouble, &AbsuReplayCmd1},
    {"AbsuReplayCmd2", ProbeType::kDouble, &AbsuReplayCmd2},
    {"SORB_stab_pos_zad", ProbeType::kDouble, &SORB_stab_pos_zad},
    {"ABSU_BUST_KRY", ProbeType::kInt32, &ABSU_BUST_KRY},
    {"PanelStateListenersRegistered", ProbeType::kInt32, &PanelStateListenersRegistered},
    {"PanelStateLoadDone", ProbeType::kInt32, &PanelStateLoadDone},
};

}  // namespace

VK_MODULE_EXPORT int32_t VkProbe(const char* name, double* value, int32_t write) {
  return frame::ProbeAccess(kProbes, sizeof kProbes / sizeof kProbes[0], name, value, write);
}
