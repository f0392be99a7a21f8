/*
 * Publishes 37 module variables by name for the other gauge modules, binds the engineering
 * module's hydraulic values, actuator channels and two command handlers, and turns the spoiler
 * lever into a simulator key event. VcVarsInit runs VcVarsRegister, which resets every binding,
 * sets the copies to their defaults and publishes the list in order; only after that does it set
 * the start values. Each tick, VcVarsBindingStep refreshes the bindings into the copies, and
 * VcVarsSpoilerStep reads the hydraulic system 1 copy to decide whether the spoilers may move. The
 * two Call functions look up their handler again on every call.
 */
#include "published_vars.h"

#include <array>

#include "cockpit_vars.h"
#include "flight/absu_modes.h"
#include "flight/absu_panel.h"
#include "flight/annunciators.h"
#include "flight/autothrottle_panel.h"
#include "flight/boosters.h"
#include "flight/breakers.h"
#include "flight/lights.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "input/button_commands.h"
#include "input/joystick.h"
#include "throttle.h"

namespace navcomplex {

// Zeroed by VcVarsRegister just before it is published. Each spoiler step overwrites it with the
// gated command, so it also serves as the next tick's fallback command.
int32_t SpoilersHPosToEQ = 0;
VK_PROBE(SpoilersHPosToEQ);
int32_t SpoilerLever = 0;
VK_PROBE(SpoilerLever);
int32_t SpoilerLeverLast = 0;
VK_PROBE(SpoilerLeverLast);
double SpoilerHostLast = 0.0;
VK_PROBE(SpoilerHostLast);
// Only var_value is read, once per spoiler step. The other fields start empty.
sdk::MODULE_VAR SpoilerHandleVar = {325, nullptr, 0, 0.0, 0.0};

double HydroSet1EfCopy = 0.0;
VK_PROBE(HydroSet1EfCopy);
double HydroSet2EfCopy = 0.0;
VK_PROBE(HydroSet2EfCopy);
double HydroSet3EfCopy = 0.0;
VK_PROBE(HydroSet3EfCopy);
double HydroSet1PressureCopy = 0.0;
VK_PROBE(HydroSet1PressureCopy);
double HydroSet2PressureCopy = 0.0;
VK_PROBE(HydroSet2PressureCopy);
double HydroSet3PressureCopy = 0.0;
VK_PROBE(HydroSet3PressureCopy);
// Index i holds the value of Ra56Channels[i]: pitch 1..3, then bank 1..3, then yaw 1..3.
int32_t Ra56ChannelCopies[9] = {};
VK_PROBE(Ra56ChannelCopies);
// 1 or 0, rewritten by every binding step and by every CallHandler for the same handler.
int32_t ApuCommandHandlerBound = 0;
VK_PROBE(ApuCommandHandlerBound);
int32_t EngineStartCommandHandlerBound = 0;
VK_PROBE(EngineStartCommandHandlerBound);

namespace {

constexpr double kEfDefault = 100.0;        // hydraulic pressure / 2.5 until published
constexpr double kPressureDefault = 180.0;  // hydraulic pressure until published
constexpr int32_t kChannelDefault = 1;      // actuator channel available until published
// With the pressure default of 180 this gate passes before the pressures are bound. A bound
// pressure below 100 forces the command to 0.
constexpr double kSpoilerMinPressure = 100.0;
// Any command from this value up selects the fully-extended key rather than a handle position.
constexpr int32_t kSpoilerFull = 16383;
// VcVarsRegister leaves the flap command at 0. VcVarsInit sets this value only after registering.
constexpr int32_t kNoFlapCommand = 65536;

constexpr uint32_t kKeySpoilersOff = 0x10211;
constexpr uint32_t kKeySpoilersOn = 0x10210;
constexpr uint32_t kKeySpoilersSet = 0x100FA;

// In the order they are published and withdrawn.
const std::array<frame::host::PublishedVariable, 37> kPublished = {{
    {"HYDRO_RP_ELEVATOR_1", sdk::kVarTypeFloat64, &HYDRO_RP_ELEVATOR_1},
    {"HYDRO_RP_ELEVATOR_2", sdk::kVarTypeFloat64, &HYDRO_RP_ELEVATOR_2},
    {"HYDRO_RP_ELEVATOR_3", sdk::kVarTypeFloat64, &HYDRO_RP_ELEVATOR_3},
    {"HYDRO_RP_AILERON_1", sdk::kVarTypeFloat64, &HYDRO_RP_AILERON_1},
    {"HYDRO_RP_AILERON_2", sdk::kVarTypeFloat64, &HYDRO_RP_AILERON_2},
    {"HYDRO_RP_AILERON_3", sdk::kVarTypeFloat64, &HYDRO_RP_AILERON_3},
    {"HYDRO_RP_RUDDER_1", sdk::kVarTypeFloat64, &HYDRO_RP_RUDDER_1},
    {"HYDRO_RP_RUDDER_2", sdk::kVarTypeFloat64, &HYDRO_RP_RUDDER_2},
    {"HYDRO_RP_RUDDER_3", sdk::kVarTypeFloat64, &HYDRO_RP_RUDDER_3},
    {"AZS_SAU_STU", sdk::kVarTypeBool32, &AZS_SAU_STU},
    {"ABSU_BUST_1_KEY", sdk::kVarTypeBool32, &ABSU_BUST_1_KEY},
    {"ABSU_BUST_2_KEY", sdk::kVarTypeBool32, &ABSU_BUST_2_KEY},
    {"ABSU_BUST_3_KEY", sdk::kVarTypeBool32, &ABSU_BUST_3_KEY},
    {"ABSU_BUST_KRY", sdk::kVarTypeBool32, &ABSU_BUST_KRY},
    {"VK730_KONTR_LAMP", sdk::kVarTypeBool32, &VK730_KONTR_LAMP},
    {"AP_KREN_ON", sdk::kVarTypeBool32, &AP_KREN_ON},
    {"AP_TANG_ON", sdk::kVarTypeBool32, &AP_TANG_ON},
    {"AZS_KOLESO", sdk::kVarTypeBool32, &AZS_KOLESO},
    {"AT_ON", sdk::kVarTypeBool32, &AT_ON},
    {"AZS_SIRENA", sdk::kVarTypeBool32, &AZS_SIRENA},
    {"AZS_DINAMIK", sdk::kVarTypeBool32, &AZS_DINAMIK},
    {"GEAR_KEY_TOGGLE", sdk::kVarTypeBool32, &GEAR_KEY_TOGGLE},
    {"GEAR_KEY_UP", sdk::kVarTypeBool32, &GEAR_KEY_UP},
    {"GEAR_KEY_ZERO", sdk::kVarTypeBool32, &GEAR_KEY_ZERO},
    {"GEAR_KEY_DOWN", sdk::kVarTypeBool32, &GEAR_KEY_DOWN},
    {"GEAR_KEY_UP_ON", sdk::kVarTypeBool32, &GEAR_KEY_UP_ON},
    {"GEAR_KEY_DOWN_ON", sdk::kVarTypeBool32, &GEAR_KEY_DOWN_ON},
    {"GEAR_KEY_UP_SWITCH", sdk::kVarTypeBool32, &GEAR_KEY_UP_SWITCH},
    {"GEAR_KEY_DOWN_SWITCH", sdk::kVarTypeBool32, &GEAR_KEY_DOWN_SWITCH},
    {"RUD_1_POS", sdk::kVarTypeFloat64, &RUD_1_POS},
    {"RUD_2_POS", sdk::kVarTypeFloat64, &RUD_2_POS},
    {"RUD_3_POS", sdk::kVarTypeFloat64, &RUD_3_POS},
    {"SpoilersHPosToEQ", sdk::kVarTypeInt32, &SpoilersHPosToEQ},
    {"FlapsCmdFSUToEQ", sdk::kVarTypeInt32, &FlapsCmdFSUToEQ},
    {"LeftDuctValveSw", sdk::kVarTypeUint32, &LeftDuctValveSw},
    {"RightDuctValveSw", sdk::kVarTypeUint32, &RightDuctValveSw},
    {"GearVentilationSw", sdk::kVarTypeUint32, &GearVentilationSw},
}};

// The engineering module's values, bound in this order each tick.
BoundVariable HydroSet1Ef("HYDRO_SET_1_EF");
BoundVariable HydroSet2Ef("HYDRO_SET_2_EF");
BoundVariable HydroSet3Ef("HYDRO_SET_3_EF");
BoundVariable HydroSet1Pressure("HYDRO_SET_1_P");
BoundVariable HydroSet2Pressure("HYDRO_SET_2_P");
BoundVariable HydroSet3Pressure("HYDRO_SET_3_P");
// Same order as Ra56ChannelCopies, so the binding step can pair them by index.
std::array<BoundVariable, 9> Ra56Channels = {
    BoundVariable("HYDRO_RA56_PITCH1"), BoundVariable("HYDRO_RA56_PITCH2"),
    BoundVariable("HYDRO_RA56_PITCH3"), BoundVariable("HYDRO_RA56_BANK1"),
    BoundVariable("HYDRO_RA56_BANK2"),  BoundVariable("HYDRO_RA56_BANK3"),
    BoundVariable("HYDRO_RA56_YAW1"),   BoundVariable("HYDRO_RA56_YAW2"),
    BoundVariable("HYDRO_RA56_YAW3"),
};
BoundHandler ApuCommandHandler("HAPUSwAndBtns");
BoundHandler EngineStartCommandHandler("HStrtESwAndBtns");

// Called on every register, so consumers see pressurised systems and available channels until the
// real values are bound.
void SetCopiesToDefaults() {
  HydroSet1EfCopy = HydroSet2EfCopy = HydroSet3EfCopy = kEfDefault;
  HydroSet1PressureCopy = HydroSet2PressureCopy = HydroSet3PressureCopy = kPressureDefault;
  for (int32_t& c : Ra56ChannelCopies) c = kChannelDefault;
}

// Refresh updates the flag that the binding step also writes. Call is made whatever Refresh
// returned, and its result is passed back.
bool CallHandler(BoundHandler& handler, int32_t& boundFlag, int32_t control, int32_t action,
                 int32_t value) {
  // Looked up again for the call: the publisher may have gone since the last tick.
  boundFlag = handler.Refresh() ? 1 : 0;
  return handler.Call(control, action, value);
}

}  // namespace

// Register comes first because it zeros both published commands. The assignments after it then
// give the spoiler command 0 and the flap command 65536.
void VcVarsInit() {
  XchgAbsuLatch = 0;
  VcVarsRegister();
  SpoilersHPosToEQ = 0;
  JoySpoilerAssigned = 0;
  JoySpoilerValue = 0;
  FlapsCmdFSUToEQ = kNoFlapCommand;
}

// The named cockpit variables are created before any binding or publishing.
void VcVarsRegister() {
  CockpitVarsCreate();

  HydroSet1Ef.Reset();
  HydroSet2Ef.Reset();
  HydroSet3Ef.Reset();
  HydroSet1Pressure.Reset();
  HydroSet2Pressure.Reset();
  HydroSet3Pressure.Reset();
  for (BoundVariable& b : Ra56Channels) b.Reset();
  ApuCommandHandler.Reset();
  EngineStartCommandHandler.Reset();
  // The flags drop to 0 here and stay there until a binding step or handler call finds the names
  // again.
  ApuCommandHandlerBound = EngineStartCommandHandlerBound = 0;
  SetCopiesToDefaults();

  // Publishes in list order, which VcVarsUnregister repeats. The two published commands are zeroed
  // just before their own entries, whatever value they held.
  for (const frame::host::PublishedVariable& p : kPublished) {
    if (p.address == &SpoilersHPosToEQ) SpoilersHPosToEQ = 0;
    if (p.address == &FlapsCmdFSUToEQ) FlapsCmdFSUToEQ = 0;
    frame::host::Publish(p);
  }
}

// Withdraws by name only; the stored values are left as they are.
void VcVarsUnregister() {
  for (const frame::host::PublishedVariable& p : kPublished) {
    frame::host::unregister_var_by_name(p.name);
  }
}

void VcVarsBindingStep() {
  // The simulator's lookup service, taken once for the seventeen bindings.
  const auto init =
      frame::host::PanelService<sdk::InitializeVarByNameFn>(sdk::kSlotInitializeVarByName);
  // Each refresh result goes to RefreshCopy together with the copy and that value's default.
  RefreshCopy(HydroSet1Ef, HydroSet1EfCopy, kEfDefault, HydroSet1Ef.Refresh(init));
  RefreshCopy(HydroSet2Ef, HydroSet2EfCopy, kEfDefault, HydroSet2Ef.Refresh(init));
  RefreshCopy(HydroSet3Ef, HydroSet3EfCopy, kEfDefault, HydroSet3Ef.Refresh(init));
  RefreshCopy(HydroSet1Pressure, HydroSet1PressureCopy, kPressureDefault,
              HydroSet1Pressure.Refresh(init));
  RefreshCopy(HydroSet2Pressure, HydroSet2PressureCopy, kPressureDefault,
              HydroSet2Pressure.Refresh(init));
  RefreshCopy(HydroSet3Pressure, HydroSet3PressureCopy, kPressureDefault,
              HydroSet3Pressure.Refresh(init));
  // Ra56Channels.size() is 9, matching the nine copies.
  for (std::size_t i = 0; i < Ra56Channels.size(); ++i) {
    RefreshCopy(Ra56Channels[i], Ra56ChannelCopies[i], kChannelDefault,
                Ra56Channels[i].Refresh(init));
  }
  // Rechecked every tick, so a publisher that appears or goes away is seen on the next tick.
  ApuCommandHandlerBound = ApuCommandHandler.Refresh(init) ? 1 : 0;
  EngineStartCommandHandlerBound = EngineStartCommandHandler.Refresh(init) ? 1 : 0;
}

// Takes the first source that applies: the joystick axis, then a lever moved on the panel since
// the last tick, then a change of the simulator's handle. If none applies, the previous command is
// kept.
void VcVarsSpoilerStep() {
  const double host = SpoilerHandleVar.var_value;
  int32_t command = SpoilersHPosToEQ;
  // The joystick also moves the panel lever. Because SpoilerLeverLast takes that value at the end
  // of the step, the next tick does not read it as a crew movement.
  if (JoySpoilerAssigned != 0) {
    SpoilerLever = JoySpoilerValue;
    command = JoySpoilerValue;
  } else if (SpoilerLever != SpoilerLeverLast) {
    // The crew moved the lever on the panel.
    command = SpoilerLever;
  } else if (host != SpoilerHostLast) {
    // The lever follows the simulator's own spoiler controls.
    int32_t lever = 0;
    // When CheckedTrunc reports failure, both the lever and the command keep their values.
    if (frame::CheckedTrunc(host, lever)) {
      SpoilerLever = lever;
      command = lever;
    }
  }
  // Without DC power or hydraulic system 1 the spoilers stay retracted.
  if (InDcPower == 0 || HydroSet1PressureCopy < kSpoilerMinPressure) command = 0;
  // The stored value is the gated one. For example, lever 8000 with no DC power stores 0, and 0
  // stays the fallback command until a source changes again.
  SpoilersHPosToEQ = command;

  // The key event is sent on every tick, even when the command has not changed.
  const SpoilerKey key = SpoilerKeyFor(command);
  frame::host::trigger_key_event(key.eventId, key.value);

  // Both "last" values are stored after use, so the next tick compares against this tick.
  // SpoilerHostLast keeps the raw host value even when truncation failed.
  SpoilerHostLast = host;
  SpoilerLeverLast = SpoilerLever;
}

bool CallApuCommand(int32_t control, int32_t action, int32_t value) {
  return CallHandler(ApuCommandHandler, ApuCommandHandlerBound, control, action, value);
}

bool CallEngineStartCommand(int32_t control, int32_t action, int32_t value) {
  return CallHandler(EngineStartCommandHandler, EngineStartCommandHandlerBound, control, action,
                     value);
}

// Examples: 0 gives the retract key; 20000 gives the fully-extended key with 0; 8000 gives the
// handle-position key with 8000.
SpoilerKey SpoilerKeyFor(int32_t command) {
  if (command == 0) return {kKeySpoilersOff, 0};
  if (command >= kSpoilerFull) return {kKeySpoilersOn, 0};
  return {kKeySpoilersSet, static_cast<uint32_t>(command)};
}

}  // namespace navcomplex
