/*
 * Builds the auxiliary module's gauges as static tables and gives the host their headers. Each
 * gauge function builds a frame::Gauge from a GaugeDef once, on its first call. A GaugeDef holds a
 * root bitmap, icon or text elements whose callbacks read module and top-panel globals, and mouse
 * areas whose functions change those globals. Element callbacks return a picture index; Lamp gives
 * 0.0 for lit and -1.0 otherwise. Every element, mouse and gauge callback is wrapped in Shielded.
 * Held buttons keep a pressed flag and a separate played-click flag, so a press plays one click
 * however many repeat calls arrive.
 */
#include "aux_gauges.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <utility>
#include <vector>

#include "aux_inputs.h"
#include "aux_sounds.h"
#include "fire_panel.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "top_panel.h"

namespace auxgauge {

// Starts at 1, so ItvButtonClick ignores the counter buttons until a right click opens the cover.
int32_t ItvCover = 1;
VK_PROBE(ItvCover);
// Indexed by button (0 hours tens to 3 minutes units); each value is also that button's picture
// index.
int32_t ItvButton[4] = {};
VK_PROBE(ItvButton);
// Shared by all four counter buttons, so overlapping presses play only one press click and one
// release click.
int32_t ItvClicked = 0;
VK_PROBE(ItvClicked);
int32_t SO72Switch = 0;
VK_PROBE(SO72Switch);
int32_t SO72TestButton = 0;
VK_PROBE(SO72TestButton);
int32_t SsosButton[3] = {};
VK_PROBE(SsosButton);
// One played-click flag per SSOS button, indexed like SsosButton.
int32_t SsosClicked[3] = {};
VK_PROBE(SsosClicked);
int32_t WaterCheckButton = 0;
VK_PROBE(WaterCheckButton);
int32_t WaterCheckClicked = 0;
VK_PROBE(WaterCheckClicked);
int32_t DrainCheckButton = 0;
VK_PROBE(DrainCheckButton);
int32_t DrainCheckClicked = 0;
VK_PROBE(DrainCheckClicked);
int32_t TailCheckButton[2] = {};
VK_PROBE(TailCheckButton);
int32_t TailCheckClicked[2] = {};
VK_PROBE(TailCheckClicked);

namespace {

using frame::Shielded;

// Passed as sizeMm to every gauge through Def.
constexpr uint32_t kGaugeSizeMm = 300;
// Held buttons get the first press, repeats while held, and the release or the pointer leaving the
// area, which Released treats as the end of the press.
constexpr uint32_t kHeldFlags =
    sdk::kMouseLeftSingle | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease | sdk::kMouseLeave;
// The setter arrows take left and right clicks and repeats; SetterStep steps by 10 on a right
// click.
constexpr uint32_t kSetterFlags =
    sdk::kMouseLeftSingle | sdk::kMouseRightSingle | sdk::kMouseDownRepeat;
// SO72Mode is clamped to 0..6, so the mode icon has kSO72ModeMax + 1 = 7 pictures.
constexpr int32_t kSO72ModeMax = 6;
// The code digits are shown and settable only in modes 5 and 6.
constexpr int32_t kSO72CodeShownAbove = 4;
// sliv_heat is clamped to 0..2, so its icon has three pictures.
constexpr int32_t kSlivHeatMax = 2;
constexpr uint32_t kTextSize = 32;

// Panel windows.
constexpr uint32_t kWindowOverhead = 1271;
// Toggled by SetterWindowClick, ZadSrdClick and, while Window11240Flag is set, by EngRClick.
constexpr uint32_t kWindowSetter = 11240;
constexpr uint32_t kWindowEngineer = 12100;
constexpr uint32_t kWindowEngineerOverhead = 12200;

// Bitmap resource ids.
constexpr uint32_t kBmpBase = 0x7200;

// Leaving the area counts as a release, so dragging off a held button does not leave it pressed.
bool Released(uint32_t flags) { return (flags & (sdk::kMouseLeftRelease | sdk::kMouseLeave)) != 0; }

// Lit maps to picture 0; -1.0 is the value the callbacks here give for a dark or unshown picture.
double Lamp(bool lit) { return lit ? 0.0 : -1.0; }

// ---- element callbacks ---------------------------------------------------------------------

// A value of a module global, or of one element of a global array.
int32_t& At(int32_t& value, int) { return value; }
// Lets one template take either a scalar global (whose overload ignores the index) or one element
// of a global array. The index is not checked; every use here passes 0..N-1.
template <std::size_t N>
int32_t& At(int32_t (&values)[N], int index) {
  return values[index];
}

// Flag is bound at compile time, so each instantiation is its own plain function that can serve as
// an element callback.
template <auto& Flag, int Index = 0>
double LampOf(sdk::ElementHeader*) {
  return Lamp(At(Flag, Index) != 0);
}
// The value itself is the picture index: SO72Mode 3 shows picture 3.
template <auto& Value, int Index = 0>
double PositionOf(sdk::ElementHeader*) {
  return At(Value, Index);
}
// Always picture 0, for the counter's face.
double Fixed(sdk::ElementHeader*) { return 0.0; }

// A digit shows only while both TopPower and the ITV breaker are nonzero. Digit indexes ItvDigit,
// and ItvGauge lists 3, 2, 1, 0, so ItvDigit[3] is hours tens.
template <int Digit>
double ItvDigitShown(sdk::ElementHeader*) {
  return TopPower != 0 && ITV != 0 ? ItvDigit[Digit] : -1.0;
}

// Overlay 1 shows in modes 2 and 3, overlay 2 in modes 1 and 3: mode 3 shows both, mode 0 neither.
double LightingOverlay1(sdk::ElementHeader*) {
  return LightingMode == 2.0 || LightingMode == 3.0 ? 0.0 : -1.0;
}
double LightingOverlay2(sdk::ElementHeader*) {
  return LightingMode == 1.0 || LightingMode == 3.0 ? 0.0 : -1.0;
}

// Formats into the string element's own buffer, truncated to text_size by snprintf; an element
// without a buffer is left alone. Always returns picture 0.
template <typename... Args>
double ShowText(sdk::ElementHeader* e, const char* format, Args... args) {
  auto* s = reinterpret_cast<sdk::StringElement*>(e);
  if (s->text != nullptr && s->text_size > 0) std::snprintf(s->text, s->text_size, format, args...);
  return 0.0;
}
// A setting of 620 shows as "620.0".
double SettingText(sdk::ElementHeader* e) {
  return ShowText(e, "%.1f", static_cast<double>(zad_ARD));
}
double BrakeTemperatureText(sdk::ElementHeader* e) {
  return ShowText(e, "Ttorm %.1f", BrakeTemperature);
}
// reverser[0] is token 641, engine 1.
double ReverserText(sdk::ElementHeader* e) { return ShowText(e, "Rev %.2f", AuxSnap.reverser[0]); }

// Lit by the reply flag, or while the test button is held with the unit powered and its mode above
// 0.
double ReplyLamp(sdk::ElementHeader*) {
  return Lamp(SO72ReplyLamp != 0 || (SO72TestButton != 0 && SO72Powered != 0 && SO72Mode > 0));
}
// Place 0 is thousands through 3 ones; hidden under the same condition that makes SO72DigitClick
// ignore clicks.
template <int Place>
double CodeDigit(sdk::ElementHeader*) {
  if (SO72Powered == 0 || SO72Mode <= kSO72CodeShownAbove) return -1.0;
  return TransponderDigit(AuxSnap.transponderCode, Place);
}

// Reads entry MessageCount - 1 for a count of 1..kMessageQueueSize, otherwise entry 0: a count of
// 3 reads MessageQueue[2], and a count of 0 reads MessageQueue[0].
double MessagePicture(sdk::ElementHeader*) {
  const int32_t newest =
      MessageCount > 0 && MessageCount <= kMessageQueueSize ? MessageCount - 1 : 0;
  return MessageQueue[newest];
}

// ---- mouse functions -----------------------------------------------------------------------

// A held button: pressed on every call, its click on the first call of a press and again on the
// release or leave; `press` runs on every call of the press, `release` on its end.
template <auto& Pressed, auto& Clicked, int Index, void (*Press)(), void (*Release)()>
int32_t HeldButton(sdk::PixPoint*, uint32_t flags) {
  int32_t& pressed = At(Pressed, Index);
  int32_t& clicked = At(Clicked, Index);
  // The release click plays only if a press click played, so a release with no recorded press
  // stays silent.
  if (Released(flags)) {
    pressed = 0;
    if (clicked != 0) {
      AuxPlayButtonClick();
      clicked = 0;
    }
    Release();
    return 1;
  }
  pressed = 1;
  // Repeat calls keep pressed at 1 and find clicked already set, so only the first call of a press
  // plays a sound; Press still runs on every call.
  if (clicked == 0) {
    AuxPlayButtonClick();
    clicked = 1;
  }
  Press();
  return 1;
}

// Default After for breakers with no follow-up.
void Nothing() {}

// Any nonzero value counts as on and becomes 0; After runs after the sound, for example
// GearVentBreakerChanged for the gear vent breaker.
template <auto& Breaker, void (*After)() = Nothing>
int32_t BreakerToggle(sdk::PixPoint*, uint32_t) {
  Breaker = Breaker != 0 ? 0 : 1;
  AuxPlaySwitchClick();
  After();
  return 1;
}

// Bound to a right-click area in ItvGauge.
int32_t ItvCoverClick(sdk::PixPoint*, uint32_t) {
  ItvCover = ItvCover != 0 ? 0 : 1;
  AuxPlayCoverClick();
  return 1;
}

// The counter's buttons: hours tens, hours units, minutes tens, minutes units; the top panel
// carries on its next tick.
template <int Button>
int32_t ItvButtonClick(sdk::PixPoint*, uint32_t flags) {
  // While the cover is closed the click is taken (returns 1) but changes nothing.
  if (ItvCover != 0) return 1;
  if (Released(flags)) {
    ItvButton[Button] = 0;
    if (ItvClicked != 0) {
      AuxPlayButtonClick();
      ItvClicked = 0;
    }
    return 1;
  }
  // Only the first call of a press advances a digit, because repeats find ItvButton already 1.
  // Button 0 (hours tens) advances ItvDigit[3].
  if (ItvButton[Button] == 0) ++ItvDigit[3 - Button];
  ItvButton[Button] = 1;
  if (ItvClicked == 0) {
    AuxPlayButtonClick();
    ItvClicked = 1;
  }
  return 1;
}

// Direction is -1 for the down arrow and +1 for the up arrow.
template <int Direction>
int32_t SetterClick(sdk::PixPoint*, uint32_t flags) {
  zad_ARD = SetterStep(zad_ARD, Direction, (flags & sdk::kMouseRightSingle) != 0);
  return 1;
}

// Clearing the flag stops a later EngRClick from toggling the setter window as well.
int32_t SetterWindowClick(sdk::PixPoint*, uint32_t) {
  frame::host::panel_window_toggle(kWindowSetter);
  Window11240Flag = 0;
  return 1;
}

void WarnSirenWhileAllowed() {
  if (SsosSirenAllowed != 0) AuxWarnSirenStart();
}

// While Window11240Flag is set, the setter window is toggled together with the engineer window.
int32_t EngRClick(sdk::PixPoint*, uint32_t) {
  frame::host::panel_window_toggle(kWindowEngineer);
  if (Window11240Flag != 0) frame::host::panel_window_toggle(kWindowSetter);
  return 1;
}

// Flips the flag with each toggle, so it records whether this control last opened the setter
// window.
int32_t ZadSrdClick(sdk::PixPoint*, uint32_t) {
  frame::host::panel_window_toggle(kWindowSetter);
  Window11240Flag = Window11240Flag != 0 ? 0 : 1;
  return 1;
}

template <uint32_t Window>
int32_t WindowClick(sdk::PixPoint*, uint32_t) {
  frame::host::panel_window_toggle(Window);
  return 1;
}

// Only flips the switch and plays a click; nothing else in this module reads SO72Switch.
int32_t SO72SwitchClick(sdk::PixPoint*, uint32_t) {
  SO72Switch = SO72Switch != 0 ? 0 : 1;
  AuxPlayButtonClick();
  return 1;
}

// At a limit the clamp leaves the mode unchanged and no sound plays: mode 6 plus 1 stays 6.
template <int Step>
int32_t SO72ModeClick(sdk::PixPoint*, uint32_t) {
  const int32_t moved = std::clamp(SO72Mode + Step, 0, kSO72ModeMax);
  if (moved != SO72Mode) {
    SO72Mode = moved;
    AuxPlayRotaryClick();
  }
  return 1;
}

// No click sound here; the flag lights ReplyLamp while held.
int32_t SO72TestClick(sdk::PixPoint*, uint32_t flags) {
  SO72TestButton = Released(flags) ? 0 : 1;
  return 1;
}

// Sends kKeyXpndrThousandsInc + Place, 0x10073 for thousands up to 0x10076 for ones.
template <int Place>
int32_t SO72DigitClick(sdk::PixPoint*, uint32_t) {
  if (SO72Powered != 0 && SO72Mode > kSO72CodeShownAbove) {
    frame::host::send_key_event(kKeyXpndrThousandsInc + Place, 0);
  }
  return 1;
}

// Same clamp-and-sound rule as SO72ModeClick over 0..2.
template <int Step>
int32_t SlivHeatClick(sdk::PixPoint*, uint32_t) {
  const int32_t moved = std::clamp(sliv_heat + Step, 0, kSlivHeatMax);
  if (moved != sliv_heat) {
    sliv_heat = moved;
    AuxPlaySwitchClick();
  }
  return 1;
}

// Press and Release hooks for HeldButton, run on every call of a press and at its end.
void WaterCheckOn() { WaterCheckHeld = 1; }
void WaterCheckOff() { WaterCheckHeld = 0; }
void DrainCheckOn() { DrainCheckHeld = 1; }
void DrainCheckOff() { DrainCheckHeld = 0; }
// TailCheckHeld is shared by both tail check buttons, so releasing either one clears it.
void TailCheckOn() { TailCheckHeld = 1; }
void TailCheckOff() { TailCheckHeld = 0; }

// Hands every left click on the messages area to MessagesClick.
int32_t MessagesMouse(sdk::PixPoint*, uint32_t) {
  MessagesClick();
  return 1;
}

// ---- tables --------------------------------------------------------------------------------

frame::ElementDef Root(uint32_t bitmap) { return {.kind = sdk::kElementStatic, .bitmap = bitmap}; }
// pictures is the number of frames the callback's index may select.
frame::ElementDef Icon(uint32_t bitmap, sdk::ElementCallback callback, uint32_t pictures) {
  return {.kind = sdk::kElementIcon, .bitmap = bitmap, .callback = callback, .pictures = pictures};
}
// Transparent string element with a kTextSize-byte text buffer.
frame::ElementDef Text(int32_t x, int32_t y, sdk::ElementCallback callback) {
  return {.kind = sdk::kElementString,
          .x = x,
          .y = y,
          .flags = sdk::kImageUseTransparency | sdk::kImageUseErase | sdk::kImageUseBright,
          .callback = callback,
          .textSize = kTextSize};
}
// Uses the hand cursor unless an arrow is given.
frame::MouseDef Area(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags,
                     sdk::MouseFunction function, int32_t cursor = sdk::kCursorHand) {
  return frame::MouseChild(x, y, w, h, cursor, flags, function);
}

// Returns the header of an already built static gauge.
sdk::GaugeHeader* Build(frame::Gauge& gauge) { return gauge.header(); }

// Wraps the areas between a parent entry and its end entry, and gives every gauge AuxGaugeCallback
// as its gauge callback.
frame::GaugeDef Def(const char* name, std::vector<frame::ElementDef> elements,
                    std::vector<frame::MouseDef> areas = {}) {
  std::vector<frame::MouseDef> mouse;
  mouse.push_back(frame::MouseParent());
  for (frame::MouseDef& area : areas) mouse.push_back(std::move(area));
  mouse.push_back(frame::MouseParentEnd());
  return {.name = name,
          .sizeMm = kGaugeSizeMm,
          .elements = std::move(elements),
          .mouse = std::move(mouse),
          .callback = Shielded<AuxGaugeCallback>};
}

// A breaker: its position, and a left click in 30 x 60 at the corner that toggles it.
frame::GaugeDef BreakerDef(const char* name, uint32_t bitmap, sdk::ElementCallback position,
                           sdk::MouseFunction toggle) {
  // The position icon at bitmap + 1 has two pictures, off and on; the click area is 30 x 60 at the
  // top-left corner.
  return Def(name, {Root(bitmap), Icon(bitmap + 1, position, 2)},
             {Area(0, 0, 30, 60, sdk::kMouseLeftSingle, toggle)});
}

// A lamp gauge: one lamp on its housing, no mouse.
frame::GaugeDef LampDef(const char* name, uint32_t bitmap, sdk::ElementCallback lamp) {
  // The lamp icon at bitmap + 1 has a single picture, shown when lit.
  return Def(name, {Root(bitmap), Icon(bitmap + 1, lamp, 1)});
}

// A held check button of 18 x 18 that shows its pressed state as a lamp.
frame::GaugeDef CheckButtonDef(const char* name, uint32_t bitmap, sdk::ElementCallback lamp,
                               sdk::MouseFunction held) {
  // The button's lamp follows its pressed flag.
  return Def(name, {Root(bitmap), Icon(bitmap + 1, lamp, 1)},
             {Area(0, 0, 18, 18, kHeldFlags, held)});
}

}  // namespace

// Keeps a setting that starts inside 520..800 inside it. Down: left needs at least 521 (521 gives
// 520), right needs at least 530 (530 gives 520). Up: left needs at most 799, right at most 790.
// At 795 a right click up leaves 795 and a left click gives 796.
float SetterStep(float setting, int direction, bool right) {
  if (direction < 0) {
    if (right) return setting >= 530.0f ? setting - 10.0f : setting;
    return setting >= 521.0f ? setting - 1.0f : setting;
  }
  if (right) return setting <= 790.0f ? setting + 10.0f : setting;
  return setting <= 799.0f ? setting + 1.0f : setting;
}

// Converts the code with frame::TruncToWord and takes a 4-bit digit, shifting by 12 for thousands
// and 0 for ones. For 0x1234, place 1 shifts by 8 and gives 2.
int32_t TransponderDigit(double code, int place) {
  const uint32_t word = frame::TruncToWord(code);
  return static_cast<int32_t>((word >> (4 * (3 - place))) & 0xF);
}

// Empty: gauges keep no state of their own, and all updates happen in the element and mouse
// callbacks.
void AuxGaugeCallback(sdk::GaugeHeader*, int32_t, uintptr_t) {}

// Elements: root; cover; the fixed face; hours tens, hours units, minutes tens, minutes units;
// the four buttons.
sdk::GaugeHeader* ItvGauge() {
  // Built on the first call only; later calls return the same header. The four digits share bitmap
  // kBmpBase + 3 with ten pictures, and the four buttons share kBmpBase + 4.
  static frame::Gauge gauge(Def(
      "ITV",
      {Root(kBmpBase), Icon(kBmpBase + 1, Shielded<LampOf<ItvCover>>, 1),
       Icon(kBmpBase + 2, Shielded<Fixed>, 1), Icon(kBmpBase + 3, Shielded<ItvDigitShown<3>>, 10),
       Icon(kBmpBase + 3, Shielded<ItvDigitShown<2>>, 10),
       Icon(kBmpBase + 3, Shielded<ItvDigitShown<1>>, 10),
       Icon(kBmpBase + 3, Shielded<ItvDigitShown<0>>, 10),
       Icon(kBmpBase + 4, Shielded<PositionOf<ItvButton, 0>>, 2),
       Icon(kBmpBase + 4, Shielded<PositionOf<ItvButton, 1>>, 2),
       Icon(kBmpBase + 4, Shielded<PositionOf<ItvButton, 2>>, 2),
       Icon(kBmpBase + 4, Shielded<PositionOf<ItvButton, 3>>, 2)},
      {Area(35, 135, 175, 35, sdk::kMouseRightSingle, Shielded<ItvCoverClick>),
       Area(43, 176, 36, 36, kHeldFlags, Shielded<ItvButtonClick<0>>),
       Area(86, 176, 36, 36, kHeldFlags, Shielded<ItvButtonClick<1>>),
       Area(129, 176, 36, 36, kHeldFlags, Shielded<ItvButtonClick<2>>),
       Area(174, 176, 36, 36, kHeldFlags, Shielded<ItvButtonClick<3>>)}));
  return Build(gauge);
}

sdk::GaugeHeader* AzsItvGauge() {
  // The ITV breaker also decides whether the counter digits show.
  static frame::Gauge gauge(BreakerDef("AZS_ITV", kBmpBase + 0x10, Shielded<PositionOf<ITV>>,
                                       Shielded<BreakerToggle<ITV>>));
  return Build(gauge);
}

// Elements: root; the two lighting overlays; the setting.
sdk::GaugeHeader* ZadArdGauge() {
  // The two arrow areas sit side by side; a wide strip at the bottom toggles the setter window.
  static frame::Gauge gauge(Def(
      "zad_ARD",
      {Root(kBmpBase + 0x20), Icon(kBmpBase + 0x21, Shielded<LightingOverlay1>, 1),
       Icon(kBmpBase + 0x22, Shielded<LightingOverlay2>, 1), Text(150, 60, Shielded<SettingText>)},
      {Area(90, 130, 28, 58, kSetterFlags, Shielded<SetterClick<-1>>, sdk::kCursorDownArrow),
       Area(119, 130, 28, 58, kSetterFlags, Shielded<SetterClick<1>>, sdk::kCursorUpArrow),
       Area(0, 280, 366, 33, sdk::kMouseLeftSingle, Shielded<SetterWindowClick>)}));
  return Build(gauge);
}

sdk::GaugeHeader* SsosLampGauge() {
  // Lit while SsosPowered is nonzero.
  static frame::Gauge gauge(LampDef("SSOS_lamp", kBmpBase + 0x30, Shielded<LampOf<SsosPowered>>));
  return Build(gauge);
}

// Each Button instantiation owns its own static gauge, so the three SSOS buttons are separate
// gauges on one bitmap. Each call of a press starts the warning siren while SsosSirenAllowed is
// set; the end of the press stops it.
template <int Button>
sdk::GaugeHeader* SsosButtonGauge(const char* name) {
  static frame::Gauge gauge(CheckButtonDef(
      name, kBmpBase + 0x32, Shielded<LampOf<SsosButton, Button>>,
      Shielded<
          HeldButton<SsosButton, SsosClicked, Button, WarnSirenWhileAllowed, AuxWarnSirenStop>>));
  return Build(gauge);
}
sdk::GaugeHeader* SsosBtn1Gauge() { return SsosButtonGauge<0>("SSOS_btn1"); }
sdk::GaugeHeader* SsosBtn2Gauge() { return SsosButtonGauge<1>("SSOS_btn2"); }
sdk::GaugeHeader* SsosBtn3Gauge() { return SsosButtonGauge<2>("SSOS_btn3"); }

// A 10 x 10 click spot at the corner.
sdk::GaugeHeader* EngRTogglGauge() {
  static frame::Gauge gauge(Def("Eng_R_toggl", {Root(kBmpBase + 0x40)},
                                {Area(0, 0, 10, 10, sdk::kMouseLeftSingle, Shielded<EngRClick>)}));
  return Build(gauge);
}

sdk::GaugeHeader* ZadSrdTogglGauge() {
  static frame::Gauge gauge(
      Def("zad_SRD_toggl", {Root(kBmpBase + 0x41)},
          {Area(0, 0, 10, 10, sdk::kMouseLeftSingle, Shielded<ZadSrdClick>)}));
  return Build(gauge);
}

// Three adjacent 341-wide areas, one per panel window; the lamp follows LightStripLamp, as BI_lamp
// does.
sdk::GaugeHeader* EngOverTogglGauge() {
  static frame::Gauge gauge(Def(
      "Eng_over_toggl",
      {Root(kBmpBase + 0x42), Icon(kBmpBase + 0x43, Shielded<LampOf<LightStripLamp>>, 1)},
      {Area(0, 2, 341, 84, sdk::kMouseLeftSingle, Shielded<WindowClick<kWindowOverhead>>),
       Area(342, 2, 341, 84, sdk::kMouseLeftSingle, Shielded<WindowClick<kWindowEngineerOverhead>>),
       Area(683, 2, 341, 84, sdk::kMouseLeftSingle, Shielded<WindowClick<kWindowEngineer>>)}));
  return Build(gauge);
}

// An optional fifth argument becomes BreakerToggle's After; ##__VA_ARGS__ drops the comma when it
// is absent.
#define VK_AUX_BREAKER(Function, Name, Breaker, Bitmap, ...)                                     \
  sdk::GaugeHeader* Function() {                                                                 \
    static frame::Gauge gauge(BreakerDef(Name, kBmpBase + Bitmap, Shielded<PositionOf<Breaker>>, \
                                         Shielded<BreakerToggle<Breaker, ##__VA_ARGS__>>));      \
    return Build(gauge);                                                                         \
  }

// Bitmap ids advance by 2: the root and its position icon.
VK_AUX_BREAKER(AzsWingLightsGauge, "AZS_wing_lights", wing_lights, 0x50)
VK_AUX_BREAKER(AzsArdHeatGauge, "AZS_ARD_heat", ARD_heat, 0x52)
VK_AUX_BREAKER(AzsDoorHeatGauge, "AZS_door_heat", door_heat, 0x54)
VK_AUX_BREAKER(AzsGearVentGauge, "AZS_gear_vent", gear_vent, 0x56, GearVentBreakerChanged)
VK_AUX_BREAKER(AzsWaterLevelGauge, "AZS_water_level", water_level, 0x58)
VK_AUX_BREAKER(AzsWaterPump1Gauge, "AZS_water_pump1", water_pump_0, 0x5A)
VK_AUX_BREAKER(AzsWaterPump2Gauge, "AZS_water_pump2", water_pump_1, 0x5C)
VK_AUX_BREAKER(AzsThvostSignalGauge, "AZS_Thvost_signal", ThvostSignal, 0x5E)

#undef VK_AUX_BREAKER

// Elements: root; switch; mode; reply lamp; the code's thousands, hundreds, tens and ones.
sdk::GaugeHeader* So72Gauge() {
  // The mode icon has seven pictures; the up area lies to the right of the down area.
  static frame::Gauge gauge(
      Def("SO72",
          {Root(kBmpBase + 0x60), Icon(kBmpBase + 0x61, Shielded<PositionOf<SO72Switch>>, 2),
           Icon(kBmpBase + 0x62, Shielded<PositionOf<SO72Mode>>, kSO72ModeMax + 1),
           Icon(kBmpBase + 0x63, Shielded<ReplyLamp>, 1),
           Icon(kBmpBase + 0x64, Shielded<CodeDigit<0>>, 8),
           Icon(kBmpBase + 0x64, Shielded<CodeDigit<1>>, 8),
           Icon(kBmpBase + 0x64, Shielded<CodeDigit<2>>, 8),
           Icon(kBmpBase + 0x64, Shielded<CodeDigit<3>>, 8)},
          {Area(233, 70, 38, 14, sdk::kMouseLeftSingle, Shielded<SO72SwitchClick>),
           Area(165, 35, 49, 76, sdk::kMouseLeftSingle, Shielded<SO72ModeClick<1>>,
                sdk::kCursorUpArrow),
           Area(114, 35, 49, 76, sdk::kMouseLeftSingle, Shielded<SO72ModeClick<-1>>,
                sdk::kCursorDownArrow),
           Area(37, 88, 40, 40, kHeldFlags, Shielded<SO72TestClick>),
           Area(75, 175, 36, 36, sdk::kMouseLeftSingle, Shielded<SO72DigitClick<0>>),
           Area(115, 175, 36, 36, sdk::kMouseLeftSingle, Shielded<SO72DigitClick<1>>),
           Area(155, 175, 36, 36, sdk::kMouseLeftSingle, Shielded<SO72DigitClick<2>>),
           Area(195, 175, 36, 36, sdk::kMouseLeftSingle, Shielded<SO72DigitClick<3>>)}));
  return Build(gauge);
}

sdk::GaugeHeader* WaterLamp0Gauge() {
  // Each water lamp follows one level flag.
  static frame::Gauge gauge(
      LampDef("water_lamp_0", kBmpBase + 0x70, Shielded<LampOf<WaterLampEmpty>>));
  return Build(gauge);
}
sdk::GaugeHeader* WaterLamp14Gauge() {
  static frame::Gauge gauge(
      LampDef("water_lamp_1_4", kBmpBase + 0x72, Shielded<LampOf<WaterLampQuarter>>));
  return Build(gauge);
}
sdk::GaugeHeader* WaterLamp12Gauge() {
  static frame::Gauge gauge(
      LampDef("water_lamp_1_2", kBmpBase + 0x74, Shielded<LampOf<WaterLampHalf>>));
  return Build(gauge);
}
sdk::GaugeHeader* WaterLamp1Gauge() {
  static frame::Gauge gauge(
      LampDef("water_lamp_1", kBmpBase + 0x76, Shielded<LampOf<WaterLampFull>>));
  return Build(gauge);
}

sdk::GaugeHeader* WaterLevelCheckGauge() {
  // Holding the button sets WaterCheckHeld.
  static frame::Gauge gauge(CheckButtonDef(
      "water_level_check", kBmpBase + 0x78, Shielded<LampOf<WaterCheckButton>>,
      Shielded<HeldButton<WaterCheckButton, WaterCheckClicked, 0, WaterCheckOn, WaterCheckOff>>));
  return Build(gauge);
}

sdk::GaugeHeader* AzsSlivHeatGauge() {
  // The top 30 x 30 raises the setting and the square below it lowers it.
  static frame::Gauge gauge(Def(
      "AZS_sliv_heat",
      {Root(kBmpBase + 0x80),
       Icon(kBmpBase + 0x81, Shielded<PositionOf<sliv_heat>>, kSlivHeatMax + 1)},
      {Area(0, 0, 30, 30, sdk::kMouseLeftSingle, Shielded<SlivHeatClick<1>>, sdk::kCursorUpArrow),
       Area(0, 30, 30, 30, sdk::kMouseLeftSingle, Shielded<SlivHeatClick<-1>>,
            sdk::kCursorUpArrow)}));
  return Build(gauge);
}

sdk::GaugeHeader* SlivHeatCheckBtnGauge() {
  // Holding the button sets DrainCheckHeld.
  static frame::Gauge gauge(CheckButtonDef(
      "sliv_heat_check_btn", kBmpBase + 0x82, Shielded<LampOf<DrainCheckButton>>,
      Shielded<HeldButton<DrainCheckButton, DrainCheckClicked, 0, DrainCheckOn, DrainCheckOff>>));
  return Build(gauge);
}

sdk::GaugeHeader* SlivHeatLampGauge() {
  // Lit while DrainLamp is nonzero.
  static frame::Gauge gauge(
      LampDef("sliv_heat_lamp", kBmpBase + 0x84, Shielded<LampOf<DrainLamp>>));
  return Build(gauge);
}

template <int Button>
sdk::GaugeHeader* ThvostCheckGauge(const char* name) {
  // One static gauge per Button; both buttons drive the shared TailCheckHeld.
  static frame::Gauge gauge(CheckButtonDef(
      name, kBmpBase + 0x90, Shielded<LampOf<TailCheckButton, Button>>,
      Shielded<HeldButton<TailCheckButton, TailCheckClicked, Button, TailCheckOn, TailCheckOff>>));
  return Build(gauge);
}
sdk::GaugeHeader* ThvostCheck1Gauge() { return ThvostCheckGauge<0>("Thvost_check_1"); }
sdk::GaugeHeader* ThvostCheck2Gauge() { return ThvostCheckGauge<1>("Thvost_check_2"); }

sdk::GaugeHeader* ThvostLampGauge() {
  // Lit while TailLamp is nonzero.
  static frame::Gauge gauge(LampDef("Thvost_lamp", kBmpBase + 0x92, Shielded<LampOf<TailLamp>>));
  return Build(gauge);
}

sdk::GaugeHeader* BiLampGauge() {
  // Follows LightStripLamp, like the lamp on Eng_over_toggl.
  static frame::Gauge gauge(LampDef("BI_lamp", kBmpBase + 0x94, Shielded<LampOf<LightStripLamp>>));
  return Build(gauge);
}

// The message pictures 0 to 3 of the queue's newest entry.
sdk::GaugeHeader* MessagesGauge() {
  // The message icon has four pictures, and the whole 600 x 300 face is one click area.
  static frame::Gauge gauge(
      Def("Messages", {Root(kBmpBase + 0xA0), Icon(kBmpBase + 0xA1, Shielded<MessagePicture>, 4)},
          {Area(0, 0, 600, 300, sdk::kMouseLeftSingle, Shielded<MessagesMouse>)}));
  return Build(gauge);
}

// Elements: root; the brake temperature; token 641.
sdk::GaugeHeader* TestGauge() {
  // Two text lines: the brake temperature at y 10 and engine 1's reverser at y 40.
  static frame::Gauge gauge(
      Def("test", {Root(kBmpBase + 0xB0), Text(10, 10, Shielded<BrakeTemperatureText>),
                   Text(10, 40, Shielded<ReverserText>)}));
  return Build(gauge);
}

}  // namespace auxgauge
