/*
 * Keeps each engine's vibration and drives the single-needle indicator. Each tick, VibroUpdate
 * reads the three vibration tokens. Normally each engine's value jumps up to a higher reading and
 * otherwise falls by a fixed step. While the test button is held, only the selected engine's value
 * rises, towards the test top. The needle is then slewed towards the selected engine's value, or
 * towards 0 without DC power or with that engine's control switch off. VibroInit must run first to
 * initialise the tokens. The get and set functions let the stepping service move the selector.
 */
#include "engines/vibration.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "electrical.h"
#include "engines/engine_control.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "lamps.h"
#include "shared_vars.h"
#include "sim_inputs.h"
#include "sound_bank.h"
#include "switch_stepping.h"

namespace engsystems {

double EngineVibration[3] = {};
VK_PROBE(EngineVibration);
int32_t VibroSelector = 0;
VK_PROBE(VibroSelector);
int32_t VibroSelectorMax = 5;
VK_PROBE(VibroSelectorMax);
int32_t VibroTest = 0;
VK_PROBE(VibroTest);
int32_t VibroTestClick = 0;
VK_PROBE(VibroTestClick);
int32_t ReservePumpCheck = 0;
VK_PROBE(ReservePumpCheck);
int32_t ReservePumpCheckClick = 0;
VK_PROBE(ReservePumpCheckClick);
double VibroNeedleValue = 0.0;
VK_PROBE(VibroNeedleValue);
double VibroNeedlePrevious = 0.0;
VK_PROBE(VibroNeedlePrevious);

namespace {

// The simulator's vibration of engines 1..3, in tenths of the indicator's units; up to twice the
// indicator's scale.
constexpr double kVibrationTokenMax = 20.0;
// There is one token per engine, and VibroUpdate refreshes all three every tick.
TokenVar VibrationTokens[3] = {TokenVar{642}, TokenVar{661}, TokenVar{680}};

// The engine (0..2) the selector shows: front and rear mounting show the same value.
int SelectedEngine() {
  // Each engine has two selector positions: 0 and 1 map to index 0, 2 and 3 to index 1, 4 and 5 to
  // index 2. Any other value falls back to index 0.
  const int engine = VibroSelector / 2;
  return engine >= 0 && engine < 3 ? engine : 0;
}

// A switch value of zero counts as on.
bool SwitchOn(int engine) { return EngineControlSwitch[engine] == 0; }

void VibroNeedle() {
  const int engine = SelectedEngine();
  const double target = MainDcPower != 0 && SwitchOn(engine) ? EngineVibration[engine] : 0.0;
  VibroNeedleValue = VibroNeedleFor(VibroNeedlePrevious, target);
  // The shown value, including its snap to 0, becomes the next tick's starting point.
  VibroNeedlePrevious = VibroNeedleValue;
}

}  // namespace

double VibrationFollow(double current, double host) {
  // Rises at once to a higher or equal reading. Otherwise it falls by 1.2 however far below the
  // reading is: a current value of 50 with a reading of 20 gives 48.8.
  return host >= current ? host : current - kVibrationStep;
}

double VibroNeedleFor(double previous, double target) {
  const double v = Slewed(target, previous, kVibrationStep);
  // A slewed value of 0.8 shows as 0, while 1.0 shows as 1.0.
  return v < 1.0 ? 0.0 : v;
}

void VibroInit() {
  // The engine values and selector are reset; the needle and the button flags are not.
  for (TokenVar& t : VibrationTokens) t.Init();
  for (double& v : EngineVibration) v = 0.0;
  VibroSelector = 0;
  VibroSelectorMax = 5;
}

void VibroUpdate() {
  double host[3];
  const frame::host::TokenLookup lookup = LookupVarService();
  for (int i = 0; i < 3; ++i) host[i] = VibrationTokens[i].RefreshWith(lookup);
  if (VibroTest == 0) {
    // The vibration holds a peak it follows down slowly: a value outside the token's range (or no
    // number) is no step, the engine's vibration stays.
    for (int i = 0; i < 3; ++i) {
      // The bounds 0..20 are in token units; multiplying by ten gives indicator units, so a
      // reading of 3.5 feeds 35.
      if (host[i] >= 0.0 && host[i] <= kVibrationTokenMax) {
        EngineVibration[i] = VibrationFollow(EngineVibration[i], host[i] * 10.0);
      }
    }
  } else {
    // The test drives only the shown engine, and only with its engine-control switch on.
    const int engine = SelectedEngine();
    if (SwitchOn(engine)) {
      const double v = EngineVibration[engine] + kVibrationStep;
      // Each tick adds 1.2 and clamps at 90, so 89.5 becomes 90. After release, the normal path
      // lets the value fall 1.2 a tick unless a reading is higher.
      EngineVibration[engine] = v >= kVibrationTestTop ? kVibrationTestTop : v;
    }
  }
  VibroNeedle();
}

// Only index 0 exists; any other index reads as 0.
int32_t VibroSelectorGet(int32_t index) { return index == 0 ? VibroSelector : 0; }
int32_t VibroSelectorMaxGet(int32_t index) { return index == 0 ? VibroSelectorMax : 0; }
int32_t VibroSelectorSet(int32_t index, int32_t position) {
  // Position -1 and any index other than 0 are refused with 0. An accepted position is stored as
  // given, and the call returns 1.
  if (position == -1 || index != 0) return 0;
  VibroSelector = position;
  return 1;
}

// ---- the panel ----------------------------------------------------------------------------------

namespace {

constexpr uint32_t kBmpBackground = 0x5600;
constexpr uint32_t kBmpOverlay = 0x5601;
constexpr uint32_t kBmpHousing = 0x5602;
constexpr uint32_t kBmpKnob = 0x5603;
constexpr uint32_t kBmpFace = 0x5604;
constexpr uint32_t kBmpNeedle = 0x5605;
constexpr uint32_t kBmpGlass = 0x5606;
constexpr uint32_t kBmpButton = 0x5607;

double PanelFace(sdk::ElementHeader* element) { return PanelLitFrame(element); }
double GaugeFace(sdk::ElementHeader* element) { return GaugeLitFrame(element); }
double KnobImage(sdk::ElementHeader* element) {
  PanelLitElement(element);
  // Twelve pictures: the six selector positions, moved up by 6 while panel lighting is on.
  return VibroSelector + (QV_PANEL_LIGHT != 0 ? 6 : 0);
}
double Needle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return VibroNeedleValue;
}
template <int32_t* Button>
double ButtonImage(sdk::ElementHeader* element) {
  return SwitchFrame2(element, *Button);
}

template <int32_t Direction>
int32_t SelectorMouse(sdk::PixPoint*, uint32_t) {
  // The mouse flags are ignored; the direction and the stepping service decide the new position.
  StepSwitch(kStepSelector, kSwitchesVibro, 0, Direction);
  return 1;
}

// A click or the held repeat holds the button, with one press sound; anything else releases it.
template <int32_t* Button, int32_t* Click>
int32_t HeldMouse(sdk::PixPoint*, uint32_t flags) {
  if ((flags & (sdk::kMouseLeftSingle | sdk::kMouseDownRepeat)) != 0) {
    *Button = 1;
    // Click limits the press sound to one per hold, even though the repeat arrives many times.
    // Every other event clears both flags and plays the sound again.
    if (*Click == 0) SoundBankPlay(kSoundRowButton, 0, 0);
    *Click = 1;
  } else {
    *Button = 0;
    *Click = 0;
    SoundBankPlay(kSoundRowButton, 0, 0);
  }
  return 1;
}

std::vector<frame::MouseDef> MouseTable() {
  std::vector<frame::MouseDef> m;
  m.push_back(frame::MouseParent());
  // Inside the outer parent are three bracketed groups. The first is the selector at (23, 133),
  // whose left part steps down and right part steps up. The other two are the test button and the
  // reserve-pump button.
  m.push_back(frame::MouseParent(23, 133, 75, 75));
  m.push_back(frame::MouseTooltip(
      "Engine Vibration Indicator Selector (Engines 1, 2 ,3 \x96 front/rear mounting)"));
  m.push_back(frame::MouseChild(0, 0, 38, 75, sdk::kCursorDownArrow, sdk::kMouseLeftSingle,
                                frame::Shielded<SelectorMouse<kStepDown>>));
  m.push_back(frame::MouseChild(40, 0, 35, 75, sdk::kCursorUpArrow, sdk::kMouseLeftSingle,
                                frame::Shielded<SelectorMouse<kStepUp>>));
  m.push_back(frame::MouseParentEnd());
  const uint32_t held = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease;
  m.push_back(frame::MouseParent(121, 65, 18, 18));
  m.push_back(frame::MouseChild(0, 0, 18, 18, sdk::kCursorHand, held,
                                frame::Shielded<HeldMouse<&VibroTest, &VibroTestClick>>));
  m.push_back(frame::MouseParentEnd());
  m.push_back(frame::MouseParent(135, 205, 56, 56));
  m.push_back(frame::MouseTooltip("Check of the reserve fuel pump"));
  m.push_back(
      frame::MouseChild(0, 0, 56, 56, sdk::kCursorHand, held,
                        frame::Shielded<HeldMouse<&ReservePumpCheck, &ReservePumpCheckClick>>));
  m.push_back(frame::MouseParentEnd());
  m.push_back(frame::MouseParentEnd());
  return m;
}

std::vector<sdk::NonlinearityEntry> Scale(int32_t x, int32_t y) {
  constexpr double kRadius = 40.0;
  std::vector<sdk::NonlinearityEntry> table;
  // Eleven marks for 0..100 are placed every 27° from -135° to +135°, at radius 40. Because y
  // subtracts the cosine, 0° points straight up on screen. Value 50 sits at (x, y-40), and value 0
  // at about (x-28, y+28).
  for (int i = 0; i <= 10; ++i) {
    const double rad = (-135.0 + 27.0 * i) * std::numbers::pi / 180.0;
    table.push_back({{x + static_cast<int32_t>(std::lround(kRadius * std::sin(rad))),
                      y - static_cast<int32_t>(std::lround(kRadius * std::cos(rad)))},
                     10.0 * i});
  }
  return table;
}

std::vector<frame::ElementDef> Elements() {
  std::vector<frame::ElementDef> e;
  const auto icon = [&e](uint32_t bitmap, int32_t x, int32_t y, int parent, sdk::ElementCallback cb,
                         uint32_t pictures) {
    e.push_back({.kind = sdk::kElementIcon,
                 .bitmap = bitmap,
                 .x = x,
                 .y = y,
                 .parent = parent,
                 .callback = cb,
                 .pictures = pictures});
    // Returns the new element's index so that later elements can use it as their parent.
    return static_cast<int>(e.size()) - 1;
  };
  e.push_back({.kind = sdk::kElementStatic, .bitmap = kBmpBackground});
  // Parent 0 is the background pushed just before.
  const int o = icon(kBmpOverlay, 0, 0, 0, frame::Shielded<PanelFace>, 2);
  const int housing = icon(kBmpHousing, 23, 133, o, frame::Shielded<PanelFace>, 2);
  icon(kBmpKnob, 23, 133, housing, frame::Shielded<KnobImage>, 12);
  const int face = icon(kBmpFace, 26, 27, o, frame::Shielded<GaugeFace>, 2);
  e.push_back({.kind = sdk::kElementNeedle,
               .bitmap = kBmpNeedle,
               .x = 76,
               .y = 77,
               .pivotX = 2,
               .pivotY = 2,
               .parent = face,
               .callback = frame::Shielded<Needle>,
               .nonlinearity = Scale(76, 77),
               .maxDegreesPerTick = 5.0});
  // The glass's parent is the needle, the element pushed just before, so the glass comes after it
  // in the list.
  icon(kBmpGlass, 26, 27, static_cast<int>(e.size()) - 1, frame::Shielded<PanelFace>, 2);
  icon(kBmpButton, 121, 65, o, frame::Shielded<ButtonImage<&VibroTest>>, 4);
  icon(kBmpButton, 135, 205, o, frame::Shielded<ButtonImage<&ReservePumpCheck>>, 4);
  return e;
}

}  // namespace

sdk::GaugeHeader* VibroGauge() {
  // The gauge is a function-local static, so it is built on the first call only, and every later
  // call returns the same header.
  static frame::Gauge gauge({
      .name = "Vk730M_Vibro",
      .sizeMm = 100,
      .elements = Elements(),
      .mouse = MouseTable(),
  });
  return gauge.header();
}

}  // namespace engsystems
