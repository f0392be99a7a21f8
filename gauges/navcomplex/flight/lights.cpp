/*
 * Keeps the exterior-light switches, draws their panel gauges and turns their state into simulator
 * key events and named variables each tick. Clicks only change the globals. LandingLightsUpdate
 * then reads them together with BusPower and tokens 369 and 620, and writes the five named
 * variables that LandingLightVarsRegister must register first. The navigation lights and the
 * beacon are not stored here but read back from the simulator: the navigation image reads token
 * 619 while it is drawn, and BeaconLightUpdate reads token 368 and sends one key per change. Each
 * gauge function builds its definition once, in a function static.
 */
#include "lights.h"

#include "flight/panel_gauges.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "gauge_list.h"
#include "navigation/heading.h"

namespace navcomplex {

// A cold cockpit has its lights off: both selectors start at 1 (off), not at taxi.
int8_t SORB_azs_fary_rezim_k = 1;
VK_PROBE(SORB_azs_fary_rezim_k);
int8_t SORB_azs_fary_rezim_f = 1;
VK_PROBE(SORB_azs_fary_rezim_f);
int32_t SORB_azs_fary_k = 0;
VK_PROBE(SORB_azs_fary_k);
int32_t SORB_azs_fary_f = 0;
VK_PROBE(SORB_azs_fary_f);
int32_t SORB_azs_fary_pol = 0;
VK_PROBE(SORB_azs_fary_pol);
int32_t AZS_KOLESO = 0;
VK_PROBE(AZS_KOLESO);
VK_PROBE_NAMED("SORB_azs_koleso", AZS_KOLESO);  // the name it is saved under
int32_t SORB_azs_koleso_kry = 1;
VK_PROBE(SORB_azs_koleso_kry);
int32_t NavLightsState = 0;
VK_PROBE(NavLightsState);
int32_t BeaconLightState = 0;
VK_PROBE(BeaconLightState);

// Starts at 0, so a beacon that is already on at the first update reads 1 > 0 and sends the rising
// key once.
int32_t BeaconLightPrevious = 0;
VK_PROBE(BeaconLightPrevious);
// While an id is -1, the update skips the host write but still stores the value in the matching
// double below.
int32_t FarySvetLVarId = -1;
VK_PROBE(FarySvetLVarId);
int32_t FarySvetRVarId = -1;
VK_PROBE(FarySvetRVarId);
int32_t FaryVLVarId = -1;
VK_PROBE(FaryVLVarId);
int32_t FaryVRVarId = -1;
VK_PROBE(FaryVRVarId);
int32_t SvetPoletVarId = -1;
VK_PROBE(SvetPoletVarId);
double FarySvetL = 0.0;
VK_PROBE(FarySvetL);
double FarySvetR = 0.0;
VK_PROBE(FarySvetR);
double FaryVL = 0.0;
VK_PROBE(FaryVL);
double FaryVR = 0.0;
VK_PROBE(FaryVR);
double SvetPolet = 0.0;
VK_PROBE(SvetPolet);

namespace {

using namespace panels;
using sdk::kCursorDownArrow, sdk::kCursorHand, sdk::kCursorUpArrow;

constexpr uint32_t kKeyLandingLightsOn = 0x1020B;
constexpr uint32_t kKeyLandingLightsOff = 0x1020C;
constexpr uint32_t kKeyToggleLight369 = 0x102C0;
constexpr uint32_t kKeyToggleLight620 = 0x10348;
constexpr uint32_t kKeyLandingLightsExtend = 0x1034F;
constexpr uint32_t kKeyLandingLightsRetract = 0x10350;
constexpr uint32_t kKeyNavLights = 0x1034B;
constexpr uint32_t kKeyBeacon = 0x102BF;
constexpr uint32_t kKeyBeaconRose = 0x10204;
constexpr uint32_t kKeyBeaconFell = 0x10205;

constexpr uint32_t kBmpPanel = 0x5800;
constexpr uint32_t kBmpSwitch = 0x5801;
constexpr uint32_t kBmpSwitch3 = 0x5802;
constexpr uint32_t kBmpGuard = 0x5803;

// lookup_var refreshes var_value in place, so each record holds the token's last read and is
// shared by every reader in this file.
sdk::MODULE_VAR Light369Var = {369, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Light620Var = {620, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR BeaconVar = {368, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR NavLightsVar = {619, nullptr, 0, 0.0, 0.0};

void Send(uint32_t key) { frame::host::trigger_key_event(key, 0); }

// A token read as an integer; a value that cannot be one reads as `fallback`.
int32_t TokenInt(sdk::MODULE_VAR& var, int32_t fallback) {
  frame::host::lookup_var(&var);
  int32_t v = fallback;
  frame::CheckedTrunc(var.var_value, v);
  return v;
}

// Each of the selector's three mouse zones writes one fixed position, so a click sets the position
// rather than stepping it.
template <int8_t& Selector, int8_t Position>
int32_t SetSelector(sdk::PixPoint*, uint32_t) {
  Selector = Position;
  return 1;
}
// The stored number is the image index itself: selector positions 0 to 2 pick images 0 to 2, and
// the guard's 0 or 1 picks image 0 or 1.
template <auto& State>
double ValueImage(sdk::ElementHeader*) {
  return static_cast<double>(State);
}
// An on switch draws image 2 and an off switch image 0; this callback never shows image 1 of a
// three-picture switch.
template <int32_t& State>
double OnImage2(sdk::ElementHeader*) {
  return State != 0 ? 2.0 : 0.0;
}
// Goes through LandingLightPositionToggle, so the simulator gets the extend or retract key as well
// as the switch moving.
template <int32_t& State>
int32_t PositionClick(sdk::PixPoint*, uint32_t) {
  LandingLightPositionToggle(State);
  return 1;
}
// Only the local switch flips; LandingLightsUpdate turns it into Svet_polet and token 620.
int32_t FlightLightClick(sdk::PixPoint*, uint32_t) {
  SORB_azs_fary_pol = SORB_azs_fary_pol == 0 ? 1 : 0;
  return 1;
}
// Sends the key only. The switch image follows the simulator's read-back state, so it moves only
// if the simulator reacts.
template <uint32_t Key>
int32_t SendClick(sdk::PixPoint*, uint32_t) {
  Send(Key);
  return 1;
}
// Reads token 619 on every draw. Any value other than exactly 1.0 shows off, and NavLightsState is
// updated as a side effect of drawing.
double NavLightsImage(sdk::ElementHeader*) {
  frame::host::lookup_var(&NavLightsVar);
  NavLightsState = NavLightsVar.var_value == 1.0 ? 1 : 0;
  return NavLightsState;
}
// Shows BeaconLightState, which only BeaconLightUpdate refreshes.
double BeaconImage(sdk::ElementHeader*) { return BeaconLightState == 1 ? 1.0 : 0.0; }
int32_t RangeClick(sdk::PixPoint*, uint32_t flags) {
  SteeringRangeClick((flags & sdk::kMouseRightSingle) != 0);
  return 1;
}

// A 15 mm switch with one click zone over its whole 30 by 65 area. A count of 3 picks the
// three-position bitmap and any other count picks the two-position one.
frame::GaugeDef OneSwitch(const char* name, const char* tooltip, uint32_t pictures,
                          sdk::ElementCallback image, sdk::MouseFunction click) {
  return {
      .name = name,
      .sizeMm = 15,
      .elements = {Overlay(kBmpPanel),
                   Icon(pictures == 3 ? kBmpSwitch3 : kBmpSwitch, 0, 0, image, pictures)},
      .mouse = {frame::MouseParent(), frame::MouseParent(0, 0, 30, 65),
                frame::MouseTooltip(tooltip),
                frame::MouseChild(0, 0, 30, 65, kCursorHand, kSingle, click),
                frame::MouseParentEnd(), frame::MouseParentEnd()},
  };
}

// The zones are stacked: the top one (y 0 to 20) sets 2 (landing), the middle one (22 to 42) sets
// 1 (off) and the bottom one (45 to 65) sets 0 (taxi). The gaps at 20 to 22 and 42 to 45 have no
// child zone.
template <int8_t& Selector>
frame::GaugeDef SelectorGauge(const char* name) {
  return {
      .name = name,
      .sizeMm = 15,
      .elements = {Overlay(kBmpPanel),
                   Icon(kBmpSwitch3, 0, 0, frame::Shielded<ValueImage<Selector>>, 3)},
      .mouse = {frame::MouseParent(), frame::MouseParent(0, 0, 30, 65),
                frame::MouseTooltip("Landing Lights Switch"),
                frame::MouseChild(0, 0, 30, 20, kCursorUpArrow, kSingle,
                                  frame::Shielded<SetSelector<Selector, 2>>),
                frame::MouseChild(0, 22, 30, 20, kCursorHand, kSingle,
                                  frame::Shielded<SetSelector<Selector, 1>>),
                frame::MouseChild(0, 45, 30, 20, kCursorDownArrow, kSingle,
                                  frame::Shielded<SetSelector<Selector, 0>>),
                frame::MouseParentEnd(), frame::MouseParentEnd()},
  };
}

}  // namespace

// For example, selector 2 with the light retracted gives 0.0, selector 0 gives -1.0 whatever
// `extended` is, and selector 1 always gives 0.0.
double LandingLightValue(int8_t selector, int32_t extended) {
  if (selector == 2 && extended == 1) return 1.0;
  if (selector == 0) return -1.0;
  return 0.0;
}

void LandingLightVarsRegister() {
  struct Var {
    const char* name;
    int32_t* id;
  };
  const Var vars[] = {{"Fary_svet_L", &FarySvetLVarId},
                      {"Fary_svet_R", &FarySvetRVarId},
                      {"Fary_v_L", &FaryVLVarId},
                      {"Fary_v_R", &FaryVRVarId},
                      {"Svet_polet", &SvetPoletVarId}};
  // Each name is registered before its id is looked up, and the id is stored where the update's
  // writes will find it.
  for (const Var& v : vars) {
    frame::host::register_named_variable(v.name);
    *v.id = frame::host::check_named_variable(v.name);
  }
}

void LandingLightsUpdate() {
  // The three services are taken from the panels table once for this update; a slot the host
  // left empty makes its calls do nothing, as each wrapper would.
  using frame::host::PanelService;
  const auto lookup = frame::host::LookupService();
  const auto trigger = PanelService<sdk::TriggerKeyEventFn>(sdk::kSlotTriggerKeyEvent);
  const auto setNamed = PanelService<sdk::SetNamedVariableValueFn>(sdk::kSlotSetNamedVariableValue);
  // Unlike TokenInt, an unreadable token reads as 0 here, so it counts as that light being off.
  const auto tokenInt = [lookup](sdk::MODULE_VAR& var) {
    lookup(&var);
    int32_t v = 0;
    frame::CheckedTrunc(var.var_value, v);
    return v;
  };
  const auto send = [trigger](uint32_t key) {
    if (trigger != nullptr) trigger(key, 0);
  };
  // The local copy is always updated, so the published doubles keep the intended value even when
  // the host write is skipped.
  const auto write = [setNamed](int32_t id, double& kept, double value) {
    kept = value;
    if (id != -1 && setNamed != nullptr) setNamed(id, value);
  };
  // The simulator's landing lights and the token-369 light follow the switches every tick.
  const int32_t light369 = tokenInt(Light369Var);
  // The lights are off only when both selectors are at 1 and the flight-light switch is not on;
  // wing at taxi (0) with the fuselage off still sends the on key. Bus power is not checked here.
  // The on or off key goes every tick, but token 369 is toggled only when it disagrees, because a
  // toggle key flips it each time it is sent.
  if (SORB_azs_fary_rezim_k == 1 && SORB_azs_fary_rezim_f == 1 && SORB_azs_fary_pol != 1) {
    send(kKeyLandingLightsOff);
    if (light369 == 1) send(kKeyToggleLight369);
  } else {
    send(kKeyLandingLightsOn);
    if (light369 == 0) send(kKeyToggleLight369);
  }
  // Both selector values are written every tick whatever the bus power.
  write(FarySvetLVarId, FarySvetL, LandingLightValue(SORB_azs_fary_rezim_k, SORB_azs_fary_k));
  write(FarySvetRVarId, FarySvetR, LandingLightValue(SORB_azs_fary_rezim_f, SORB_azs_fary_f));
  // Without bus power the extension lamps keep what they showed.
  if (BusPower == 1) {
    // An extended light writes 1.0 and a retracted one writes 0.1.
    write(FaryVLVarId, FaryVL, SORB_azs_fary_k == 1 ? 1.0 : 0.1);
    write(FaryVRVarId, FaryVR, SORB_azs_fary_f == 1 ? 1.0 : 0.1);
  }
  const int32_t light620 = tokenInt(Light620Var);
  // The flight light needs both its switch and bus power. Token 620 is toggled only when it
  // differs from that result.
  if (SORB_azs_fary_pol == 1 && BusPower == 1) {
    write(SvetPoletVarId, SvetPolet, 1.0);
    if (light620 == 0) send(kKeyToggleLight620);
  } else {
    write(SvetPoletVarId, SvetPolet, 0.0);
    if (light620 == 1) send(kKeyToggleLight620);
  }
}

// For example, if the previous state is 0 and the token reads 1, the rising key is sent and the
// previous state becomes 1; a second tick at 1 sends nothing.
void BeaconLightUpdate() {
  BeaconLightState = TokenInt(BeaconVar, BeaconLightState);
  if (BeaconLightState > BeaconLightPrevious) Send(kKeyBeaconRose);
  if (BeaconLightState < BeaconLightPrevious) Send(kKeyBeaconFell);
  BeaconLightPrevious = BeaconLightState;
}

// Flips first, then sends the key that matches the new position.
void LandingLightPositionToggle(int32_t& extended) {
  extended = extended == 0 ? 1 : 0;
  Send(extended == 1 ? kKeyLandingLightsExtend : kKeyLandingLightsRetract);
}

// A right click with the guard open (1) closes it (0) and forces the small range (1). A right
// click with the guard closed opens it and leaves the range alone. A left click toggles the range
// only while the guard is open and does nothing when it is closed.
void SteeringRangeClick(bool right) {
  if (right) {
    SORB_azs_koleso_kry = SORB_azs_koleso_kry == 0 ? 1 : 0;
    if (SORB_azs_koleso_kry == 0) AZS_KOLESO = 1;
  } else if (SORB_azs_koleso_kry == 1) {
    AZS_KOLESO = AZS_KOLESO == 0 ? 1 : 0;
  }
}

// The gauge is built on the first call; every later call returns the same header.
sdk::GaugeHeader* AzsLandTaxiKrGauge() {
  static frame::Gauge gauge(SelectorGauge<SORB_azs_fary_rezim_k>("AZS_LAND_TAXI_Kr"));
  return gauge.header();
}
sdk::GaugeHeader* AzsLandTaxiFGauge() {
  static frame::Gauge gauge(SelectorGauge<SORB_azs_fary_rezim_f>("AZS_LAND_TAXI_F"));
  return gauge.header();
}
sdk::GaugeHeader* AzsFaryKrGauge() {
  static frame::Gauge gauge(OneSwitch("AZS_FARY_Kr", "Landing Lights Position Switch", 3,
                                      frame::Shielded<OnImage2<SORB_azs_fary_k>>,
                                      frame::Shielded<PositionClick<SORB_azs_fary_k>>));
  return gauge.header();
}
sdk::GaugeHeader* AzsFaryFGauge() {
  static frame::Gauge gauge(OneSwitch("AZS_FARY_F", "Landing Lights Position Switch", 3,
                                      frame::Shielded<OnImage2<SORB_azs_fary_f>>,
                                      frame::Shielded<PositionClick<SORB_azs_fary_f>>));
  return gauge.header();
}
sdk::GaugeHeader* AzsFaryPolGauge() {
  static frame::Gauge gauge(OneSwitch("AZS_FARY_Pol", "", 3,
                                      frame::Shielded<OnImage2<SORB_azs_fary_pol>>,
                                      frame::Shielded<FlightLightClick>));
  return gauge.header();
}
sdk::GaugeHeader* AzsAnoGauge() {
  static frame::Gauge gauge(OneSwitch("AZS_ANO", "NAV Lights", 2, frame::Shielded<NavLightsImage>,
                                      frame::Shielded<SendClick<kKeyNavLights>>));
  return gauge.header();
}
sdk::GaugeHeader* AzsProbleskGauge() {
  static frame::Gauge gauge(OneSwitch("AZS_Problesk", "Beacon Lights", 2,
                                      frame::Shielded<BeaconImage>,
                                      frame::Shielded<SendClick<kKeyBeacon>>));
  return gauge.header();
}
// The guard icon is listed after the switch, so it is drawn over it, with image 1 when the guard
// is open.
sdk::GaugeHeader* AzsKolesoGauge() {
  static frame::Gauge gauge({
      .name = "AZS_KOLESO",
      .sizeMm = 15,
      .elements = {Overlay(kBmpPanel),
                   Icon(kBmpSwitch3, 0, 0, frame::Shielded<OnImage2<AZS_KOLESO>>, 3),
                   Icon(kBmpGuard, 0, 0, frame::Shielded<ValueImage<SORB_azs_koleso_kry>>, 2)},
      .mouse = {frame::MouseParent(), frame::MouseParent(0, 0, 30, 65),
                frame::MouseTooltip("Nosewheel 10/63 Deg. Selector"),
                frame::MouseChild(
                    0, 0, 30, 65, kCursorHand,
                    sdk::kMouseLeftSingle | sdk::kMouseRightSingle | sdk::kMouseDownRepeat,
                    frame::Shielded<RangeClick>),
                frame::MouseParentEnd(), frame::MouseParentEnd()},
  });
  return gauge.header();
}

}  // namespace navcomplex
