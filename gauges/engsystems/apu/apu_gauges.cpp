// The APU panel "Vk730MAPU": master switch, start/crank selector, bleed switch, start and stop
// buttons, lamp test, ten lamps, the exhaust, oil and rotor-speed meters, and the three engine
// stop levers. Every control acts through ApuCommand, as the joystick buttons do.
#include <cmath>
#include <utility>
#include <vector>

#include "apu/apu.h"
#include "dial_marks.h"
#include "electrical.h"
#include "frame/gauge_builder.h"
#include "frame/shield.h"
#include "fuel/fuel_panel.h"
#include "lamps.h"
#include "mouse_control.h"
#include "sound_bank.h"

namespace engsystems {

namespace {

// Bitmap ids come in families: a base plus an index. Lamps use 0x5010..0x5019. Meter faces use
// 0x5030..0x5032 and needles 0x5034..0x5036. Covers use 0x5038 and 0x5039, because only meters 0
// and 1 have one.
constexpr uint32_t kBmpBackground = 0x5000;
constexpr uint32_t kBmpOverlay = 0x5001;
constexpr uint32_t kBmpButton = 0x5002;
constexpr uint32_t kBmpSwitch = 0x5003;
constexpr uint32_t kBmpBleedSwitch = 0x5004;
constexpr uint32_t kBmpLamp = 0x5010;  // lamp n: 0x5010 + n
constexpr uint32_t kBmpLever = 0x5020;
constexpr uint32_t kBmpFace = 0x5030;  // meter m: 0x5030 + m
constexpr uint32_t kBmpNeedle = 0x5034;
constexpr uint32_t kBmpCover = 0x5038;

// ---- element callbacks ----------------------------------------------------------------------

double PanelLit(sdk::ElementHeader* element) { return PanelLitFrame(element); }
double GaugeLit(sdk::ElementHeader* element) { return GaugeLitFrame(element); }

// The held flag is read through a pointer fixed at compile time, so one function draws the start,
// stop and lamp-test buttons. SwitchFrame2 turns the flag into a frame.
template <int32_t* Button>
double ButtonImage(sdk::ElementHeader* element) {
  return SwitchFrame2(element, *Button);
}

// The frame comes from the stored switch position (0 on, 2 off), so the picture follows
// ApuSetSwitch and ApuCommand, not the mouse directly.
template <int Switch>
double SwitchImage(sdk::ElementHeader* element) {
  return SwitchFrame3(element, ApuSwitchPos[Switch]);
}

// Frames 0 open, 1 neutral, 2 close.
double BleedSwitchImage(sdk::ElementHeader* element) {
  // Command 1 (open) shows frame 0 and command 0 (close) shows frame 2. Any other value, including
  // the neutral 2, shows the middle frame 1.
  const int32_t frame = ApuBleedCommand == 1 ? 0 : ApuBleedCommand == 0 ? 2 : 1;
  return SwitchFrame3(element, frame);
}

template <int Lamp>
double LampImage(sdk::ElementHeader* element) {
  // The lamp's slot is passed by address, so LampFrameLit reads the value current at drawing time.
  return LampFrameLit(element, &ApuLamps[Lamp]);
}

template <int32_t* Lever>
double LeverImage(sdk::ElementHeader* element) {
  // This lights the lever for the panel lighting; the returned value is the lever's own variable,
  // which then serves as the frame number.
  PanelLitElement(element);
  return *Lever;
}

double EgtNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // Without main DC power the needle parks at -40. That is below the 0 start of the 0..900 scale,
  // so it rests off scale low.
  return MainDcPower != 0 ? ApuEgt : -40.0;
}

double OilNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // Unpowered, the needle rests at -60, just below the scale's -50 start.
  return MainDcPower != 0 ? ApuOilTemp : -60.0;
}

// During a start the speed between 4.0 and 4.7 % shows falling back, as the gauge's pointer does
// when the starter hands over.
double RpmNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  if (MainDcPower == 0) return 0.0;
  const double rpm = ApuRpm;
  // The reflection is 8 - rpm. For example, 4.2 shows 3.8 and 4.69 shows 3.31, then 4.7 shows 4.7.
  // The pointer dips and then jumps back, and only while the state is start.
  if (ApuState == kApuStart && rpm >= 4.0 && rpm < 4.7) return 8.0 - rpm;
  return rpm;
}

// ---- mouse functions ----------------------------------------------------------------------------

template <int32_t Command>
int32_t CommandMouse(sdk::PixPoint*, uint32_t) {
  // Each click sends the command with action and value 0, and returns 1 to mark the event handled.
  ApuCommand(Command, 0, 0);
  return 1;
}

// A held control: the click presses, the pointer leaving releases; a repeat does nothing.
template <int32_t Press, int32_t Release>
int32_t HeldMouse(sdk::PixPoint*, uint32_t flags) {
  // A flag word carrying only kMouseDownRepeat matches neither branch, so holding the control
  // sends no further commands.
  if ((flags & sdk::kMouseLeftSingle) != 0) {
    ApuCommand(Press, 0, 0);
  } else if ((flags & sdk::kMouseLeave) != 0) {
    ApuCommand(Release, 0, 0);
  }
  return 1;
}

int32_t LampTestMouse(sdk::PixPoint*, uint32_t flags) {
  // Unlike HeldMouse, a repeat also keeps the test on. ApuLampTestSounded lets the click sound
  // only once per hold, and leaving clears it and clicks again.
  if ((flags & (sdk::kMouseLeftSingle | sdk::kMouseDownRepeat)) != 0) {
    ApuLampTest = 1;
    if (ApuLampTestSounded == 0) SoundBankPlay(kSoundRowButton, 0, 0);
    ApuLampTestSounded = 1;
  } else if ((flags & sdk::kMouseLeave) != 0) {
    ApuLampTest = 0;
    ApuLampTestSounded = 0;
    SoundBankPlay(kSoundRowButton, 0, 0);
  }
  return 1;
}

// ---- the tables ---------------------------------------------------------------------------------

constexpr uint32_t kLeft = sdk::kMouseLeftSingle;
// Held controls must receive repeat and leave events as well as the click; otherwise leaving would
// never deliver the release command.
constexpr uint32_t kHeld = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat | sdk::kMouseLeave;

std::vector<frame::MouseDef> MouseTable() {
  std::vector<frame::MouseDef> m;
  m.push_back(frame::MouseParent());
  // Each rectangle matches the position of the icon it works, for example the start button at 24,
  // 278. The bleed switch has two areas: the upper one (y 171, 17 high) opens and the lower one (y
  // 207, 22 high) closes. Both send the release command when the pointer leaves.
  Control(m, "APU Master Switch", 17, 93, 30, 60, kLeft,
          frame::Shielded<CommandMouse<kApuCmdMaster>>);
  Control(m, "APU Start/Crank Switch", 57, 93, 30, 60, kLeft,
          frame::Shielded<CommandMouse<kApuCmdSelector>>);
  Control(m, "APU Bleed Switch", 29, 171, 30, 17, kHeld,
          frame::Shielded<HeldMouse<kApuCmdBleedOpen, kApuCmdBleedRelease>>);
  Control(m, "APU Bleed Switch", 29, 207, 30, 22, kHeld,
          frame::Shielded<HeldMouse<kApuCmdBleedClose, kApuCmdBleedRelease>>);
  Control(m, "APU Start", 24, 278, 21, 21, kHeld,
          frame::Shielded<HeldMouse<kApuCmdStartPress, kApuCmdStartRelease>>);
  Control(m, "APU Stop", 94, 280, 21, 21, kHeld,
          frame::Shielded<HeldMouse<kApuCmdStopPress, kApuCmdStopRelease>>);
  Control(m, "Warning Lights Check", 91, 229, 21, 21, kHeld, frame::Shielded<LampTestMouse>);
  // Levers 1 to 3 send commands 9, 10 and 11 (kApuCmdStopLever1 plus the engine index). The
  // lever's state comes from FUELbROD1..3, not from these commands' return.
  Control(m, "Engine Stop Lever No.1", 126, 210, 30, 112, kLeft,
          frame::Shielded<CommandMouse<kApuCmdStopLever1>>);
  Control(m, "Engine Stop Lever No.2", 165, 210, 30, 112, kLeft,
          frame::Shielded<CommandMouse<kApuCmdStopLever1 + 1>>);
  Control(m, "Engine Stop Lever No.3", 204, 210, 30, 112, kLeft,
          frame::Shielded<CommandMouse<kApuCmdStopLever1 + 2>>);
  m.push_back(frame::MouseParentEnd());
  return m;
}

// A meter's scale: the marks spread over 270 degrees around the needle's pivot.
std::vector<sdk::NonlinearityEntry> Scale(int32_t x, int32_t y, double from, double to,
                                          double step) {
  return DialMarks(x, y, from, to, step, 40.0);
}

using frame::ElementList;

// A meter: gauge-lit face, needle, and (where it has one) a panel-lit cover.
void AddMeter(ElementList& e, int parent, int meter, int32_t faceX, int32_t faceY, int32_t x,
              int32_t y, sdk::ElementCallback needle, std::vector<sdk::NonlinearityEntry> scale,
              double maxDegrees, bool cover) {
  // Face, needle and cover nest: the needle's parent is the face and the cover's parent is the
  // needle. Each bitmap id is its family base plus the meter index.
  const int face = e.Icon(kBmpFace + static_cast<uint32_t>(meter), faceX, faceY, parent,
                          frame::Shielded<GaugeLit>, 2);
  const int n = e.Needle(kBmpNeedle + static_cast<uint32_t>(meter), x, y, face, needle,
                         std::move(scale), maxDegrees);
  if (cover) {
    e.Icon(kBmpCover + static_cast<uint32_t>(meter), x, y, n, frame::Shielded<PanelLit>, 2);
  }
}

template <int Lamp>
void AddLamp(ElementList& e, int parent) {
  constexpr int32_t kRowY[] = {10, 49, 88, 127, 166};
  // Lamps 0..4 form the column at x 105 and lamps 5..9 the column at x 172, with the row taken
  // from Lamp % 5. For example, lamp 7 sits at x 172, y 88.
  e.Icon(kBmpLamp + Lamp, Lamp < 5 ? 105 : 172, kRowY[Lamp % 5], parent,
         frame::Shielded<LampImage<Lamp>>, 3);
}

// The fold expression expands to AddLamp<0> through AddLamp<kApuLampCount - 1>. The index must be
// a compile-time constant because LampImage takes it as a template argument.
template <int... Lamps>
void AddLamps(ElementList& e, int parent, std::integer_sequence<int, Lamps...>) {
  (AddLamp<Lamps>(e, parent), ...);
}

std::vector<frame::ElementDef> Elements() {
  ElementList e;
  e.Add({.kind = sdk::kElementStatic, .bitmap = kBmpBackground});
  // The overlay's index o becomes the parent of every control, meter, lamp and lever below.
  const int o = e.Icon(kBmpOverlay, 0, 0, 0, frame::Shielded<PanelLit>, 2);
  e.Icon(kBmpButton, 24, 278, o, frame::Shielded<ButtonImage<&ApuStartButton>>, 4);
  e.Icon(kBmpButton, 94, 280, o, frame::Shielded<ButtonImage<&ApuStopButton>>, 4);
  AddMeter(e, o, 0, 356, 179, 410, 233, frame::Shielded<EgtNeedle>,
           Scale(410, 233, 0.0, 900.0, 100.0), 12.0, true);
  AddMeter(e, o, 1, 239, 180, 293, 250, frame::Shielded<OilNeedle>,
           Scale(293, 250, -50.0, 150.0, 50.0), 12.0, true);
  // The rotor-speed meter, index 2, has no cover, so no 0x503A bitmap is used.
  AddMeter(e, o, 2, 312, 28, 379, 95, frame::Shielded<RpmNeedle>, Scale(379, 95, 0.0, 110.0, 10.0),
           15.0, false);
  e.Icon(kBmpBleedSwitch, 29, 171, o, frame::Shielded<BleedSwitchImage>, 6);
  e.Icon(kBmpButton, 91, 229, o, frame::Shielded<ButtonImage<&ApuLampTest>>, 4);
  e.Icon(kBmpSwitch, 17, 93, o, frame::Shielded<SwitchImage<0>>, 6);
  e.Icon(kBmpSwitch, 57, 93, o, frame::Shielded<SwitchImage<1>>, 6);
  AddLamps(e, o, std::make_integer_sequence<int, kApuLampCount>());
  e.Icon(kBmpLever, 126, 210, o, frame::Shielded<LeverImage<&FUELbROD1>>, 2);
  e.Icon(kBmpLever, 165, 210, o, frame::Shielded<LeverImage<&FUELbROD2>>, 2);
  e.Icon(kBmpLever, 204, 210, o, frame::Shielded<LeverImage<&FUELbROD3>>, 2);
  return e.Take();
}

}  // namespace

sdk::GaugeHeader* ApuPanelGauge() {
  // The static is built on the first call only, so Elements and MouseTable run once. Every later
  // call returns the same header.
  static frame::Gauge gauge({
      .name = "Vk730MAPU",
      .sizeMm = 100,
      .elements = Elements(),
      .mouse = MouseTable(),
  });
  return gauge.header();
}

}  // namespace engsystems
