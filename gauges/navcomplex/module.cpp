// Module entry, lifecycle and the per-tick driver of the navigation complex.
#include "module.h"

#include "cockpit_vars.h"
#include "flight/absu.h"
#include "flight/absu_panel.h"
#include "flight/absu_pitch.h"
#include "flight/absu_roll.h"
#include "flight/absu_tuning.h"
#include "flight/air_instruments.h"
#include "flight/altimeters.h"
#include "flight/annunciators.h"
#include "flight/attitude.h"
#include "flight/autothrottle_panel.h"
#include "flight/boosters.h"
#include "flight/breakers.h"
#include "flight/gear_trim.h"
#include "flight/gyros.h"
#include "flight/lights.h"
#include "flight/radio_alt.h"
#include "flight/recorder.h"
#include "flight/stabilizer.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/save_load.h"
#include "frame/shield.h"
#include "gauge_list.h"
#include "input/joystick.h"
#include "navigation/air_data.h"
#include "navigation/ark.h"
#include "navigation/doppler.h"
#include "navigation/heading.h"
#include "navigation/heading_panels.h"
#include "navigation/indicators.h"
#include "navigation/kursmp.h"
#include "navigation/nvu.h"
#include "navigation/nvu_counters.h"
#include "navigation/nvu_panels.h"
#include "navigation/nvu_route_files.h"
#include "navigation/radios.h"
#include "navigation/rsbn.h"
#include "panel_state.h"
#include "power_feed.h"
#include "published_vars.h"
#include "setup.h"
#include "sounds.h"
#include "throttle.h"
#include "tick_tokens.h"

using namespace navcomplex;

extern "C" {

VK_EXPORTED sdk::ModuleLinkage<kGaugeList.size()> Linkage = {
    {0x13, frame::Shielded<ModuleInit>, frame::Shielded<ModuleDeinit>, 0, 0, 0x900}, {}};

VK_IMPORT_TABLE({sdk::kTableHostData, nullptr}, {sdk::kTableCallbacks, nullptr},
                {sdk::kTableAircraft, nullptr}, {sdk::kTableOption, nullptr},
                {sdk::kTableWeather, nullptr}, {sdk::kTableFlight, nullptr}, {0, nullptr});

}  // extern "C"

namespace navcomplex {

uint32_t FrameCounter = 0;
VK_PROBE(FrameCounter);
uint32_t LastTick18 = 0;
VK_PROBE(LastTick18);
double StateLoadHoldStart = kNoHold;
VK_PROBE(StateLoadHoldStart);
int32_t StateLoadHoldRequest = 0;
VK_PROBE(StateLoadHoldRequest);
uint32_t HostFlagAtInit = 0;
VK_PROBE(HostFlagAtInit);
int32_t SauStuElecOnVarId = -1;
VK_PROBE(SauStuElecOnVarId);
sdk::MODULE_VAR Tick18Var = {1, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR SimSecondsVar = {604, nullptr, 0, 0.0, 0.0};
frame::DataExchanger Exchanger;
uint32_t DriverSystemRuns = 0;
VK_PROBE(DriverSystemRuns);
uint32_t DriverGaugeRuns = 0;
VK_PROBE(DriverGaugeRuns);
uint32_t DriverAlwaysRuns = 0;
VK_PROBE(DriverAlwaysRuns);

namespace {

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
// recorder, instrument power feed, navigation-computer data and route files. Each system's
// update joins its place, one a line, as the system is built.
void RunSystemGroup() {
  // Joystick input first: every system of the tick reads its channels and commands.
  JoystickUpdate();
  // Doppler and air data, then the navigation computer, which integrates with this tick's speeds.
  DissUpdate();
  SvsUpdate();
  NvuUpdate();
  // Short-range navigation: the computer takes its fix at the next tick.
  RsbnUpdate();
  // Autopilot, flight director, autothrottle and vertical gyros: they read the computer's values
  // of this tick and the heading, receivers and gauges of the previous one.
  AbsuUpdate();
  // Heading system: its first step copies the bus power that every later function reads.
  TksUpdate();
  // Direction finders: after the heading system, before the VOR/ILS receivers.
  ArkUpdate();
  // VOR/ILS receivers and DME: after the heading system, whose bus power gates the bearings at
  // the next tick.
  KursMpUpdate();
  // Recorder: after the receivers whose marker lamps it logs, before the instrument power feed.
  MsrpUpdate();
  // Instrument power feed: after every system model, before the gauge-side updates.
  PanelPowerFeed();
  // Route files and leg entry: after the computer's run of this tick, so an entry or a file read
  // reaches the computer at the next.
  NvuDataUpdate();
}

// The gauge group: the gauge-side update functions in their fixed order, after every system of
// the tick has run, so a gauge shows this tick's values.
void RunGaugeGroup() {
  // The NAV panels send a changed frequency before they read back what the simulator is tuned to;
  // the distance displays show this tick's smoothing; the course selectors read back their
  // courses after showing them.
  KursMpPult1Update();
  KursMpPult2Update();
  Isd1Update();
  Isd2Update();
  KursMpZpu1Update();
  KursMpZpu2Update();
  // The electronic altimeters read the host's altitude and setting once for both.
  Vbe1Update();
  Vbe2Update();
  // The heading-system panels: their timers run down and the power switches are copied for the
  // heading system's next run; the navigator's indicator takes this tick's headings.
  TksPultUpdate();
  TksGaPowerUpdate();
  Ush3Update();
  // The computer's annunciators, then its control panel, which makes the copies the computer
  // reads at its next run and the selector copy that the extra counter shows in this tick.
  NvuTablo1Update();
  NvuTablo1bUpdate();
  NvuV51PultUpdate();
  NvuV52Pult1Update();
  NvuV57PultUpdate();
  // The situation indicators: the captain's reads the copilot's course error of the last tick.
  PnpLeftUpdate();
  PnpRightUpdate();
  NvuV52Pult2Update();
  // The range and azimuth indicator before the panel, whose test timer runs down after it.
  RsbnPpdaUpdate();
  RsbnPultUpdate();
  // The autopilot panel: the turn handle and pitch wheel from the joystick, the alignment pulse.
  AbsuPultUpdate();
  // The radio altimeters: the first hands the autopilot its height for the next tick.
  Rv5m1Update();
  Rv5m2Update();
  IkuUpdate();
  Iku2pUpdate();
  // The annunciator boards, the angle-of-attack test switch, the exterior lights, then the lamp
  // test's countdown, so a press shows on every board for its full hold.
  Tablo1Update();
  Tablo3Update();
  Tablo2Update();
  Tablo71Update();
  Tablo72Update();
  Tablo73Update();
  Tablo74Update();
  Tablo75Update();
  Tablo6aUpdate();
  Tablo6abUpdate();
  AuaspTestUpdate();
  LandingLightsUpdate();
  BeaconLightUpdate();
  LampTestUpdate();
  UshDbUpdate();
  // The radio heads show this tick's frequencies.
  Com1FrUpdate();
  Com2FrUpdate();
  // The barometric altimeters, then the air-data instruments.
  UvidFUpdate();
  UvoUpdate();
  Uvo2pUpdate();
  Um1Update();
  UsIUpdate();
  UsI2pUpdate();
  AuaspUpdate();
  DmeUpdate();
  Dme2pUpdate();
  // The intercom after the direction finders and receivers it reads.
  SpuPultUpdate();
  AtPultUpdate();
  NvuV52DopPultUpdate();
  // The gear lever, the remaining boards, then the stabilizer and trim controls and lamps.
  GearKranUpdate();
  Tablo201Update();
  Tablo203Update();
  StabManualUpdate();
  TabloTrimUpdate();
  TabloTrimBUpdate();
  TabloStabUpdate();
  UpsUpdate();
  Ip3PultUpdate();
  EupUpdate();
  // The recorder panel's timers and the coefficient editor's header, save and lamp.
  MsrpPultUpdate();
  ApServiceUpdate();
  // Last: the left attitude indicator's validity for the other modules.
  PkpLeftUpdate();
}

// Run on every tick, held or not: sounds, cockpit variables (they read the power slots that the
// systems test on the next tick), then the panel-state schedule (it registers the save/load
// listeners and loads the flight's state at its ticks; the sounds see a restored panel on the
// next tick, while the clicks are still held).
void RunAlwaysGroup() {
  SoundUpdate();
  VcVarsUpdate();
  PanelStateSchedule();
}

// A restored state holds the models for one second of simulation time from the tick that took
// it; a time before that start (another flight loaded) ends the hold.
bool Held(double now) {
  if (StateLoadHoldStart == kNoHold) return false;
  const double sinceStart = now - StateLoadHoldStart;
  return sinceStart >= 0.0 && sinceStart < 1.0;
}

}  // namespace

void ModuleInit() {
  ModuleSetup();
  // Game-controller devices open here.
  JoyInit();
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
  JoystickInit();
  VcVarsInit();
  SoundInit();
  DissVarsRegister();
  NvuInit();
  RsbnInit();
  AbsuInit();
  TksInit();
  MsrpInit();
  Vbe1Init();
  Rv5m1Init();
  Rv5m2Init();
  LandingLightVarsRegister();
  NvuRouteFileNames();

  frame::SaveLoadServicePublish();
  PanelStateInitFlags();

  frame::host::HostRegisterCallback(sdk::kCallbackPeriodic, frame::Shielded<OnSimTick>);
  frame::host::HostRegisterCallback(sdk::kCallbackEvent, frame::Shielded<OnFlightSaved>);
  frame::host::HostRegisterCallback(sdk::kCallbackSecondary, frame::Shielded<OnSecondaryCallback>);
}

void ModuleDeinit() {
  // Game-controller devices are released first.
  JoyReleaseAll();
  frame::host::HostUnregisterCallback(sdk::kCallbackPeriodic, frame::Shielded<OnSimTick>);
  frame::host::HostUnregisterCallback(sdk::kCallbackEvent, frame::Shielded<OnFlightSaved>);
  frame::host::HostUnregisterCallback(sdk::kCallbackSecondary,
                                      frame::Shielded<OnSecondaryCallback>);
  // Sounds and cockpit variables are released here, before the exchanger they write closes.
  SoundRelease();
  VcVarsUnregister();
  Exchanger.Close();
  // Then air-data and heading variables and the recorder.
  DissVarsUnregister();
  TksVarsUnregister();
  MsrpClose();
  frame::SaveLoadServiceWithdraw();
  ThrottleKeyHandlerRemove();

  // The host option goes back on when it was on at initialisation and is off now.
  if (HostFlagAtInit != 0 && frame::host::HostGetOptionState() == 0) {
    frame::host::trigger_key_event(sdk::kKeyToggleHostOption, 0);
  }
}

void TakeTickCounter(sdk::MODULE_VAR& var) {
  var.var_old = var.var_value;
  var.var_value = Tick18Var.var_value;
}

void TakeSimSeconds(sdk::MODULE_VAR& var) {
  var.var_old = var.var_value;
  var.var_value = SimSecondsVar.var_value;
}

void OnSimTick(uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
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
    if (!Held(now)) {
      RunSystemGroup();
      ++DriverSystemRuns;
      RunGaugeGroup();
      ++DriverGaugeRuns;
    }
    RunAlwaysGroup();
    ++DriverAlwaysRuns;
  }
  // Followed on every call, so a counter that moves backwards is tracked down and its next
  // increase runs a tick.
  LastTick18 = tick;
}

void OnFlightSaved(uintptr_t event, uintptr_t data, uintptr_t, uintptr_t) {
  if (event != sdk::kEventFlightSaved || data == 0) return;
  PanelStateSaveToFile(reinterpret_cast<const void*>(data));
}

void OnSecondaryCallback(uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
  HostStructSetAngle(NoseWheelSteerAngle);
  // A command that is not finite is not sent.
  if (AbsuReplayCmd1 != kNotSet) AbsuSendAxisKey(kKeyElevator, AbsuReplayCmd1);
  if (AbsuReplayCmd2 != kNotSet) AbsuSendAxisKey(kKeyAileron, AbsuReplayCmd2);
  AbsuSendAxisKey(kKeyStabilizer, SORB_stab_pos_zad);
  if (frame::host::HostGetOptionState() != 0) {
    frame::host::trigger_key_event(sdk::kKeyToggleHostOption, 0);
  }
}

}  // namespace navcomplex

// Every module exports its probes, the shipped one too; the simulator never calls it.
VK_MODULE_EXPORT int32_t VkProbe(const char* name, double* value, int32_t write) {
  try {
    return frame::ProbeAccess(name, value, write);
  } catch (...) {
    return 0;
  }
}
