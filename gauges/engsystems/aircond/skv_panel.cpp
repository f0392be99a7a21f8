// The air-conditioning and pressurisation panel "Vk730M_SKV": the bleed and duct valve switches,
// the flow regulators, the emergency depressurisation, the temperature regulators' mode switches
// and selectors, the cabin instruments and thermometers, and the panel's save and load.
// Callbacks present state; mouse functions move switches, covers and knobs with their clicks, and
// the models read them at the next tick.
#include <cmath>
#include <utility>
#include <vector>

#include "aircond/bleed_lines.h"
#include "aircond/cabin.h"
#include "aircond/skv.h"
#include "aircond/skv_save.h"
#include "aircond/temp_regulator.h"
#include "dial_marks.h"
#include "electrical.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "lamps.h"
#include "mouse_control.h"
#include "shared_vars.h"
#include "sound_bank.h"
#include "switch_stepping.h"

namespace engsystems {

int32_t PsvpCover[2] = {};
VK_PROBE(PsvpCover);
int32_t ArdSbrosCover = 0;
VK_PROBE(ArdSbrosCover);
int32_t PerekrObogrevaCover = 0;
VK_PROBE(PerekrObogrevaCover);
int32_t UskorRegimCover = 0;
VK_PROBE(UskorRegimCover);
int32_t GroundAcSwitch = 0;
VK_PROBE(GroundAcSwitch);
int32_t GroundAcCover = 0;
VK_PROBE(GroundAcCover);
int32_t SpareCoveredSwitch = 0;
VK_PROBE(SpareCoveredSwitch);
int32_t SpareCoveredCover = 0;
VK_PROBE(SpareCoveredCover);
int32_t SkvLampTest = 0;
VK_PROBE(SkvLampTest);
// Set on the lamp test's first press event so held repeats do not replay the click; cleared by the
// release.
int32_t SkvButtonLatch = 0;
VK_PROBE(SkvButtonLatch);
// One latch shared by all five regulator mode switches: the spring click plays on the first hold
// and the flag clears when a held switch is released.
int32_t SkvSpringLatch = 0;
VK_PROBE(SkvSpringLatch);
// Per duct line, the latch stops the spring click repeating while the switch is held, and the pair
// flag records that a right click drove the other line too, so leaving releases both.
int32_t DuctValveLatch[2] = {};
VK_PROBE(DuctValveLatch);
int32_t DuctValvePair[2] = {};
VK_PROBE(DuctValvePair);

// Only the panel's own covers, spare switches and latches are cleared here; the valve, bleed and
// regulator switches keep whatever their owners' resets left.
void SkvPanelReset() {
  PsvpCover[0] = PsvpCover[1] = 0;
  ArdSbrosCover = PerekrObogrevaCover = UskorRegimCover = 0;
  GroundAcSwitch = GroundAcCover = SpareCoveredSwitch = SpareCoveredCover = 0;
  SkvLampTest = SkvButtonLatch = SkvSpringLatch = 0;
  DuctValveLatch[0] = DuctValveLatch[1] = DuctValvePair[0] = DuctValvePair[1] = 0;
}

namespace {

constexpr uint32_t kLeft = sdk::kMouseLeftSingle;
constexpr uint32_t kRight = sdk::kMouseRightSingle;
constexpr uint32_t kClick = kLeft | kRight;
// Spring switches also take repeats and mouse-leave, because leaving the area is what returns a
// held switch to neutral.
constexpr uint32_t kSpringEvents = kClick | sdk::kMouseDownRepeat | sdk::kMouseLeave;
// The lamp test needs the left release so letting go turns the test off.
constexpr uint32_t kButtonEvents = kLeft | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease;

void Click(int row) { SoundBankPlay(row, 0, 0); }

template <typename T>
void Invert(T& state) {
  // Any non-zero state counts as on, so 2 or 3 inverts to 0, not to 1.
  state = state != 0 ? 0 : 1;
}

// A null element is ignored; otherwise the flag is set or cleared in place on the element.
void SetFlag(sdk::ElementHeader* element, uint32_t flag, bool on) {
  if (element == nullptr) return;
  if (on) {
    element->image_flags |= flag;
  } else {
    element->image_flags &= ~flag;
  }
}

// ---- frames -------------------------------------------------------------------------------------

// A selector knob: its position, moved to the lit pictures (+6 or +11) with panel lighting.
template <int LitOffset>
uint32_t KnobFrame(sdk::ElementHeader* element, int32_t position) {
  const bool lit = QV_PANEL_LIGHT != 0;
  SetFlag(element, sdk::kImageUseLuminous, lit);
  const uint32_t frame = position >= 0 ? static_cast<uint32_t>(position) : 0;
  return lit ? frame + LitOffset : frame;
}

}  // namespace

uint32_t SkvKnobFrame6(sdk::ElementHeader* element, int32_t position) {
  return KnobFrame<6>(element, position);
}
uint32_t SkvKnobFrame11(sdk::ElementHeader* element, int32_t position) {
  return KnobFrame<11>(element, position);
}

namespace {

double PanelLit(sdk::ElementHeader* element) { return PanelLitFrame(element); }
double GaugeLit(sdk::ElementHeader* element) { return GaugeLitFrame(element); }

template <auto* State>
double Switch2(sdk::ElementHeader* element) {
  return SwitchFrame2(element, static_cast<int32_t>(*State));
}
template <auto* State>
double Switch3(sdk::ElementHeader* element) {
  return SwitchFrame3(element, static_cast<int32_t>(*State));
}
template <int Regulator>
double RegimSwitch(sdk::ElementHeader* element) {
  return SwitchFrame4(element, static_cast<int32_t>(RegimRegSw_State[Regulator]));
}
template <int Engine>
double BleedSwitch(sdk::ElementHeader* element) {
  return SwitchFrame3(element, SwOn[Engine]);
}
template <int Line>
double DuctValveSwitch(sdk::ElementHeader* element) {
  return SwitchFrame3(element, DuctValveSw[Line]);
}
template <int Line>
double PsvpSwitch(sdk::ElementHeader* element) {
  return SwitchFrame3(element, static_cast<int32_t>(PSVP_Sw_State[Line]));
}
template <int Line>
double PsvpCoverFrame(sdk::ElementHeader* element) {
  return SwitchFrame2(element, PsvpCover[Line]);
}
template <int Selector>
double Knob6(sdk::ElementHeader* element) {
  return SkvKnobFrame6(element, SkvSelector[Selector]);
}
template <int Selector>
double Knob11(sdk::ElementHeader* element) {
  return SkvKnobFrame11(element, SkvSelector[Selector]);
}

// Lamps: 0..2 bleed failure, 3..5 bleed valve not open, 6..8 test only, 9 overheat.
template <int Lamp>
double LampImage(sdk::ElementHeader* element) {
  // The test button lights every lamp; lamps 6..8 have no other source, lamps 0..2 follow a bleed
  // failure, 3..5 a bleed valve not open and 9 the overheat flag.
  bool on = SkvLampTest != 0;
  // Compile-time branches: an instance indexes only the array its lamp belongs to.
  if constexpr (Lamp < 3) on = on || Otkaz[Lamp] != 0;
  if constexpr (Lamp >= 3 && Lamp < 6) on = on || KranIsOpen[Lamp - 3] == 0;
  if constexpr (Lamp == 9) on = on || SkvOverheat != 0;
  const int32_t lit = on ? 1 : 0;
  return LampFrameLit(element, &lit);
}

// ---- needles ------------------------------------------------------------------------------------

template <int Line>
double FlowNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // The dial ends at 16, so a flow of 20 pins the needle at 16.
  return std::min(LineFlow[Line], 16.0);
}
double CabinVsiNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // VV is in metres per tick; times 18 gives m/s, so 0.25 reads 4.5 on the dial.
  return VV * 18.0;
}
double CabinAltitudeNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return H_Kab;
}
double DifferentialNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // The differential is drawn negated, matching the dial marks running from -0.8 up to 0 and then
  // 0.06.
  return -Perepad;
}
double TempIndicatorNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // Without DC power the needle drops to -60 at once, whatever the slewed indicator value holds.
  return MainDcPower != 0 ? SkvTempIndicator : -60.0;
}
double CockpitThermometerNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return SkvCockpitThermometer;
}
double CabinThermometerNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return SkvCabinThermometer;
}

// ---- mouse functions ----------------------------------------------------------------------------

template <typename T>
int32_t ToggleClick(T& state) {
  // Always answers 1, so the host counts every click as handled.
  Invert(state);
  Click(kSoundRowSwitch);
  return 1;
}

template <int Engine>
int32_t BleedMouse(sdk::PixPoint*, uint32_t) {
  return ToggleClick(SwOn[Engine]);
}
int32_t ThermometerSelectMouse(sdk::PixPoint*, uint32_t) { return ToggleClick(ThermometerSelect); }

// A switch under a cover: left with the cover open moves the switch; right moves the cover. With
// `closingCuts`, closing the cover over a switch that is on puts it off first.
template <typename T>
void CoveredClick(uint32_t flags, int32_t& cover, T& state, bool closingCuts) {
  // A right click always flips the cover. With closingCuts, closing an open cover over a switch at
  // 1 first puts the switch to 0 with its own click, then the guard click plays. A left click
  // moves the switch only while the cover is open.
  if ((flags & kRight) != 0) {
    if (closingCuts && cover != 0 && state == 1) {
      state = 0;
      Click(kSoundRowSwitch);
    }
    Invert(cover);
    Click(kSoundRowGuard);
  } else if ((flags & kLeft) != 0 && cover != 0) {
    Invert(state);
    Click(kSoundRowSwitch);
  }
}

template <int Line>
int32_t PsvpMouse(sdk::PixPoint*, uint32_t flags) {
  CoveredClick(flags, PsvpCover[Line], PSVP_Sw_State[Line], false);
  return 1;
}
int32_t ArdSbrosMouse(sdk::PixPoint*, uint32_t flags) {
  // Closing the emergency depressurisation cover forces the dump switch off, as does the load
  // check further down.
  CoveredClick(flags, ArdSbrosCover, ARDSbrosSwState, true);
  return 1;
}
int32_t GroundAcMouse(sdk::PixPoint*, uint32_t flags) {
  CoveredClick(flags, GroundAcCover, GroundAcSwitch, false);
  return 1;
}
int32_t SpareMouse(sdk::PixPoint*, uint32_t flags) {
  CoveredClick(flags, SpareCoveredCover, SpareCoveredSwitch, true);
  return 1;
}
int32_t HeatingTerminationMouse(sdk::PixPoint*, uint32_t flags) {
  CoveredClick(flags, PerekrObogrevaCover, PerekrObogrevaSw_State, false);
  return 1;
}

// Neutral when not there; from neutral, the lower part (y of 40 or more) gives 0, the upper 1.
int32_t AcceleratedMouse(sdk::PixPoint* point, uint32_t flags) {
  // Closing the cover returns the switch from 1 to neutral 2, but a switch at 0 stays there.
  if ((flags & kRight) != 0) {
    Invert(UskorRegimCover);
    if (UskorRegimCover == 0 && UskorRegimSw_State == 1) {
      UskorRegimSw_State = 2;
      Click(kSoundRowSwitch);
    }
    Click(kSoundRowGuard);
  } else if ((flags & kLeft) != 0 && UskorRegimCover != 0) {
    if (UskorRegimSw_State != 2) {
      UskorRegimSw_State = 2;
    } else {
      // From neutral, a click at y 40 or lower in the area gives 0 and anything above, or no point
      // at all, gives 1; any other position goes back to neutral first.
      UskorRegimSw_State = point != nullptr && point->y >= 40 ? 0 : 1;
    }
    Click(kSoundRowSwitch);
  }
  return 1;
}

// Duct valve halves: 1 open (upper), 0 close (lower); the switch springs back to 2 when the
// mouse leaves. A right click drives the other valve with this one.
void DuctValveEvent(int line, int32_t position, uint32_t flags) {
  // A right click replays the event on the other line with a plain left flag, which cannot recurse
  // again, and marks the pair so a later leave releases the other line as well. The other line's
  // pair flag stays clear, so its release does not come back here.
  const int other = 1 - line;
  if ((flags & kClick) != 0) {
    DuctValveSw[line] = position;
    if (DuctValveLatch[line] == 0) Click(kSoundRowSpringSwitch);
    DuctValveLatch[line] = 1;
    if ((flags & kRight) != 0) {
      DuctValvePair[line] = 1;
      DuctValveEvent(other, position, kLeft);
    }
  } else if ((flags & sdk::kMouseLeave) != 0) {
    DuctValveSw[line] = 2;
    Click(kSoundRowSpringSwitch);
    DuctValveLatch[line] = 0;
    if (DuctValvePair[line] != 0) {
      DuctValvePair[line] = 0;
      DuctValveEvent(other, position, sdk::kMouseLeave);
    }
  }
}

template <int Line, int32_t Position>
int32_t DuctValveMouse(sdk::PixPoint*, uint32_t flags) {
  DuctValveEvent(Line, Position, flags);
  return 1;
}

// ---- regulator mode switches ----------------------------------------------------------------

void RegimSwitchClick(uint32_t p, uint32_t flags, uint32_t& state) {
  // Part 1 is the upper toggle: any state other than 0 goes to 0, and 0 goes to 1. Parts 2 and 3
  // are spring halves that act only when the switch is not at 1 and hold it at 2 or 3 until the
  // mouse leaves, which puts it back to 0.
  if ((flags & kClick) != 0) {
    if (p == 1) {
      state = state != 0 ? 0 : 1;
      Click(kSoundRowSwitch);
    } else if (state != 1) {
      state = p;
      if (SkvSpringLatch == 0) Click(kSoundRowSpringSwitch);
      SkvSpringLatch = 1;
    }
  } else if ((flags & sdk::kMouseLeave) != 0 && p > 1 && state > 1) {
    state = 0;
    Click(kSoundRowSpringSwitch);
    SkvSpringLatch = 0;
  }
}

// The duct regulators 0, 1 are a pair, the zone regulators 2, 3, 4 a group.
bool SameGroup(int a, int b) { return a != b && (a < kDuctLineCount) == (b < kDuctLineCount); }

template <int Regulator, uint32_t Position>
int32_t RegimMouse(sdk::PixPoint*, uint32_t flags) {
  RegimSwitchClick(Position, flags, RegimRegSw_State[Regulator]);
  const bool right = (flags & kRight) != 0;
  const bool leave = (flags & kClick) == 0 && (flags & sdk::kMouseLeave) != 0;
  for (int other = 0; other < kTempRegulatorCount; ++other) {
    if (!SameGroup(Regulator, other)) continue;
    if (Position == 1 && right) {
      if (RegimRegSw_State[other] != RegimRegSw_State[Regulator]) {
        RegimSwitchClick(1, kLeft, RegimRegSw_State[other]);
      }
    } else if (Position > 1 && (right || leave)) {
      RegimSwitchClick(Position, flags, RegimRegSw_State[other]);
    }
  }
  return 1;
}

template <int Selector, int32_t Direction>
int32_t SelectorMouse(sdk::PixPoint*, uint32_t) {
  // The stepping service reads and writes the selector through SkvSelectorGet, SkvSelectorMax and
  // SkvSelectorSet, so a step also updates the regulator's set point.
  StepSwitch(kStepSelector, kSwitchesAircond, Selector, Direction);
  return 1;
}

int32_t LampTestMouse(sdk::PixPoint*, uint32_t flags) {
  // A press or a repeat keeps the test on and clicks only on the first event; any other event, the
  // release, turns it off with a click and clears the latch.
  if ((flags & (kLeft | sdk::kMouseDownRepeat)) != 0) {
    SkvLampTest = 1;
    if (SkvButtonLatch == 0) Click(kSoundRowButton);
    SkvButtonLatch = 1;
  } else {
    SkvLampTest = 0;
    Click(kSoundRowButton);
    SkvButtonLatch = 0;
  }
  return 1;
}

// ---- the mouse table ----------------------------------------------------------------------------

using Mouse = std::vector<frame::MouseDef>;

template <int Line>
void DuctValveBox(Mouse& m, const char* tooltip, int32_t x, int32_t y) {
  // The 30 x 60 area splits into an upper 30 px half that opens the valve (1) and a lower half
  // that closes it (0).
  m.push_back(frame::MouseParent(x, y, 30, 60));
  m.push_back(frame::MouseTooltip(tooltip));
  m.push_back(frame::MouseChild(0, 0, 30, 30, sdk::kCursorUpArrow, kSpringEvents,
                                frame::Shielded<DuctValveMouse<Line, 1>>));
  m.push_back(frame::MouseChild(0, 30, 30, 30, sdk::kCursorDownArrow, kSpringEvents,
                                frame::Shielded<DuctValveMouse<Line, 0>>));
  m.push_back(frame::MouseParentEnd());
}

template <int Regulator>
void RegimBox(Mouse& m, const char* tooltip, int32_t x, int32_t y) {
  // The 16 x 40 strip at the top is the toggle (part 1); the two 20 x 20 squares at y 41 are the
  // spring halves, left giving 2 and right giving 3.
  m.push_back(frame::MouseParent(x, y, 53, 61));
  m.push_back(frame::MouseTooltip(tooltip));
  m.push_back(frame::MouseChild(20, 0, 16, 40, sdk::kCursorHand, kClick,
                                frame::Shielded<RegimMouse<Regulator, 1>>));
  m.push_back(frame::MouseChild(0, 41, 20, 20, sdk::kCursorHand, kSpringEvents,
                                frame::Shielded<RegimMouse<Regulator, 2>>));
  m.push_back(frame::MouseChild(35, 41, 20, 20, sdk::kCursorHand, kSpringEvents,
                                frame::Shielded<RegimMouse<Regulator, 3>>));
  m.push_back(frame::MouseParentEnd());
}

// A selector's box: the lower half (width `downW`) steps down, the upper half from `upX` up.
template <int Selector>
void SelectorBox(Mouse& m, const char* tooltip, int32_t x, int32_t y, int32_t w, int32_t h,
                 int32_t downW, int32_t downH, int32_t upX, int32_t upW) {
  // Both areas start at y 0 and are downH tall, so they lie side by side: selector 0 steps down
  // over x 0..63 and up over x 66..95.
  m.push_back(frame::MouseParent(x, y, w, h));
  m.push_back(frame::MouseTooltip(tooltip));
  m.push_back(frame::MouseChild(0, 0, downW, downH, sdk::kCursorDownArrow, kLeft,
                                frame::Shielded<SelectorMouse<Selector, kStepDown>>));
  m.push_back(frame::MouseChild(upX, 0, upW, downH, sdk::kCursorUpArrow, kLeft,
                                frame::Shielded<SelectorMouse<Selector, kStepUp>>));
  m.push_back(frame::MouseParentEnd());
}

Mouse MouseTable() {
  Mouse m;
  m.push_back(frame::MouseParent());
  // Each control's rectangle uses the same origin as its icon in Elements, for instance the engine
  // 1 bleed switch at 161, 930 in both.
  Control(m, "Engine 1 bleed air switch", 161, 930, 30, 60, kLeft, frame::Shielded<BleedMouse<0>>);
  Control(m, "Engine 2 bleed air switch", 197, 930, 30, 60, kLeft, frame::Shielded<BleedMouse<1>>);
  Control(m, "Engine 3 bleed air switch", 235, 930, 30, 60, kLeft, frame::Shielded<BleedMouse<2>>);
  Control(m, "double", 271, 906, 42, 96, kClick, frame::Shielded<SpareMouse>);
  DuctValveBox<0>(m, "Left Duct Valve", 146, 864);
  DuctValveBox<1>(m, "Right Duct Valve", 187, 864);
  Control(m, "left PSVP main system switch", 97, 829, 42, 96, kClick,
          frame::Shielded<PsvpMouse<0>>);
  Control(m, "right PSVP main system switch", 220, 830, 42, 96, kClick,
          frame::Shielded<PsvpMouse<1>>);
  Control(m, "Emergency depressurization valve (depressurization)", 319, 837, 42, 96, kClick,
          frame::Shielded<ArdSbrosMouse>);
  Control(m, "Land air-conditioning", 73, 582, 42, 96, kClick, frame::Shielded<GroundAcMouse>);
  SelectorBox<0>(m, "Air temperature selector, left main duct", 3, 491, 96, 83, 64, 83, 66, 30);
  SelectorBox<1>(m, "Air temperature selector, right main duct", 229, 493, 98, 81, 65, 83, 67, 31);
  SelectorBox<5>(m, "Air temperature indicator and temperature selector", 139, 625, 75, 75, 37, 75,
                 39, 37);
  RegimBox<0>(m, "Air temperature regulator, left main duct", 7, 590);
  RegimBox<1>(m, "Air temperature regulator, right main duct", 303, 591);
  Control(m, "Accelerated modes of warming up / cooling", 243, 582, 42, 96, kClick,
          frame::Shielded<AcceleratedMouse>);
  Control(m, "Warning Lights Check", 32, 433, 21, 21, kButtonEvents,
          frame::Shielded<LampTestMouse>);
  Control(m, "The heating termination", 122, 381, 42, 96, kClick,
          frame::Shielded<HeatingTerminationMouse>);
  RegimBox<2>(m, "Cockpit temperature control", 61, 410);
  // "\xB9" is the number sign in the Windows-1251 code page the simulator shows tooltips in.
  RegimBox<3>(m,
              "Air temperature regulators in cabin section \xB9"
              "1",
              193, 410);
  RegimBox<4>(m,
              "Air temperature regulators in cabin section \xB9"
              "2",
              264, 410);
  SelectorBox<2>(m, "Cockpit air temperature selector", 52, 320, 75, 75, 38, 75, 40, 35);
  SelectorBox<3>(m,
                 "Cabin section \xB9"
                 "1 temperature selector",
                 168, 320, 75, 75, 38, 75, 40, 35);
  SelectorBox<4>(m,
                 "Cabin section \xB9"
                 "2 temperature selector",
                 255, 320, 75, 75, 38, 75, 40, 35);
  Control(m,
          "Air temperature selector (cabin sections \xB9"
          "1, \xB9"
          "2)",
          164, 225, 30, 60, kLeft, frame::Shielded<ThermometerSelectMouse>);
  m.push_back(frame::MouseParentEnd());
  return m;
}

// ---- the elements -------------------------------------------------------------------------------

std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
  // The first list is taken by value and returned with the second appended, so calls can nest to
  // build a scale from several pieces.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The panel's needles take their scale from dial marks around their pivot.
class ElementList : public frame::ElementList {
 public:
  void Needle(uint32_t bitmap, int32_t x, int32_t y, int parent, sdk::ElementCallback callback,
              const std::vector<double>& marks, double maxDegrees) {
    // The scale comes from DialScale over the needle's pivot and the dial values, so the marks
    // must be the values printed on that face.
    frame::ElementList::Needle(bitmap, x, y, parent, callback, DialScale(x, y, marks), maxDegrees);
  }
};

constexpr uint32_t kBmpBackground = 31745;
constexpr uint32_t kBmpSwitch3 = 31752;
constexpr uint32_t kBmpFailureLamp = 31760;
constexpr uint32_t kBmpLamp = 31768;
constexpr uint32_t kBmpFlowFace = 31776, kBmpFlowNeedle = 31778;
constexpr uint32_t kBmpCoveredBase = 31792, kBmpCoveredSwitch = 31800, kBmpPsvpCover = 31808;
constexpr uint32_t kBmpVsiFace = 31816, kBmpVsiNeedle = 31818;
constexpr uint32_t kBmpAltFace = 31824, kBmpAltNeedle = 31826, kBmpDiffNeedle = 31828;
constexpr uint32_t kBmpLeftSelector = 31840, kBmpRightSelector = 31856;
constexpr uint32_t kBmpZoneSelector = 31872;
constexpr uint32_t kBmpIndicatorBase = 31904, kBmpIndicatorKnob = 31906;
constexpr uint32_t kBmpIndicatorFace = 31920, kBmpIndicatorNeedle = 31925;
constexpr uint32_t kBmpIndicatorGlass = 31928;
constexpr uint32_t kBmpRegimSwitch = 31936;
constexpr uint32_t kBmpSpareCover = 31946, kBmpArdCover = 31952, kBmpGroundAcCover = 31958;
constexpr uint32_t kBmpUskorCover = 31964, kBmpLampTest = 31970, kBmpPerekrCover = 31976;
constexpr uint32_t kBmpThermoFace = 31982, kBmpThermoNeedle = 31985, kBmpThermoGlass = 31986;

template <auto* State, auto* Cover>
void AddCovered(ElementList& e, int32_t x, int32_t y, uint32_t coverBitmap) {
  // The cover and the switch are children of one base icon at the same position, so they are drawn
  // together; the switch has 6 pictures and the cover 4.
  const int base = e.Icon(kBmpCoveredBase, x, y, 0, frame::Shielded<PanelLit>, 2);
  e.Icon(kBmpCoveredSwitch, x, y, base, frame::Shielded<Switch3<State>>, 6);
  e.Icon(coverBitmap, x, y, base, frame::Shielded<Switch2<Cover>>, 4);
}

template <int Line>
void AddPsvp(ElementList& e, int32_t x, int32_t y) {
  const int base = e.Icon(kBmpCoveredBase, x, y, 0, frame::Shielded<PanelLit>, 2);
  e.Icon(kBmpCoveredSwitch, x, y, base, frame::Shielded<PsvpSwitch<Line>>, 6);
  e.Icon(kBmpPsvpCover, x, y, base, frame::Shielded<PsvpCoverFrame<Line>>, 4);
}

template <int Lamp>
void AddLamp(ElementList& e, uint32_t bitmap, int32_t x, int32_t y) {
  e.Icon(bitmap, x, y, 0, frame::Shielded<LampImage<Lamp>>, 3);
}

std::vector<frame::ElementDef> Elements() {
  ElementList e;
  e.Add({.kind = sdk::kElementIcon,
         .bitmap = kBmpBackground,
         .callback = frame::Shielded<PanelLit>,
         .pictures = 2});
  e.Icon(kBmpSwitch3, 161, 930, 0, frame::Shielded<BleedSwitch<0>>, 6);
  e.Icon(kBmpSwitch3, 197, 930, 0, frame::Shielded<BleedSwitch<1>>, 6);
  e.Icon(kBmpSwitch3, 235, 930, 0, frame::Shielded<BleedSwitch<2>>, 6);
  AddLamp<0>(e, kBmpFailureLamp, 62, 926);
  AddLamp<1>(e, kBmpFailureLamp, 96, 926);
  AddLamp<2>(e, kBmpFailureLamp, 133, 926);
  AddLamp<3>(e, kBmpLamp, 63, 963);
  AddLamp<4>(e, kBmpLamp, 99, 963);
  AddLamp<5>(e, kBmpLamp, 133, 963);
  AddLamp<6>(e, kBmpLamp, 31, 946);
  AddLamp<7>(e, kBmpFailureLamp, 66, 881);
  AddLamp<8>(e, kBmpFailureLamp, 275, 881);
  e.Icon(kBmpSwitch3, 146, 864, 0, frame::Shielded<DuctValveSwitch<0>>, 6);
  e.Icon(kBmpSwitch3, 187, 864, 0, frame::Shielded<DuctValveSwitch<1>>, 6);
  // Flow marks: 0, then steps of 1 from 3 to 15, the values FlowNeedle's clamp at 16 fits within.
  const std::vector<double> flowMarks = Join({0.0}, MarkSteps(3.0, 15.0, 1.0));
  const int leftFlow = e.Icon(kBmpFlowFace, 24, 700, 0, frame::Shielded<GaugeLit>, 2);
  e.Needle(kBmpFlowNeedle, 91, 767, leftFlow, frame::Shielded<FlowNeedle<0>>, flowMarks, 18.0);
  const int rightFlow = e.Icon(kBmpFlowFace, 202, 700, 0, frame::Shielded<GaugeLit>, 2);
  e.Needle(kBmpFlowNeedle, 269, 767, rightFlow, frame::Shielded<FlowNeedle<1>>, flowMarks, 18.0);
  AddPsvp<0>(e, 97, 829);
  AddPsvp<1>(e, 220, 830);
  AddCovered<&ARDSbrosSwState, &ArdSbrosCover>(e, 319, 837, kBmpArdCover);
  AddCovered<&GroundAcSwitch, &GroundAcCover>(e, 73, 582, kBmpGroundAcCover);
  AddCovered<&SpareCoveredSwitch, &SpareCoveredCover>(e, 271, 906, kBmpSpareCover);
  AddCovered<&UskorRegimSw_State, &UskorRegimCover>(e, 243, 582, kBmpUskorCover);
  AddCovered<&PerekrObogrevaSw_State, &PerekrObogrevaCover>(e, 122, 381, kBmpPerekrCover);
  const int vsi = e.Icon(kBmpVsiFace, 195, 41, 0, frame::Shielded<GaugeLit>, 2);
  // These marks are in m/s, the units CabinVsiNeedle produces by multiplying VV by 18.
  e.Needle(kBmpVsiNeedle, 262, 108, vsi, frame::Shielded<CabinVsiNeedle>,
           {-30.0, -20.0, -10.0, -5.0, 0.0, 5.0, 10.0, 20.0}, 18.0);
  const int alt = e.Icon(kBmpAltFace, 35, 43, 0, frame::Shielded<GaugeLit>, 2);
  e.Needle(kBmpAltNeedle, 102, 110, alt, frame::Shielded<CabinAltitudeNeedle>,
           Join({-300.0}, MarkSteps(0.0, 5000.0, 500.0)), 18.0);
  // The differential needle shares the altitude face and its pivot at 102, 110, so both needles
  // turn on one dial.
  e.Needle(kBmpDiffNeedle, 102, 110, alt, frame::Shielded<DifferentialNeedle>,
           Join(MarkSteps(-0.8, 0.0, 0.1), {0.06}), 18.0);
  e.Icon(kBmpLeftSelector, 3, 491, 0, frame::Shielded<Knob6<0>>, 12);
  e.Icon(kBmpRightSelector, 229, 493, 0, frame::Shielded<Knob6<1>>, 12);
  e.Icon(kBmpRegimSwitch, 6, 591, 0, frame::Shielded<RegimSwitch<0>>, 8);
  e.Icon(kBmpRegimSwitch, 303, 591, 0, frame::Shielded<RegimSwitch<1>>, 8);
  const int indicatorBase = e.Icon(kBmpIndicatorBase, 139, 625, 0, frame::Shielded<PanelLit>, 2);
  e.Icon(kBmpIndicatorKnob, 139, 625, indicatorBase, frame::Shielded<Knob6<5>>, 12);
  const int indicator = e.Icon(kBmpIndicatorFace, 122, 491, 0, frame::Shielded<GaugeLit>, 2);
  e.Needle(kBmpIndicatorNeedle, 176, 561, indicator, frame::Shielded<TempIndicatorNeedle>,
           Join(MarkSteps(-70.0, 0.0, 10.0), Join({50.0}, MarkSteps(100.0, 150.0, 10.0))), 12.0);
  e.Icon(kBmpIndicatorGlass, 122, 491, indicator, frame::Shielded<PanelLit>, 2);
  AddLamp<9>(e, kBmpLamp, 170, 721);
  e.Icon(kBmpLampTest, 32, 433, 0, frame::Shielded<Switch2<&SkvLampTest>>, 4);
  e.Icon(kBmpRegimSwitch, 61, 410, 0, frame::Shielded<RegimSwitch<2>>, 8);
  e.Icon(kBmpRegimSwitch, 193, 410, 0, frame::Shielded<RegimSwitch<3>>, 8);
  e.Icon(kBmpRegimSwitch, 264, 410, 0, frame::Shielded<RegimSwitch<4>>, 8);
  // 22 pictures are 11 positions in plain and lit sets: position 10 lit shows frame 21, the last
  // one. The six-position knobs likewise have 12, position 5 lit showing frame 11.
  e.Icon(kBmpZoneSelector, 52, 320, 0, frame::Shielded<Knob11<2>>, 22);
  e.Icon(kBmpZoneSelector, 168, 320, 0, frame::Shielded<Knob11<3>>, 22);
  e.Icon(kBmpZoneSelector, 255, 320, 0, frame::Shielded<Knob11<4>>, 22);
  const std::vector<double> thermoMarks = MarkSteps(-60.0, 60.0, 10.0);
  const int cockpit = e.Icon(kBmpThermoFace, 35, 198, 0, frame::Shielded<GaugeLit>, 2);
  e.Needle(kBmpThermoNeedle, 89, 252, cockpit, frame::Shielded<CockpitThermometerNeedle>,
           thermoMarks, 18.0);
  e.Icon(kBmpThermoGlass, 35, 198, cockpit, frame::Shielded<PanelLit>, 2);
  // A three-position switch picture is used although ThermometerSelect only takes 0 and 1.
  e.Icon(kBmpSwitch3, 164, 225, 0, frame::Shielded<Switch3<&ThermometerSelect>>, 6);
  const int cabin = e.Icon(kBmpThermoFace, 208, 198, 0, frame::Shielded<GaugeLit>, 2);
  e.Needle(kBmpThermoNeedle, 262, 252, cabin, frame::Shielded<CabinThermometerNeedle>, thermoMarks,
           12.0);
  e.Icon(kBmpThermoGlass, 208, 198, cabin, frame::Shielded<PanelLit>, 2);
  return e.Take();
}

// ---- save and load ------------------------------------------------------------------------------

constexpr const char* kSelectorKeys[kTempRegulatorCount] = {
    "SKVLINE_L_ZADACHIKT", "SKVLINE_R_ZADACHIKT", "SKVKABINA_E_ZADACHIKT", "SKVKABINA_1_ZADACHIKT",
    "SKVKABINA_2_ZADACHIKT"};

// The emergency depressurisation cover; the selectors, each to its own last position.
const SkvField kCoverKey{"SKV_ARDSbrosSw_Kolp_Open", frame::kSwitch, &ArdSbrosCover};
SkvField SelectorField(int n) {
  // The allowed range is read from SkvSelectorMaxima, which SkvInit fills; the five keys cover
  // selectors 0..4, so selector 5 is neither saved nor loaded.
  return {kSelectorKeys[n], frame::KeyRange::Positions(0, SkvSelectorMaxima[n]), &SkvSelector[n]};
}

}  // namespace

void SkvPanelSave(frame::ISaveLoadS* service) {
  // A null service writes nothing. Saving runs through the bleeds, the lines, the cabin, the cover
  // and then the selectors, the same order load uses.
  if (service == nullptr) return;
  for (EngineBleed* bleed : kBleeds) bleed->Save(service);
  LeftLine.Save(service);
  RightLine.Save(service);
  Kabina.Save(service);
  SkvSave(service, kCoverKey.stem, kCoverKey);
  for (int n = 0; n < kTempRegulatorCount; ++n)
    SkvSave(service, kSelectorKeys[n], SelectorField(n));
}

void SkvPanelLoad(frame::ISaveLoadS* service) {
  if (service == nullptr) return;
  for (EngineBleed* bleed : kBleeds) bleed->Load(service);
  LeftLine.Load(service);
  RightLine.Load(service);
  // The cabin is loaded before the cover, so the check below sees both the restored dump switch
  // and the restored cover.
  Kabina.Load(service);
  SkvLoad(service, kCoverKey.stem, kCoverKey);
  // A closed cover cannot hide a switched-on dump, the same rule CoveredClick keeps when the cover
  // closes.
  if (ArdSbrosCover == 0 && ARDSbrosSwState == 1) ARDSbrosSwState = 0;
  // The set points follow the knobs, restored or not.
  for (int n = 0; n < kTempRegulatorCount; ++n) {
    SkvLoad(service, kSelectorKeys[n], SelectorField(n));
    // Re-applies the knob even when no key was found, so RgrSetPoint always matches the position
    // shown.
    SkvSelectorSet(n, SkvSelector[n]);
  }
}

sdk::GaugeHeader* SkvPanelGauge() {
  // A function-local static: the element and mouse tables are built on the first call only, and
  // later calls return the same header.
  static frame::Gauge gauge({
      .name = "Vk730M_SKV",
      .sizeMm = 100,
      .elements = Elements(),
      .mouse = MouseTable(),
  });
  return gauge.header();
}

}  // namespace engsystems
