/*
 * Holds the three engine control switches, the lamp-check button and the shown fuel pressures, and
 * draws them as one panel. Clicks and Load change the switches and the button through StepSwitch
 * or the table accessors below, which write EngineControlSwitch and EngineLampsCheck.
 * EngineControlUpdate then derives FuelPressureGauge from each switch, main DC power and
 * FuelPressure, and counts the button's hold down. The image and needle callbacks read these
 * globals on each draw, so they show whatever the last update or click left.
 */
#include "engines/engine_control.h"

#include <cmath>
#include <vector>

#include "dial_marks.h"
#include "electrical.h"
#include "engines/engine_instruments.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "frame/state_key.h"
#include "fuel/fuel_system.h"
#include "lamps.h"
#include "master_update.h"
#include "mouse_control.h"
#include "shared_vars.h"
#include "switch_stepping.h"

namespace engsystems {

// Starts at 2 (off) for every engine even before Init runs; Init sets the same.
int32_t EngineControlSwitch[kEngineControlCount] = {2, 2, 2};
VK_PROBE(EngineControlSwitch);
int32_t EngineControlMiddleStable[kEngineControlCount] = {};
VK_PROBE(EngineControlMiddleStable);
int32_t EngineLampsCheck = 0;
VK_PROBE(EngineLampsCheck);
int32_t EngineLampsCheckHold = 0;
VK_PROBE(EngineLampsCheckHold);
int32_t EngineLampsCheckHeld = 0;
VK_PROBE(EngineLampsCheckHeld);
// Zero unless the engine's switch is on and main DC power is present; EngineControlUpdate writes
// it.
double FuelPressureGauge[kEngineControlCount] = {};
VK_PROBE(FuelPressureGauge);

namespace {

constexpr int32_t kSwitchOn = 0;
constexpr int32_t kSwitchOff = 2;
constexpr int32_t kLampsCheckHoldTicks = 536870911;  // button 0, the only one: until released
// The switches rest on or off; the middle position springs back and is never kept.
constexpr frame::KeyRange kSwitchStops = frame::KeyRange::Stops({kSwitchOn, kSwitchOff});
// One saved key per engine, indexed like EngineControlSwitch; each carries kSwitchStops, the on
// and off rest positions.
constexpr frame::StateKey kSavedKeys[kEngineControlCount] = {{"ECTL2SW_CTRLE1", kSwitchStops},
                                                             {"ECTL2SW_CTRLE2", kSwitchStops},
                                                             {"ECTL2SW_CTRLE3", kSwitchStops}};

// Runs first in each update. While the button reads exactly 1 it counts the hold down by one per
// tick, and once the count is 0 it steps button 0 back to 0. Every EngineLampsCheckSet restarts
// the count, so the countdown only runs from the latest set. A value other than 1 is left alone
// here.
void EngineControlButtonTick() {
  if (EngineLampsCheck != 1) return;
  if (EngineLampsCheckHold > 0) --EngineLampsCheckHold;
  if (EngineLampsCheckHold == 0) StepSwitch(kStepAbsolute, kSwitchesEngineControl, 0, 0);
}

}  // namespace

// Puts every switch off, not on, and clears the button and its hold; EngineLampsCheckHeld and
// FuelPressureGauge keep their values until the next update.
void EngineControlInit() {
  for (int i = 0; i < kEngineControlCount; ++i) {
    EngineControlSwitch[i] = kSwitchOff;
    EngineControlMiddleStable[i] = 0;
  }
  EngineLampsCheck = EngineLampsCheckHold = 0;
}

void EngineControlUpdate() {
  // The tick goes first so that Held reflects any release it made this tick.
  EngineControlButtonTick();
  EngineLampsCheckHeld = EngineLampsCheck == 1 ? 1 : 0;
  for (int i = 0; i < kEngineControlCount; ++i) {
    // Example: with DC on and switch 1 at 0, a FuelPressure[0] of 2.5 shows 2.5; moving the switch
    // to 2 or losing DC shows 0.0 from the next update.
    FuelPressureGauge[i] =
        MainDcPower != 0 && EngineControlSwitch[i] == kSwitchOn ? FuelPressure[i] : 0.0;
  }
}

// A null service saves nothing; otherwise each engine's current position is written under its key,
// whatever it is.
void EngineControlSave(frame::ISaveLoadS* service) {
  if (service == nullptr) return;
  for (int i = 0; i < kEngineControlCount; ++i) {
    frame::SaveStateKey(service, kSavedKeys[i], EngineControlSwitch[i]);
  }
}

void EngineControlLoad(frame::ISaveLoadS* service) {
  if (service == nullptr) return;
  for (int i = 0; i < kEngineControlCount; ++i) {
    int32_t position = 0;
    // A key that does not restore leaves that switch where it was; a restored -1 is refused by the
    // setter.
    if (frame::RestoreStateKey(service, kSavedKeys[i], position)) {
      EngineControlSwitchSet(i, position);
    }
  }
}

// ---- accessors ----------------------------------------------------------------------------------

int32_t EngineControlSwitchGet(int32_t index) {
  return index >= 0 && index < kEngineControlCount ? EngineControlSwitch[index] : 0;
}
// Ignores its index: every switch reports no stable middle, matching the zeroed
// EngineControlMiddleStable.
int32_t EngineControlMiddleGet(int32_t) { return 0; }
int32_t EngineControlSwitchSet(int32_t index, int32_t position) {
  // Any other position, 1 included, is stored as given.
  if (position == -1 || index < 0 || index >= kEngineControlCount) return 0;
  EngineControlSwitch[index] = position;
  return 1;
}
int32_t EngineLampsCheckGet(int32_t index) { return index == 0 ? EngineLampsCheck : 0; }
int32_t EngineLampsCheckSet(int32_t index, int32_t value) {
  if (value == -1 || index != 0) return 0;
  EngineLampsCheck = value;
  // A release to 0 restarts the hold as well, not only a press.
  EngineLampsCheckHold = kLampsCheckHoldTicks;
  return 1;
}

// ---- the panel ----------------------------------------------------------------------------------

namespace {

constexpr uint32_t kBmpBackground = 0x5500;
constexpr uint32_t kBmpOverlay = 0x5501;
constexpr uint32_t kBmpSwitch = 0x5502;
constexpr uint32_t kBmpButton = 0x5503;
constexpr uint32_t kBmpPressureFace = 0x5504;
constexpr uint32_t kBmpPressureNeedle = 0x5505;
constexpr uint32_t kBmpFlowFace = 0x5506;
constexpr uint32_t kBmpFlowNeedle = 0x5507;
constexpr uint32_t kBmpGlass = 0x5508;

double PanelFace(sdk::ElementHeader* element) { return PanelLitFrame(element); }
double GaugeFace(sdk::ElementHeader* element) { return GaugeLitFrame(element); }

template <int Engine>
double SwitchImage(sdk::ElementHeader* element) {
  // Engine is 1-based; the switch table is 0-based.
  return SwitchFrame3(element, EngineControlSwitch[Engine - 1]);
}
// The button's image flags follow the panel lighting on every call, as the switches beside it
// do: a panel opened after the lighting changed, or a tick that drew no frame, still glows.
double CheckButtonImage(sdk::ElementHeader* element) {
  const bool lit = QV_PANEL_LIGHT != 0;
  if (element != nullptr) {
    element->image_flags =
        lit ? sdk::kImageUseLuminous | sdk::kImageUseTransparency | sdk::kImageUseErase
            : sdk::kImageUseTransparency | sdk::kImageUseErase;
  }
  // Frames 0 to 3: pressed adds 1 and panel light adds 2, so a pressed button under a lit panel
  // shows frame 3 of the four its icon declares.
  return (EngineLampsCheck != 0 ? 1 : 0) + (lit ? 2 : 0);
}
template <int Engine>
double PressureNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // Shows the gated value from EngineControlUpdate, so a switched-off engine reads 0 here while
  // its flow needle still moves.
  return FuelPressureGauge[Engine - 1];
}
template <int Engine>
double FlowNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return EngineParamValue(kParamFuelFlow, Engine);
}

// Each click toggles between on (0) and off (2): the middle position is not stable.
template <int Engine>
int32_t SwitchMouse(sdk::PixPoint*, uint32_t) {
  // From off, or any position but on, the step goes down; from on it goes up.
  const int32_t direction = EngineControlSwitch[Engine - 1] != kSwitchOn ? kStepDown : kStepUp;
  StepSwitch(kStepToggle, kSwitchesEngineControl, Engine - 1, direction);
  return 1;
}

int32_t CheckMouse(sdk::PixPoint*, uint32_t flags) {
  // Release or leaving the button wins over a click arriving in the same flags, and a repeat while
  // held changes nothing, so the button stays pressed only while the left button is down on it.
  if ((flags & (sdk::kMouseLeftRelease | sdk::kMouseLeave)) != 0) {
    StepSwitch(kStepAbsolute, kSwitchesEngineControl, 0, 0);
  } else if ((flags & sdk::kMouseLeftSingle) != 0) {
    StepSwitch(kStepAbsolute, kSwitchesEngineControl, 0, 1);
  }
  return 1;
}

// The handlers sit between the parent and end markers. Each rectangle starts at the same x and y
// as the icon it drives in Elements, so moving an icon means moving its entry here too.
std::vector<frame::MouseDef> MouseTable() {
  std::vector<frame::MouseDef> m;
  m.push_back(frame::MouseParent());
  const uint32_t left = sdk::kMouseLeftSingle;
  Control(m, "Engine control system", 96, 236, 30, 60, left, frame::Shielded<SwitchMouse<1>>);
  Control(m, "Engine control system", 248, 236, 30, 60, left, frame::Shielded<SwitchMouse<2>>);
  Control(m, "Engine control system", 397, 236, 30, 60, left, frame::Shielded<SwitchMouse<3>>);
  Control(m, "Warning Lights Check", 473, 228, 21, 21,
          left | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease | sdk::kMouseLeave,
          frame::Shielded<CheckMouse>);
  m.push_back(frame::MouseParentEnd());
  return m;
}

struct Builder : frame::ElementList {
  // Face (gauge lighting), needle turning about (2, 2) over a scale from 0, glass (panel lighting).
  void Meter(uint32_t face, uint32_t needle, int32_t x, int32_t y, int parent,
             sdk::ElementCallback cb, double to, double step) {
    // The face is the needle's parent and the needle the glass's, so the three are chained in that
    // order.
    const int f = Icon(face, x, y, parent, frame::Shielded<GaugeFace>, 2);
    // The needle sits 40 pixels right of and below the face origin: the first pressure meter at
    // (63, 137) places it at (103, 177).
    const int n =
        Needle(needle, x + 40, y + 40, f, cb, DialMarks(x + 40, y + 40, 0.0, to, step), 10.0, 2);
    Icon(kBmpGlass, x, y, n, frame::Shielded<PanelFace>, 2);
  }
};

std::vector<frame::ElementDef> Elements() {
  Builder b;
  b.Add({.kind = sdk::kElementStatic, .bitmap = kBmpBackground});
  // The overlay is the parent of every switch, button and meter below.
  const int o = b.Icon(kBmpOverlay, 0, 0, 0, frame::Shielded<PanelFace>, 2);
  b.Icon(kBmpSwitch, 96, 236, o, frame::Shielded<SwitchImage<1>>, 6);
  b.Icon(kBmpSwitch, 248, 236, o, frame::Shielded<SwitchImage<2>>, 6);
  b.Icon(kBmpSwitch, 397, 236, o, frame::Shielded<SwitchImage<3>>, 6);
  b.Icon(kBmpButton, 473, 228, o, frame::Shielded<CheckButtonImage>, 4);
  // Pressure scales run from 0 to 4 in steps of 1, flow scales from 0 to 7000 in steps of 1000.
  b.Meter(kBmpPressureFace, kBmpPressureNeedle, 63, 137, o, frame::Shielded<PressureNeedle<1>>, 4.0,
          1.0);
  b.Meter(kBmpPressureFace, kBmpPressureNeedle, 230, 137, o, frame::Shielded<PressureNeedle<2>>,
          4.0, 1.0);
  b.Meter(kBmpPressureFace, kBmpPressureNeedle, 393, 137, o, frame::Shielded<PressureNeedle<3>>,
          4.0, 1.0);
  b.Meter(kBmpFlowFace, kBmpFlowNeedle, 45, 6, o, frame::Shielded<FlowNeedle<1>>, 7000.0, 1000.0);
  b.Meter(kBmpFlowFace, kBmpFlowNeedle, 211, 6, o, frame::Shielded<FlowNeedle<2>>, 7000.0, 1000.0);
  b.Meter(kBmpFlowFace, kBmpFlowNeedle, 374, 6, o, frame::Shielded<FlowNeedle<3>>, 7000.0, 1000.0);
  return b.Take();
}

}  // namespace

sdk::GaugeHeader* EngineControlGauge() {
  // A function-local static: the gauge and its element and mouse tables are built on the first
  // call only, and later calls return the same header.
  static frame::Gauge gauge({
      .name = "Vk730MENGCTL2",
      .sizeMm = 100,
      .elements = Elements(),
      .mouse = MouseTable(),
  });
  return gauge.header();
}

}  // namespace engsystems
