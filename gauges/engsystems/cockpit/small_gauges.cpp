/*
 * Defines the engineer's small gauges: lamp boards, eight tachometer faces, door and window
 * controls, the crew-call lamp and a developer readout panel. Most lamps show nothing without main
 * DC power, and with it they light for their own condition or a lamp test, returning a picture
 * index to their icon. Some state moves inside callbacks: each tachometer element advances its own
 * needle memory one limited step per call. The crew-call gauge's pre-update callback also counts
 * down the call that its mouse function starts. Each gauge is built once, on the first call of its
 * function.
 */
#include "cockpit/small_gauges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "aircond/skv.h"
#include "animation.h"
#include "electrical.h"
#include "engines/engine_control.h"
#include "engines/engine_instruments.h"
#include "engines/thrust.h"
#include "engines/vibration.h"
#include "eqm_config.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "fuel/fuel_panel.h"
#include "lamps.h"
#include "master_update.h"
#include "mouse_control.h"
#include "shared_vars.h"
#include "sim_inputs.h"
#include "sound_bank.h"

namespace engsystems {

int32_t FrontDoorOpen = 0;
VK_PROBE(FrontDoorOpen);
int32_t AftDoorOpen = 0;
VK_PROBE(AftDoorOpen);
int32_t FrontCargoDoorOpen = 0;
VK_PROBE(FrontCargoDoorOpen);
int32_t AftCargoDoorOpen = 0;
VK_PROBE(AftCargoDoorOpen);

int32_t DoorLampTest = 0;
VK_PROBE(DoorLampTest);
int32_t DoorLampTestSounded = 0;
VK_PROBE(DoorLampTestSounded);
int32_t PkabLampTest = 0;
VK_PROBE(PkabLampTest);
int32_t PkabLampTestSounded = 0;
VK_PROBE(PkabLampTestSounded);
// Set by VyzovMouse and run down by CrewCallFrame.
int32_t CrewCallCountdown = 0;
VK_PROBE(CrewCallCountdown);
int32_t CrewCallFlag = 0;
VK_PROBE(CrewCallFlag);
int32_t EngAvtSwitch = 0;
VK_PROBE(EngAvtSwitch);
// One memory per tachometer gauge, indexed by the template's Needle, so faces showing the same
// engine still move independently.
double TachometerNeedle[kTachometerCount] = {};
VK_PROBE(TachometerNeedle);

namespace {

constexpr uint32_t kBmpSmall = 0x7500;  // gauge n: bitmaps from 0x7500 + 0x10 n
// Readout kind 1 divides by this, so 2204.62 is shown as 1000.0.
constexpr double kPoundsPerKg = 2.20462;
constexpr int kVyzovBpVar = 12;  // its place among the animation variables

bool Dc() { return MainDcPower != 0; }
bool Test() { return LampTestActive != 0; }

// Indexed by engine - 1, so callers must keep the engine in 1..3.
double* const kN2[] = {&N2Engine1, &N2Engine2, &N2Engine3};

// ---- element callbacks ----------------------------------------------------------------------

double BusteraLamp(sdk::ElementHeader*) {
  // Picture 0 with DC and either the booster guard copy or the engine lamp check; picture 1 in
  // every other case, including no power.
  return Dc() && (BoosterGuardCopy != 0 || EngineLampsCheckHeld != 0) ? 0.0 : 1.0;
}

template <int Value>
double ExitsLamp(sdk::ElementHeader*) {
  // Each of the two three-picture icons shows its own Value, 1 or 2, when lit, and picture 0
  // otherwise.
  return Dc() && (SimToken868 != 0 || EngineLampsCheckHeld != 0) ? Value : 0.0;
}

template <int Needle, int Engine>
double Tachometer(sdk::ElementHeader* element) {
  // After GaugeLitElement, each call moves the stored needle by at most kTachometerStep and
  // returns the new position.
  GaugeLitElement(element);
  TachometerNeedle[Needle] = TachometerStep(TachometerNeedle[Needle], *kN2[Engine - 1], Dc());
  return TachometerNeedle[Needle];
}

// A lamp of the engine lamps: its value while lit (with power, and its condition or the test).
double EngineLamp(bool condition, int value) { return Dc() && (condition || Test()) ? value : 0.0; }

template <int Engine, int Value>
double EngineFailLamp(sdk::ElementHeader*) {
  return EngineLamp(EngineWarning(Engine), Value);
}

template <float* Deployed>
double ReverserLamp(sdk::ElementHeader*) {
  // Shows picture 2 while the reverser's deployed value is nonzero, and the engine lamp test
  // lights it too.
  return EngineLamp(*Deployed != 0.0f, 2);
}

double WindowImage(sdk::ElementHeader*) { return WindowAgree != 0 ? 1.0 : 0.0; }

template <int32_t* Button>
double TestButtonImage(sdk::ElementHeader*) {
  return *Button != 0 ? 0.0 : -1.0;
}

template <int32_t* Door, int Value>
double DoorLamp(sdk::ElementHeader*) {
  // DoorLampTest lights every door lamp at once, but still only with DC.
  return Dc() && (*Door != 0 || DoorLampTest != 0) ? Value : 0.0;
}

// Picture 5 of 6, lit only by the door lamp test.
double CargoTestLamp(sdk::ElementHeader*) { return Dc() && DoorLampTest != 0 ? 5.0 : 0.0; }

double PkabMaloTablo(sdk::ElementHeader*) {
  // Also needs Blink10 nonzero, so the lamp follows that signal instead of staying lit.
  return Dc() && Blink10 != 0 && (CabinAltitudeWarning != 0 || Test()) ? 1.0 : 0.0;
}

double VyzovLamp(sdk::ElementHeader*) { return Dc() && (CrewCallFlag != 0 || Test()) ? 1.0 : 0.0; }

double EngAvtImage(sdk::ElementHeader*) { return EngAvtSwitch != 0 ? 1.0 : 0.0; }

// Only its own test button lights it; the general lamp test does not.
double PkabVelLamp(sdk::ElementHeader*) { return Dc() && PkabLampTest != 0 ? 0.0 : -1.0; }

double PkabMaloLamp(sdk::ElementHeader*) {
  return Dc() && (CabinAltitudeWarning != 0 || PkabLampTest != 0) ? 0.0 : -1.0;
}

// The developer readout.
double Print(sdk::ElementHeader* element, const char* format, double value) {
  // Writes into the string element's buffer only when it has one, truncated to text_size. The
  // value is returned unchanged.
  auto* text = reinterpret_cast<sdk::StringElement*>(element);
  if (text != nullptr && text->text != nullptr && text->text_size > 0) {
    std::snprintf(text->text, text->text_size, format, value);
  }
  return value;
}

template <double* Value, int Kind>
double Readout(sdk::ElementHeader* element) {
  double v = *Value;
  // Kind 1 shows a pound value in kilograms; kind 0 shows the value as it is.
  if constexpr (Kind == 1) v /= kPoundsPerKg;
  return Print(element, "%.1f", v);
}

double IasReadout(sdk::ElementHeader* element) {
  return Print(element, "IAS %.1f", IasNeedleShown);
}
double TasReadout(sdk::ElementHeader* element) {
  return Print(element, "TAS %.2f", TasNeedleShown);
}
double TemperatureReadout(sdk::ElementHeader* element) {
  return Print(element, "%.1f", OutsideAirTemp);
}

double FilterReadout(sdk::ElementHeader* element) {
  auto* text = reinterpret_cast<sdk::StringElement*>(element);
  if (text != nullptr && text->text != nullptr && text->text_size > 0) {
    std::snprintf(text->text, text->text_size, "%s",
                  ThrustSteppingOff == 0 ? "Filter On" : "Filter Off");
  }
  // 1 while stepping is on, the same case that prints Filter On.
  return ThrustSteppingOff == 0 ? 1.0 : 0.0;
}

// ---- gauge callback and mouse functions -----------------------------------------------------

void VyzovBpCallback(sdk::GaugeHeader*, int32_t service, uintptr_t) {
  // Every service but pre-update returns at once, so the countdown advances only on pre-update
  // calls.
  if (service != sdk::kServicePreUpdate) return;
  const double pulse = CrewCallFrame();
  // -1 means the animation variable has no id, and nothing is written.
  const int32_t id = AnimationVarIds[kVyzovBpVar];
  // Written on every pre-update: 1 on the first frame of a call, 0 otherwise.
  if (id != -1) frame::host::set_named_variable_value(id, pulse);
}

int32_t WindowPanelMouse(sdk::PixPoint*, uint32_t) {
  // A zero code means there is no window to toggle, and the click does nothing.
  if (ite_1t_1_pcode != 0) frame::host::panel_window_toggle(static_cast<uint32_t>(ite_1t_1_pcode));
  return 0;
}

int32_t WindowMouse(sdk::PixPoint*, uint32_t) {
  WindowAgree = WindowAgree != 0 ? 0 : 1;
  if (KlappfensterAgreeVarId != -1) {
    // Mirrors the new state into the named variable as a boolean when its id exists.
    frame::host::set_named_variable_typed_value(KlappfensterAgreeVarId, WindowAgree, UnitsBool);
  }
  return 1;
}

// A lamp-test button: held from the press, let go on any other event, a click each way.
void LampTestButton(int32_t& test, int32_t& sounded, uint32_t flags) {
  // Press or repeat holds the test, and the click plays only on the first of these because sounded
  // stays 1. Any other event clears both flags and clicks again.
  if ((flags & (sdk::kMouseLeftSingle | sdk::kMouseDownRepeat)) != 0) {
    test = 1;
    if (sounded == 0) SoundBankPlay(kSoundRowButton, 0, 0);
    sounded = 1;
  } else {
    test = 0;
    sounded = 0;
    SoundBankPlay(kSoundRowButton, 0, 0);
  }
}

int32_t DoorLampTestMouse(sdk::PixPoint*, uint32_t flags) {
  LampTestButton(DoorLampTest, DoorLampTestSounded, flags);
  return 1;
}

int32_t PkabLampTestMouse(sdk::PixPoint*, uint32_t flags) {
  LampTestButton(PkabLampTest, PkabLampTestSounded, flags);
  return 0;
}

template <int32_t* Door>
int32_t DoorMouse(sdk::PixPoint*, uint32_t) {
  *Door = *Door != 0 ? 0 : 1;
  return 1;
}

int32_t VyzovMouse(sdk::PixPoint*, uint32_t flags) {
  // Ignored without DC. Each press or repeat restarts the countdown at kCrewCallFrames, so a held
  // button can start the pulse again.
  if ((flags & (sdk::kMouseLeftSingle | sdk::kMouseDownRepeat)) != 0 && Dc()) {
    CrewCallCountdown = kCrewCallFrames;
    CrewCallFlag = 1;
  }
  return 1;
}

int32_t EngAvtMouse(sdk::PixPoint*, uint32_t) {
  EngAvtSwitch = EngAvtSwitch != 0 ? 0 : 1;
  SoundBankPlay(kSoundRowSwitch, 0, 0);
  return 0;
}

// The thrust tuning offset: the left button moves it by 1, the right one by 100.
template <int Sign>
int32_t TuneMouse(sdk::PixPoint*, uint32_t flags) {
  // A right click steps by 100 and a left press or repeat by 1. For example, TuneMouse<-1> with a
  // right click takes 250 to 150.
  const double step = (flags & sdk::kMouseRightSingle) != 0 ? 100.0 : 1.0;
  ThrustTuneOffset += Sign * step;
  return 0;
}

int32_t TuneResetMouse(sdk::PixPoint*, uint32_t) {
  ThrustTuneOffset = 0.0;
  return 0;
}

int32_t FilterMouse(sdk::PixPoint*, uint32_t) {
  ThrustSteppingOff = ThrustSteppingOff != 0 ? 0 : 1;
  return 0;
}

// ---- the tables ---------------------------------------------------------------------------------

constexpr uint32_t kLeft = sdk::kMouseLeftSingle;
// Adds repeat and release to kLeft, because the lamp-test buttons end their test on the release.
constexpr uint32_t kHeld = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease;
constexpr uint32_t kLeftRightHeld =
    sdk::kMouseLeftSingle | sdk::kMouseRightSingle | sdk::kMouseDownRepeat;

uint32_t Bitmap(int gauge, int n) {
  // For example, Bitmap(12, 3) is 0x7500 + 0xC0 + 3 = 0x75C3, and n = 0 is the background that
  // Root uses.
  return kBmpSmall + 0x10u * static_cast<uint32_t>(gauge) + static_cast<uint32_t>(n);
}

frame::ElementDef Root(int gauge) {
  return {.kind = sdk::kElementStatic, .bitmap = Bitmap(gauge, 0)};
}

frame::ElementDef Icon(int gauge, int n, int32_t x, int32_t y, sdk::ElementCallback callback,
                       uint32_t pictures) {
  return {.kind = sdk::kElementIcon,
          .bitmap = Bitmap(gauge, n),
          .x = x,
          .y = y,
          .callback = callback,
          .pictures = pictures};
}

frame::ElementDef Text(int32_t x, int32_t y, sdk::ElementCallback callback) {
  return {.kind = sdk::kElementString, .x = x, .y = y, .callback = callback, .textSize = 24};
}

std::vector<frame::MouseDef> OneArea(const char* tooltip, int32_t x, int32_t y, int32_t w,
                                     int32_t h, uint32_t flags, sdk::MouseFunction f) {
  std::vector<frame::MouseDef> m;
  // Wraps a single mouse area in its own table for LampBoard.
  Control(m, tooltip, x, y, w, h, flags, f);
  return m;
}

frame::GaugeDef LampBoard(const char* name, std::vector<frame::ElementDef> lamps,
                          std::vector<frame::MouseDef> mouse = {}) {
  // hasMouseTable is set only when areas were given, so plain lamp boards get no mouse table.
  return {.name = name,
          .sizeMm = 100,
          .elements = std::move(lamps),
          .hasMouseTable = !mouse.empty(),
          .mouse = std::move(mouse)};
}

// The tachometer's scale: 0..100 % over 270 degrees around the pivot.
std::vector<sdk::NonlinearityEntry> TachometerScale() {
  // Eleven points, one per 10 %, placed 27 degrees apart from -135 degrees at 60 pixels from the
  // pivot (95, 95), with y growing downwards. For example, i = 0 gives (53, 137) for 0 %, i = 5
  // gives (95, 35) for 50 %, and i = 10 gives (137, 137) for 100 %.
  constexpr int32_t kPivot = 95, kRadius = 60;
  std::vector<sdk::NonlinearityEntry> table;
  for (int i = 0; i <= 10; ++i) {
    const double rad = (-135.0 + 27.0 * i) * std::numbers::pi / 180.0;
    table.push_back({{kPivot + static_cast<int32_t>(std::lround(kRadius * std::sin(rad))),
                      kPivot - static_cast<int32_t>(std::lround(kRadius * std::cos(rad)))},
                     10.0 * i});
  }
  return table;
}

template <int Needle, int Engine>
frame::GaugeDef TachometerDef(const char* name, bool windowArea) {
  std::vector<frame::MouseDef> mouse;
  // Only the faces built with windowArea get the whole-face area that toggles the panel window.
  if (windowArea) Control(mouse, nullptr, 0, 0, 191, 196, kLeft, frame::Shielded<WindowPanelMouse>);
  // Needle n uses gauge number 2 + n, so the needle bitmaps run from 0x7521 to 0x7591.
  return {.name = name,
          .sizeMm = 100,
          .elements = {{.kind = sdk::kElementNeedle,
                        .bitmap = Bitmap(2 + Needle, 1),
                        .x = 95,
                        .y = 95,
                        .pivotX = 4,
                        .pivotY = 60,
                        .callback = frame::Shielded<Tachometer<Needle, Engine>>,
                        .nonlinearity = TachometerScale(),
                        .maxDegreesPerTick = 30.0}},
          .hasMouseTable = windowArea,
          .mouse = std::move(mouse)};
}

// Held in the Windows-1251 code page: the simulator shows tooltips as 8-bit text.
constexpr const char* kWindowTip =
    "\xCE\xF2\xEA\xF0\xFB\xF2\xFC/\xC7\xE0\xEA\xF0\xFB\xF2\xFC \xF4\xEE\xF0\xF2\xEE\xF7\xEA\xF3";
constexpr const char* kCrewCallTip = "\xC2\xFB\xE7\xEE\xE2 \xC1\xCF";
constexpr const char* kTuneResetTip =
    "\xCE\xE1\xED\xF3\xEB\xE5\xED\xE8\xE5 \xE2\xE2\xE5\xE4\xE5\xED\xED\xEE\xE9 "
    "\xEF\xEE\xEF\xF0\xE0\xE2\xEA\xE8";

}  // namespace

double TachometerStep(double memory, double n2, bool powered) {
  // The target is N2, or 0 without power, clamped to 0..100 and then kept within kTachometerStep
  // of the previous position. An unpowered needle therefore falls to 0 at the same limited rate,
  // and an N2 of 120 shows as 100.
  const double x = std::clamp(powered ? n2 : 0.0, 0.0, 100.0);
  return std::clamp(x, memory - kTachometerStep, memory + kTachometerStep);
}

bool EngineWarning(int engine) {
  // Engines outside 1..3 never warn.
  if (engine < 1 || engine > 3) return false;
  const int32_t faults[] = {SimToken887, SimToken888, SimToken889};
  // Reverser transit counts only for engines 1 and 3; engine 2 always takes false here.
  const bool transit = engine == 1   ? ReverserTransit1 != 0.0f
                       : engine == 3 ? ReverserTransit3 != 0.0f
                                     : false;
  // Any one of these raises the warning: transit, N2 below kEngineFailN2, the engine's fault
  // token, or vibration above kEngineFailVibration.
  return transit || *kN2[engine - 1] < kEngineFailN2 || faults[engine - 1] != 0 ||
         EngineVibration[engine - 1] > kEngineFailVibration;
}

double CrewCallFrame() {
  // With kCrewCallFrames = N, a press gives a 1 followed by N-1 zeros, and the (N+1)th call clears
  // CrewCallFlag.
  if (CrewCallCountdown <= 0) {
    CrewCallCountdown = 0;
    CrewCallFlag = 0;
    return 0.0;
  }
  const double pulse = CrewCallCountdown == kCrewCallFrames ? 1.0 : 0.0;
  --CrewCallCountdown;
  return pulse;
}

sdk::GaugeHeader* BusteraTabloGauge() {
  static frame::Gauge gauge(
      LampBoard("BusteraTablo", {Icon(0, 1, 0, 0, frame::Shielded<BusteraLamp>, 2)}));
  return gauge.header();
}

sdk::GaugeHeader* ExitsTabloGauge() {
  static frame::Gauge gauge(
      LampBoard("ExitsTablo", {Icon(1, 1, 0, 0, frame::Shielded<ExitsLamp<1>>, 3),
                               Icon(1, 2, 60, 0, frame::Shielded<ExitsLamp<2>>, 3)}));
  return gauge.header();
}

sdk::GaugeHeader* Ite1T1Gauge() {
  static frame::Gauge gauge(TachometerDef<0, 1>("ITE_1T_1", false));
  return gauge.header();
}
sdk::GaugeHeader* Ite1T1C2Gauge() {
  static frame::Gauge gauge(TachometerDef<1, 1>("ITE_1T_1_c2", true));
  return gauge.header();
}
sdk::GaugeHeader* Ite1T13mGauge() {
  static frame::Gauge gauge(TachometerDef<2, 1>("ITE_1T_1_3m", false));
  return gauge.header();
}
sdk::GaugeHeader* Ite1T1C23mGauge() {
  static frame::Gauge gauge(TachometerDef<3, 1>("ITE_1T_1_c2_3m", true));
  return gauge.header();
}
sdk::GaugeHeader* Ite1T2Gauge() {
  static frame::Gauge gauge(TachometerDef<4, 2>("ITE_1T_2", false));
  return gauge.header();
}
sdk::GaugeHeader* Ite1T23mGauge() {
  static frame::Gauge gauge(TachometerDef<5, 2>("ITE_1T_2_3m", false));
  return gauge.header();
}
sdk::GaugeHeader* Ite1T3Gauge() {
  static frame::Gauge gauge(TachometerDef<6, 3>("ITE_1T_3", false));
  return gauge.header();
}
sdk::GaugeHeader* Ite1T33mGauge() {
  static frame::Gauge gauge(TachometerDef<7, 3>("ITE_1T_3_3m", false));
  return gauge.header();
}

sdk::GaugeHeader* EngineFailLampGauge() {
  // Values 1, 2 and 3 give each of the three stacked lamps its own picture out of four.
  static frame::Gauge gauge(LampBoard(
      "EQ_EngineFailLamp", {Icon(12, 1, 0, 0, frame::Shielded<EngineFailLamp<1, 1>>, 4),
                            Icon(12, 2, 0, 30, frame::Shielded<EngineFailLamp<2, 2>>, 4),
                            Icon(12, 3, 0, 60, frame::Shielded<EngineFailLamp<3, 3>>, 4)}));
  return gauge.header();
}

sdk::GaugeHeader* EngineFailLamp1Gauge() {
  // Pairs engine 1's warning lamp (value 1) with its reverser lamp (value 2) on one three-picture
  // board.
  static frame::Gauge gauge(
      LampBoard("EQ_EngineFailLamp1",
                {Icon(13, 1, 0, 0, frame::Shielded<EngineFailLamp<1, 1>>, 3),
                 Icon(13, 2, 0, 30, frame::Shielded<ReverserLamp<&ReverserDeployed1>>, 3)}));
  return gauge.header();
}

sdk::GaugeHeader* EngineFailLamp2Gauge() {
  static frame::Gauge gauge(LampBoard(
      "EQ_EngineFailLamp2", {Icon(14, 1, 0, 0, frame::Shielded<EngineFailLamp<2, 1>>, 2)}));
  return gauge.header();
}

sdk::GaugeHeader* EngineFailLamp3Gauge() {
  static frame::Gauge gauge(
      LampBoard("EQ_EngineFailLamp3",
                {Icon(15, 1, 0, 0, frame::Shielded<EngineFailLamp<3, 1>>, 3),
                 Icon(15, 2, 0, 30, frame::Shielded<ReverserLamp<&ReverserDeployed3>>, 3)}));
  return gauge.header();
}

sdk::GaugeHeader* KlappfensterCtrlGauge() {
  static frame::Gauge gauge(
      LampBoard("KlappfensterCtrl", {Icon(16, 1, 0, 0, frame::Shielded<WindowImage>, 2)},
                OneArea(kWindowTip, 0, 0, 13, 13, kLeft, frame::Shielded<WindowMouse>)));
  return gauge.header();
}

sdk::GaugeHeader* DoorCargoLampTestGauge() {
  static frame::Gauge gauge(LampBoard(
      "DoorCargo_LampTest", {Icon(17, 1, 0, 0, frame::Shielded<TestButtonImage<&DoorLampTest>>, 1)},
      OneArea("Lights Check", 0, 0, 20, 20, kHeld, frame::Shielded<DoorLampTestMouse>)));
  return gauge.header();
}

sdk::GaugeHeader* DoorsLampsGauge() {
  // Built in a lambda so the mouse table exists before the definition, with each click area placed
  // on its lamp.
  static frame::Gauge gauge([] {
    std::vector<frame::MouseDef> m;
    Control(m, "Open/close forward door", 15, 10, 50, 26, kLeft,
            frame::Shielded<DoorMouse<&FrontDoorOpen>>);
    Control(m, "Open/close back door", 90, 10, 50, 26, kLeft,
            frame::Shielded<DoorMouse<&AftDoorOpen>>);
    return LampBoard("doors_lamps",
                     {Icon(18, 1, 15, 10, frame::Shielded<DoorLamp<&FrontDoorOpen, 1>>, 2),
                      Icon(18, 2, 90, 10, frame::Shielded<DoorLamp<&AftDoorOpen, 2>>, 3)},
                     std::move(m));
  }());
  return gauge.header();
}

// The third icon lights only during the door lamp test.
sdk::GaugeHeader* CargoLampsGauge() {
  static frame::Gauge gauge([] {
    std::vector<frame::MouseDef> m;
    Control(m, "Open/close forward cargo compartment", 18, 11, 50, 26, kLeft,
            frame::Shielded<DoorMouse<&FrontCargoDoorOpen>>);
    Control(m, "Open/close back cargo compartment", 102, 10, 50, 26, kLeft,
            frame::Shielded<DoorMouse<&AftCargoDoorOpen>>);
    return LampBoard("cargo_lamps",
                     {Icon(19, 1, 18, 11, frame::Shielded<DoorLamp<&FrontCargoDoorOpen, 3>>, 4),
                      Icon(19, 2, 102, 10, frame::Shielded<DoorLamp<&AftCargoDoorOpen, 4>>, 5),
                      Icon(19, 3, 60, 40, frame::Shielded<CargoTestLamp>, 6)},
                     std::move(m));
  }());
  return gauge.header();
}

sdk::GaugeHeader* PkabMaloTabloGauge() {
  static frame::Gauge gauge(
      LampBoard("pkab_malo_tablo", {Icon(20, 1, 0, 0, frame::Shielded<PkabMaloTablo>, 2)}));
  return gauge.header();
}

sdk::GaugeHeader* VyzovBpTabloGauge() {
  static frame::Gauge gauge([] {
    frame::GaugeDef def =
        LampBoard("vyzov_bp_tablo", {Icon(21, 1, 0, 0, frame::Shielded<VyzovLamp>, 2)},
                  OneArea(kCrewCallTip, 0, 0, 75, 45, kHeld, frame::Shielded<VyzovMouse>));
    // The gauge callback is added after LampBoard, which sets none, and it drives the crew-call
    // pulse.
    def.callback = frame::Shielded<VyzovBpCallback>;
    return def;
  }());
  return gauge.header();
}

sdk::GaugeHeader* EngAvtSwitchGauge() {
  static frame::Gauge gauge(
      LampBoard("EngAvtSwitch", {Icon(22, 1, 0, 0, frame::Shielded<EngAvtImage>, 2)},
                OneArea(nullptr, 0, 0, 30, 60, kLeft, frame::Shielded<EngAvtMouse>)));
  return gauge.header();
}

sdk::GaugeHeader* PkabVelLampGauge() {
  static frame::Gauge gauge(
      LampBoard("pkab_vel_lamp", {Icon(23, 1, 0, 0, frame::Shielded<PkabVelLamp>, 1)}));
  return gauge.header();
}

sdk::GaugeHeader* PkabMaloLampGauge() {
  static frame::Gauge gauge(
      LampBoard("pkab_malo_lamp", {Icon(24, 1, 0, 0, frame::Shielded<PkabMaloLamp>, 1)}));
  return gauge.header();
}

sdk::GaugeHeader* PkabControlLampTestGauge() {
  // Leave is also delivered here, so sliding the pointer off ends this test; the door test ends
  // only on release.
  static frame::Gauge gauge(
      LampBoard("Pkab_control_lamp_test",
                {Icon(25, 1, 0, 0, frame::Shielded<TestButtonImage<&PkabLampTest>>, 1)},
                OneArea("Lights Check", 0, 0, 20, 20, kHeld | sdk::kMouseLeave,
                        frame::Shielded<PkabLampTestMouse>)));
  return gauge.header();
}

sdk::GaugeHeader* TestGauge() {
  // The two 20-pixel areas step the thrust tuning offset down and up, and the middle one resets
  // it. The wide bottom area toggles thrust stepping, whose state FilterReadout prints inside that
  // area.
  static frame::Gauge gauge([] {
    std::vector<frame::MouseDef> m;
    Control(m, nullptr, 135, 55, 20, 20, kLeftRightHeld, frame::Shielded<TuneMouse<-1>>);
    Control(m, nullptr, 274, 55, 20, 20, kLeftRightHeld, frame::Shielded<TuneMouse<1>>);
    Control(m, kTuneResetTip, 195, 50, 35, 35, kLeftRightHeld, frame::Shielded<TuneResetMouse>);
    Control(m, nullptr, 10, 320, 280, 40, kLeftRightHeld, frame::Shielded<FilterMouse>);
    // Kind 1 shows ThrustWanted and MaxN2Token in kilograms, and the other readouts show their
    // values as stored.
    return frame::GaugeDef{
        .name = "Test",
        .sizeMm = 100,
        .elements = {Root(26), Text(20, 20, frame::Shielded<Readout<&ThrustWanted, 1>>),
                     Text(20, 40, frame::Shielded<Readout<&MaxN2Token, 1>>),
                     Text(20, 90, frame::Shielded<Readout<&MaxN2, 0>>),
                     Text(20, 110, frame::Shielded<Readout<&MaxN2N1, 0>>),
                     Text(20, 130, frame::Shielded<Readout<&AmbientPressureMbar, 0>>),
                     Text(20, 150, frame::Shielded<Readout<&AmbientPressureMmHg, 0>>),
                     Text(20, 170, frame::Shielded<TemperatureReadout>),
                     Text(20, 190, frame::Shielded<Readout<&ThrustLimitOffset, 0>>),
                     Text(20, 210, frame::Shielded<IasReadout>),
                     Text(20, 230, frame::Shielded<TasReadout>),
                     Text(20, 330, frame::Shielded<FilterReadout>)},
        .mouse = std::move(m)};
  }());
  return gauge.header();
}

}  // namespace engsystems
