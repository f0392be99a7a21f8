// The flight engineer's electrical panel "Vk730MElec": the switches, guards and selectors of the
// electrical switch table, the fifteen warning lamps and seven needle meters. Its callbacks only
// present the model's state; its mouse functions move switches through the stepping service,
// which plays the clicks.
#include <cmath>
#include <numbers>
#include <vector>

#include "electrical.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "gauge_list.h"
#include "lamps.h"
#include "mouse_control.h"
#include "shared_vars.h"
#include "switch_stepping.h"

namespace engsystems {

// The reading each meter had at its needle's last update. DropIfUnchanged compares a fresh reading
// against this value to tell whether a selector click changed what the meter measures.
double MeterTarget[kElecMeterCount] = {28.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
VK_PROBE(MeterTarget);
// The value each needle callback returns. SelectorMouse can lower it below the target by the
// meter's drop, and later updates climb it back at the meter's step.
double MeterShown[kElecMeterCount] = {28.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
VK_PROBE(MeterShown);

namespace {

// Bitmap resource ids of the panel's pictures.
constexpr uint32_t kBmpBackground = 0x3000;
constexpr uint32_t kBmpOverlay = 0x3001;
constexpr uint32_t kBmpSwitch = 0x3002;
constexpr uint32_t kBmpGuard = 0x3003;
constexpr uint32_t kBmpGuardBase = 0x3004;
constexpr uint32_t kBmpLamp = 0x3010;  // lamp n: 0x3010 + n
constexpr uint32_t kBmpSelector12 = 0x3020;
constexpr uint32_t kBmpSelector22 = 0x3021;
constexpr uint32_t kBmpSelectorBase = 0x3022;
constexpr uint32_t kBmpMeterFace = 0x3030;    // meter m: 0x3030 + m
constexpr uint32_t kBmpMeterNeedle = 0x3040;  // meter m: 0x3040 + m
constexpr uint32_t kBmpMeterCover = 0x3050;   // meter m: 0x3050 + m
constexpr uint32_t kBmpGeneratorGroup = 0x3060;
constexpr uint32_t kBmpInverterGroup = 0x3061;

// Each meter's needle step per update and the drop a selector click gives it.
struct MeterMotion {
  double step;
  double drop;
};
// Example for a DC ammeter, with step 31: shown 100 and target 200 give 131, 162, 193, then 224,
// which passes the target. The next update sees 200 below 224 and returns exactly 200. A click
// that leaves the reading at 200 drops the needle by 47 to 153, and it then climbs 184, 215, 200.
constexpr MeterMotion kMeterMotion[kElecMeterCount] = {
    {5.0, 8.0}, {31.0, 47.0}, {31.0, 47.0}, {5.0, 8.0}, {18.0, 28.0}, {18.0, 30.0}, {18.0, 28.0}};

bool Powered(int bus) { return ElecBusPowered[bus] != 0; }
bool Online(int source) { return ElecSourceOnline[source] != 0; }

// An unpowered bus reads 0 whatever its record still holds, so a bus choice on a meter falls to
// zero when the bus loses power.
double BusVoltage(int bus, int phase) { return Powered(bus) ? ElecBusVoltage[bus][phase] : 0.0; }
double BusFrequency(int bus, int phase) {
  return Powered(bus) ? ElecBusFrequency[bus][phase] : 0.0;
}

// The AC source or bus that selector 20 names, as (source, bus); -1 for the other kind. A source
// reads 0 while offline or while its switch is off the line.
struct AcChoice {
  int source = -1;
  int bus = -1;
};
// Selector positions: 0..2 are generators 1..3, 3 the APU generator, 4 ground power, 5 and 6 the
// follower buses, and 7..9 the buses AC1..AC3. For example, position 8 gives bus kBusAc1 + 1,
// which is AC2. Any other position returns the empty choice, so the meter reads 0.
AcChoice AcMeterChoice(int32_t position) {
  switch (position) {
    case 0:
    case 1:
    case 2:
      // A generator reads only while its switch is not at 1, the middle position that
      // GeneratorMouse uses to take it off the line.
      if (Online(kSrcGenerator1 + position) && ElecSwitchPos[kSwGenerator1 + position] != 1) {
        return {kSrcGenerator1 + position, -1};
      }
      return {};
    case 3:
      // Unlike a generator, the APU generator reads only with its switch at 0.
      if (Online(kSrcApuGenerator) && ElecSwitchPos[kSwApuGenerator] == 0) {
        return {kSrcApuGenerator, -1};
      }
      return {};
    case 4:
      return Online(kSrcGroundPower) ? AcChoice{kSrcGroundPower, -1} : AcChoice{};
    case 5:
      return {-1, kBusAc1Follower};
    case 6:
      return {-1, kBusAc3Follower};
    case 7:
    case 8:
    case 9:
      return {-1, kBusAc1 + (position - 7)};
    default:
      return {};
  }
}

// Serves meter 4 when frequency is true and meter 5 otherwise. Selector 21 picks the phase, and a
// phase outside 0..2 reads 0. A source choice reads the source record directly, while a bus choice
// goes through the powered check.
double AcMeter(bool frequency) {
  const int32_t phase = ElecSwitchPos[kSwAcMeterPhase];
  if (phase < 0 || phase > 2) return 0.0;
  const AcChoice c = AcMeterChoice(ElecSwitchPos[kSwAcMeterSource]);
  if (c.source >= 0) {
    return frequency ? ElecSourceFrequency[c.source][phase] : ElecSourceVoltage[c.source][phase];
  }
  if (c.bus >= 0) return frequency ? BusFrequency(c.bus, phase) : BusVoltage(c.bus, phase);
  return 0.0;
}

// The source selector 22 is mapped onto selector 20's choices, so the same online and switch
// conditions apply. Selector 23 is not read here, because a source carries a single load value.
// For example, position 0 maps to choice 4 and reads ground power's load.
double AcAmmeter() {
  const int32_t position = ElecSwitchPos[kSwAcAmmeterSource];
  // 0 ground power, 1..3 the generators, 4 the APU generator: the voltmeter's choices 4, 0..2, 3.
  constexpr int32_t kAsVoltmeterChoice[] = {4, 0, 1, 2, 3};
  // Bounds the position before it indexes the five-entry mapping.
  if (position < 0 || position > 4) return 0.0;
  const AcChoice c = AcMeterChoice(kAsVoltmeterChoice[position]);
  return c.source >= 0 ? ElecSourceLoad[c.source] : 0.0;
}

// Positions 0 and 1 read this side's two batteries and 2 its transformer-rectifier. Position 3
// reads TR 3 only while TR 3 stands in for this side's unit or the bus carries the APU starting
// load; otherwise it reads 0.
double DcAmmeter(int32_t position, int battery1, int battery2, int tr, int32_t tr3For, int bus) {
  switch (position) {
    case 0:
      return ElecSourceLoad[battery1];
    case 1:
      return ElecSourceLoad[battery2];
    case 2:
      return ElecSourceLoad[tr];
    case 3:
      return tr3For != 0 || ElecBusApuStart[bus] != 0 ? ElecSourceLoad[kSrcTr3] : 0.0;
    default:
      return 0.0;
  }
}

// Positions 0 and 1 read batteries 1 and 3, and 4 and 5 read batteries 2 and 4. These battery
// readings are not gated by the online flag. Positions 2 and 3 read the left and right DC buses,
// which read 0 while unpowered.
double DcVoltmeter() {
  switch (ElecSwitchPos[kSwDcVoltmeter]) {
    case 0:
      return ElecSourceDcVoltage[kSrcBattery1];
    case 1:
      return ElecSourceDcVoltage[kSrcBattery1 + 2];
    case 2:
      return Powered(kBusDcLeft) ? ElecBusDcVoltage[kBusDcLeft] : 0.0;
    case 3:
      return Powered(kBusDcRight) ? ElecBusDcVoltage[kBusDcRight] : 0.0;
    case 4:
      return ElecSourceDcVoltage[kSrcBattery1 + 1];
    case 5:
      return ElecSourceDcVoltage[kSrcBattery1 + 3];
    default:
      return 0.0;
  }
}

// The nine positions form three groups of three phases: left transformer bus, right transformer
// bus, then an inverter bus. Example: position 7 selects the inverter group and phase 7 % 3 = 1.
// Switch 10 at 2 picks inverter bus 1, and any other position picks inverter bus 2.
double Voltmeter36() {
  const int32_t position = ElecSwitchPos[kSwVoltmeter36];
  if (position < 0 || position > 8) return 0.0;
  int bus = kBus36Left;
  if (position >= 6) {
    bus = ElecSwitchPos[kSwVoltmeter36Inverter] == 2 ? kBus36Inverter1 : kBus36Inverter2;
  } else if (position >= 3) {
    bus = kBus36Right;
  }
  return BusVoltage(bus, position % 3);
}

// ---- element callbacks ----------------------------------------------------------------------

template <int Meter>
double Needle(sdk::ElementHeader* element) {
  // The target is stored before the approach step, so a selector click later in the same tick
  // compares against the reading this needle is moving toward.
  GaugeLitElement(element);
  MeterTarget[Meter] = MeterValue(Meter);
  MeterShown[Meter] =
      NeedleApproach(MeterTarget[Meter], MeterShown[Meter], kMeterMotion[Meter].step);
  return MeterShown[Meter];
}

template <int Switch>
double SwitchImage(sdk::ElementHeader* element) {
  return SwitchFrame3(element, ElecSwitchPos[Switch]);
}

template <int Guard>
double GuardImage(sdk::ElementHeader* element) {
  return SwitchFrame2(element, ElecGuardClosed[Guard]);
}

// A selector's frame: its position plus the picture strip's offset, moved to the lit pictures
// (6 on, in a strip of 12; 11 on, in a strip of 22) under panel lighting.
template <int Selector, int Offset, int LitOffset>
double SelectorImage(sdk::ElementHeader* element) {
  // Example: selector 20 at position 3, with offset 1, under panel lighting shows frame 3 + 1 + 11
  // = 15 of its 22-picture strip.
  const bool lit = QV_PANEL_LIGHT != 0;
  PanelLitElement(element);
  return ElecSwitchPos[Selector] + Offset + (lit ? LitOffset : 0);
}

template <int Lamp>
double LampImage(sdk::ElementHeader* element) {
  return LampFrameLit(element, &ElecLamps[Lamp]);
}

double PanelLit(sdk::ElementHeader* element) { return PanelLitFrame(element); }
double GaugeLit(sdk::ElementHeader* element) { return GaugeLitFrame(element); }

// ---- mouse functions -----------------------------------------------------------------------

void Step(int32_t kind, int32_t index, int32_t direction) {
  // Every panel movement goes through the stepping service under the electrical table; that
  // service changes ElecSwitchPos and plays the click.
  StepSwitch(kind, kSwitchesElectrical, index, direction);
}

void ElecToggleSwitch(int32_t n) {
  // Only position 0 steps up. A switch at 1 or 2 steps down, so a toggle with a middle position
  // reaches 0 from 2 in two clicks.
  Step(kStepToggle, n, ElecSwitchPos[n] == 0 ? kStepUp : kStepDown);
}

// A switch at 0 or 2 to its middle position.
void ElecMiddleSwitch(int32_t n) {
  // A switch already at 1 is left as it is.
  if (ElecSwitchPos[n] == 0) {
    Step(kStepToggle, n, kStepUp);
  } else if (ElecSwitchPos[n] == 2) {
    Step(kStepToggle, n, kStepDown);
  }
}

template <int Switch>
int32_t ToggleMouse(sdk::PixPoint*, uint32_t) {
  ElecToggleSwitch(Switch);
  return 1;
}

enum Box { kTop, kMiddle, kBottom };

// Transformer-rectifier switches: one step up or down, or to the middle.
template <int Switch, Box B>
int32_t TrSwitchMouse(sdk::PixPoint*, uint32_t) {
  // B is a template constant, so each instance keeps one branch. The top box steps toward 0, the
  // upper position; the bottom box steps toward 2.
  if (B == kTop) {
    Step(kStepToggle, Switch, kStepDown);
  } else if (B == kBottom) {
    Step(kStepToggle, Switch, kStepUp);
  } else {
    ElecMiddleSwitch(Switch);
  }
  return 1;
}

// Generator switches go straight to 0 or 2; the middle takes the generator off the line and
// clears its trip.
template <int Generator, Box B>
int32_t GeneratorMouse(sdk::PixPoint*, uint32_t) {
  constexpr int32_t n = kSwGenerator1 + Generator;
  if (B == kMiddle) {
    ElecMiddleSwitch(n);
    // The trip is cleared on every middle click, even when the switch was already at 1.
    GeneratorTrip[Generator] = 0;
    return 1;
  }
  const int32_t direction = B == kTop ? kStepDown : kStepUp;
  Step(kStepToggle, n, direction);
  // A second step carries the switch through the middle. Example: from 0, a bottom click steps to
  // 1 and, finding 1, steps again to 2. The generator therefore never rests in the middle from a
  // top or bottom click.
  if (ElecSwitchPos[n] == 1) Step(kStepToggle, n, direction);
  return 1;
}

// Left click: the switch, when its guard is open. Right click: the guard opens or closes (closing
// steps the switch toward 2 through ElecSetGuard).
template <int Guard, int Switch>
int32_t ElecGuardedMouse(sdk::PixPoint*, uint32_t flags) {
  // With the guard closed a left click does nothing, so the guarded switch cannot be moved.
  if ((flags & sdk::kMouseLeftSingle) != 0) {
    if (ElecGuardClosed[Guard] == 0) ElecToggleSwitch(Switch);
  } else if ((flags & sdk::kMouseRightSingle) != 0) {
    // An open guard (0) steps up to close and a closed one steps down to open. ElecSetGuard,
    // reached through the service, moves the switch when the guard closes.
    Step(kStepGuard, Guard, ElecGuardClosed[Guard] == 0 ? kStepUp : kStepDown);
  }
  return 1;
}

// The meters a selector feeds.
constexpr int kNoMeter = -1;
struct SelectorMeters {
  int first, second;
};
// The default case serves the two AC ammeter selectors, the only other selectors given mouse
// halves. Both AC meter selectors feed the frequency meter and the AC voltmeter, so a click on
// either can drop both needles.
constexpr SelectorMeters MetersOf(int selector) {
  switch (selector) {
    case kSwDcVoltmeter:
      return {0, kNoMeter};
    case kSwDcAmmeterLeft:
      return {1, kNoMeter};
    case kSwDcAmmeterRight:
      return {2, kNoMeter};
    case kSwVoltmeter36:
      return {3, kNoMeter};
    case kSwAcMeterSource:
    case kSwAcMeterPhase:
      return {4, 5};
    default:
      return {6, kNoMeter};
  }
}

// A selector click that leaves its meter's reading as it was lets the needle fall back by the
// meter's drop, to climb again at its step.
void DropIfUnchanged(int meter) {
  if (meter == kNoMeter) return;
  // A zero reading never drops the needle, and neither does a reading that differs from the stored
  // target; a changed reading moves the needle through the normal approach instead.
  const double reading = MeterValue(meter);
  if (reading != 0.0 && reading == MeterTarget[meter])
    MeterShown[meter] -= kMeterMotion[meter].drop;
}

template <int Selector, int Direction>
int32_t SelectorMouse(sdk::PixPoint*, uint32_t) {
  // The position is read before the step because the step changes it. A click at either end of the
  // range, such as a down click at 0, moves nothing and gives no drop.
  const int32_t p = ElecSwitchPos[Selector];
  const bool canMove = Direction == kStepDown ? p > 0 : p < ElecSwitchRange[Selector];
  Step(kStepSelector, Selector, Direction);
  if (canMove) {
    constexpr SelectorMeters meters = MetersOf(Selector);
    DropIfUnchanged(meters.first);
    DropIfUnchanged(meters.second);
  }
  return 1;
}

// Ground power and APU generator switches: off the line clears the source's trip.
template <int Switch>
int32_t PowerSwitchMouse(sdk::PixPoint*, uint32_t) {
  ElecToggleSwitch(Switch);
  // The trip is cleared whenever the toggle leaves the switch off position 0, which is the only
  // position that reads the APU generator as a source.
  if (ElecSwitchPos[Switch] != 0)
    (Switch == kSwGroundPower ? GroundPowerTrip : ApuGeneratorTrip) = 0;
  return 1;
}

// ---- the table ------------------------------------------------------------------------------

constexpr uint32_t kLeft = sdk::kMouseLeftSingle;
constexpr uint32_t kLeftOrRight = sdk::kMouseLeftSingle | sdk::kMouseRightSingle;

// A selector's two halves: the left steps down, the right up.
void SelectorHalves(std::vector<frame::MouseDef>& m, const char* tooltip, int32_t x, int32_t y,
                    sdk::MouseFunction down, sdk::MouseFunction up) {
  m.push_back(frame::MouseParent(x, y, 70, 75));
  m.push_back(frame::MouseTooltip(tooltip));
  m.push_back(frame::MouseChild(0, 0, 35, 75, sdk::kCursorDownArrow, kLeft, down));
  m.push_back(frame::MouseChild(40, 0, 35, 75, sdk::kCursorUpArrow, kLeft, up));
  m.push_back(frame::MouseParentEnd());
}

// A three-box switch: each box is a control of its own under the same tooltip.
void ThreeBoxes(std::vector<frame::MouseDef>& m, const char* tooltip, int32_t x, int32_t y,
                sdk::MouseFunction top, sdk::MouseFunction middle, sdk::MouseFunction bottom) {
  // The boxes stack as rows y..y+14, y+14..y+37 and y+37..y+47, all 30 pixels wide: top, middle,
  // bottom.
  Control(m, tooltip, x, y, 30, 14, kLeft, top);
  Control(m, tooltip, x, y + 14, 30, 23, kLeft, middle);
  Control(m, tooltip, x, y + 37, 30, 10, kLeft, bottom);
}

template <int Selector>
void AddSelector(std::vector<frame::MouseDef>& m, const char* tooltip, int32_t x, int32_t y) {
  SelectorHalves(m, tooltip, x, y, frame::Shielded<SelectorMouse<Selector, kStepDown>>,
                 frame::Shielded<SelectorMouse<Selector, kStepUp>>);
}

template <int Generator>
void AddGenerator(std::vector<frame::MouseDef>& m, const char* tooltip, int32_t x) {
  // All three generators share row 278, where Elements draws switches 17..19.
  ThreeBoxes(m, tooltip, x, 278, frame::Shielded<GeneratorMouse<Generator, kTop>>,
             frame::Shielded<GeneratorMouse<Generator, kMiddle>>,
             frame::Shielded<GeneratorMouse<Generator, kBottom>>);
}

std::vector<frame::MouseDef> MouseTable() {
  std::vector<frame::MouseDef> m;
  m.push_back(frame::MouseParent());
  Control(m, "~200V/~36V Transformer Mode", 62, 604, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<kSwTransformerModeRight>>);
  Control(m, "~200V/~36V Transformer Mode", 26, 604, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<kSwTransformerModeLeft>>);
  Control(m, "Static Inverter 1 =27V/~36V switch", 98, 597, 30, 60, kLeftOrRight,
          frame::Shielded<ElecGuardedMouse<0, kSwInverter1>>);
  Control(m, "Static Inverter 2 =27V/~36V Manual/Automatic switch", 137, 597, 30, 60, kLeftOrRight,
          frame::Shielded<ElecGuardedMouse<1, kSwInverter2>>);
  // The battery controls follow the DC ammeters' pairing: switches 4 and 6 (batteries 1 and 3) on
  // the left bus, and 5 and 7 (batteries 2 and 4) on the right.
  Control(m, "Battery Master Switches, Right Bus", 422, 605, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<kSwBattery1 + 3>>);
  Control(m, "Battery Master Switches, Right Bus", 370, 605, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<kSwBattery1 + 1>>);
  Control(m, "Battery Master Switches, Left Bus", 280, 605, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<kSwBattery1 + 2>>);
  Control(m, "Battery Master Switches, Left Bus", 233, 605, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<kSwBattery1>>);
  ThreeBoxes(m, "~115V/=27V Transformer Rectifier, Left Bus", 186, 539,
             frame::Shielded<TrSwitchMouse<kSwTr1, kTop>>,
             frame::Shielded<TrSwitchMouse<kSwTr1, kMiddle>>,
             frame::Shielded<TrSwitchMouse<kSwTr1, kBottom>>);
  ThreeBoxes(m, "~115V/=27V Transformer Rectifier, Right Bus", 327, 539,
             frame::Shielded<TrSwitchMouse<kSwTr2, kTop>>,
             frame::Shielded<TrSwitchMouse<kSwTr2, kMiddle>>,
             frame::Shielded<TrSwitchMouse<kSwTr2, kBottom>>);
  Control(m, "Static Inverter =27V/~36V, Selector", 59, 461, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<kSwVoltmeter36Inverter>>);
  AddSelector<kSwDcVoltmeter>(m, "DC Voltmeter Source Selector", 131, 453);
  AddSelector<kSwDcAmmeterRight>(m, "DC Right Bus Amperemeter Source Selector", 299, 454);
  AddSelector<kSwDcAmmeterLeft>(m, "DC Left Bus Amperemeter Source Selector", 214, 454);
  Control(m, "Join DC Buses", 397, 452, 30, 60, kLeftOrRight,
          frame::Shielded<ElecGuardedMouse<2, kSwDcBusTie>>);
  AddSelector<kSwVoltmeter36>(m, "AC 36V Circuit Voltmeter Source Selector", 33, 351);
  Control(m, "Emergency Static Inverter =27V/~115V", 121, 270, 30, 60, kLeftOrRight,
          frame::Shielded<ElecGuardedMouse<3, kSwEmergencyInverter>>);
  AddGenerator<0>(m, "Generator 1", 213);
  AddGenerator<1>(m, "Generator 2", 301);
  AddGenerator<2>(m, "Generator 3", 388);
  AddSelector<kSwAcMeterSource>(m, "AC 200V Circuit Voltmeter Source Selector", 42, 145);
  AddSelector<kSwAcMeterPhase>(m, "AC 200V Circuit Voltmeter Phase Selector", 150, 146);
  AddSelector<kSwAcAmmeterSource>(m, "AC 200V Circuit Amperemeter Source Selector", 253, 146);
  AddSelector<kSwAcAmmeterPhase>(m, "AC 200V Circuit Amperemeter Phase Selector", 360, 147);
  Control(m, "External Power Switch", 300, 52, 30, 60, kLeft,
          frame::Shielded<PowerSwitchMouse<kSwGroundPower>>);
  Control(m, "APU Generator Switch", 347, 52, 30, 60, kLeft,
          frame::Shielded<PowerSwitchMouse<kSwApuGenerator>>);
  m.push_back(frame::MouseParentEnd());
  return m;
}

// The dial of a needle: the scale marks spread over a 240-degree arc around the needle's pivot,
// the first mark listed twice where two values share a point.
std::vector<sdk::NonlinearityEntry> Dial(int32_t x, int32_t y, std::vector<double> marks,
                                         bool firstTwoShareAPoint = false) {
  // Angles are measured from straight up and increase clockwise, since x grows with the sine and y
  // shrinks with the cosine.
  constexpr double kRadius = 40.0;
  constexpr double kStartDeg = -120.0;
  constexpr double kArcDeg = 240.0;
  std::vector<sdk::NonlinearityEntry> table;
  // The marks are spread over the arc in equal steps, one step fewer than the number of points.
  // This needs at least two marks, or three with a shared first point.
  const std::size_t points = marks.size() - (firstTwoShareAPoint ? 2 : 1);
  std::size_t point = 0;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // Resetting the counter puts the second mark on the first one's point. Example: meter 4's
    // marks {0, 350, 400, 450} give points = 2; 0 and 350 sit at -120 degrees, 400 at 0 degrees
    // and 450 at 120 degrees.
    if (firstTwoShareAPoint && i == 1) point = 0;
    const double deg =
        kStartDeg + kArcDeg * static_cast<double>(point) / static_cast<double>(points);
    const double rad = deg * std::numbers::pi / 180.0;
    // Example: the DC voltmeter has eight marks, so points = 7. Mark 0 lies at -120 degrees,
    // 40·sin gives x - 35 and 40·cos gives y + 20; mark 30 lies at 120 degrees, x + 35 and y + 20.
    table.push_back({{x + static_cast<int32_t>(std::lround(kRadius * std::sin(rad))),
                      y - static_cast<int32_t>(std::lround(kRadius * std::cos(rad)))},
                     marks[i]});
    ++point;
  }
  return table;
}

using frame::ElementList;

template <int Meter>
void AddMeter(ElementList& e, int overlay, int32_t faceX, int32_t faceY, int32_t needleX,
              int32_t needleY, std::vector<double> marks, bool shared = false) {
  // The face, needle and cover are chained as parent and child: the needle is parented to the face
  // and the cover to the needle.
  const int face =
      e.Icon(kBmpMeterFace + Meter, faceX, faceY, overlay, frame::Shielded<GaugeLit>, 2);
  const int needle =
      e.Add({.kind = sdk::kElementNeedle,
             .bitmap = kBmpMeterNeedle + Meter,
             .x = needleX,
             .y = needleY,
             .pivotX = 3,
             .pivotY = 3,
             .parent = face,
             .callback = frame::Shielded<Needle<Meter>>,
             .nonlinearity = Dial(needleX, needleY, std::move(marks), shared),
             .maxDegreesPerTick = Meter == 0 || Meter == 1 || Meter == 6 ? 50.0 : 60.0});
  e.Icon(kBmpMeterCover + Meter, needleX, needleY, needle, frame::Shielded<PanelLit>, 2);
}

template <int Switch>
void AddSwitch(ElementList& e, int parent, int32_t x, int32_t y) {
  // Each switch picture strip has six frames, chosen by SwitchFrame3 from the switch's position.
  e.Icon(kBmpSwitch, x, y, parent, frame::Shielded<SwitchImage<Switch>>, 6);
}

template <int Guard>
void AddGuard(ElementList& e, int parent, int32_t x, int32_t y) {
  // The guard's picture is parented to its base, which follows the panel lighting.
  const int base = e.Icon(kBmpGuardBase, x, y, parent, frame::Shielded<PanelLit>, 2);
  e.Icon(kBmpGuard, x, y, base, frame::Shielded<GuardImage<Guard>>, 4);
}

template <int Lamp>
void AddLamp(ElementList& e, int parent, int32_t x, int32_t y) {
  e.Icon(kBmpLamp + Lamp, x, y, parent, frame::Shielded<LampImage<Lamp>>, 4);
}

template <int Selector, int Offset, bool Wide>
void AddSelectorImage(ElementList& e, int parent, int32_t x, int32_t y) {
  const int base = e.Icon(kBmpSelectorBase, x, y, parent, frame::Shielded<PanelLit>, 2);
  e.Icon(Wide ? kBmpSelector22 : kBmpSelector12, x, y, base,
         frame::Shielded<SelectorImage<Selector, Offset, Wide ? 11 : 6>>, Wide ? 22 : 12);
}

std::vector<frame::ElementDef> Elements() {
  ElementList e;
  e.Add({.kind = sdk::kElementStatic, .bitmap = kBmpBackground});
  // Every element after the background is parented to this overlay.
  const int o = e.Icon(kBmpOverlay, 0, 0, 0, frame::Shielded<PanelLit>, 2);
  AddSwitch<0>(e, o, 26, 604);
  AddSwitch<1>(e, o, 62, 604);
  AddSwitch<2>(e, o, 102, 611);
  AddSwitch<3>(e, o, 141, 611);
  AddSwitch<4>(e, o, 233, 605);
  AddSwitch<6>(e, o, 280, 605);
  AddSwitch<5>(e, o, 370, 605);
  AddSwitch<7>(e, o, 422, 605);
  AddSwitch<8>(e, o, 186, 539);
  AddSwitch<9>(e, o, 327, 539);
  AddSwitch<10>(e, o, 59, 461);
  AddSwitch<14>(e, o, 401, 466);
  AddSwitch<16>(e, o, 125, 284);
  AddSwitch<17>(e, o, 213, 278);
  AddSwitch<18>(e, o, 301, 278);
  AddSwitch<19>(e, o, 388, 278);
  AddSwitch<24>(e, o, 300, 52);
  AddSwitch<25>(e, o, 347, 52);
  AddGuard<0>(e, o, 93, 571);
  AddGuard<1>(e, o, 132, 571);
  AddGuard<2>(e, o, 392, 426);
  AddGuard<3>(e, o, 116, 244);
  AddLamp<0>(e, o, 29, 554);
  AddLamp<1>(e, o, 68, 554);
  AddLamp<2>(e, o, 106, 554);
  AddLamp<3>(e, o, 144, 554);
  AddLamp<4>(e, o, 193, 624);
  AddLamp<5>(e, o, 335, 624);
  AddLamp<6>(e, o, 262, 545);
  AddLamp<7>(e, o, 403, 545);
  AddLamp<8>(e, o, 410, 421);
  AddLamp<9>(e, o, 223, 240);
  AddLamp<10>(e, o, 308, 240);
  AddLamp<11>(e, o, 396, 240);
  AddLamp<12>(e, o, 309, 22);
  AddLamp<13>(e, o, 400, 67);
  AddLamp<14>(e, o, 433, 67);
  // The offsets are added to each selector's position by SelectorImage. Selectors 11 and 15 start
  // at the strip's first picture, 22 and 20 at the second, and 12, 13, 21 and 23 at the third.
  AddSelectorImage<11, 0, false>(e, o, 131, 453);
  AddSelectorImage<12, 2, false>(e, o, 214, 454);
  AddSelectorImage<13, 2, false>(e, o, 299, 454);
  AddSelectorImage<21, 2, false>(e, o, 150, 146);
  AddSelectorImage<22, 1, false>(e, o, 253, 146);
  AddSelectorImage<23, 2, false>(e, o, 360, 147);
  AddSelectorImage<15, 0, true>(e, o, 33, 351);
  AddSelectorImage<20, 1, true>(e, o, 42, 145);
  // The mark lists set each needle's scale. Meter 4 is the only one whose first two values share a
  // point on the dial.
  AddMeter<0>(e, o, 148, 358, 179, 389, {0, 5, 10, 15, 20, 25, 27, 30});
  AddMeter<1>(e, o, 238, 358, 269, 389, {-40, 0, 100, 200, 300, 400});
  AddMeter<2>(e, o, 329, 358, 360, 389, {-40, 0, 100, 200, 300, 400});
  AddMeter<3>(e, o, 43, 241, 74, 272, {0, 15, 30, 40, 45});
  AddMeter<4>(e, o, 47, 45, 78, 76, {0, 350, 400, 450}, true);
  AddMeter<5>(e, o, 133, 44, 164, 75, {0, 60, 90, 120, 150});
  AddMeter<6>(e, o, 222, 44, 253, 75, {0, 50, 100, 150});
  e.Icon(kBmpGeneratorGroup, 188, 302, o, frame::Shielded<PanelLit>, 2);
  e.Icon(kBmpInverterGroup, 93, 571, o, frame::Shielded<PanelLit>, 2);
  e.Icon(kBmpInverterGroup, 132, 571, o, frame::Shielded<PanelLit>, 2);
  return e.Take();
}

}  // namespace

// Example: target 50, shown 40 and step 18 give 58. Shown 60 and target 50 give 50. A negative
// target, or a needle dropped below zero that is still under its target, is clamped to 0.
double NeedleApproach(double target, double shown, double step) {
  const double next = target > shown ? shown + step : target;
  return next < 0.0 ? 0.0 : next;
}

// The two DC ammeters share DcAmmeter and differ only in their arguments: the left takes batteries
// 1 and 3, TR 1, Tr3ForTr1 and bus 9; the right takes batteries 2 and 4, TR 2, Tr3ForTr2 and bus
// 11. An index outside 0..6 reads 0.
double MeterValue(int meter) {
  switch (meter) {
    case 0:
      return DcVoltmeter();
    case 1:
      return DcAmmeter(ElecSwitchPos[kSwDcAmmeterLeft], kSrcBattery1, kSrcBattery1 + 2, kSrcTr1,
                       Tr3ForTr1, kBusDcLeft);
    case 2:
      return DcAmmeter(ElecSwitchPos[kSwDcAmmeterRight], kSrcBattery1 + 1, kSrcBattery1 + 3,
                       kSrcTr2, Tr3ForTr2, kBusDcRight);
    case 3:
      return Voltmeter36();
    case 4:
      return AcMeter(true);
    case 5:
      return AcMeter(false);
    case 6:
      return AcAmmeter();
    default:
      return 0.0;
  }
}

sdk::GaugeHeader* ElecPanelGauge() {
  // The gauge is a function-local static, so Elements and MouseTable are built only on the first
  // call, and every call returns the same header.
  static frame::Gauge gauge({
      .name = "Vk730MElec",
      .sizeMm = 100,
      .elements = Elements(),
      .mouse = MouseTable(),
  });
  return gauge.header();
}

}  // namespace engsystems
