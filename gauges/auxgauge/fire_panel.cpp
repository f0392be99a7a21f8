/*
 * Models the PPS fire panel as module globals. Mouse areas flip switches, hold buttons, set
 * latches and step selectors. AuxFirePanelUpdate runs once per step: it advances the blink
 * sequencer and derives the siren condition and power from exchanger slots. With power on, it then
 * fills the lamps through PpsLamps. Element callbacks only read the globals to choose pictures.
 * Save and Load walk one table in the same order, and PpsGauge builds the gauge once from the
 * element and mouse lists.
 */
#include "fire_panel.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "aux_inputs.h"
#include "aux_sounds.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "frame/state_key.h"

namespace auxgauge {

int32_t PpsLamp[kPpsLampCount] = {};
VK_PROBE(PpsLamp);
int32_t PpsButton[kPpsLitButtons] = {};
VK_PROBE(PpsButton);
int32_t work_switch = 0;
VK_PROBE(work_switch);
int32_t sirena_switch = 1;
VK_PROBE(sirena_switch);
int32_t PpsSirenButton = 0;
VK_PROBE(PpsSirenButton);
int32_t PpsPushButton = 0;
VK_PROBE(PpsPushButton);
int32_t PpsLampTest = 0;
VK_PROBE(PpsLampTest);
int32_t PpsButtonClicked = 0;
VK_PROBE(PpsButtonClicked);
int32_t otsek = 0;
VK_PROBE(otsek);
int32_t sensor_gr = 0;
VK_PROBE(sensor_gr);
int32_t PpsSirenActive = 0;
VK_PROBE(PpsSirenActive);
int32_t PpsBlinkRequest = 0;
VK_PROBE(PpsBlinkRequest);
uint32_t PpsBlinkPhase = 0;
VK_PROBE(PpsBlinkPhase);
int32_t PpsPower = 0;
VK_PROBE(PpsPower);
int32_t PpsLatch[2] = {};
VK_PROBE(PpsLatch);
int32_t ochered[3] = {};
VK_PROBE(ochered);
int32_t dvig[3] = {};
VK_PROBE(dvig);
int32_t PpsGuard = 1;
VK_PROBE(PpsGuard);
AuxIntervalTimer PpsBlinkTimer;
VK_PROBE(PpsBlinkTimer.running);
VK_PROBE(PpsBlinkTimer.startSeconds);

namespace {

namespace x = frame::xchg;

// Each blink phase ends on the first step after more than a quarter second of simulation time, so
// a full cycle lasts at least half a second.
constexpr double kBlinkQuarterSeconds = 0.25;
constexpr int kOtsekMax = 4;
constexpr int kSensorGrMax = 7;
// Held buttons are called on the press, on repeats while held, and on release or on leaving the
// area, which is how they clear their pressed state.
constexpr uint32_t kHeldFlags =
    sdk::kMouseLeftSingle | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease | sdk::kMouseLeave;

// Bitmap resource ids.
constexpr uint32_t kBmpPanel = 0x7100;
constexpr uint32_t kBmpWorkSwitch = 0x7101;
constexpr uint32_t kBmpLamp = 0x7110;  // lamps 1 to 21: 0x7110 + n - 1
constexpr uint32_t kBmpSmallButton = 0x7130;
constexpr uint32_t kBmpSensorGr = 0x7131;
constexpr uint32_t kBmpOtsek = 0x7132;
constexpr uint32_t kBmpSirenSwitch = 0x7133;
constexpr uint32_t kBmpGuard = 0x7134;
// Button 3, for example, uses 0x7146 for its pressed state and 0x7147 for its light.
constexpr uint32_t kBmpLitButton = 0x7140;  // the eight buttons: 0x7140 + 2 n, lamp + 1

// Leaving the area counts as a release, so dragging the cursor off a held button lets it go.
bool Released(uint32_t flags) { return (flags & (sdk::kMouseLeftRelease | sdk::kMouseLeave)) != 0; }

// A held button of the L, T, Q kind: pressed on every call, its click on the first call of a
// press and again on the release or leave.
void HeldWithClick(uint32_t flags, int32_t& pressed) {
  // One PpsButtonClicked flag serves L, T and Q together. A press clicks once on its first call,
  // repeats stay silent, and the release clicks again and clears the flag.
  if (Released(flags)) {
    pressed = 0;
    if (PpsButtonClicked != 0) {
      AuxPlayButtonClick();
      PpsButtonClicked = 0;
    }
    return;
  }
  pressed = 1;
  if (PpsButtonClicked == 0) {
    AuxPlayButtonClick();
    PpsButtonClicked = 1;
  }
}

// PpsPower is refreshed in AuxFirePanelUpdate, so the latching buttons see power as it was at the
// last step.
bool Armed() { return work_switch != 0 && PpsPower != 0; }

void BlinkSequencer() {
  // Holding T re-requests on every call. A request is taken only from idle, so one made while a
  // cycle runs waits for that cycle to end, and a held T repeats the cycle.
  if (PpsSirenButton != 0) PpsBlinkRequest = 1;
  if (PpsBlinkRequest != 0 && PpsBlinkPhase == 0) {
    PpsBlinkPhase = 1;
    PpsBlinkTimer.Start();
    PpsBlinkRequest = 0;
  }
  // Example: requested at 10.0 s, the panel stays in phase 1 until a step past 10.25 s. Phase 2
  // then times from that step and returns to idle after another quarter second.
  if (PpsBlinkPhase == 1 && PpsBlinkTimer.Elapsed() > kBlinkQuarterSeconds) {
    PpsBlinkPhase = 2;
    PpsBlinkTimer.Stop();
    PpsBlinkTimer.Start();
  }
  if (PpsBlinkPhase == 2 && PpsBlinkTimer.Elapsed() > kBlinkQuarterSeconds) {
    PpsBlinkPhase = 0;
    PpsBlinkTimer.Stop();
  }
}

// One saved entry: the state key with its allowed values, and the global it is saved from and
// restored into.
struct SavedValue {
  frame::StateKey key;
  int32_t* value;
};

// The saved panel state, in the order it is written and read: switches 0/1, the selectors to
// their last positions.
const SavedValue kSavedValues[] = {
    {{"XRDpps_work_switch", frame::kSwitch}, &work_switch},
    {{"XRDpps_ochered_0", frame::kSwitch}, &ochered[0]},
    {{"XRDpps_ochered_1", frame::kSwitch}, &ochered[1]},
    {{"XRDpps_ochered_2", frame::kSwitch}, &ochered[2]},
    {{"XRDpps_dvig_0", frame::kSwitch}, &dvig[0]},
    {{"XRDpps_dvig_1", frame::kSwitch}, &dvig[1]},
    {{"XRDpps_dvig_2", frame::kSwitch}, &dvig[2]},
    {{"XRDpps_multiswitch.otsek", frame::KeyRange::Positions(0, kOtsekMax)}, &otsek},
    {{"XRDpps_multiswitch.sensor_gr", frame::KeyRange::Positions(0, kSensorGrMax)}, &sensor_gr},
    {{"XRDpps_sirena_switch", frame::kSwitch}, &sirena_switch},
};

// ---- element callbacks ---------------------------------------------------------------------

double Lamp(bool lit) { return lit ? 0.0 : -1.0; }

template <int32_t* Value>
double ValueOf(sdk::ElementHeader*) {
  // The global's value itself is the picture index; for example, sensor_gr 5 shows picture 5 of
  // eight.
  return *Value;
}
template <int Index>
double PlainLamp(sdk::ElementHeader*) {
  // Lamp gives 0.0 for a lit lamp and -1.0 for a dark one.
  return Lamp(PpsLamp[Index] != 0);
}
template <int Button>
double ButtonPressed(sdk::ElementHeader*) {
  return PpsButton[Button];
}
// The lit button's light: its pressed state while its lamp (22 to 29) is lit.
template <int Button>
double ButtonLight(sdk::ElementHeader*) {
  // Index 21 + Button picks lamp 22 + Button. While that lamp is lit, the pressed state 0 or 1
  // picks the picture; otherwise the result is -1.0.
  return PpsLamp[kPpsPlainLamps + Button] != 0 ? PpsButton[Button] : -1.0;
}

// ---- mouse functions -----------------------------------------------------------------------

int32_t WorkSwitchClick(sdk::PixPoint*, uint32_t) {
  // Toggling in either direction drops the three engine latches and latch 2, while latch 1 and the
  // queues keep their state.
  work_switch = work_switch != 0 ? 0 : 1;
  dvig[0] = dvig[1] = dvig[2] = 0;
  PpsLatch[1] = 0;
  AuxPlaySwitchClick();
  return 1;
}

int32_t LampTestButton(sdk::PixPoint*, uint32_t flags) {
  HeldWithClick(flags, PpsLampTest);
  return 1;
}

int32_t SirenButton(sdk::PixPoint*, uint32_t flags) {
  HeldWithClick(flags, PpsSirenButton);
  // The siren starts only while T is held and the siren condition from the last step holds. Every
  // repeat asks again, and the release stops it whether or not it played.
  if (Released(flags)) {
    AuxSirenStop();
  } else if (PpsSirenActive != 0) {
    AuxSirenStart();
  }
  return 1;
}

int32_t PushButton(sdk::PixPoint*, uint32_t flags) {
  HeldWithClick(flags, PpsPushButton);
  return 1;
}

// A lit button: pressed on every call, cleared on release or leave; `act` runs on every call of
// the press.
template <int Button, void (*Act)()>
int32_t LitButton(sdk::PixPoint*, uint32_t flags) {
  // Act runs on the first call and on every repeat. Each act only sets a flag to 1, so repeating
  // it changes nothing.
  if (Released(flags)) {
    PpsButton[Button] = 0;
    return 1;
  }
  PpsButton[Button] = 1;
  Act();
  return 1;
}

// Latches are set only while armed, and none of these buttons clears them.
void SetLatch1() {
  if (Armed()) PpsLatch[0] = 1;
}
void SetLatch2() {
  if (Armed()) PpsLatch[1] = 1;
}
void ReleaseQueue1() {
  if (Armed()) ochered[0] = 1;
}
void ReleaseQueue2() {
  // Queues open in order: queue 2 needs queue 1 and queue 3 needs both, so pressing queue 3 first
  // does nothing.
  if (Armed() && ochered[0] != 0) ochered[1] = 1;
}
void ReleaseQueue3() {
  if (Armed() && ochered[0] != 0 && ochered[1] != 0) ochered[2] = 1;
}
template <int Engine>
void LatchEngine() {
  if (Armed()) dvig[Engine] = 1;
}

template <int32_t* Selector, int Step, int Max>
int32_t SelectorClick(sdk::PixPoint*, uint32_t) {
  // Clamping keeps the selector within 0..Max, and a step past either end plays no click; for
  // example, otsek at 4 with Step 1 stays at 4.
  const int32_t moved = std::clamp(*Selector + Step, 0, Max);
  if (moved != *Selector) {
    *Selector = moved;
    AuxPlayRotaryClick();
  }
  return 1;
}

int32_t SirenSwitchClick(sdk::PixPoint*, uint32_t flags) {
  if ((flags & sdk::kMouseRightSingle) != 0) {
    // A right click toggles the guard. Closing the guard over a switch that is off forces the
    // switch on, with a second click.
    PpsGuard = PpsGuard != 0 ? 0 : 1;
    AuxPlayCoverClick();
    if (PpsGuard != 0 && sirena_switch == 0) {
      sirena_switch = 1;
      AuxPlaySwitchClick();
    }
  } else if ((flags & sdk::kMouseLeftSingle) != 0 && PpsGuard == 0) {
    // A left click moves the switch only while the guard is open (0).
    sirena_switch = sirena_switch != 0 ? 0 : 1;
    AuxPlaySwitchClick();
  }
  return 1;
}

frame::MouseDef Area(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags,
                     sdk::MouseFunction function, int32_t cursor = sdk::kCursorHand) {
  return frame::MouseChild(x, y, w, h, cursor, flags, function);
}

frame::ElementDef Icon(uint32_t bitmap, sdk::ElementCallback callback, uint32_t pictures) {
  return {.kind = sdk::kElementIcon, .bitmap = bitmap, .callback = callback, .pictures = pictures};
}

template <int... I>
void AddPlainLamps(std::vector<frame::ElementDef>& out, std::integer_sequence<int, I...>) {
  (out.push_back(Icon(kBmpLamp + I, frame::Shielded<PlainLamp<I>>, 1)), ...);
}

// Each button adds two elements, its pressed state first and then its light, both with two
// pictures.
template <int... B>
void AddLitButtons(std::vector<frame::ElementDef>& out, std::integer_sequence<int, B...>) {
  ((out.push_back(Icon(kBmpLitButton + 2 * B, frame::Shielded<ButtonPressed<B>>, 2)),
    out.push_back(Icon(kBmpLitButton + 2 * B + 1, frame::Shielded<ButtonLight<B>>, 2))),
   ...);
}

std::vector<frame::ElementDef> PpsElements() {
  std::vector<frame::ElementDef> e;
  e.push_back({.kind = sdk::kElementStatic, .bitmap = kBmpPanel});
  e.push_back(Icon(kBmpWorkSwitch, frame::Shielded<ValueOf<&work_switch>>, 2));
  AddPlainLamps(e, std::make_integer_sequence<int, kPpsPlainLamps>{});
  e.push_back(Icon(kBmpSmallButton, frame::Shielded<ValueOf<&PpsLampTest>>, 2));
  e.push_back(Icon(kBmpSmallButton, frame::Shielded<ValueOf<&PpsSirenButton>>, 2));
  e.push_back(Icon(kBmpSmallButton, frame::Shielded<ValueOf<&PpsPushButton>>, 2));
  e.push_back(Icon(kBmpSensorGr, frame::Shielded<ValueOf<&sensor_gr>>, kSensorGrMax + 1));
  e.push_back(Icon(kBmpOtsek, frame::Shielded<ValueOf<&otsek>>, kOtsekMax + 1));
  e.push_back(Icon(kBmpSirenSwitch, frame::Shielded<ValueOf<&sirena_switch>>, 2));
  e.push_back(Icon(kBmpGuard, frame::Shielded<ValueOf<&PpsGuard>>, 2));
  AddLitButtons(e, std::make_integer_sequence<int, kPpsLitButtons>{});
  return e;
}

}  // namespace

void PpsLamps(const PpsLampInputs& in, int32_t (&lamps)[kPpsLampCount]) {
  const bool w = in.w, l = in.l;
  // The blink term stays true while the siren switch is off; otherwise it is true only in phase 1.
  const bool blink = !in.s || in.blinkPhase == 1;
  auto set = [&](int lamp, bool lit) { lamps[lamp - 1] = lit ? 1 : 0; };
  set(1, !w || l);
  set(2, l && w);
  // Lamps 3 to 5 light for a fuel valve reading of exactly 0.0, so a refused read of -1.0 keeps
  // them dark unless the lamp test is held.
  for (int i = 0; i < 3; ++i) set(3 + i, w && (l || in.fuelValve[i] == 0.0));
  set(6, (l && w) || (w && blink && in.t));
  for (int lamp = 7; lamp <= 12; ++lamp) set(lamp, l && w);
  for (int lamp = 13; lamp <= 21; ++lamp) set(lamp, w && (l || in.t));
  set(22, w && (l || in.latch[0]));
  set(23, w && (l || in.latch[1]));
  // Holding Q lights all three queue lamps at once, whether or not the queues are released.
  for (int i = 0; i < 3; ++i) set(24 + i, w && (l || in.queue[i] || in.q));
  for (int i = 0; i < 3; ++i) set(27 + i, w && (l || in.engine[i]));
}

void AuxFirePanelInit() {
  // Puts the panel in its load state: work switch off and siren switch on, buttons released,
  // selectors at 0, and latches, queues, engines and blink idle.
  std::fill(std::begin(PpsLamp), std::end(PpsLamp), 0);
  std::fill(std::begin(PpsButton), std::end(PpsButton), 0);
  work_switch = 0;
  sirena_switch = 1;
  PpsSirenButton = PpsPushButton = PpsLampTest = PpsButtonClicked = 0;
  otsek = sensor_gr = 0;
  PpsSirenActive = PpsBlinkRequest = 0;
  PpsBlinkPhase = 0;
  PpsPower = 0;
  PpsLatch[0] = PpsLatch[1] = 0;
  std::fill(std::begin(ochered), std::end(ochered), 0);
  std::fill(std::begin(dvig), std::end(dvig), 0);
  PpsBlinkTimer = AuxIntervalTimer{};
}

void AuxFirePanelUpdate() {
  // The sequencer runs before the power check, so a blink cycle keeps advancing while power is
  // off.
  BlinkSequencer();
  // The inhibit is read plainly, so any non-zero value, including a refused -1.0, keeps the siren
  // condition off.
  PpsSirenActive = work_switch != 0 && sirena_switch != 0 && HeldSlot(x::XchgDcPower) != 0.0 &&
                           HeldSlot(x::XchgSirenSwitch) != 0.0 &&
                           PlainSlot(x::XchgFireSirenInhibit) == 0.0
                       ? 1
                       : 0;
  PpsPower = HeldSlot(x::XchgDcPower) != 0.0 ? 1 : 0;
  // Without power, all lamps go dark and the lamp inputs are skipped. Latches, queues and switches
  // keep their state for when power returns.
  if (PpsPower == 0) {
    std::fill(std::begin(PpsLamp), std::end(PpsLamp), 0);
    return;
  }
  PpsLampInputs in;
  in.w = work_switch != 0;
  in.s = sirena_switch != 0;
  in.t = PpsSirenButton != 0;
  in.q = PpsPushButton != 0;
  in.l = PpsLampTest != 0;
  in.blinkPhase = PpsBlinkPhase;
  for (int i = 0; i < 2; ++i) in.latch[i] = PpsLatch[i] != 0;
  for (int i = 0; i < 3; ++i) {
    in.queue[i] = ochered[i] != 0;
    in.engine[i] = dvig[i] != 0;
  }
  in.fuelValve[0] = PlainSlot(x::XchgEngine1FuelValve);
  in.fuelValve[1] = PlainSlot(x::XchgEngine2FuelValve);
  in.fuelValve[2] = PlainSlot(x::XchgEngine3FuelValve);
  PpsLamps(in, PpsLamp);
}

void AuxFirePanelSave(frame::ISaveLoadS* service) {
  // Save and load share the table, so both walk the keys in the same order.
  for (const SavedValue& v : kSavedValues) frame::SaveStateKey(service, v.key, *v.value);
}

// A missing value, or one that is no position of its control, keeps the current one.
void AuxFirePanelLoad(frame::ISaveLoadS* service) {
  for (const SavedValue& v : kSavedValues) frame::RestoreStateKey(service, v.key, *v.value);
}

// Elements: root; work switch; lamps 1 to 21; L, T, Q; sensor-group and compartment selectors;
// siren switch; guard; then each lit button's pressed state and light (latching 1, 2, queues 1
// to 3, engines 1 to 3).
sdk::GaugeHeader* PpsGauge() {
  using frame::Shielded;
  // As a function-local static, the gauge is built on the first call, and later calls return the
  // same header.
  static frame::Gauge gauge({
      .name = "PPS",
      .sizeMm = 300,
      .elements = PpsElements(),
      .mouse =
          {
              frame::MouseParent(),
              Area(404, 276, 30, 60, sdk::kMouseLeftSingle, Shielded<WorkSwitchClick>),
              Area(382, 189, 18, 18, kHeldFlags, Shielded<LampTestButton>),
              Area(292, 188, 18, 18, kHeldFlags, Shielded<SirenButton>),
              Area(337, 188, 18, 18, kHeldFlags, Shielded<PushButton>),
              Area(352, 341, 46, 50, kHeldFlags, Shielded<LitButton<0, SetLatch1>>),
              Area(280, 286, 46, 50, kHeldFlags, Shielded<LitButton<1, SetLatch2>>),
              Area(340, 80, 35, 70, sdk::kMouseLeftSingle,
                   Shielded<SelectorClick<&sensor_gr, 1, kSensorGrMax>>, sdk::kCursorUpArrow),
              Area(305, 80, 35, 70, sdk::kMouseLeftSingle,
                   Shielded<SelectorClick<&sensor_gr, -1, kSensorGrMax>>, sdk::kCursorDownArrow),
              Area(445, 80, 35, 70, sdk::kMouseLeftSingle,
                   Shielded<SelectorClick<&otsek, 1, kOtsekMax>>, sdk::kCursorUpArrow),
              Area(410, 80, 35, 70, sdk::kMouseLeftSingle,
                   Shielded<SelectorClick<&otsek, -1, kOtsekMax>>, sdk::kCursorDownArrow),
              Area(219, 224, 46, 50, kHeldFlags, Shielded<LitButton<2, ReleaseQueue1>>),
              Area(220, 173, 46, 50, kHeldFlags, Shielded<LitButton<3, ReleaseQueue2>>),
              Area(220, 119, 46, 50, kHeldFlags, Shielded<LitButton<4, ReleaseQueue3>>),
              Area(454, 303, 50, 104, sdk::kMouseLeftSingle | sdk::kMouseRightSingle,
                   Shielded<SirenSwitchClick>),
              Area(42, 295, 46, 50, kHeldFlags, Shielded<LitButton<5, LatchEngine<0>>>),
              Area(100, 295, 46, 50, kHeldFlags, Shielded<LitButton<6, LatchEngine<1>>>),
              Area(154, 295, 46, 50, kHeldFlags, Shielded<LitButton<7, LatchEngine<2>>>),
              frame::MouseParentEnd(),
          },
      .callback = frame::Shielded<AuxGaugeCallback>,
  });
  return gauge.header();
}

}  // namespace auxgauge
