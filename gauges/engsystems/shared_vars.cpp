/*
 * Runs the module's run-time boundary. The hydraulic and lighting globals are published by name
 * from kHydroVariables, and the two command handlers are published as pointer variables; both are
 * withdrawn under the same names. BindSharedVariables looks up the navigation complex's names each
 * tick, stores their addresses in NavVarAddresses and refreshes the throttle, lamp-test,
 * booster-guard and flaps copies, falling back to defaults when a name is missing.
 * ExchangeSharedData reads four exchanger slots first and then writes the systems' state into the
 * outgoing slots. The order matters because ArdAt650 is computed from the setting read in the same
 * call.
 */
#include "shared_vars.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "aircond/skv.h"
#include "apu/apu.h"
#include "cockpit/agr72.h"
#include "cockpit/small_gauges.h"
#include "electrical.h"
#include "engines/engine_instruments.h"
#include "engines/engine_start.h"
#include "frame/convert.h"
#include "frame/exchanger_slots.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "fuel/fuel_panel.h"
#include "fuel/fuel_system.h"
#include "gear/gear.h"
#include "hydraulics/hydraulics.h"
#include "module.h"
#include "sim_inputs.h"

namespace engsystems {

using namespace frame::xchg;

// The host is handed these globals' addresses through kHydroVariables, so the storage has to stay
// put for as long as the names are registered.
frame::PublishedDouble HYDRO_SET_1_V = 0.0;
VK_PROBE(HYDRO_SET_1_V);
frame::PublishedDouble HYDRO_SET_1_P = 0.0;
VK_PROBE(HYDRO_SET_1_P);
frame::PublishedDouble HYDRO_SET_2_V = 0.0;
VK_PROBE(HYDRO_SET_2_V);
frame::PublishedDouble HYDRO_SET_2_P = 0.0;
VK_PROBE(HYDRO_SET_2_P);
frame::PublishedDouble HYDRO_SET_3_V = 0.0;
VK_PROBE(HYDRO_SET_3_V);
frame::PublishedDouble HYDRO_SET_3_P = 0.0;
VK_PROBE(HYDRO_SET_3_P);
frame::PublishedDouble HYDRO_SET_1_EF = 0.0;
VK_PROBE(HYDRO_SET_1_EF);
frame::PublishedDouble HYDRO_SET_2_EF = 0.0;
VK_PROBE(HYDRO_SET_2_EF);
frame::PublishedDouble HYDRO_SET_3_EF = 0.0;
VK_PROBE(HYDRO_SET_3_EF);
int32_t HYDRO_RA56_PITCH1 = 0;
VK_PROBE(HYDRO_RA56_PITCH1);
int32_t HYDRO_RA56_PITCH2 = 0;
VK_PROBE(HYDRO_RA56_PITCH2);
int32_t HYDRO_RA56_PITCH3 = 0;
VK_PROBE(HYDRO_RA56_PITCH3);
int32_t HYDRO_RA56_BANK1 = 0;
VK_PROBE(HYDRO_RA56_BANK1);
int32_t HYDRO_RA56_BANK2 = 0;
VK_PROBE(HYDRO_RA56_BANK2);
int32_t HYDRO_RA56_BANK3 = 0;
VK_PROBE(HYDRO_RA56_BANK3);
int32_t HYDRO_RA56_YAW1 = 0;
VK_PROBE(HYDRO_RA56_YAW1);
int32_t HYDRO_RA56_YAW2 = 0;
VK_PROBE(HYDRO_RA56_YAW2);
int32_t HYDRO_RA56_YAW3 = 0;
VK_PROBE(HYDRO_RA56_YAW3);
int32_t HYDRO_RA56_KOLC_SWITCH = 1;
VK_PROBE(HYDRO_RA56_KOLC_SWITCH);
// These two flags are packed into XchgLightingMode as QV_GAUGE_LIGHT + 2 * QV_PANEL_LIGHT: gauge
// light alone gives 1, panel light alone 2, both 3.
int32_t QV_PANEL_LIGHT = 0;
VK_PROBE(QV_PANEL_LIGHT);
int32_t QV_GAUGE_LIGHT = 0;
VK_PROBE(QV_GAUGE_LIGHT);

// BindSharedVariables overwrites these every tick and puts a default back whenever the name it
// copies from is not published.
double ThrottleCommand1 = 0.0;
VK_PROBE(ThrottleCommand1);
double ThrottleCommand2 = 0.0;
VK_PROBE(ThrottleCommand2);
double ThrottleCommand3 = 0.0;
VK_PROBE(ThrottleCommand3);
int32_t LampTestActive = 0;
VK_PROBE(LampTestActive);
int32_t BoosterGuardCopy = 0;
VK_PROBE(BoosterGuardCopy);
// Starts equal to kNoFlapsCommand, so before the first bind it already reads as no command.
int32_t FlapsCommand = 0x10000;
VK_PROBE(FlapsCommand);
int32_t SharedVarsBound = 0;
VK_PROBE(SharedVarsBound);

// Filled from exchanger slots by ExchangeSharedData. A refused read leaves the value from the last
// accepted read.
int32_t SirenSwitchRequest = 0;
VK_PROBE(SirenSwitchRequest);
int32_t SpeakerSwitchRequest = 0;
VK_PROBE(SpeakerSwitchRequest);
double ArdSettingMmHg = 0.0;
VK_PROBE(ArdSettingMmHg);
int32_t DoorHeatingBreaker = 0;
VK_PROBE(DoorHeatingBreaker);
int32_t GearVentBreaker = 0;
VK_PROBE(GearVentBreaker);
// Starts at 2. GearSummaryFor carries the previous value through mixed leg states, so 2 stands
// until the legs first agree or one reads 0.
int32_t GearSummary = 2;
VK_PROBE(GearSummary);
int32_t ArdAt650 = 0;
VK_PROBE(ArdAt650);

namespace {

// The flaps copy's value while "FlapsCmdFSUToEQ" is not published.
constexpr int32_t kNoFlapsCommand = 0x10000;

// Name, host type and address for each published variable. RegisterHydroVariables and
// UnregisterHydroVariables both walk this table, so an entry added here is also withdrawn.
const frame::host::PublishedVariable kHydroVariables[] = {
    {"HYDRO_SET_1_V", sdk::kVarTypeFloat64Hydro, &HYDRO_SET_1_V},
    {"HYDRO_SET_1_P", sdk::kVarTypeFloat64Hydro, &HYDRO_SET_1_P},
    {"HYDRO_SET_2_V", sdk::kVarTypeFloat64Hydro, &HYDRO_SET_2_V},
    {"HYDRO_SET_2_P", sdk::kVarTypeFloat64Hydro, &HYDRO_SET_2_P},
    {"HYDRO_SET_3_V", sdk::kVarTypeFloat64Hydro, &HYDRO_SET_3_V},
    {"HYDRO_SET_3_P", sdk::kVarTypeFloat64Hydro, &HYDRO_SET_3_P},
    {"HYDRO_SET_1_EF", sdk::kVarTypeFloat64Hydro, &HYDRO_SET_1_EF},
    {"HYDRO_SET_2_EF", sdk::kVarTypeFloat64Hydro, &HYDRO_SET_2_EF},
    {"HYDRO_SET_3_EF", sdk::kVarTypeFloat64Hydro, &HYDRO_SET_3_EF},
    {"HYDRO_RA56_PITCH1", sdk::kVarTypeInt32Flag, &HYDRO_RA56_PITCH1},
    {"HYDRO_RA56_PITCH2", sdk::kVarTypeInt32Flag, &HYDRO_RA56_PITCH2},
    {"HYDRO_RA56_PITCH3", sdk::kVarTypeInt32Flag, &HYDRO_RA56_PITCH3},
    {"HYDRO_RA56_BANK1", sdk::kVarTypeInt32Flag, &HYDRO_RA56_BANK1},
    {"HYDRO_RA56_BANK2", sdk::kVarTypeInt32Flag, &HYDRO_RA56_BANK2},
    {"HYDRO_RA56_BANK3", sdk::kVarTypeInt32Flag, &HYDRO_RA56_BANK3},
    {"HYDRO_RA56_YAW1", sdk::kVarTypeInt32Flag, &HYDRO_RA56_YAW1},
    {"HYDRO_RA56_YAW2", sdk::kVarTypeInt32Flag, &HYDRO_RA56_YAW2},
    {"HYDRO_RA56_YAW3", sdk::kVarTypeInt32Flag, &HYDRO_RA56_YAW3},
    {"HYDRO_RA56_KOLC_SWITCH", sdk::kVarTypeInt32Flag, &HYDRO_RA56_KOLC_SWITCH},
    {"QV_PANEL_LIGHT", sdk::kVarTypeInt32Flag, &QV_PANEL_LIGHT},
    {"QV_GAUGE_LIGHT", sdk::kVarTypeInt32Flag, &QV_GAUGE_LIGHT},
};

// Used for both publishing and unpublishing, so the two always agree on the name.
constexpr char kApuHandlerName[] = "HAPUSwAndBtns";
constexpr char kEngineStartHandlerName[] = "HStrtESwAndBtns";

// The navigation complex's names, in the order of NavVar.
constexpr const char* kNavVarNames[] = {
    "HYDRO_RP_AILERON_1",  "HYDRO_RP_AILERON_2",  "HYDRO_RP_AILERON_3",
    "HYDRO_RP_ELEVATOR_1", "HYDRO_RP_ELEVATOR_2", "HYDRO_RP_ELEVATOR_3",
    "HYDRO_RP_RUDDER_1",   "HYDRO_RP_RUDDER_2",   "HYDRO_RP_RUDDER_3",
    "RUD_1_POS",           "RUD_2_POS",           "RUD_3_POS",
    "VK730_KONTR_LAMP",    "ABSU_BUST_KRY",       "AP_TANG_ON",
    "AP_KREN_ON",          "AZS_KOLESO",          "AT_ON",
    "FlapsCmdFSUToEQ",     "GEAR_KEY_UP_ON",      "GEAR_KEY_UP",
    "GEAR_KEY_DOWN_ON",    "GEAR_KEY_DOWN",       "GEAR_KEY_TOGGLE",
};
// Ties the name count to NavVar::kCount so a name or enum value added alone fails to compile. The
// order of the two lists is not checked.
static_assert(std::size(kNavVarNames) == static_cast<std::size_t>(NavVar::kCount));

// A slot's value as read; false when the read was refused (the busy answer, or not a number).
bool Reading(double v, double* value) {
  // Rejects both the exchanger's busy value and NaN or infinity, so none of these reaches the
  // globals. For example, a NaN setting leaves ArdSettingMmHg unchanged.
  if (v == frame::kExchangerBusy || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// WriteFlag turns a bool into 1.0 or 0.0 before publishing.
void WriteSlot(int slot, double value) { Exchanger.PublishSlot(slot, value); }
void WriteFlag(int slot, bool on) { Exchanger.PublishSlot(slot, on ? 1.0 : 0.0); }

}  // namespace

// Rewritten in full by each BindSharedVariables call. An entry is null while its name is
// unpublished.
const void* NavVarAddresses[static_cast<std::size_t>(NavVar::kCount)] = {};

// An entry holds 0.0 until a finite value has been read from its name.
double NavVarLastFinite[static_cast<std::size_t>(NavVar::kCount)] = {};

void RegisterHydroVariables() {
  for (const frame::host::PublishedVariable& v : kHydroVariables) frame::host::Publish(v);
}

// Withdraws by name only, using the same names that RegisterHydroVariables published.
void UnregisterHydroVariables() {
  for (const frame::host::PublishedVariable& v : kHydroVariables) {
    frame::host::unregister_var_by_name(v.name);
  }
}

// A handler is published as a pointer variable whose address is the function itself.
void PublishCommandHandlers() {
  // What gets registered is frame::Shielded<ApuCommand>, not ApuCommand itself, so host calls go
  // through the shield wrapper. The function pointer is cast to void* because the host stores
  // pointer variables untyped.
  frame::host::register_var_by_name(reinterpret_cast<void*>(frame::Shielded<ApuCommand>),
                                    sdk::kVarTypePointer, kApuHandlerName);
  frame::host::register_var_by_name(reinterpret_cast<void*>(frame::Shielded<EngineStartCommand>),
                                    sdk::kVarTypePointer, kEngineStartHandlerName);
}

void UnpublishCommandHandlers() {
  frame::host::unregister_var_by_name(kApuHandlerName);
  frame::host::unregister_var_by_name(kEngineStartHandlerName);
}

void BindSharedVariables() {
  // Every name is looked up again each tick: a variable is read only while its module still
  // publishes it, and a module that went away leaves its defaults here, never an address of
  // storage that is gone.
  // The service is taken once for the 24 lookups; without one every name reads as not published,
  // as it does through frame::host::initialize_var_by_name.
  const auto initialize = PanelService<sdk::InitializeVarByNameFn>(sdk::kSlotInitializeVarByName);
  int32_t bound = 0;  // counted in a local: the global would be stored around every host call
  for (std::size_t i = 0; i < std::size(kNavVarNames); ++i) {
    // Zeroed before the lookup, so a missing service or an unpublished name leaves var_ptr null.
    sdk::MODULE_VAR var = {};
    if (initialize != nullptr) initialize(&var, kNavVarNames[i]);
    // Storing null here clears the address left over from the previous tick.
    NavVarAddresses[i] = var.var_ptr;
    if (var.var_ptr != nullptr) ++bound;
  }
  // For example, 20 of the 24 names found gives 20.
  SharedVarsBound = bound;
  double* const throttle[] = {&ThrottleCommand1, &ThrottleCommand2, &ThrottleCommand3};
  const NavVar rud[] = {NavVar::kRud1Pos, NavVar::kRud2Pos, NavVar::kRud3Pos};
  // Each RUD_n_POS goes into ThrottleCommand n. A missing name resets that copy to 0.0 rather than
  // keeping last tick's value.
  for (int n = 0; n < 3; ++n) {
    if (!NavVarDouble(rud[n], throttle[n])) *throttle[n] = 0.0;
  }
  if (!NavVarInt(NavVar::kKontrLamp, &LampTestActive)) LampTestActive = 0;
  if (!NavVarInt(NavVar::kAbsuBustKry, &BoosterGuardCopy)) BoosterGuardCopy = 0;
  if (!NavVarInt(NavVar::kFlapsCmd, &FlapsCommand)) FlapsCommand = kNoFlapsCommand;
}

// The tests run in order and a later one overrides an earlier one, although with a leg at 0
// neither all-2 nor all-1 can hold. For example, legs 2,2,1 match no test and keep the previous
// value, while legs 1,1,1 give 0.
int32_t GearSummaryFor(int32_t previous, int32_t leg1, int32_t leg2, int32_t leg3) {
  int32_t summary = previous;
  if (leg1 == 0 || leg2 == 0 || leg3 == 0) summary = 1;
  if (leg1 == 2 && leg2 == 2 && leg3 == 2) summary = 2;
  if (leg1 == 1 && leg2 == 1 && leg3 == 1) summary = 0;
  return summary;
}

int32_t ArdAt650For(double ardSettingMmHg, double outsidePressureAtm) {
  const double off = std::fabs(ardSettingMmHg - 650.0);
  if (outsidePressureAtm * 760.0 < 650.0) return off <= 2.0 ? 1 : 0;
  return off <= 0.5 ? 1 : 0;
}

// The limits are strict less-than. For example, pressures 150, 150, 99 give 0, while a brake value
// of exactly 190 still gives 1.
int32_t HydraulicsPressurisedFor(double p1, double p2, double p3, double brake) {
  return p1 < 100.0 || p2 < 100.0 || p3 < 100.0 || brake < 190.0 ? 0 : 1;
}

void ExchangeSharedData() {
  // Reads. These slots never carry -1.0 themselves, so a refused read is told apart from a value
  // and leaves what the previous read gave.
  // Read together: one test of their guards.
  static constexpr int kInputSlots[] = {XchgSirenSwitch, XchgSpeakerSwitch, XchgArdSetting,
                                        XchgAuxBreakerBits};
  double in[std::size(kInputSlots)];
  // Fills in[] in the order of kInputSlots, so in[0] through in[3] line up with the four slots
  // above.
  Exchanger.ReadSlots(kInputSlots, std::size(kInputSlots), in);
  double v = 0.0;
  // The integer changes only when the truncation succeeds.
  if (Reading(in[0], &v)) frame::CheckedTrunc(v, SirenSwitchRequest);
  if (Reading(in[1], &v)) frame::CheckedTrunc(v, SpeakerSwitchRequest);
  if (Reading(in[2], &v)) ArdSettingMmHg = v;
  int32_t breakers = 0;
  // The breaker bits are kept unshifted. A value of 3 gives DoorHeatingBreaker 1 and
  // GearVentBreaker 2, not 1. If the truncation fails, both keep their previous values.
  if (Reading(in[3], &v) && frame::CheckedTrunc(v, breakers)) {
    DoorHeatingBreaker = breakers & 1;
    GearVentBreaker = breakers & 2;
  }

  // Writes; a busy slot drops its value for this tick.
  WriteSlot(XchgBattery1On, ElecSourceOnline[kSrcBattery1]);
  // Batteries 2 to 4 follow battery 1 at consecutive indices of ElecSourceOnline.
  WriteSlot(XchgBattery2On, ElecSourceOnline[kSrcBattery1 + 1]);
  WriteSlot(XchgBattery3On, ElecSourceOnline[kSrcBattery1 + 2]);
  WriteSlot(XchgBattery4On, ElecSourceOnline[kSrcBattery1 + 3]);
  // Set to 1 only when all four doors read 0.
  WriteFlag(XchgDoorsClosed, FrontDoorOpen == 0 && AftDoorOpen == 0 && FrontCargoDoorOpen == 0 &&
                                 AftCargoDoorOpen == 0);
  WriteSlot(XchgFeedPumpsRunning, FeedPumpsDelivering);
  WriteSlot(XchgFuelAutomatPowered, FuelAutomatPowered);
  WriteSlot(XchgFuelAutomatActive, FuelAutomatActive);
  // The three pressures are read through PublishedDouble, so a non-number written from outside
  // counts as the last finite pressure.
  WriteSlot(XchgHydraulicsPressurised,
            HydraulicsPressurisedFor(HYDRO_SET_1_P, HYDRO_SET_2_P, HYDRO_SET_3_P, efBrakeEmP));
  WriteFlag(XchgGeneratorsConnected,
            GeneratorConnected[0] != 0 && GeneratorConnected[1] != 0 && GeneratorConnected[2] != 0);
  WriteSlot(XchgAgr72Power, bAGR72Switch);
  WriteSlot(XchgApuRpm, static_cast<double>(ApuRpm));
  WriteSlot(XchgDcPowerCopy, MainDcPower);
  WriteSlot(XchgApuMasterSwitch, ApuMasterSwitchOn);
  WriteSlot(XchgApuStartSelector, ApuStartModeSelected);
  WriteSlot(XchgApuStartCommand, ApuStartButton);
  WriteSlot(XchgApuGenConnected, ApuGeneratorConnected);
  WriteFlag(XchgGroundPowerSwitch, GroundPowerSwitchedOn != 0);
  WriteSlot(XchgEngStartMasterSwitch, bEngineStartMasterSwitch);
  WriteSlot(XchgEngStartModeSwitch, bEngineStartModeSwitch);
  WriteSlot(XchgEngStartSelector, dwEngineStartSelectSwitch);
  WriteSlot(XchgEngStartRunning, EngineStartRunning);
  WriteSlot(XchgGearTapPosition, GearTapPosition);
  WriteSlot(XchgCockpitTemperature, T_RgrT2);
  WriteSlot(XchgCabin1Temperature, T_RgrT3);
  WriteSlot(XchgCabin2Temperature, T_RgrT4);
  WriteFlag(XchgCockpitWindowClosed, WindowAgree == 0);
  WriteSlot(XchgAttendantCall, CrewCallFlag);
  WriteFlag(XchgEngStartReady, EngineStartPermitted() != 0 && EngineStartSelected() != 0);
  WriteFlag(XchgReversers1And3Deployed, ReverserDeployed1 != 0 && ReverserDeployed3 != 0);
  // The result is kept in the global because the next call needs it as the previous value.
  GearSummary = GearSummaryFor(GearSummary, GearLegState1, GearLegState2, GearLegState3);
  WriteSlot(XchgGearSummary, GearSummary);
  WriteSlot(XchgTrUnitsOn, TrUnitsBothOn);
  // Depends on ArdSettingMmHg having been read earlier in this same call.
  ArdAt650 = ArdAt650For(ArdSettingMmHg, SkvOutsidePressure);
  WriteSlot(XchgArdAt650, ArdAt650);
  WriteSlot(XchgBus0Powered, ElecBusPowered[0]);
  WriteSlot(XchgBus2Powered, ElecBusPowered[2]);
  WriteSlot(XchgBus5Powered, ElecBusPowered[5]);
  WriteSlot(XchgBus6Powered, ElecBusPowered[6]);
  WriteSlot(XchgBus7Powered, ElecBusPowered[7]);
  WriteSlot(XchgBus8Powered, ElecBusPowered[8]);
  WriteSlot(XchgDcPower, MainDcPower);
  WriteSlot(XchgAgr72PowerCopy, bAGR72Switch);
  WriteSlot(XchgEngine1FuelValve, FUELbPkran_0_);
  WriteSlot(XchgEngine2FuelValve, FUELbPkran_1_);
  WriteSlot(XchgEngine3FuelValve, FUELbPkran_2_);
  // Written as a constant 0.0 every tick.
  WriteSlot(XchgFireSirenInhibit, 0.0);
  WriteSlot(XchgLightingMode, QV_GAUGE_LIGHT + 2 * QV_PANEL_LIGHT);
}

}  // namespace engsystems
