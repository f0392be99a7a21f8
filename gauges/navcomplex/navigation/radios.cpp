/*
 * Drives the two VHF control heads and the intercom panel. Each tick ComUpdate reads a head's
 * frequency token into a BCD word and its digits, which the gauge callbacks draw; the heads' knobs
 * send tuning keys only while powered. SpuPultUpdate gathers the selector, the pointer switches
 * and the receivers' states into SpuInputs, lets SpuIdentifierKeys choose the tick's keys and
 * sends them through the host's key service. Each gauge is built on the first call of its getter
 * and returns the same header afterwards.
 */
#include "radios.h"

#include "cockpit_vars.h"
#include "flight/breakers.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "navigation/ark.h"
#include "navigation/kursmp.h"

namespace navcomplex {

// The probed state that the update functions, the drawing callbacks and the mouse handlers share.
int32_t Com1Powered = 0;
VK_PROBE(Com1Powered);
int32_t Com2Powered = 0;
VK_PROBE(Com2Powered);
uint32_t Com1FrequencyBcd = 0;
VK_PROBE(Com1FrequencyBcd);
uint32_t Com2FrequencyBcd = 0;
VK_PROBE(Com2FrequencyBcd);
int32_t Com1Digits[5] = {};
VK_PROBE(Com1Digits);
int32_t Com2Digits[5] = {};
VK_PROBE(Com2Digits);
int32_t Com1SwitchA = 1;
VK_PROBE(Com1SwitchA);
int32_t Com1SwitchB = 0;
VK_PROBE(Com1SwitchB);
int32_t Com2SwitchA = 1;
VK_PROBE(Com2SwitchA);
int32_t Com2SwitchB = 0;
VK_PROBE(Com2SwitchB);
int8_t SpuSelector = 1;
VK_PROBE(SpuSelector);
int32_t SpuToggle1 = 0;
VK_PROBE(SpuToggle1);
int32_t SpuToggle2 = 0;
VK_PROBE(SpuToggle2);

// ---- formulas -----------------------------------------------------------------------------------

std::array<int32_t, 5> ComDigits(uint32_t bcd) {
  // Each nibble is one BCD digit: 0x1802 gives d3 1, d2 8, d1 0, d0 2, and because d0 is 2 the
  // fifth digit is 5, so with the leading 1 and the point the head reads 118.025.
  const auto nibble = [bcd](int shift) { return static_cast<int32_t>((bcd >> shift) & 0xF); };
  const int32_t d0 = nibble(0);
  return {nibble(12), nibble(8), nibble(4), d0, d0 == 2 || d0 == 7 ? 5 : 0};
}

SpuKeys SpuIdentifierKeys(const SpuInputs& in) {
  SpuKeys out;
  // Each call fills the next slot and advances count, so keys go out in the order of the send
  // calls; five slots suffice because only one of the two selections can apply.
  const auto send = [&out](uint32_t key, bool on) {
    out.keys[static_cast<std::size_t>(out.count++)] = {key, on ? 1u : 0u};
  };
  // Every identifier key is sent each tick, 1 when its condition holds and 0 otherwise, so a key
  // turns off as soon as the selector, a pointer switch or a receiver's power changes.
  const bool on = in.power != 0;
  // Position 4 with pointer 1 at VOR hears the first VOR/ILS receiver; position 5 with pointer 2
  // at VOR hears the second.
  send(0x10137, on && in.selector == 4 && in.pointer1 == 1 && in.nav1Power != 0);
  send(0x10138, on && in.selector == 5 && in.pointer2 == 1 && in.nav2Power != 0);
  // A direction finder's identifier falls silent while its loop stands on the station.
  send(0x1013B,
       on && in.selector == 4 && in.pointer1 == 0 && in.adf1Powered == 1 && in.adf1LoopNull == 0);
  send(0x10400,
       on && in.selector == 5 && in.pointer2 == 0 && in.adf2Powered == 1 && in.adf2LoopNull == 0);
  // The radio selections go whatever the intercom switch.
  if (in.selector == 2) send(0x1039F, false);
  if (in.selector == 0) send(0x103A0, false);
  return out;
}

// ---- the radios ---------------------------------------------------------------------------------

namespace {

// Host tokens; var_value holds the frequency word after each lookup_var.
sdk::MODULE_VAR Com1Var = {23, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Com2Var = {870, nullptr, 0, 0.0, 0.0};

// One control head: its breaker, the token holding its frequency, its state and its knob keys
// (whole megahertz down and up, fraction down and up).
struct ComRadio {
  const int32_t& breaker;
  sdk::MODULE_VAR& frequencyVar;
  int32_t& powered;
  uint32_t& frequencyBcd;
  int32_t (&digits)[5];
  uint32_t keys[4];
};

ComRadio Com1{SORB_azs_ukv_1,   Com1Var,    Com1Powered,
              Com1FrequencyBcd, Com1Digits, {0x10064, 0x10065, 0x10066, 0x10067}};
// COM 2's fraction up is 0x10388, not 0x10387.
ComRadio Com2{SORB_azs_ukv_2,   Com2Var,    Com2Powered,
              Com2FrequencyBcd, Com2Digits, {0x10384, 0x10385, 0x10386, 0x10388}};

void ComUpdate(ComRadio& r) {
  // Power needs both the head's breaker and some battery; no other feed is checked.
  r.powered = r.breaker != 0 && XchgAnyBatteryOn != 0 ? 1 : 0;
  frame::host::lookup_var(&r.frequencyVar);
  uint32_t word = 0;
  // Masked to the low 16 bits, the four BCD digits; a value CheckedTrunc refuses leaves the last
  // word, and with it the last digits, in place.
  if (frame::CheckedTrunc(r.frequencyVar.var_value, word)) r.frequencyBcd = word & 0xFFFF;
  const std::array<int32_t, 5> d = ComDigits(r.frequencyBcd);
  // The digits are recomputed every tick, whether or not the word changed.
  for (std::size_t i = 0; i < d.size(); ++i) r.digits[i] = d[i];
}

}  // namespace

void Com1FrUpdate() { ComUpdate(Com1); }
void Com2FrUpdate() { ComUpdate(Com2); }

void SpuPultUpdate() {
  SpuInputs in;
  in.power = SORB_fice_spu;
  in.selector = SpuSelector;
  in.pointer1 = SORB_azs_ark_vor_1;
  in.pointer2 = SORB_azs_ark_vor_2;
  in.nav1Power = KursMpPult1Power;
  in.nav2Power = KursMpPult2Power;
  in.adf1Powered = Adf1Powered;
  in.adf2Powered = Adf2Powered;
  in.adf1LoopNull = Adf1LoopNull;
  in.adf2LoopNull = Adf2LoopNull;
  const SpuKeys keys = SpuIdentifierKeys(in);
  if (keys.count == 0) return;
  // The sender taken once for the tick's keys; an empty slot sends none, as the wrapper would.
  const auto trigger = frame::host::PanelService<sdk::TriggerKeyEventFn>(sdk::kSlotTriggerKeyEvent);
  // With no sender in the slot, the tick's keys are dropped, not kept for later.
  if (trigger == nullptr) return;
  for (int i = 0; i < keys.count; ++i) {
    const SpuKey& k = keys.keys[static_cast<std::size_t>(i)];
    trigger(k.key, k.value);
  }
}

// ---- gauges -------------------------------------------------------------------------------------

namespace {

constexpr uint32_t kBmpComHead = 0x2310;
constexpr uint32_t kBmpComDigits = 0x2311;
constexpr uint32_t kBmpComSwitch = 0x2312;
constexpr uint32_t kBmpSpu = 0x2318;
constexpr uint32_t kBmpSpuToggle = 0x2319;
constexpr uint32_t kBmpSpuKnob = 0x231A;

constexpr uint32_t kImage = sdk::kImageUseTransparency | sdk::kImageUseErase;
constexpr uint32_t kLit = kImage | sdk::kImageUseBright;
constexpr uint32_t kLeftRepeat = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat;
constexpr double kDecimalPoint = 11.0;

// The leading "1" (place -1), d3, d2, d1, d0 and the fifth digit, drawn while powered.
template <ComRadio& R, int Place>
double ComDigit(sdk::ElementHeader*) {
  // -1 for every digit while unpowered, the leading 1 included; Place -1 is the constant leading
  // digit, and 0 to 4 index digits, 0 being d3.
  if (R.powered != 1) return -1.0;
  return Place < 0 ? 1.0 : R.digits[Place];
}

template <ComRadio& R>
double ComPoint(sdk::ElementHeader*) {
  // Picture 11 of the twelve-picture digit strip is the point; -1 while unpowered, as for the
  // digits.
  return R.powered == 1 ? kDecimalPoint : -1.0;
}

template <ComRadio& R, int Index>
int32_t ComKnob(sdk::PixPoint*, uint32_t) {
  // A press on an unpowered head is swallowed without a key, so the frequency cannot be tuned
  // without the breaker and a battery.
  if (R.powered == 1) frame::host::trigger_key_event(R.keys[Index], 0);
  return 1;
}

template <int32_t& Switch>
double SwitchValue(sdk::ElementHeader*) {
  return Switch == 0 ? 0.0 : 1.0;
}

template <int32_t& Switch>
int32_t Toggle(sdk::PixPoint*, uint32_t) {
  // Any nonzero value becomes 0, and 0 becomes 1.
  Switch = Switch == 0 ? 1 : 0;
  return 1;
}

// All digits share the strip bitmap, row 30 and bright drawing; only x and the value callback
// differ.
frame::ElementDef DigitIcon(int32_t x, sdk::ElementCallback value) {
  return {.kind = sdk::kElementIcon,
          .bitmap = kBmpComDigits,
          .x = x,
          .y = 30,
          .flags = kLit,
          .callback = value,
          .pictures = 12};
}

frame::ElementDef SwitchIcon(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback value) {
  return {.kind = sdk::kElementIcon,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .flags = kImage,
          .callback = value,
          .pictures = 2};
}

// Both heads alike. Elements: the leading "1", d3, d2, d1, d0, the fifth digit, the decimal
// point at d2's place, switch A, switch B.
template <ComRadio& R, int32_t& SwitchA, int32_t& SwitchB>
frame::GaugeDef ComDef(const char* name) {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow, sdk::kCursorHand;
  // The point at x 135 falls between d2 at 120 and d1 at 160. The four knob areas map in order to
  // keys[0] to keys[3], whole megahertz down and up on the left and the fraction down and up on
  // the right, repeating while the button is held.
  return {
      .name = name,
      .sizeMm = 90,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpComHead},
              DigitIcon(60, frame::Shielded<ComDigit<R, -1>>),
              DigitIcon(90, frame::Shielded<ComDigit<R, 0>>),
              DigitIcon(120, frame::Shielded<ComDigit<R, 1>>),
              DigitIcon(160, frame::Shielded<ComDigit<R, 2>>),
              DigitIcon(190, frame::Shielded<ComDigit<R, 3>>),
              DigitIcon(220, frame::Shielded<ComDigit<R, 4>>),
              DigitIcon(135, frame::Shielded<ComPoint<R>>),
              SwitchIcon(kBmpComSwitch, 142, 80, frame::Shielded<SwitchValue<SwitchA>>),
              SwitchIcon(kBmpComSwitch, 192, 80, frame::Shielded<SwitchValue<SwitchB>>),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(39, 90, 30, 60, kCursorDownArrow, kLeftRepeat,
                                frame::Shielded<ComKnob<R, 0>>),
              frame::MouseChild(80, 90, 30, 60, kCursorUpArrow, kLeftRepeat,
                                frame::Shielded<ComKnob<R, 1>>),
              frame::MouseChild(247, 90, 30, 60, kCursorDownArrow, kLeftRepeat,
                                frame::Shielded<ComKnob<R, 2>>),
              frame::MouseChild(288, 90, 30, 60, kCursorUpArrow, kLeftRepeat,
                                frame::Shielded<ComKnob<R, 3>>),
              frame::MouseChild(142, 80, 30, 30, kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Toggle<SwitchA>>),
              frame::MouseChild(192, 80, 30, 30, kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Toggle<SwitchB>>),
              frame::MouseParentEnd(),
          },
  };
}

template <int Step>
int32_t SelectorStep(sdk::PixPoint*, uint32_t) {
  // Clamped to 0..5: a step past either end does nothing.
  if (Step < 0 && SpuSelector > 0) --SpuSelector;
  if (Step > 0 && SpuSelector < 5) ++SpuSelector;
  return 1;
}

int32_t SpuToggle1Click(sdk::PixPoint*, uint32_t) {
  SpuToggle1 = SpuToggle1 == 0 ? 1 : 0;
  // The key goes out on every click, whichever way the toggle moves and whether or not anything is
  // powered.
  frame::host::trigger_key_event(0x10343, 0);
  return 1;
}

// Drawn inverted: toggle 2 at 0 shows picture 1.
double Toggle2Value(sdk::ElementHeader*) { return SpuToggle2 == 0 ? 1.0 : 0.0; }
// 30 degrees a step: position 0 is -75 degrees, 5 is +75, and the starting position 1 is -45.
double SelectorAngle(sdk::ElementHeader*) { return SpuSelector * 30.0 - 75.0; }

}  // namespace

sdk::GaugeHeader* Com1FrGauge() {
  // Built on the first call; later calls return the same header.
  static frame::Gauge gauge(ComDef<Com1, Com1SwitchA, Com1SwitchB>("COM_1_fr"));
  return gauge.header();
}

sdk::GaugeHeader* Com2FrGauge() {
  static frame::Gauge gauge(ComDef<Com2, Com2SwitchA, Com2SwitchB>("COM_2_fr"));
  return gauge.header();
}

// Elements: toggle 1, toggle 2, the selector knob.
sdk::GaugeHeader* SpuPultGauge() {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow, sdk::kCursorHand;
  // Clicks on the knob's right half (from x 115) step the selector up, those on its left half step
  // it down; the toggle areas cover their icons.
  static frame::Gauge gauge({
      .name = "SPU_Pult",
      .sizeMm = 100,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpSpu},
              SwitchIcon(kBmpSpuToggle, 15, 175, frame::Shielded<SwitchValue<SpuToggle1>>),
              SwitchIcon(kBmpSpuToggle, 175, 175, frame::Shielded<Toggle2Value>),
              {.kind = sdk::kElementNeedle,
               .bitmap = kBmpSpuKnob,
               .x = 115,
               .y = 140,
               .pivotX = 20,
               .pivotY = 20,
               .flags = kImage | sdk::kImageNoRotation,
               .callback = frame::Shielded<SelectorAngle>},
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(115, 109, 40, 65, kCursorUpArrow, sdk::kMouseLeftSingle,
                                frame::Shielded<SelectorStep<1>>),
              frame::MouseChild(75, 109, 40, 65, kCursorDownArrow, sdk::kMouseLeftSingle,
                                frame::Shielded<SelectorStep<-1>>),
              frame::MouseChild(15, 175, 40, 40, kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<SpuToggle1Click>),
              frame::MouseChild(175, 175, 40, 40, kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Toggle<SpuToggle2>>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

}  // namespace navcomplex
