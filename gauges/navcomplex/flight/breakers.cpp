/*
 * Holds the state of the panel switches and their guards, and builds the panel gauges that show
 * and move them. Each gauge is a function-local static frame::Gauge built from a GaugeDef: an
 * overlay bitmap, one or more switch images read back from a state variable, and a nested list of
 * mouse areas whose click handlers change that variable. Guarded switches only move while their
 * guard variable is 1. The booster and steering click rules live in exported functions that the
 * mouse handlers call. The AUASP test switch returns to its rest position once AuaspTestUpdate has
 * counted down from the last click.
 */
#include "breakers.h"

#include "flight/absu_modes.h"
#include "flight/panel_gauges.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "gauge_list.h"
#include "navigation/heading.h"

namespace navcomplex {

int32_t K58N1Switch = 1;  // set 1
VK_PROBE(K58N1Switch);
// Toggled between 0 and 2 by K58GpsClick and shown as the image of that index.
int8_t K58GpsSource = 0;
VK_PROBE(K58GpsSource);

// Counts updates down to 0; reaching 0 puts AuaspTestSwitch back to 1.
int32_t AuaspTestTimer = 0;
VK_PROBE(AuaspTestTimer);

int32_t SORB_azs_dek_1 = 0;
VK_PROBE(SORB_azs_dek_1);
int32_t SORB_azs_dek_2 = 0;
VK_PROBE(SORB_azs_dek_2);
int32_t SORB_azs_dek_3 = 0;
VK_PROBE(SORB_azs_dek_3);
int32_t SORB_azs_ukv_1 = 0;
VK_PROBE(SORB_azs_ukv_1);
int32_t SORB_azs_ukv_2 = 0;
VK_PROBE(SORB_azs_ukv_2);
int32_t SORB_azs_ark_vor_1 = 0;
VK_PROBE(SORB_azs_ark_vor_1);
int32_t SORB_azs_ark_vor_2 = 0;
VK_PROBE(SORB_azs_ark_vor_2);
int32_t SORB_azs_koleso_on = 0;
VK_PROBE(SORB_azs_koleso_on);
// Guard of the nose-wheel steering switch; while it is 1, left clicks flip the switch.
int32_t SORB_azs_koleso_on_kry = 1;
VK_PROBE(SORB_azs_koleso_on_kry);
int32_t SORB_azs_auasp = 0;
VK_PROBE(SORB_azs_auasp);
int32_t SORB_azs_uvid = 0;
VK_PROBE(SORB_azs_uvid);
int32_t SORB_azs_eup = 0;
VK_PROBE(SORB_azs_eup);
int32_t SORB_azs_kurs_mp1 = 0;
VK_PROBE(SORB_azs_kurs_mp1);
int32_t SORB_azs_kurs_mp2 = 0;
VK_PROBE(SORB_azs_kurs_mp2);
int32_t SORB_azs_ark_1 = 0;
VK_PROBE(SORB_azs_ark_1);
int32_t SORB_azs_ark_2 = 0;
VK_PROBE(SORB_azs_ark_2);
int32_t SORB_azs_prod_upr = 0;
VK_PROBE(SORB_azs_prod_upr);
// Guard of the pitch damper switch; 1 lets left clicks flip the switch, and setting it to 0 holds
// the switch on.
int32_t SORB_azs_prod_upr_kry = 1;
VK_PROBE(SORB_azs_prod_upr_kry);
int32_t AZS_SIRENA = 1;
VK_PROBE(AZS_SIRENA);
VK_PROBE_NAMED("SORB_azs_sirena", AZS_SIRENA);  // the name it is saved under
int32_t AZS_DINAMIK = 1;
VK_PROBE(AZS_DINAMIK);
VK_PROBE_NAMED("SORB_azs_dinamik", AZS_DINAMIK);  // the name it is saved under
// Flipped only by BoosterSwitchClick, and only while ABSU_BUST_KRY is 1.
int32_t ABSU_BUST_1_KEY = 0;
VK_PROBE(ABSU_BUST_1_KEY);
VK_PROBE_NAMED("SORB_absu_bust_1_key", ABSU_BUST_1_KEY);  // the name it is saved under
int32_t ABSU_BUST_2_KEY = 0;
VK_PROBE(ABSU_BUST_2_KEY);
VK_PROBE_NAMED("SORB_absu_bust_2_key", ABSU_BUST_2_KEY);  // the name it is saved under
int32_t ABSU_BUST_3_KEY = 0;
VK_PROBE(ABSU_BUST_3_KEY);
VK_PROBE_NAMED("SORB_absu_bust_3_key", ABSU_BUST_3_KEY);  // the name it is saved under
// Booster guard: 1 lets the three switches move; BoosterGuardClick only sets it to 0 when all
// three are on.
int32_t ABSU_BUST_KRY = 1;
VK_PROBE(ABSU_BUST_KRY);
VK_PROBE_NAMED("SORB_absu_bust_kry", ABSU_BUST_KRY);  // the name it is saved under
int32_t SORB_fice_spu = 0;
VK_PROBE(SORB_fice_spu);
int32_t SORB_fice_sgs = 0;
VK_PROBE(SORB_fice_sgs);
int32_t SORB_fice_sd75_1 = 0;
VK_PROBE(SORB_fice_sd75_1);
int32_t SORB_fice_sd75_2 = 0;
VK_PROBE(SORB_fice_sd75_2);
int32_t SORB_fice_mars = 0;
VK_PROBE(SORB_fice_mars);
int32_t SORB_fice_vent_l = 0;
VK_PROBE(SORB_fice_vent_l);
int32_t SORB_fice_vent_p = 0;
VK_PROBE(SORB_fice_vent_p);
// Three-position window heat switches, 0 to 2, each value used directly as the picture index.
int8_t SORB_fice_obogr_1 = 1;
VK_PROBE(SORB_fice_obogr_1);
int8_t SORB_fice_obogr_2 = 1;
VK_PROBE(SORB_fice_obogr_2);
int8_t SORB_fice_obogr_3 = 1;
VK_PROBE(SORB_fice_obogr_3);
int32_t AgrPowerSwitch = 0;
VK_PROBE(AgrPowerSwitch);
int32_t PitotHeatState = 0;
VK_PROBE(PitotHeatState);
int32_t PanelLightState = 0;
VK_PROBE(PanelLightState);
// 1 is the rest position that the timer restores; clicks set 2 or 0.
int8_t AuaspTestSwitch = 1;
VK_PROBE(AuaspTestSwitch);

namespace {

using namespace panels;
using sdk::kCursorDownArrow, sdk::kCursorHand, sdk::kCursorUpArrow;

// Number of AuaspTestUpdate calls the test switch stays off its rest position after a click.
constexpr int32_t kAuaspTestHoldTicks = 16;
constexpr uint32_t kKeyPitotHeat = 0x10142;
constexpr uint32_t kKeyPanelLights = 0x100D6;
constexpr uint32_t kBmpSwitch = 0x5700;   // two images
constexpr uint32_t kBmpSwitch3 = 0x5701;  // three images
constexpr uint32_t kBmpGuard = 0x5702;
constexpr uint32_t kBmpBoosterGuard = 0x5703;
constexpr uint32_t kBmpPanel15 = 0x5704;
constexpr uint32_t kBmpPanel25 = 0x5705;
constexpr uint32_t kBmpPanel82 = 0x5706;
constexpr uint32_t kLeftRight = sdk::kMouseLeftSingle | sdk::kMouseRightSingle;

// Host variables read by HostSwitchImage; the picture uses var_value after each lookup.
sdk::MODULE_VAR PitotHeatVar = {13, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR PanelLightVar = {10, nullptr, 0, 0.0, 0.0};

// Any nonzero value becomes 0 and 0 becomes 1, so a stray value such as 2 flips to off.
int32_t Flip(int32_t v) { return v == 0 ? 1 : 0; }

// A two-image toggle shows image 1 when on, a three-image one image 2.
template <auto& State, int32_t OnImage>
double SwitchImage(sdk::ElementHeader*) {
  // Off shows image 0. Example: a three-image switch that is on shows image 2, skipping the middle
  // image 1.
  return State != 0 ? OnImage : 0.0;
}
template <auto& State>
double ValueImage(sdk::ElementHeader*) {
  // The state is the image index itself, for switches with one position per image.
  return static_cast<double>(State);
}
template <int32_t& State>
int32_t ToggleClick(sdk::PixPoint*, uint32_t) {
  State = Flip(State);
  return 1;
}
template <int8_t& State, int8_t Position>
int32_t SetPosition(sdk::PixPoint*, uint32_t) {
  State = Position;
  return 1;
}

struct Area {
  int32_t x, y, w, h;
};

// One switch under one click area, with the tooltip on a parent area when it has one.
frame::GaugeDef SwitchGauge(const char* name, uint32_t sizeMm, const char* tooltip, Area a,
                            uint32_t pictures, sdk::ElementCallback image, sdk::MouseFunction click,
                            int32_t cursor = kCursorHand, uint32_t flags = kSingle) {
  // Size 25 picks the larger overlay and any other size the 15 mm one; a picture count of 3 picks
  // the three-image bitmap.
  frame::GaugeDef d{
      .name = name,
      .sizeMm = sizeMm,
      .elements = {Overlay(sizeMm == 25 ? kBmpPanel25 : kBmpPanel15),
                   Icon(pictures == 3 ? kBmpSwitch3 : kBmpSwitch, 0, 0, image, pictures)},
  };
  // Mouse entries nest, so each MouseParent needs its MouseParentEnd; the tooltip parent and its
  // end are added under the same condition.
  d.mouse.push_back(frame::MouseParent());
  if (tooltip != nullptr) {
    d.mouse.push_back(frame::MouseParent(a.x, a.y, a.w, a.h));
    d.mouse.push_back(frame::MouseTooltip(tooltip));
  }
  // The click child uses the same rectangle as the tooltip parent, so the tooltip covers exactly
  // the clickable switch.
  d.mouse.push_back(frame::MouseChild(a.x, a.y, a.w, a.h, cursor, flags, click));
  if (tooltip != nullptr) d.mouse.push_back(frame::MouseParentEnd());
  d.mouse.push_back(frame::MouseParentEnd());
  return d;
}

// Toggle2 shows image 1 when on; Toggle3 below shows image 2 on the three-image bitmap, so its
// middle image never appears.
template <int32_t& State>
frame::GaugeDef Toggle2(const char* name, uint32_t sizeMm, const char* tooltip, Area a) {
  return SwitchGauge(name, sizeMm, tooltip, a, 2, frame::Shielded<SwitchImage<State, 1>>,
                     frame::Shielded<ToggleClick<State>>);
}
template <int32_t& State>
frame::GaugeDef Toggle3(const char* name, uint32_t sizeMm, const char* tooltip, Area a) {
  return SwitchGauge(name, sizeMm, tooltip, a, 3, frame::Shielded<SwitchImage<State, 2>>,
                     frame::Shielded<ToggleClick<State>>);
}

template <int8_t& State>
frame::GaugeDef WindowHeat(const char* name) {
  // Three stacked click bands set the state directly: the top 19 units to 2, the next 26 to 1 and
  // the bottom 26 to 0, meeting at 19 and 45.
  return {
      .name = name,
      .sizeMm = 25,
      .elements = {Overlay(kBmpPanel25),
                   Icon(kBmpSwitch3, 0, 0, frame::Shielded<ValueImage<State>>, 3)},
      .mouse = {frame::MouseParent(),
                frame::MouseChild(0, 0, 50, 19, kCursorUpArrow, kSingle,
                                  frame::Shielded<SetPosition<State, 2>>),
                frame::MouseChild(0, 19, 50, 26, kCursorHand, kSingle,
                                  frame::Shielded<SetPosition<State, 1>>),
                frame::MouseChild(0, 45, 50, 26, kCursorDownArrow, kSingle,
                                  frame::Shielded<SetPosition<State, 0>>),
                frame::MouseParentEnd()},
  };
}

// The simulator's own switches: the picture follows the token, the click asks the simulator.
template <sdk::MODULE_VAR& Var, int32_t& Shown>
double HostSwitchImage(sdk::ElementHeader*) {
  // The picture follows the host variable, not a local click, so the switch only moves once the
  // simulator changes it; Shown keeps a copy in PitotHeatState or PanelLightState.
  frame::host::lookup_var(&Var);
  // Only exactly 1.0 counts as on.
  Shown = Var.var_value == 1.0 ? 1 : 0;
  return Shown;
}
template <uint32_t Key>
int32_t SendKey(sdk::PixPoint*, uint32_t) {
  // Nothing changes locally here; the picture changes on a later draw once the host variable does.
  frame::host::trigger_key_event(Key, 0);
  return 1;
}

int32_t K58GpsClick(sdk::PixPoint*, uint32_t) {
  // Any value other than 0 goes to 0, so this click never sets the middle position 1.
  K58GpsSource = K58GpsSource == 0 ? 2 : 0;
  return 1;
}

template <int8_t Position>
int32_t AuaspTestClick(sdk::PixPoint*, uint32_t) {
  // Each call restarts the hold count, so calls that keep coming hold the switch at 2 or 0.
  AuaspTestSwitch = Position;
  AuaspTestTimer = kAuaspTestHoldTicks;
  return 1;
}

template <int Index>
int32_t BoosterClick(sdk::PixPoint*, uint32_t flags) {
  // The right button works the shared guard, the left button the switch of Index.
  if (RightButton(flags)) {
    BoosterGuardClick();
  } else {
    BoosterSwitchClick(Index);
  }
  return 1;
}

int32_t SteeringClick(sdk::PixPoint*, uint32_t flags) {
  SteeringSwitchClick(RightButton(flags));
  return 1;
}

// The pitch damper's guard closes over the switch turned on.
int32_t PitchDamperClick(sdk::PixPoint*, uint32_t flags) {
  if (RightButton(flags)) {
    // Closing the guard (0) forces the switch on, and while the guard is 0, left clicks do
    // nothing.
    SORB_azs_prod_upr_kry = Flip(SORB_azs_prod_upr_kry);
    if (SORB_azs_prod_upr_kry == 0) SORB_azs_prod_upr = 1;
  } else if (SORB_azs_prod_upr_kry == 1) {
    SORB_azs_prod_upr = Flip(SORB_azs_prod_upr);
  }
  return 1;
}

// Indexed by BoosterSwitchClick only after its range check.
int32_t* const kBoosters[3] = {&ABSU_BUST_1_KEY, &ABSU_BUST_2_KEY, &ABSU_BUST_3_KEY};

template <int32_t& State, int32_t& Guard, int32_t OnImage>
frame::GaugeDef GuardedSwitch(const char* name, const char* tooltip, sdk::MouseFunction click) {
  // The switch image sits 15 units down under the guard image, and the single click area covers
  // the switch, not the guard.
  frame::GaugeDef d{
      .name = name,
      .sizeMm = 15,
      .elements = {Overlay(kBmpPanel15),
                   Icon(kBmpSwitch3, 0, 15, frame::Shielded<SwitchImage<State, OnImage>>, 3),
                   Icon(kBmpGuard, 0, 0, frame::Shielded<SwitchImage<Guard, 1>>, 2)},
  };
  d.mouse.push_back(frame::MouseParent());
  if (tooltip != nullptr) {
    d.mouse.push_back(frame::MouseParent(0, 15, 30, 65));
    d.mouse.push_back(frame::MouseTooltip(tooltip));
  }
  // Left and right single clicks plus left repeat all reach the same handler, which tells them
  // apart by button.
  d.mouse.push_back(frame::MouseChild(0, 15, 30, 65, kCursorHand, kLeftRight | kLeftRepeat, click));
  if (tooltip != nullptr) d.mouse.push_back(frame::MouseParentEnd());
  d.mouse.push_back(frame::MouseParentEnd());
  return d;
}

}  // namespace

void AuaspTestUpdate() {
  // Called once per update; a click sets 16, so the switch returns to 1 on the 16th call after the
  // last click.
  if (AuaspTestTimer > 0) {
    --AuaspTestTimer;
    if (AuaspTestTimer == 0) AuaspTestSwitch = 1;
  }
}

void BoosterSwitchClick(int index) {
  // An index outside 0 to 2, or a guard other than 1, leaves the switches untouched.
  if (index < 0 || index > 2 || ABSU_BUST_KRY != 1) return;
  int32_t& key = *kBoosters[index];
  key = Flip(key);
  // The third booster switch also drives SORB_ap_rysk_on, copied after the flip so both hold the
  // new value.
  if (index == 2) SORB_ap_rysk_on = key;
}

void BoosterGuardClick() {
  // Opening is always allowed, closing only when all three switches are on, so the guard cannot
  // close over a switch that is off.
  if (ABSU_BUST_KRY == 0) {
    ABSU_BUST_KRY = 1;
  } else if (ABSU_BUST_1_KEY == 1 && ABSU_BUST_2_KEY == 1 && ABSU_BUST_3_KEY == 1) {
    ABSU_BUST_KRY = 0;
  }
}

void SteeringSwitchClick(bool right) {
  // A right click toggles the guard freely; unlike the pitch damper guard, closing it does not
  // force the switch on.
  if (right) {
    SORB_azs_koleso_on_kry = Flip(SORB_azs_koleso_on_kry);
  } else if (SORB_azs_koleso_on_kry == 1) {
    SORB_azs_koleso_on = Flip(SORB_azs_koleso_on);
  }
}

// Each generated function builds its gauge on the first call, as a function-local static, and
// returns the same header on every later call.
#define VK_GAUGE(Fn, ...)                   \
  sdk::GaugeHeader* Fn() {                  \
    static frame::Gauge gauge(__VA_ARGS__); \
    return gauge.header();                  \
  }

VK_GAUGE(AzsAuaspGauge,
         Toggle2<SORB_azs_auasp>("AZS_AUASP", 15, "AoA/G-Meter Power", {0, 0, 40, 80}))
VK_GAUGE(AzsUvidGauge,
         Toggle2<SORB_azs_uvid>("AZS_UVID", 15, "Electrical Altimeter Power", {0, 0, 40, 80}))
VK_GAUGE(AzsEupGauge,
         Toggle2<SORB_azs_eup>("AZS_EUP", 15, "Turn Coordinator Power", {0, 0, 32, 69}))
VK_GAUGE(AzsAgrGauge, Toggle3<AgrPowerSwitch>("AZS_AGR", 15, nullptr, {0, 0, 30, 65}))
VK_GAUGE(AzsKursMp1Gauge, Toggle2<SORB_azs_kurs_mp1>("AZS_KURS_MP_1", 15,
                                                     "Course-MP N1 (NAV1) Power", {0, 0, 32, 69}))
VK_GAUGE(AzsKursMp2Gauge, Toggle2<SORB_azs_kurs_mp2>("AZS_KURS_MP_2", 15,
                                                     "Course-MP N2 (NAV2) Power", {0, 0, 50, 100}))
VK_GAUGE(AzsMikron1Gauge,
         Toggle2<SORB_azs_ark_1>("AZS_Mikron_1", 15, "Micron 1 power", {0, 0, 32, 69}))
VK_GAUGE(AzsMikron2Gauge,
         Toggle2<SORB_azs_ark_2>("AZS_Mikron_2", 15, "Micron 2 power", {0, 0, 32, 69}))
VK_GAUGE(AzsArk1Vor1Gauge,
         Toggle2<SORB_azs_ark_vor_1>("AZS_ARK1_VOR1", 15, "VOR/ADF 1 Pointer Mode", {0, 0, 50, 70}))
VK_GAUGE(AzsArk1Vor2Gauge,
         Toggle2<SORB_azs_ark_vor_2>("AZS_ARK1_VOR2", 15, "VOR/ADF 2 Pointer Mode", {0, 0, 50, 70}))
VK_GAUGE(AzsUkv1Gauge, Toggle2<SORB_azs_ukv_1>("AZS_UKV_1", 15, "COMM 1 Power", {0, 0, 40, 80}))
VK_GAUGE(AzsUkv2Gauge, Toggle2<SORB_azs_ukv_2>("AZS_UKV_2", 15, "COMM 2 Power", {0, 0, 40, 80}))
VK_GAUGE(AzsPitoGauge, SwitchGauge("AZS_PITO", 15, "Pitot Heat Switch", {0, 0, 50, 70}, 2,
                                   frame::Shielded<HostSwitchImage<PitotHeatVar, PitotHeatState>>,
                                   frame::Shielded<SendKey<kKeyPitotHeat>>))
VK_GAUGE(AzsPanelLightGauge,
         SwitchGauge("AZS_PanelLight", 15, "Panel Lights", {0, 0, 30, 65}, 2,
                     frame::Shielded<HostSwitchImage<PanelLightVar, PanelLightState>>,
                     frame::Shielded<SendKey<kKeyPanelLights>>))
VK_GAUGE(AzsVentLGauge, Toggle2<SORB_fice_vent_l>("AZS_Vent_l", 25, nullptr, {0, 30, 50, 70}))
VK_GAUGE(AzsVentPGauge, Toggle2<SORB_fice_vent_p>("AZS_vent_p", 25, nullptr, {0, 0, 50, 70}))
VK_GAUGE(AzsSpuGauge, Toggle2<SORB_fice_spu>("AZS_spu", 25, nullptr, {0, 0, 32, 69}))
VK_GAUGE(AzsSgsGauge, Toggle2<SORB_fice_sgs>("AZS_sgs", 25, nullptr, {0, 0, 32, 69}))
VK_GAUGE(AzsSd751Gauge, Toggle2<SORB_fice_sd75_1>("AZS_sd75_1", 25, nullptr, {0, 3, 32, 69}))
VK_GAUGE(AzsSd752Gauge, Toggle2<SORB_fice_sd75_2>("AZS_sd75_2", 25, nullptr, {0, 3, 32, 69}))
VK_GAUGE(AzsMarsGauge, Toggle2<SORB_fice_mars>("AZS_mars", 25, nullptr, {0, 0, 32, 69}))
VK_GAUGE(AzsObogr1Gauge, WindowHeat<SORB_fice_obogr_1>("AZS_obogr_1"))
VK_GAUGE(AzsObogr2Gauge, WindowHeat<SORB_fice_obogr_2>("AZS_obogr_2"))
VK_GAUGE(AzsObogr3Gauge, WindowHeat<SORB_fice_obogr_3>("AZS_obogr_3"))
VK_GAUGE(AzsSirenaGauge, Toggle3<AZS_SIRENA>("AZS_Sirena", 15, "Sound 2", {0, 0, 30, 65}))
VK_GAUGE(AzsDinamikGauge, Toggle3<AZS_DINAMIK>("AZS_Dinamik", 15, "Sound 1", {0, 0, 30, 65}))
VK_GAUGE(AzsDek1Gauge,
         Toggle2<SORB_azs_dek_1>("AZS_Dek_1", 15, "Fasten Seat Belts Switch", {0, 0, 50, 100}))
VK_GAUGE(AzsDek2Gauge,
         Toggle2<SORB_azs_dek_2>("AZS_Dek_2", 15, "No smoking Switch", {0, 0, 50, 100}))
VK_GAUGE(AzsDek3Gauge,
         Toggle2<SORB_azs_dek_3>("AZS_Dek_3", 15, "Exit sign Switch", {0, 0, 50, 100}))
VK_GAUGE(AzsK58N1Gauge, Toggle3<K58N1Switch>("AZS_K58_N1", 15, nullptr, {0, 0, 30, 65}))
VK_GAUGE(AzsNavK58GpsGauge, SwitchGauge("AZS_NAV_K58_GPS", 15, nullptr, {0, 0, 30, 65}, 3,
                                        frame::Shielded<ValueImage<K58GpsSource>>,
                                        frame::Shielded<K58GpsClick>, kCursorDownArrow))
VK_GAUGE(AzsRazvKolGauge,
         GuardedSwitch<SORB_azs_koleso_on, SORB_azs_koleso_on_kry, 1>(
             "AZS_RazvKol", "Nosewheel Steering Mode Power", frame::Shielded<SteeringClick>))
VK_GAUGE(AzsProdUprGauge, GuardedSwitch<SORB_azs_prod_upr, SORB_azs_prod_upr_kry, 2>(
                              "AZS_ProdUpr", nullptr, frame::Shielded<PitchDamperClick>))

sdk::GaugeHeader* AzsAuaspKontrolGauge() {
  // The upper and lower 48-unit halves set positions 2 and 0 through AuaspTestClick; the 3-unit
  // gap between them takes no click.
  static frame::Gauge gauge({
      .name = "AZS_AUASP_KONTROL",
      .sizeMm = 15,
      .elements = {Overlay(kBmpPanel15),
                   Icon(kBmpSwitch3, 0, 0, frame::Shielded<ValueImage<AuaspTestSwitch>>, 3)},
      .mouse = {frame::MouseParent(), frame::MouseParent(0, 0, 50, 99),
                frame::MouseTooltip("AUASP Test Switch"),
                frame::MouseChild(0, 0, 50, 48, kCursorUpArrow, kLeftRepeat,
                                  frame::Shielded<AuaspTestClick<2>>),
                frame::MouseChild(0, 51, 50, 48, kCursorDownArrow, kLeftRepeat,
                                  frame::Shielded<AuaspTestClick<0>>),
                frame::MouseParentEnd(), frame::MouseParentEnd()},
  });
  return gauge.header();
}

sdk::GaugeHeader* AzsBusteryGauge() {
  // Switch images sit 55 units apart at x 8, 63 and 118; their 40-wide click areas start at 3, 58
  // and 113 under one 150-wide tooltip area, while the guard image is drawn from 0,0.
  static frame::Gauge gauge({
      .name = "AZS_Bustery",
      .sizeMm = 82,
      .elements =
          {
              Overlay(kBmpPanel82),
              Icon(kBmpSwitch, 8, 66, frame::Shielded<SwitchImage<ABSU_BUST_1_KEY, 1>>, 2),
              Icon(kBmpSwitch, 63, 66, frame::Shielded<SwitchImage<ABSU_BUST_2_KEY, 1>>, 2),
              Icon(kBmpSwitch, 118, 66, frame::Shielded<SwitchImage<ABSU_BUST_3_KEY, 1>>, 2),
              Icon(kBmpBoosterGuard, 0, 0, frame::Shielded<SwitchImage<ABSU_BUST_KRY, 1>>, 2),
          },
      .mouse = frame::InGaugePixels({frame::MouseParent(), frame::MouseParent(3, 56, 150, 75),
                frame::MouseTooltip("Booster Switches"),
                frame::MouseChild(3, 56, 40, 75, kCursorHand, kLeftRight,
                                  frame::Shielded<BoosterClick<0>>),
                frame::MouseChild(58, 56, 40, 75, kCursorHand, kLeftRight,
                                  frame::Shielded<BoosterClick<1>>),
                frame::MouseChild(113, 56, 40, 75, kCursorHand, kLeftRight,
                                  frame::Shielded<BoosterClick<2>>),
                frame::MouseParentEnd(), frame::MouseParentEnd()}),
  });
  return gauge.header();
}

#undef VK_GAUGE

}  // namespace navcomplex
