// The engine-start panel "Vk730M_StartEng": cover, master and mode switches, engine selector,
// start and emergency-stop buttons, the three in-flight start buttons and their lamps, the
// engineer's clock, the outside-air thermometer and the start-air pressure gauge. The switches
// and buttons act through EngineStartCommand, as the joystick's buttons do.
#include <cmath>
#include <vector>

#include "dial_marks.h"
#include "electrical.h"
#include "engines/engine_start.h"
#include "frame/gauge_builder.h"
#include "frame/shield.h"
#include "lamps.h"
#include "master_update.h"
#include "mouse_control.h"
#include "shared_vars.h"
#include "sim_inputs.h"
#include "sound_bank.h"

namespace engsystems {

namespace {

// Bitmap identifiers for the panel's layers. Elements addresses the hand and lamp bitmaps by
// offset from their bases, as kBmpHand + n and kBmpLamp + n.
constexpr uint32_t kBmpBackground = 0x5400;
constexpr uint32_t kBmpOverlay = 0x5401;
constexpr uint32_t kBmpClockFace = 0x5402;
constexpr uint32_t kBmpModeIndicator = 0x5403;
constexpr uint32_t kBmpHand = 0x5404;  // hand n: 0x5404 + n
constexpr uint32_t kBmpThermoFace = 0x5410;
constexpr uint32_t kBmpThermoGlass = 0x5411;
constexpr uint32_t kBmpThermoNeedle = 0x5412;
constexpr uint32_t kBmpAirFace = 0x5413;
constexpr uint32_t kBmpAirGlass = 0x5414;
constexpr uint32_t kBmpAirNeedle = 0x5415;
constexpr uint32_t kBmpCover = 0x5416;
constexpr uint32_t kBmpSwitch = 0x5417;
constexpr uint32_t kBmpSelector = 0x5418;
constexpr uint32_t kBmpButton = 0x5419;
constexpr uint32_t kBmpLamp = 0x5420;  // engine n: 0x5420 + n

// ---- element callbacks --------------------------------------------------------------------------

double PanelFace(sdk::ElementHeader* element) { return PanelLitFrame(element); }
double GaugeFace(sdk::ElementHeader* element) { return GaugeLitFrame(element); }

// Chooses one of six pictures: the flight-timer mode 0..2, moved up by 3 while gauge lighting is
// on. Mode 1 under lighting shows picture 4.
double FlightModeImage(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return FlightTimerMode + (QV_GAUGE_LIGHT != 0 ? 3 : 0);
}

double HourHand(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return ClockHand(ClockHourToken.value(), 12.0);
}
// Minutes are divided by 5 so that 0..60 lands on the same 0..12 scale as the hours; 35 minutes
// gives 7. The flight-minute and stopwatch-second hands do the same.
double MinuteHand(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return ClockHand(ClockMinuteToken.value() / 5.0, 12.0);
}
double FlightHoursHand(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return ClockHand(SEFlightTimeHours, 12.0);
}
double FlightMinutesHand(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return ClockHand(SEFlightTimeMinutes / 5.0, 12.0);
}
double StopwatchSecondsHand(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return ClockHand(SEStopWatchSeconds / 5.0, 12.0);
}
double StopwatchMinutesHand(sdk::ElementHeader* element) {
  // The stopwatch minutes use a 30 scale, which matches the 0..30 dial that Elements builds for
  // hand 5.
  GaugeLitElement(element);
  return ClockHand(SEStopWatchMinutes, 30.0);
}

// Tens of degrees; parked at -7 without DC power.
double ThermometerNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // An outside air temperature of -12 °C gives -1.2. The value -7 is the dial's lowest mark, so
  // without DC power the needle rests at the bottom of the scale.
  return MainDcPower != 0 ? OutsideAirTemp / 10.0 : -7.0;
}

double StartAirNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // The pressure goes to the needle unscaled, onto a dial marked 0 to 6.
  return StartAirPressure;
}

double CoverImage(sdk::ElementHeader* element) {
  // The cover picture follows the cover flag alone. The same flag also gates the selector in
  // SelectorMouse.
  return SwitchFrame2(element, bEngineStartPanelCover);
}
// The template argument is the address of the switch variable, so each element reads its own flag
// without a separate function.
template <int32_t* Switch>
double SwitchImage(sdk::ElementHeader* element) {
  return SwitchFrame2(element, *Switch);
}
double SelectorImage(sdk::ElementHeader* element) {
  // The selector position is stored unsigned and cast for SwitchFrame4; SelectorMouse only ever
  // writes 0..3.
  return SwitchFrame4(element, static_cast<int32_t>(dwEngineStartSelectSwitch));
}
template <int32_t* Pressed>
double ButtonImage(sdk::ElementHeader* element) {
  return SwitchFrame2(element, *Pressed);
}
template <int Engine>
double InFlightButtonImage(sdk::ElementHeader* element) {
  // Engine is 1-based, so index 0 of InFlightStartPressed belongs to engine 1.
  return SwitchFrame2(element, InFlightStartPressed[Engine - 1]);
}

template <int Engine>
double StartLamp(sdk::ElementHeader* element) {
  // A lamp is lit only while a start is running and that start is for this lamp's engine. The flag
  // is a local because LampFrameLit takes it by pointer.
  const int32_t starting = EngineStartRunning != 0 && EngineStartEngine == Engine ? 1 : 0;
  return LampFrameLit(element, &starting);
}

// ---- mouse functions ----------------------------------------------------------------------------

constexpr uint32_t kLeft = sdk::kMouseLeftSingle;
constexpr uint32_t kRight = sdk::kMouseRightSingle;
constexpr uint32_t kHeldFlag = sdk::kMouseDownRepeat;
constexpr uint32_t kRelease = sdk::kMouseLeftRelease;

// Cycles 0, 1, 2, 0; any value of 2 or more wraps to 0.
int32_t NextMode(int32_t mode) { return mode >= 2 ? 0 : mode + 1; }

int32_t FlightTimerMouse(sdk::PixPoint*, uint32_t flags) {
  if ((flags & kLeft) == 0) return 1;
  FlightTimerMode = NextMode(FlightTimerMode);
  // Each left click advances the mode, and returning to 0 resets the flight timer, so the third
  // click from mode 0 clears it.
  if (FlightTimerMode == 0) FlightTimerReset();
  return 1;
}

int32_t StopwatchMouse(sdk::PixPoint*, uint32_t flags) {
  if ((flags & kLeft) == 0) return 1;
  StopwatchMode = NextMode(StopwatchMode);
  // This is the same three-step cycle, with the stopwatch reset on the return to 0.
  if (StopwatchMode == 0) StopwatchReset();
  return 1;
}

template <int32_t Control>
int32_t ToggleMouse(sdk::PixPoint*, uint32_t flags) {
  // Only the left button acts here, although the master and mode areas also accept the right
  // button. The toggle and its effects are left to EngineStartCommand.
  if ((flags & kLeft) != 0) EngineStartCommand(Control, 0, 0);
  return 1;
}

template <uint32_t Position>
int32_t SelectorMouse(sdk::PixPoint*, uint32_t flags) {
  // The selector moves only while bEngineStartPanelCover is nonzero; otherwise the click is taken
  // and ignored. This control writes the switch directly rather than through EngineStartCommand,
  // and it plays its own sound.
  if ((flags & kLeft) == 0 || bEngineStartPanelCover == 0) return 1;
  dwEngineStartSelectSwitch = Position;
  SoundBankPlay(kSoundRowSwitch, 0, 0);
  return 1;
}

// A click or the held repeat presses; the release releases. The command keeps a held press
// from starting twice.
template <int32_t Press>
int32_t ButtonMouse(sdk::PixPoint*, uint32_t flags) {
  if ((flags & (kLeft | kHeldFlag)) != 0) {
    EngineStartCommand(Press, 0, 0);
  } else if ((flags & kRelease) != 0) {
    // Press + 1 is the release command, so each press and its release are consecutive values.
    // MouseTable relies on this when it passes base + 2 and base + 4 for engines 2 and 3.
    EngineStartCommand(Press + 1, 0, 0);
  }
  return 1;
}

int32_t CoverMouse(sdk::PixPoint*, uint32_t flags) {
  // Only the right button works the cover, matching the flags of its area in MouseTable.
  if ((flags & kRight) != 0) EngineStartCommand(kStartCtlCover, 0, 0);
  return 1;
}

// ---- the tables ---------------------------------------------------------------------------------

std::vector<frame::MouseDef> MouseTable() {
  std::vector<frame::MouseDef> m;
  // MouseParent and MouseParentEnd bracket the list. Each Control adds an area with its origin,
  // width and height, the mouse flags it accepts and its Shielded callback. The two clock areas
  // carry no name.
  m.push_back(frame::MouseParent());
  Control(m, nullptr, 7, 125, 20, 19, kLeft, frame::Shielded<FlightTimerMouse>);
  Control(m, nullptr, 143, 125, 20, 19, kLeft, frame::Shielded<StopwatchMouse>);
  Control(m, "Engine Start Master Switch", 51, 417, 25, 60, kLeft | kRight,
          frame::Shielded<ToggleMouse<kStartCtlMaster>>);
  Control(m, "Engine Start/Crank", 138, 418, 25, 60, kLeft | kRight,
          frame::Shielded<ToggleMouse<kStartCtlMode>>);
  Control(m, "Engine Start Selector: 0", 100, 437, 16, 13, kLeft | kRight,
          frame::Shielded<SelectorMouse<0>>);
  Control(m, "Engine Start Selector: 1", 88, 450, 10, 14, kLeft | kRight,
          frame::Shielded<SelectorMouse<1>>);
  Control(m, "Engine Start Selector: 2", 102, 417, 11, 15, kLeft | kRight,
          frame::Shielded<SelectorMouse<2>>);
  Control(m, "Engine Start Selector: 3", 117, 450, 10, 14, kLeft | kRight,
          frame::Shielded<SelectorMouse<3>>);
  // The start and stop buttons also take the held repeat and the left release, so that ButtonMouse
  // can send both the press and the release.
  const uint32_t held = kLeft | kRight | kHeldFlag | kRelease;
  Control(m, "Engine Start Button", 53, 484, 25, 25, held,
          frame::Shielded<ButtonMouse<kStartCtlStartPress>>);
  Control(m, "Engine Starter Emergency Stop", 141, 485, 25, 25, held,
          frame::Shielded<ButtonMouse<kStartCtlStopPress>>);
  Control(m, nullptr, 172, 396, 53, 140, kRight, frame::Shielded<CoverMouse>);
  // The in-flight buttons take no right button.
  const uint32_t inFlight = kLeft | kHeldFlag | kRelease;
  Control(m, "In flight Engine Start (Engine 1)", 53, 630, 21, 21, inFlight,
          frame::Shielded<ButtonMouse<kStartCtlInFlight1Press>>);
  Control(m, "In flight Engine Start (Engine 2)", 90, 631, 21, 21, inFlight,
          frame::Shielded<ButtonMouse<kStartCtlInFlight1Press + 2>>);
  Control(m, "In flight Engine Start (Engine 3)", 127, 631, 21, 21, inFlight,
          frame::Shielded<ButtonMouse<kStartCtlInFlight1Press + 4>>);
  m.push_back(frame::MouseParentEnd());
  return m;
}

// A dial: the marks from `from` to `to` spread over `sweep` degrees around the pivot.
std::vector<sdk::NonlinearityEntry> Dial(int32_t x, int32_t y, double from, double to, double step,
                                         double sweep) {
  return DialMarks(x, y, from, to, step, 30.0, sweep);
}

// The panel's needles turn about (2, 2) of their bitmaps, at most 30 degrees a tick.
constexpr int32_t kNeedlePivot = 2;
constexpr double kNeedleMaxDegrees = 30.0;

std::vector<frame::ElementDef> Elements() {
  frame::ElementList b;
  // The static background is pushed first, and the overlay's parent 0 refers to it. Each Icon or
  // Needle returns its element's index, which later children use as their parent.
  b.Add({.kind = sdk::kElementStatic, .bitmap = kBmpBackground});
  const int o = b.Icon(kBmpOverlay, 0, 0, 0, frame::Shielded<PanelFace>, 2);
  // The clock: dial, flight-time mode window and the six hands.
  const int clock = b.Icon(kBmpClockFace, 10, 20, o, frame::Shielded<GaugeFace>, 2);
  b.Icon(kBmpModeIndicator, 30, 125, clock, frame::Shielded<FlightModeImage>, 6);
  // Every clock hand pivots at (85, 90). Its marks run from 0 to top in steps of top/12 over 330
  // degrees: 13 marks for 0..12, or 0..30 in steps of 2.5 for the stopwatch minutes.
  const auto hand = [&](int n, sdk::ElementCallback cb, double top) {
    b.Needle(kBmpHand + static_cast<uint32_t>(n), 85, 90, clock, cb,
             Dial(85, 90, 0.0, top, top / 12.0, 360.0 - 360.0 / 12.0), kNeedleMaxDegrees,
             kNeedlePivot);
  };
  hand(0, frame::Shielded<HourHand>, 12.0);
  hand(1, frame::Shielded<MinuteHand>, 12.0);
  hand(2, frame::Shielded<FlightHoursHand>, 12.0);
  hand(3, frame::Shielded<FlightMinutesHand>, 12.0);
  hand(4, frame::Shielded<StopwatchSecondsHand>, 12.0);
  hand(5, frame::Shielded<StopwatchMinutesHand>, 30.0);
  // Thermometer and start-air gauge.
  const int thermo = b.Icon(kBmpThermoFace, 20, 200, o, frame::Shielded<GaugeFace>, 2);
  // The thermometer dial has 13 marks, from -7 to 5 in steps of one, spread over 270 degrees. Each
  // step is ten degrees of air temperature.
  const int tn = b.Needle(kBmpThermoNeedle, 60, 240, thermo, frame::Shielded<ThermometerNeedle>,
                          Dial(60, 240, -7.0, 5.0, 1.0, 270.0), kNeedleMaxDegrees, kNeedlePivot);
  // The glass is parented to the needle element, so it follows the needle in the list. The
  // start-air gauge repeats this pattern.
  b.Icon(kBmpThermoGlass, 20, 200, tn, frame::Shielded<PanelFace>, 2);
  const int air = b.Icon(kBmpAirFace, 120, 200, o, frame::Shielded<GaugeFace>, 2);
  const int an = b.Needle(kBmpAirNeedle, 160, 240, air, frame::Shielded<StartAirNeedle>,
                          Dial(160, 240, 0.0, 6.0, 1.0, 270.0), kNeedleMaxDegrees, kNeedlePivot);
  b.Icon(kBmpAirGlass, 120, 200, an, frame::Shielded<PanelFace>, 2);
  // The guarded controls, the in-flight start buttons and the start lamps.
  b.Icon(kBmpSwitch, 51, 417, o, frame::Shielded<SwitchImage<&bEngineStartMasterSwitch>>, 4);
  b.Icon(kBmpSwitch, 138, 418, o, frame::Shielded<SwitchImage<&bEngineStartModeSwitch>>, 4);
  b.Icon(kBmpSelector, 88, 417, o, frame::Shielded<SelectorImage>, 8);
  b.Icon(kBmpButton, 53, 484, o, frame::Shielded<ButtonImage<&EngineStartButtonPressed>>, 4);
  b.Icon(kBmpButton, 141, 485, o, frame::Shielded<ButtonImage<&EngineStopButtonPressed>>, 4);
  b.Icon(kBmpCover, 172, 396, o, frame::Shielded<CoverImage>, 4);
  b.Icon(kBmpButton, 53, 630, o, frame::Shielded<InFlightButtonImage<1>>, 4);
  b.Icon(kBmpButton, 90, 631, o, frame::Shielded<InFlightButtonImage<2>>, 4);
  b.Icon(kBmpButton, 127, 631, o, frame::Shielded<InFlightButtonImage<3>>, 4);
  // Each engine has its own lamp bitmap, kBmpLamp + 1..3, with three pictures.
  b.Icon(kBmpLamp + 1, 53, 590, o, frame::Shielded<StartLamp<1>>, 3);
  b.Icon(kBmpLamp + 2, 90, 590, o, frame::Shielded<StartLamp<2>>, 3);
  b.Icon(kBmpLamp + 3, 127, 590, o, frame::Shielded<StartLamp<3>>, 3);
  return b.Take();
}

}  // namespace

sdk::GaugeHeader* StartPanelGauge() {
  // The gauge is a function-local static, so it is built once on the first call, and later calls
  // return the same header.
  static frame::Gauge gauge({
      .name = "Vk730M_StartEng",
      .sizeMm = 100,
      .elements = Elements(),
      .mouse = MouseTable(),
  });
  return gauge.header();
}

}  // namespace engsystems
