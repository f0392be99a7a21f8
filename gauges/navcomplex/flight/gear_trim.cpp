/*
 * Runs the gear lever, the stabilizer preset and manual controls, the yaw-damper switch and three
 * lamp boards as panel gauges. A gear click only sends a key event to the host; GearKranUpdate
 * then reads the handle and position tokens each tick, and GearLeverStep turns their difference
 * into the lever picture with a hold countdown. Stabilizer clicks write the stabilizer setting's
 * shared values directly, and StabManualUpdate returns the spring switch to neutral when its timer
 * runs out. The Tablo updates latch bus power and lamp conditions into module variables, which the
 * lamp callbacks read only when a board is drawn. Each gauge is built on the first call of its
 * function.
 */
#include "gear_trim.h"

#include <algorithm>

#include "flight/absu.h"
#include "flight/absu_pitch.h"
#include "flight/absu_warnings.h"
#include "flight/annunciators.h"
#include "flight/panel_gauges.h"
#include "flight/stabilizer.h"
#include "frame/exchanger_slots.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "gauge_list.h"
#include "module.h"
#include "navigation/heading.h"

namespace navcomplex {

// Starts at neutral, so the lever shows no travel before the first GearKranUpdate.
int32_t GearLeverPos = 1;  // neutral
VK_PROBE(GearLeverPos);
int8_t STAB_MANUAL = 1;  // neutral
VK_PROBE(STAB_MANUAL);
int32_t TabloTrimBLamp1 = 0;
VK_PROBE(TabloTrimBLamp1);
int32_t TabloTrimBLamp2 = 0;
VK_PROBE(TabloTrimBLamp2);
int32_t TabloTrimBLamp3 = 0;
VK_PROBE(TabloTrimBLamp3);

int8_t StabManualTimer = 0;
VK_PROBE(StabManualTimer);
int32_t SORB_absu_dempf_rp = 0;
VK_PROBE(SORB_absu_dempf_rp);
int32_t GearLeverTicks = 0;
VK_PROBE(GearLeverTicks);
int32_t TabloTrimPower = 0;
VK_PROBE(TabloTrimPower);
int32_t TabloTrimLamp = 0;
VK_PROBE(TabloTrimLamp);
int32_t TabloTrimBPower = 0;
VK_PROBE(TabloTrimBPower);
int32_t TabloStabPower = 0;
VK_PROBE(TabloStabPower);
int32_t TabloStabLamp = 0;
VK_PROBE(TabloStabLamp);
int8_t TabloStabTicks = 0;
VK_PROBE(TabloStabTicks);
// Starting at 0.0 means a nonzero saved stabilizer setting counts as a change on the first
// TabloStabUpdate and briefly lights the moving lamp.
double TabloStabPrevious = 0.0;
VK_PROBE(TabloStabPrevious);

namespace {

using namespace panels;
using sdk::kCursorDownArrow, sdk::kCursorHand, sdk::kCursorUpArrow;

// Event codes handed to the host's key trigger; the lever picture does not change on the click
// itself.
constexpr uint32_t kKeyGearUp = 0x1021F;
constexpr uint32_t kKeyGearDown = 0x10220;
// The spring switch returns to neutral on the 20th StabManualUpdate after the last move.
constexpr int8_t kStabManualHoldTicks = 20;
// In steps of 65, 253 moves take the setting from 0 to the 16384 end, the last one clamped.
constexpr double kStabManualStep = 65.0;
constexpr double kStabFull = 16384.0;
constexpr int8_t kStabMovingTicks = 5;
constexpr double kFlapsLampDegrees = 10.0;
// The narrow band is for tokens 785 and 787, the wide one for the trim mechanism position.
constexpr double kTrimNeutralBand = 0.002;
constexpr double kTrimMechanismBand = 0.8;

constexpr uint32_t kBmpGearKran = 0x5820;
constexpr uint32_t kBmpGearLever = 0x5821;
constexpr uint32_t kBmpZStab = 0x5822;
constexpr uint32_t kBmpZStabSelector = 0x5823;
constexpr uint32_t kBmpZStabRuchn = 0x5824;
constexpr uint32_t kBmpSpringSwitch = 0x5825;
constexpr uint32_t kBmpGuard = 0x5826;
constexpr uint32_t kBmpPanel15 = 0x5827;
constexpr uint32_t kBmpSwitch3 = 0x5828;
constexpr uint32_t kBmpTablo = 0x5829;
constexpr uint32_t kBmpLamp = 0x5830;

// lookup_var fills var_value of each of these on every update that calls it.
sdk::MODULE_VAR GearHandleVar = {331, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR GearPositionVar = {333, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Trim785Var = {785, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Trim787Var = {787, nullptr, 0, 0.0, 0.0};

template <uint32_t Key>
int32_t GearClick(sdk::PixPoint*, uint32_t) {
  frame::host::trigger_key_event(Key, 0);
  return 1;
}
double GearLeverImage(sdk::ElementHeader*) { return GearLeverPos; }

template <int8_t Position>
int32_t PresetClick(sdk::PixPoint*, uint32_t) {
  SORB_absu_zad_stab = Position;
  return 1;
}
double PresetImage(sdk::ElementHeader*) { return SORB_absu_zad_stab; }

// A right click toggles the control; any other flag, including the held-down repeat, makes one 65
// move per call.
template <bool Down>
int32_t StabManualClick(sdk::PixPoint*, uint32_t flags) {
  if ((flags & sdk::kMouseRightSingle) != 0) {
    StabManualToggle();
  } else {
    StabManualMove(Down);
  }
  return 1;
}
double SpringSwitchImage(sdk::ElementHeader*) { return STAB_MANUAL; }
// Shows the guard open for any nonzero value, while StabManualMove acts only when the value is
// exactly 1.
double StabGuardImage(sdk::ElementHeader*) { return SORB_absu_zad_stab_ruchn != 0 ? 1.0 : 0.0; }

int32_t YawDamperClick(sdk::PixPoint*, uint32_t) {
  SORB_absu_dempf_rp = SORB_absu_dempf_rp == 0 ? 1 : 0;
  return 1;
}
// Only frames 2 (on) and 0 (off) of the three-frame switch are shown by this callback.
double YawDamperImage(sdk::ElementHeader*) { return SORB_absu_dempf_rp != 0 ? 2.0 : 0.0; }

// Drawn lamps only write the slot: while no panel shows the board the slot keeps its value.
double TrimLamp(sdk::ElementHeader*) {
  // The slot takes 1.0 exactly when LampValue gives 0.0, the opposite sense of the frame value
  // returned.
  const double v = LampValue(TabloTrimPower, TabloTrimLamp, VK730_KONTR_LAMP);
  Exchanger.PublishSlot(frame::xchg::XchgTrimLamp, v == 0.0 ? 1.0 : 0.0);
  return v;
}
// One instance per flag; all three share the board's power value.
template <int32_t& Flag>
double TrimBLamp(sdk::ElementHeader*) {
  return LampValue(TabloTrimBPower, Flag, VK730_KONTR_LAMP);
}
// The stabilizer lamp blinks with the autopilot's blink phase.
double StabLamp(sdk::ElementHeader*) {
  // A nonzero LampValue gives -1.0 whatever the blink phase; otherwise the phase minus one picks
  // the frame.
  if (LampValue(TabloStabPower, TabloStabLamp, VK730_KONTR_LAMP) != 0.0) return -1.0;
  return AbsuBlinkPhase - 1.0;
}

// With no tooltip the inner parent is left out, and the matching end is pushed under the same
// condition so parents and ends stay paired. Clicks at y 13..88 raise, 106..181 lower; the band
// between does nothing.
frame::GaugeDef GearKranDef(const char* name, uint32_t sizeMm, const char* tooltip) {
  frame::GaugeDef d{
      .name = name,
      .sizeMm = sizeMm,
      .elements = {Overlay(kBmpGearKran),
                   Icon(kBmpGearLever, 0, 0, frame::Shielded<GearLeverImage>, 3)},
  };
  d.mouse.push_back(frame::MouseParent());
  if (tooltip != nullptr) {
    d.mouse.push_back(frame::MouseParent(2, 13, 85, 168));
    d.mouse.push_back(frame::MouseTooltip(tooltip));
  }
  d.mouse.push_back(frame::MouseChild(2, 13, 85, 75, kCursorUpArrow, kSingle,
                                      frame::Shielded<GearClick<kKeyGearUp>>));
  d.mouse.push_back(frame::MouseChild(2, 106, 85, 75, kCursorDownArrow, kSingle,
                                      frame::Shielded<GearClick<kKeyGearDown>>));
  if (tooltip != nullptr) d.mouse.push_back(frame::MouseParentEnd());
  d.mouse.push_back(frame::MouseParentEnd());
  return d;
}

// Preset bands: y 0..36 sets 0, 39..59 sets 1, 60..83 sets 2; the thin gaps between them do
// nothing.
frame::GaugeDef ZStabDef(const char* name, const char* tooltip) {
  frame::GaugeDef d{
      .name = name,
      .sizeMm = 200,
      .elements = {Overlay(kBmpZStab),
                   Icon(kBmpZStabSelector, 0, 0, frame::Shielded<PresetImage>, 3)},
  };
  d.mouse.push_back(frame::MouseParent());
  if (tooltip != nullptr) {
    d.mouse.push_back(frame::MouseParent(0, 0, 200, 83));
    d.mouse.push_back(frame::MouseTooltip(tooltip));
  }
  d.mouse.push_back(
      frame::MouseChild(0, 0, 200, 36, kCursorHand, kSingle, frame::Shielded<PresetClick<0>>));
  d.mouse.push_back(
      frame::MouseChild(0, 39, 200, 20, kCursorHand, kSingle, frame::Shielded<PresetClick<1>>));
  d.mouse.push_back(
      frame::MouseChild(0, 60, 200, 23, kCursorHand, kSingle, frame::Shielded<PresetClick<2>>));
  if (tooltip != nullptr) d.mouse.push_back(frame::MouseParentEnd());
  d.mouse.push_back(frame::MouseParentEnd());
  return d;
}

}  // namespace

// Example: handle 16383, position 0 gives d 16383, so lever 0 and ticks 700, reset to 700 on every
// call while d stays above 5. Once d falls within 5, each call counts down and the 700th puts the
// lever back to 1. A d of exactly 5 or -5 matches no branch, so the countdown pauses there.
void GearLeverStep(double d, int32_t& lever, int32_t& ticks) {
  if (d > 5.0) {
    lever = 0;
    ticks = kGearLeverHoldTicks;
  } else if (d < -5.0) {
    lever = 2;
    ticks = kGearLeverHoldTicks;
  } else if (d > -5.0 && d < 5.0 && ticks > 0) {
    --ticks;
    if (ticks == 0) lever = 1;
  }
}

void GearKranUpdate() {
  frame::host::lookup_var(&GearHandleVar);
  frame::host::lookup_var(&GearPositionVar);
  // Handle above the position gives picture 0, below it picture 2.
  const double d = GearHandleVar.var_value - GearPositionVar.var_value;
  if (d == d) GearLeverStep(d, GearLeverPos, GearLeverTicks);  // a value not a number is skipped
}

void StabManualMove(bool down) {
  // Only the exact value 1 enables moves; right clicks toggle between 0 and 1.
  if (SORB_absu_zad_stab_ruchn != 1) return;
  StabManualTimer = kStabManualHoldTicks;
  if (down) {
    STAB_MANUAL = 2;
    // Down lowers the setting, floored at 0: from 30 one move gives 0, not -35.
    SORB_stab_pos_zad = std::max(SORB_stab_pos_zad - kStabManualStep, 0.0);
  } else {
    STAB_MANUAL = 0;
    SORB_stab_pos_zad = std::min(SORB_stab_pos_zad + kStabManualStep, kStabFull);
  }
}

void StabManualToggle() {
  SORB_absu_zad_stab_ruchn = SORB_absu_zad_stab_ruchn == 0 ? 1 : 0;
  // The timer keeps running after the control is turned off; when it expires it only sets neutral
  // again.
  if (SORB_absu_zad_stab_ruchn == 0) STAB_MANUAL = 1;
}

void StabManualUpdate() {
  if (StabManualTimer > 0) {
    --StabManualTimer;
    // Neutral is set only on the update that brings the timer from 1 to 0; a timer already at 0
    // changes nothing.
    if (StabManualTimer == 0) STAB_MANUAL = 1;
  }
}

void TabloTrimUpdate() {
  TabloTrimPower = BusPower;
  // Strictly above 10 degrees: flaps at exactly 10 leave the lamp flag off.
  TabloTrimLamp = AbsuFlaps > kFlapsLampDegrees ? 1 : 0;
}

void TabloTrimBUpdate() {
  TabloTrimBPower = BusPower;
  frame::host::lookup_var(&Trim785Var);
  frame::host::lookup_var(&Trim787Var);
  TabloTrimBLamp1 = WithinBand(Trim785Var.var_value, kTrimNeutralBand) ? 1 : 0;
  TabloTrimBLamp2 = WithinBand(Trim787Var.var_value, kTrimNeutralBand) ? 1 : 0;
  TabloTrimBLamp3 = WithinBand(SORB_lin_dps_met, kTrimMechanismBand) ? 1 : 0;
}

void TabloStabUpdate() {
  TabloStabPower = BusPower;
  // Example: a change sets 5 and the same update counts down to 4, so the lamp stays lit that
  // update and the next three, and is dark on the fourth update without a change.
  if (SORB_stab_pos_zad != TabloStabPrevious) TabloStabTicks = kStabMovingTicks;
  TabloStabPrevious = SORB_stab_pos_zad;
  if (TabloStabTicks != 0) --TabloStabTicks;
  TabloStabLamp = TabloStabTicks > 0 ? 1 : 0;
}

sdk::GaugeHeader* GearKranGauge() {
  // The function-local static builds the gauge once; later calls return the same header.
  static frame::Gauge gauge(GearKranDef("GearKran", 49, "Gear Lever"));
  return gauge.header();
}
sdk::GaugeHeader* GearKran2PGauge() {
  static frame::Gauge gauge(GearKranDef("GearKran_2P", 44, nullptr));
  return gauge.header();
}
sdk::GaugeHeader* ZStabGauge() {
  static frame::Gauge gauge(ZStabDef("z_stab", "Stabilizer Mode"));
  return gauge.header();
}
sdk::GaugeHeader* ZStabPGauge() {
  static frame::Gauge gauge(ZStabDef("z_stab_p", nullptr));
  return gauge.header();
}
sdk::GaugeHeader* ZStabRuchnGauge() {
  // The down-repeat flag keeps calling the click handler while the button is held, so the setting
  // keeps moving.
  constexpr uint32_t kFlags =
      sdk::kMouseLeftSingle | sdk::kMouseRightSingle | sdk::kMouseDownRepeat;
  static frame::Gauge gauge({
      .name = "z_stab_ruchn",
      .sizeMm = 151,
      .elements = {Overlay(kBmpZStabRuchn),
                   Icon(kBmpSpringSwitch, 190, 30, frame::Shielded<SpringSwitchImage>, 3),
                   Icon(kBmpGuard, 0, 0, frame::Shielded<StabGuardImage>, 2)},
      .mouse = {frame::MouseParent(), frame::MouseParent(0, 0, 300, 118),
                frame::MouseTooltip("Manual Stabilizer Control"),
                frame::MouseChild(0, 0, 300, 59, kCursorDownArrow, kFlags,
                                  frame::Shielded<StabManualClick<true>>),
                frame::MouseChild(0, 59, 300, 59, kCursorUpArrow, kFlags,
                                  frame::Shielded<StabManualClick<false>>),
                frame::MouseParentEnd(), frame::MouseParentEnd()},
  });
  return gauge.header();
}
sdk::GaugeHeader* AzsDempfRyskGauge() {
  static frame::Gauge gauge({
      .name = "AZS_dempf_rysk",
      .sizeMm = 15,
      .elements = {Overlay(kBmpPanel15),
                   Icon(kBmpSwitch3, 0, 0, frame::Shielded<YawDamperImage>, 3)},
      .mouse = {frame::MouseParent(), frame::MouseParent(0, 0, 30, 65),
                frame::MouseTooltip("yaw damper"),
                frame::MouseChild(0, 0, 30, 65, kCursorHand, kSingle,
                                  frame::Shielded<YawDamperClick>),
                frame::MouseParentEnd(), frame::MouseParentEnd()},
  });
  return gauge.header();
}
sdk::GaugeHeader* TabloTrimGauge() {
  static frame::Gauge gauge({
      .name = "Tablo_Trim",
      .sizeMm = 50,
      .elements = {Overlay(kBmpTablo), Icon(kBmpLamp, 18, 7, frame::Shielded<TrimLamp>, 1, kLit)},
      .hasMouseTable = false,
  });
  return gauge.header();
}
sdk::GaugeHeader* TabloTrimBGauge() {
  static frame::Gauge gauge({
      .name = "Tablo_Trim_B",
      .sizeMm = 50,
      .elements = {Overlay(kBmpTablo),
                   Icon(kBmpLamp + 1, 18, 7, frame::Shielded<TrimBLamp<TabloTrimBLamp2>>, 1, kLit),
                   Icon(kBmpLamp + 2, 18, 51, frame::Shielded<TrimBLamp<TabloTrimBLamp1>>, 1, kLit),
                   Icon(kBmpLamp + 3, 18, 97, frame::Shielded<TrimBLamp<TabloTrimBLamp3>>, 1,
                        kLit)},
      .hasMouseTable = false,
  });
  return gauge.header();
}
sdk::GaugeHeader* TabloStabGauge() {
  static frame::Gauge gauge({
      .name = "Tablo_Stab",
      .sizeMm = 50,
      .elements = {Overlay(kBmpTablo),
                   Icon(kBmpLamp + 4, 18, 7, frame::Shielded<StabLamp>, 1, kLit)},
      .hasMouseTable = false,
  });
  return gauge.header();
}

}  // namespace navcomplex
