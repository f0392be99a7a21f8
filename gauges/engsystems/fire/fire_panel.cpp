#include "fire/fire_panel.h"

#include <algorithm>
#include <vector>

#include "electrical.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "sound_bank.h"

namespace engsystems {

int32_t FirePowerSwitch = 0;
VK_PROBE(FirePowerSwitch);
int32_t FirePowered = 0;
VK_PROBE(FirePowered);
int32_t FireLampsCheck = 0;
VK_PROBE(FireLampsCheck);
int32_t SmokeDetectorCheck[kSmokeDetectorCount] = {};
VK_PROBE(SmokeDetectorCheck);
int32_t CargoCheck1 = 0;
VK_PROBE(CargoCheck1);
int32_t CargoCheck2 = 0;
VK_PROBE(CargoCheck2);
int32_t BottleButton[kBottleCount] = {};
VK_PROBE(BottleButton);
int32_t QueueFired[kQueueCount] = {};
VK_PROBE(QueueFired);
int32_t QueueDelay[kQueueCount] = {};
VK_PROBE(QueueDelay);
int32_t QueueDone[kQueueCount] = {};
VK_PROBE(QueueDone);
int32_t InertGasGuard = 0;
VK_PROBE(InertGasGuard);
int32_t InertGasSwitch = 0;
VK_PROBE(InertGasSwitch);
int32_t ModulesCheckSelector = 0;
VK_PROBE(ModulesCheckSelector);
int32_t SensorsCheckSelector = 0;
VK_PROBE(SensorsCheckSelector);
int32_t FireSirenSmokeRequest = 0;
VK_PROBE(FireSirenSmokeRequest);
int32_t FireSirenBottleRequest = 0;
VK_PROBE(FireSirenBottleRequest);
int32_t FireClickSwitchesPrevious = 0;
VK_PROBE(FireClickSwitchesPrevious);
int32_t FireClickGuardPrevious = 0;
VK_PROBE(FireClickGuardPrevious);
int32_t FireClickSelectorsPrevious = 0;
VK_PROBE(FireClickSelectorsPrevious);

namespace {

constexpr double kModulesAngles[kModulesSelectorTop + 1] = {-105.0, -75.0, -46.0, -17.0, 12.0};
constexpr double kSensorsAngles[kSensorsSelectorTop + 1] = {-90.0, -60.0, -30.0, 0.0,
                                                            29.0,  59.0,  89.0};

// Lamps that show their lit bit in the image flags.
constexpr uint32_t kFlagsLit = 7;
constexpr uint32_t kFlagsDark = 3;

constexpr uint32_t kBmpFire = 0x7000;  // gauge n: backgrounds from 0x7000 + 0x10 n

bool AnyOf(const int32_t* flags, int count) {
  return std::any_of(flags, flags + count, [](int32_t f) { return f != 0; });
}
bool AnyBottle() { return AnyOf(BottleButton, kBottleCount); }
bool AnySmoke() { return AnyOf(SmokeDetectorCheck, kSmokeDetectorCount); }
bool Cargo1Smoke() { return AnyOf(SmokeDetectorCheck, 4); }
bool Cargo2Smoke() { return AnyOf(SmokeDetectorCheck + 4, 3); }

// One hold of the siren row: while it is wanted the row loops, otherwise the row is asked to stop
// (the bank keeps it while another hold is set).
void SirenHold(int hold, int32_t& request, bool wanted) {
  request = wanted ? 1 : 0;
  SirenHolds[hold] = request;
  if (wanted) {
    if (SoundBankIsPlaying(kSoundRowSiren) == 0) SoundBankPlay(kSoundRowSiren, 1, 0);
  } else {
    SoundBankStop(kSoundRowSiren);
  }
}

void ClickOnChange(int32_t& previous, int32_t now, int row) {
  if (now != previous) SoundBankPlay(row, 0, 0);
  previous = now;
}

double Lamp(bool lit) { return FirePowered != 0 && lit ? 1.0 : 0.0; }

// A lamp that also shows its lit bit.
double FlaggedLamp(sdk::ElementHeader* element, bool lit) {
  const double frame = Lamp(lit);
  if (element != nullptr) element->image_flags = frame != 0.0 ? kFlagsLit : kFlagsDark;
  return frame;
}

// ---- element callbacks ----------------------------------------------------------------------

double PowerSwitchImage(sdk::ElementHeader*) { return FirePowerSwitch; }

double TabloFire(sdk::ElementHeader* element) {
  return FlaggedLamp(element, FireLampsCheck != 0 || AnySmoke() || AnyBottle());
}

double CargoLamp1(sdk::ElementHeader*) { return Lamp(Cargo1Smoke() || CargoCheck1 != 0); }
double CargoLamp2(sdk::ElementHeader*) { return Lamp(Cargo2Smoke() || CargoCheck2 != 0); }

template <int Bottle>
double BottleLamp(sdk::ElementHeader*) {
  return Lamp(BottleButton[Bottle] != 0 || FireLampsCheck != 0);
}

template <int Queue>
double QueueLamp(sdk::ElementHeader* element) {
  return FlaggedLamp(element, FireQueueLampUpdate(Queue));
}

double InertGasLamp(sdk::ElementHeader* element) {
  return FlaggedLamp(element, InertGasSwitch != 0 || FireLampsCheck != 0);
}

double Background(sdk::ElementHeader*) { return 0.0; }
double InertGasSwitchImage(sdk::ElementHeader*) { return InertGasSwitch; }
double InertGasGuardImage(sdk::ElementHeader*) { return InertGasGuard; }
double ModulesNeedle(sdk::ElementHeader*) { return ModulesSelectorAngle(ModulesCheckSelector); }
double SensorsNeedle(sdk::ElementHeader*) { return SensorsSelectorAngle(SensorsCheckSelector); }

// ---- gauge callback and mouse functions -----------------------------------------------------

void FireSystemCallback(sdk::GaugeHeader*, int32_t service, uintptr_t) {
  if (service == sdk::kServicePreUpdate) FireSystemStep();
}

int32_t PowerSwitchMouse(sdk::PixPoint*, uint32_t) {
  FirePowerSwitch = FirePowerSwitch != 0 ? 0 : 1;
  if (FirePowerSwitch == 0) {
    CargoCheck1 = CargoCheck2 = 0;
    std::fill(BottleButton, BottleButton + kBottleCount, 0);
  }
  return 1;
}

// A check button: set by the press, cleared when the button is let go or the pointer leaves it.
// The repeats while held change nothing.
void HeldButton(int32_t& button, uint32_t flags) {
  if (flags == sdk::kMouseLeftSingle) {
    button = 1;
  } else if ((flags & (sdk::kMouseLeftRelease | sdk::kMouseLeave)) != 0) {
    button = 0;
  }
}

int32_t LampsCheckMouse(sdk::PixPoint*, uint32_t flags) {
  HeldButton(FireLampsCheck, flags);
  return 1;
}

template <int Detector>
int32_t SmokeCheckMouse(sdk::PixPoint*, uint32_t flags) {
  HeldButton(SmokeDetectorCheck[Detector], flags);
  return 1;
}

template <int32_t* Button>
int32_t CargoCheckMouse(sdk::PixPoint*, uint32_t flags) {
  if (FirePowered == 0) return 0;
  HeldButton(*Button, flags);
  return 1;
}

template <int Bottle>
int32_t BottleMouse(sdk::PixPoint*, uint32_t) {
  if (FirePowered == 0) return 0;
  if (BottleButton[Bottle] == 0) {
    BottleButton[Bottle] = 1;
    FireQueueIStart();
  }
  return 1;
}

// Queue II follows a queue I whose delay has run out, queue III a queue II.
template <int Queue>
int32_t QueueMouse(sdk::PixPoint*, uint32_t flags) {
  if (FirePowered == 0) return 0;
  if (flags == sdk::kMouseLeftSingle && QueueFired[Queue - 1] != 0 && AnyBottle() &&
      QueueDelay[Queue - 1] == 0 && QueueDone[Queue] == 0) {
    QueueFired[Queue] = 1;
    QueueDelay[Queue] = kQueueDelayFrames;
  }
  return 1;
}

int32_t InertGasMouse(sdk::PixPoint*, uint32_t flags) {
  if (flags == sdk::kMouseRightSingle) {
    InertGasSwitch = 0;
    InertGasGuard = InertGasGuard != 0 ? 0 : 1;
  } else if (InertGasGuard != 0) {
    InertGasSwitch = InertGasSwitch != 0 ? 0 : 1;
  }
  return 1;
}

template <int32_t* Selector, int32_t Step, int32_t Top>
int32_t SelectorMouse(sdk::PixPoint*, uint32_t) {
  *Selector = std::clamp(*Selector + Step, 0, Top);
  return 1;
}

// ---- the tables ---------------------------------------------------------------------------------

constexpr uint32_t kLeft = sdk::kMouseLeftSingle;
constexpr uint32_t kHeld =
    sdk::kMouseLeftSingle | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease | sdk::kMouseLeave;
constexpr uint32_t kRepeat = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat;

std::vector<frame::MouseDef> OneArea(const char* tooltip, int32_t w, int32_t h, uint32_t flags,
                                     sdk::MouseFunction f) {
  return {frame::MouseParent(0, 0, w, h), frame::MouseTooltip(tooltip),
          frame::MouseChild(0, 0, w, h, sdk::kCursorHand, flags, f), frame::MouseParentEnd()};
}

std::vector<frame::MouseDef> SelectorAreas(const char* tooltip, sdk::MouseFunction down,
                                           sdk::MouseFunction up) {
  return {frame::MouseParent(0, 0, 118, 75), frame::MouseTooltip(tooltip),
          frame::MouseChild(0, 0, 35, 75, sdk::kCursorDownArrow, kLeft, down),
          frame::MouseChild(43, 0, 75, 75, sdk::kCursorUpArrow, kLeft, up),
          frame::MouseParentEnd()};
}

frame::ElementDef Root(int gauge) {
  return {.kind = sdk::kElementStatic, .bitmap = kBmpFire + 0x10u * static_cast<uint32_t>(gauge)};
}

frame::ElementDef Icon(int gauge, int n, sdk::ElementCallback callback, uint32_t pictures,
                       int parent = 0) {
  return {.kind = sdk::kElementIcon,
          .bitmap = kBmpFire + 0x10u * static_cast<uint32_t>(gauge) + static_cast<uint32_t>(n),
          .parent = parent,
          .callback = callback,
          .pictures = pictures};
}

// A gauge with one lamp (or switch) element over its root.
sdk::GaugeHeader* Build(frame::Gauge& gauge) { return gauge.header(); }

frame::GaugeDef LampGauge(const char* name, int n, sdk::ElementCallback lamp,
                          std::vector<frame::MouseDef> mouse) {
  return {.name = name,
          .sizeMm = 100,
          .elements = {Icon(n, 0, lamp, 2)},
          .hasMouseTable = !mouse.empty(),
          .mouse = std::move(mouse)};
}

// A click area on a static image.
frame::GaugeDef ButtonGauge(const char* name, int n, std::vector<frame::MouseDef> mouse) {
  return {.name = name, .sizeMm = 100, .elements = {Root(n)}, .mouse = std::move(mouse)};
}

frame::GaugeDef SelectorGauge(const char* name, int n, sdk::ElementCallback needle,
                              std::vector<frame::MouseDef> mouse) {
  return {.name = name,
          .sizeMm = 100,
          .elements = {Icon(n, 0, frame::Shielded<Background>, 1),
                       {.kind = sdk::kElementNeedle,
                        .bitmap = kBmpFire + 0x10u * static_cast<uint32_t>(n) + 1u,
                        .x = 59,
                        .y = 37,
                        .pivotX = 4,
                        .pivotY = 30,
                        .parent = 0,
                        .callback = needle,
                        .maxDegreesPerTick = 180.0}},
          .mouse = std::move(mouse)};
}

const char* const kSmokeTip = "cargo compartment smoke detector";

// One gauge per detector and per bottle: each instance holds its own records.
template <int Detector>
sdk::GaugeHeader* SmokeGauge(const char* name) {
  static frame::Gauge gauge(
      ButtonGauge(name, 3 + Detector,
                  OneArea(kSmokeTip, 12, 12, kHeld, frame::Shielded<SmokeCheckMouse<Detector>>)));
  return gauge.header();
}

template <int Bottle>
sdk::GaugeHeader* BottleGauge(const char* name, const char* tooltip) {
  static frame::Gauge gauge(
      LampGauge(name, 12 + Bottle, frame::Shielded<BottleLamp<Bottle>>,
                OneArea(tooltip, 12, 12, kLeft, frame::Shielded<BottleMouse<Bottle>>)));
  return gauge.header();
}

}  // namespace

void FireInit() {
  FireSirenSmokeRequest = FireSirenBottleRequest = 0;
  SirenHolds[kSirenHoldFireSmoke] = SirenHolds[kSirenHoldFireBottle] = 0;
}

void FireSystemStep() {
  FirePowered = MainDcPower != 0 && FirePowerSwitch != 0 ? 1 : 0;
  const bool powered = FirePowered != 0;
  SirenHold(kSirenHoldFireSmoke, FireSirenSmokeRequest, powered && AnySmoke());
  SirenHold(kSirenHoldFireBottle, FireSirenBottleRequest, powered && AnyBottle());
  ClickOnChange(FireClickSwitchesPrevious, FirePowerSwitch + InertGasSwitch, kSoundRowSwitch);
  ClickOnChange(FireClickGuardPrevious, InertGasGuard, kSoundRowGuard);
  ClickOnChange(FireClickSelectorsPrevious, ModulesCheckSelector + SensorsCheckSelector,
                kSoundRowSelector);
}

void FireQueueIStart() {
  if (QueueDone[0] != 0) return;
  QueueFired[0] = 1;
  QueueDelay[0] = kQueueDelayFrames;
}

bool FireQueueLampUpdate(int queue) {
  if (queue < 0 || queue >= kQueueCount) return false;
  if (QueueDelay[queue] > 0) {
    --QueueDelay[queue];
  } else if (QueueFired[queue] != 0) {
    QueueDone[queue] = 1;
  }
  return (QueueFired[queue] != 0 && QueueDelay[queue] == 0) || FireLampsCheck != 0;
}

double ModulesSelectorAngle(int32_t position) {
  return kModulesAngles[std::clamp(position, 0, kModulesSelectorTop)];
}

double SensorsSelectorAngle(int32_t position) {
  return kSensorsAngles[std::clamp(position, 0, kSensorsSelectorTop)];
}

sdk::GaugeHeader* FirePowerSwGauge() {
  static frame::Gauge gauge({
      .name = "fire_power_sw",
      .sizeMm = 100,
      .elements = {Icon(0, 0, frame::Shielded<PowerSwitchImage>, 2)},
      .mouse =
          OneArea("Fire system master switch", 30, 60, kLeft, frame::Shielded<PowerSwitchMouse>),
      .callback = frame::Shielded<FireSystemCallback>,
  });
  return Build(gauge);
}

sdk::GaugeHeader* FireTabloFireGauge() {
  static frame::Gauge gauge(LampGauge("fire_tablo_fire", 1, frame::Shielded<TabloFire>, {}));
  return Build(gauge);
}

sdk::GaugeHeader* FireControlLampsGauge() {
  static frame::Gauge gauge(ButtonGauge(
      "fire_control_lamps", 2,
      OneArea("Warning Lights Check", 12, 12, kHeld, frame::Shielded<LampsCheckMouse>)));
  return Build(gauge);
}

sdk::GaugeHeader* FireCtrlSmokeAlarm11Gauge() { return SmokeGauge<0>("fire_CtrlSmokeAlarm_11"); }
sdk::GaugeHeader* FireCtrlSmokeAlarm12Gauge() { return SmokeGauge<1>("fire_CtrlSmokeAlarm_12"); }
sdk::GaugeHeader* FireCtrlSmokeAlarm13Gauge() { return SmokeGauge<2>("fire_CtrlSmokeAlarm_13"); }
sdk::GaugeHeader* FireCtrlSmokeAlarm14Gauge() { return SmokeGauge<3>("fire_CtrlSmokeAlarm_14"); }
sdk::GaugeHeader* FireCtrlSmokeAlarm21Gauge() { return SmokeGauge<4>("fire_CtrlSmokeAlarm_21"); }
sdk::GaugeHeader* FireCtrlSmokeAlarm22Gauge() { return SmokeGauge<5>("fire_CtrlSmokeAlarm_22"); }
sdk::GaugeHeader* FireCtrlSmokeAlarm23Gauge() { return SmokeGauge<6>("fire_CtrlSmokeAlarm_23"); }

sdk::GaugeHeader* FireCargoSpace1Gauge() {
  static frame::Gauge gauge(
      LampGauge("fire_cargo_space_1", 10, frame::Shielded<CargoLamp1>,
                OneArea(kSmokeTip, 12, 12, kHeld, frame::Shielded<CargoCheckMouse<&CargoCheck1>>)));
  return Build(gauge);
}

sdk::GaugeHeader* FireCargoSpace2Gauge() {
  static frame::Gauge gauge(
      LampGauge("fire_cargo_space_2", 11, frame::Shielded<CargoLamp2>,
                OneArea(kSmokeTip, 12, 12, kHeld, frame::Shielded<CargoCheckMouse<&CargoCheck2>>)));
  return Build(gauge);
}

sdk::GaugeHeader* FireVsuGauge() {
  return BottleGauge<0>("fire_VSU", "Fire extinguisher bottles for APU");
}
sdk::GaugeHeader* FireMotogondola1Gauge() {
  return BottleGauge<1>("fire_motogondola_1", "Fire extinguisher bottles for engine 1");
}
sdk::GaugeHeader* FireMotogondola2Gauge() {
  return BottleGauge<2>("fire_motogondola_2", "Fire extinguisher bottles for engine 2");
}
sdk::GaugeHeader* FireMotogondola3Gauge() {
  return BottleGauge<3>("fire_motogondola_3", "Fire extinguisher bottles for engine 3");
}

sdk::GaugeHeader* FireQueueILampGauge() {
  static frame::Gauge gauge(LampGauge("fire_queue_I_lamp", 16, frame::Shielded<QueueLamp<0>>, {}));
  return Build(gauge);
}

sdk::GaugeHeader* FireQueueIILampGauge() {
  static frame::Gauge gauge(LampGauge("fire_queue_II_lamp", 17, frame::Shielded<QueueLamp<1>>, {}));
  return Build(gauge);
}

sdk::GaugeHeader* FireQueueIIILampGauge() {
  static frame::Gauge gauge(
      LampGauge("fire_queue_III_lamp", 18, frame::Shielded<QueueLamp<2>>, {}));
  return Build(gauge);
}

sdk::GaugeHeader* FireQueueIIGauge() {
  static frame::Gauge gauge(ButtonGauge(
      "fire_queue_II", 19, OneArea("queue II", 12, 12, kRepeat, frame::Shielded<QueueMouse<1>>)));
  return Build(gauge);
}

sdk::GaugeHeader* FireQueueIIIGauge() {
  static frame::Gauge gauge(ButtonGauge(
      "fire_queue_III", 20, OneArea("queue III", 12, 12, kRepeat, frame::Shielded<QueueMouse<2>>)));
  return Build(gauge);
}

sdk::GaugeHeader* FireNgazSwGauge() {
  static frame::Gauge gauge({
      .name = "fire_ngaz_sw",
      .sizeMm = 100,
      .elements = {Icon(21, 0, frame::Shielded<Background>, 1),
                   Icon(21, 1, frame::Shielded<InertGasSwitchImage>, 2),
                   Icon(21, 2, frame::Shielded<InertGasGuardImage>, 2)},
      .mouse = OneArea("Inert gas system", 50, 104, sdk::kMouseLeftSingle | sdk::kMouseRightSingle,
                       frame::Shielded<InertGasMouse>),
  });
  return Build(gauge);
}

sdk::GaugeHeader* FireLampNGazGauge() {
  static frame::Gauge gauge(LampGauge("fire_LampNGaz", 22, frame::Shielded<InertGasLamp>, {}));
  return Build(gauge);
}

sdk::GaugeHeader* FireCtrlAggregatesGauge() {
  static frame::Gauge gauge(SelectorGauge(
      "fire_CtrlAggregates", 23, frame::Shielded<ModulesNeedle>,
      SelectorAreas(
          "Fire protection modules On-ground check selector",
          frame::Shielded<SelectorMouse<&ModulesCheckSelector, -1, kModulesSelectorTop>>,
          frame::Shielded<SelectorMouse<&ModulesCheckSelector, 1, kModulesSelectorTop>>)));
  return Build(gauge);
}

sdk::GaugeHeader* FireGroupsSensorsGauge() {
  static frame::Gauge gauge(SelectorGauge(
      "fire_GroupsSensors", 24, frame::Shielded<SensorsNeedle>,
      SelectorAreas(
          "Fire protection sensors On-ground check selector",
          frame::Shielded<SelectorMouse<&SensorsCheckSelector, -1, kSensorsSelectorTop>>,
          frame::Shielded<SelectorMouse<&SensorsCheckSelector, 1, kSensorsSelectorTop>>)));
  return Build(gauge);
}

}  // namespace engsystems
