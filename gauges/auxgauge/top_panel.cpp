/*
 * Runs the top panel once per tick: AuxTopPanelUpdate reads the shared snapshot AuxSnap and held
 * exchanger slots, then steps each system in a fixed order over state kept in the module-level
 * globals below. The order matters: BrakeHeating fills HeatAccumulator before BrakeTemperatureStep
 * moves it into BrakeTemperature in the same tick, and TouchdownAndTurnOff sets LandingPhase
 * before ShutDownMessages acts on it. AuxTopPanelInit resets the switches, lamps, queue and timer,
 * and AuxTopPanelSave and AuxTopPanelLoad carry the setter, its flag, the breakers, the breaker
 * bits and the drain switch through matching state keys.
 */
#include "top_panel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "aux_config.h"
#include "aux_inputs.h"
#include "aux_sounds.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/state_key.h"

namespace auxgauge {

int32_t SO72Mode = 0;
VK_PROBE(SO72Mode);
int32_t SO72Powered = 0;
VK_PROBE(SO72Powered);
int32_t SO72ReplyLamp = 0;
VK_PROBE(SO72ReplyLamp);
int32_t MessageCount = 0;
VK_PROBE(MessageCount);
int32_t MessageQueue[kMessageQueueSize] = {};
VK_PROBE(MessageQueue);
double BrakeTemperature = 0.0;
VK_PROBE(BrakeTemperature);
double WaterQuantity = 1000.0;
VK_PROBE(WaterQuantity);
AuxIntervalTimer ReplyTimer;
VK_PROBE(ReplyTimer.running);
VK_PROBE(ReplyTimer.startSeconds);
int32_t TopPower = 0;
VK_PROBE(TopPower);
double LightingMode = 0.0;
VK_PROBE(LightingMode);
float zad_ARD = 0.0f;
VK_PROBE(zad_ARD);
int32_t zad_flag = 0;
VK_PROBE(zad_flag);
int32_t SsosPowered = 0;
VK_PROBE(SsosPowered);
int32_t Window11240Flag = 0;
VK_PROBE(Window11240Flag);
int32_t SsosSirenAllowed = 0;
VK_PROBE(SsosSirenAllowed);
int32_t ItvDigit[4] = {};
VK_PROBE(ItvDigit);
int32_t ItvArmed = 0;
VK_PROBE(ItvArmed);
float ItvMinute = 0.0f;
VK_PROBE(ItvMinute);
int32_t ITV = 0;
VK_PROBE(ITV);
int32_t wing_lights = 0;
VK_PROBE(wing_lights);
int32_t door_heat = 0;
VK_PROBE(door_heat);
int32_t gear_vent = 0;
VK_PROBE(gear_vent);
int32_t ARD_heat = 0;
VK_PROBE(ARD_heat);
int32_t water_level = 0;
VK_PROBE(water_level);
int32_t water_pump_0 = 0;
VK_PROBE(water_pump_0);
int32_t water_pump_1 = 0;
VK_PROBE(water_pump_1);
int32_t AzsBitPole = 0;
VK_PROBE(AzsBitPole);
// Lamps lights DrainLamp for any drain position other than 1, so 1 is the position that leaves the
// lamp dark.
int32_t sliv_heat = 1;
VK_PROBE(sliv_heat);
int32_t ThvostSignal = 0;
VK_PROBE(ThvostSignal);
int32_t WaterLampEmpty = 0;
VK_PROBE(WaterLampEmpty);
int32_t WaterLampQuarter = 0;
VK_PROBE(WaterLampQuarter);
int32_t WaterLampHalf = 0;
VK_PROBE(WaterLampHalf);
int32_t WaterLampFull = 0;
VK_PROBE(WaterLampFull);
int32_t WaterCheckHeld = 0;
VK_PROBE(WaterCheckHeld);
int32_t DrainCheckHeld = 0;
VK_PROBE(DrainCheckHeld);
int32_t DrainLamp = 0;
VK_PROBE(DrainLamp);
int32_t TailCheckHeld = 0;
VK_PROBE(TailCheckHeld);
int32_t TailLamp = 0;
VK_PROBE(TailLamp);
int32_t LightStripLamp = 0;
VK_PROBE(LightStripLamp);
// 2 is neither 0 nor 1, so the first 0 or 1 read after load differs from it and is taken.
uint32_t GearVentLastSeen = 2;
VK_PROBE(GearVentLastSeen);
int32_t AirborneTicks = 0;
VK_PROBE(AirborneTicks);
int32_t AirborneLatch = 0;
VK_PROBE(AirborneLatch);
int32_t ReverserMessageQueued = 0;
VK_PROBE(ReverserMessageQueued);
int32_t MessagesWindowOpened = 0;
VK_PROBE(MessagesWindowOpened);
int32_t ReplyCountdown = 0;
VK_PROBE(ReplyCountdown);
double HeatAccumulator = 0.0;
VK_PROBE(HeatAccumulator);
int32_t FirstHeat = 0;
VK_PROBE(FirstHeat);
int32_t PrevBrakes = 0;
VK_PROBE(PrevBrakes);
// Starting at 1 means a module loaded on the ground sees no touchdown until the aircraft has left
// the ground and come back.
int32_t PrevOnGround = 1;
VK_PROBE(PrevOnGround);
double TouchdownHeading = 0.0;
VK_PROBE(TouchdownHeading);
int32_t LandingPhase = 0;
VK_PROBE(LandingPhase);
int32_t VentilationCooled = 0;
VK_PROBE(VentilationCooled);

namespace {

namespace x = frame::xchg;

constexpr char kGearVentilationName[] = "GearVentilationSw";
constexpr double kReplyPeriodSeconds = 3.0;
constexpr int32_t kReplyLitTicks = 3;
constexpr double kReverserDeployed = 0.9;
constexpr double kReverserMessageBelowKmh = 120.0;
constexpr int32_t kReverserMessage = 3;
constexpr double kTurnOffDegrees = 30.0;
constexpr double kVentilationCoolingC = 20.0;
// Brake cooling a tick in the air, with the cooling selector (token 333) above 100 and not.
constexpr double kCoolingFastPerTick = 0.0019;
// At the fast rate, 20 deg C takes about 20 / 0.0019 = 10526 airborne ticks to cool away; at the
// slow rate, ten times as many.
constexpr double kCoolingSlowPerTick = 0.00019;

// The navigation complex's "GearVentilationSw", looked up again at each use: the simulator may
// unload that module (and load it again) while this one runs, and its storage goes with it. While
// nobody publishes the name the lookup gives null and the switch is left alone.
uint32_t* GearVentAddress() {
  // var_ptr starts null, and the result is read from it as the lookup leaves it.
  sdk::MODULE_VAR var = {0, nullptr, 0, 0.0, 0.0};
  frame::host::initialize_var_by_name(&var, kGearVentilationName);
  return static_cast<uint32_t*>(var.var_ptr);
}

// Step 1: the navigation complex's gear-ventilation command, 0 or 1 when it changes. While the
// name is withdrawn nothing has been seen of it, as at load: the module that publishes it again
// starts afresh, and its first command is taken whatever the last one before was.
void FollowGearVentilationSwitch() {
  const uint32_t* address = GearVentAddress();
  if (address == nullptr) {
    GearVentLastSeen = 2;
    return;
  }
  uint32_t value = 0;
  std::memcpy(&value, address, sizeof value);
  // Values other than 0 and 1 are ignored and leave GearVentLastSeen as it was; repeating the last
  // value neither toggles nor clicks.
  if ((value == 0 || value == 1) && value != GearVentLastSeen) {
    gear_vent = value != 0 ? 1 : 0;
    AuxPlaySwitchClick();
    GearVentLastSeen = value;
  }
}

// AirborneTicks is tested before it is counted, so it reaches 90 on the 90th air tick in a row and
// the latch sets on the following call. Any ground tick before that restarts the count, and
// nothing in this file clears the latch.
void AirborneLatchStep(bool onGround) {
  if (AirborneLatch != 0) return;
  if (AirborneTicks >= kAirborneLatchTicks) {
    AirborneLatch = 1;
  } else if (onGround) {
    AirborneTicks = 0;
  } else {
    ++AirborneTicks;
  }
}

// A change of clock minute is counted once: the call after a count arms again with the current
// minute. Example: armed at minute 14, then 15 counts and disarms, the next tick arms at 15, and
// 16 counts again.
void ElapsedTimeCounter(double clockMinute) {
  if (TopPower == 0 || ITV == 0) {
    std::fill(std::begin(ItvDigit), std::end(ItvDigit), 0);
    return;
  }
  const float minute = static_cast<float>(clockMinute);
  if (ItvArmed == 0) {
    ItvMinute = minute;
    ItvArmed = 1;
  } else if (minute != ItvMinute) {
    ++ItvDigit[0];
    ItvArmed = 0;
  }
  // Only one increment can happen per call, so a single ripple of carries keeps the digits in
  // range.
  ItvCarry(ItvDigit);
}

void Transponder() {
  SO72Powered = TopPower != 0 && HeldSlot(x::XchgBus0Powered) != 0.0 ? 1 : 0;
  if (SO72Powered != 0 && SO72Mode >= 2 && SO72Mode <= 4) {
    // Trace: the lamp lights on tick A with the countdown at 3, which falls to 2, then 1, then 0
    // on ticks B and C. On tick D the countdown is 0, so the lamp goes out and the timer restarts.
    // The lamp is therefore lit for three ticks in each period.
    if (ReplyTimer.running == 0 && ReplyCountdown == 0) ReplyTimer.Start();
    if (ReplyTimer.Elapsed() > kReplyPeriodSeconds) {
      ReplyTimer.Stop();
      SO72ReplyLamp = 1;
      ReplyCountdown = kReplyLitTicks;
    }
    if (ReplyCountdown <= 0) {
      SO72ReplyLamp = 0;
    } else {
      --ReplyCountdown;
    }
    return;
  }
  SO72ReplyLamp = 0;
  ReplyTimer.Stop();
  ReplyCountdown = 0;
}

void ReverserMessage(const AuxSnapshot& s) {
  // Either reverser beyond 0.9 is enough. The flag lets the message be queued only once, and only
  // after the airborne latch has set.
  const bool deployed = s.reverser[0] > kReverserDeployed || s.reverser[1] > kReverserDeployed;
  if (deployed && s.speedKmh < kReverserMessageBelowKmh && s.onGround != 0 && AirborneLatch != 0 &&
      ReverserMessageQueued == 0) {
    QueueMessage(kReverserMessage);
    ReverserMessageQueued = 1;
  }
}

void BrakeHeating(const AuxSnapshot& s) {
  const double massTerm = BrakeMassTerm(AuxPayloadKg, FuelKg(s));
  // Heat is added only on the tick the brakes are applied, on the ground above 2 km/h. Example:
  // first application at 150 km/h, 15 deg C outside, payload 9933 kg and fuel 20000 kg: mass term
  // 85.033 - 70 = 15.033, so the accumulator gets 1.5 + 15 + 15.033 = 31.533.
  if (s.brakes != 0 && PrevBrakes == 0 && s.onGround != 0 && s.speedKmh > 2.0) {
    HeatAccumulator += s.speedKmh / 100.0;
    if (FirstHeat == 0) {
      HeatAccumulator += s.outsideAirC + massTerm;
      FirstHeat = 1;
    }
  }
  PrevBrakes = s.brakes;
}

void BrakeTemperatureStep(const AuxSnapshot& s) {
  if (s.onGround != 0) {
    BrakeTemperature += HeatAccumulator;
    HeatAccumulator = 0.0;
  } else {
    // Clearing FirstHeat in the air lets the next landing's first braking add the outside air and
    // mass terms again.
    FirstHeat = 0;
    const double cooling = s.coolingSelector > 100.0 ? kCoolingFastPerTick : kCoolingSlowPerTick;
    BrakeTemperature = std::max(BrakeTemperature - cooling, 0.0);
  }
  // At or below 0 deg C outside, the temperature is held at 0 each tick, including any heat just
  // added.
  if (s.outsideAirC <= 0.0) BrakeTemperature = 0.0;
}

void TouchdownAndTurnOff(const AuxSnapshot& s, bool ventilation) {
  if (s.onGround != 0 && PrevOnGround == 0) {
    TouchdownHeading = s.headingDeg;
    LandingPhase = 1;
  }
  PrevOnGround = s.onGround;
  // Example: touchdown at 350 degrees and now 25 degrees gives remainder(-325, 360) = 35, which is
  // more than 30, so this counts as a turn-off.
  if (LandingPhase == 1 &&
      std::fabs(HeadingChange(s.headingDeg, TouchdownHeading)) > kTurnOffDegrees) {
    if (ventilation) {
      BrakeTemperature = std::max(BrakeTemperature - kVentilationCoolingC, 0.0);
      VentilationCooled = 1;
    }
    LandingPhase = 2;
  }
  // Switching ventilation off after the turn-off withdraws its cooling credit, so the shut-down
  // message then follows the real temperature.
  if (LandingPhase == 2 && !ventilation) VentilationCooled = 0;
}

void ShutDownMessages(const AuxSnapshot& s) {
  // LandingPhase waits at 2 until fewer than two engines run. Then one message at most is queued
  // and the phase returns to 0.
  if (LandingPhase != 2 || RunningEngines(s) >= 2) return;
  if (VentilationCooled != 0) BrakeTemperature = 0.0;
  const int32_t message = BrakeMessage(BrakeTemperature);
  if (message >= 0) QueueMessage(message);
  LandingPhase = 0;
}

void Lamps() {
  if (TopPower == 0) {
    WaterLampEmpty = WaterLampQuarter = WaterLampHalf = WaterLampFull = 0;
    DrainLamp = TailLamp = LightStripLamp = 0;
    return;
  }
  int32_t water[4];
  WaterLamps(WaterQuantity, water_level != 0, WaterCheckHeld != 0, water);
  WaterLampEmpty = water[0];
  WaterLampQuarter = water[1];
  WaterLampHalf = water[2];
  WaterLampFull = water[3];
  // DrainLamp comes on with the check button held or the drain switch at 0 or 2.
  DrainLamp = DrainCheckHeld != 0 || sliv_heat != 1 ? 1 : 0;
  TailLamp = TailCheckHeld != 0 && ThvostSignal != 0 ? 1 : 0;
  LightStripLamp = LightingMode > 0.0 ? 1 : 0;
}

// The setter's range, mm Hg; a setting taken from the ambient pressure is saved as it is and
// restored only within it.
constexpr frame::StateKey kSettingKey{"XRDtop_zad_ARD", frame::KeyRange::Finite(520, 800)};
constexpr frame::StateKey kSettingFlagKey{"XRDtop_zad_flag", frame::kSwitch};
constexpr frame::StateKey kSwitchKeys[] = {
    {"XRDtop_AZS.ITV", frame::kSwitch},          {"XRDtop_AZS.wing_lights", frame::kSwitch},
    {"XRDtop_AZS.door_heat", frame::kSwitch},    {"XRDtop_AZS.gear_vent", frame::kSwitch},
    {"XRDtop_AZS.ARD_heat", frame::kSwitch},     {"XRDtop_AZS.water_level", frame::kSwitch},
    {"XRDtop_AZS.water_pump_0", frame::kSwitch}, {"XRDtop_AZS.water_pump_1", frame::kSwitch},
    {"XRDtop_AZS.ThvostSignal", frame::kSwitch}};
// Kept in the same order as kSwitchKeys; the static_assert checks only that the counts match.
int32_t* const kSwitchValues[] = {&ITV,          &wing_lights,  &door_heat,
                                  &gear_vent,    &ARD_heat,     &water_level,
                                  &water_pump_0, &water_pump_1, &ThvostSignal};
static_assert(std::size(kSwitchKeys) == std::size(kSwitchValues));
// A word of breaker bits, kept as it was saved.
constexpr frame::StateKey kBitsKey{"XRDtop_AZS.AzsBitPole",
                                   frame::KeyRange::Positions(-2147483648.0, 2147483647.0)};
constexpr frame::StateKey kDrainHeatKey{"XRDtop_AZS.sliv_heat", frame::KeyRange::Positions(0, 2)};

}  // namespace

// Each carry tests an exact value, which relies on one increment per call. Example: 23:59 plus one
// minute gives units 10 to 0, tens 6 to 0, hours 24, and then the 24-hour test sets 00:00.
void ItvCarry(int32_t (&digit)[4]) {
  int32_t& minUnits = digit[0];
  int32_t& minTens = digit[1];
  int32_t& hourUnits = digit[2];
  int32_t& hourTens = digit[3];
  if (minUnits == 10) {
    minUnits = 0;
    ++minTens;
  }
  if (minTens == 6) {
    minTens = 0;
    ++hourUnits;
  }
  if (hourUnits == 10) {
    hourUnits = 0;
    ++hourTens;
  }
  if (hourTens == 2 && hourUnits > 3) hourTens = hourUnits = 0;
  if (hourTens == 3) hourTens = 0;
}

bool SettingFromStaticPressure(double staticPressure, float& setting) {
  int32_t mmHg = 0;
  // Sixteenths of a mbar are turned into mm Hg: 16208 is 1013 mbar, which gives 760. On failure,
  // setting is not written.
  if (!frame::CheckedTrunc(staticPressure / 16.0 * 760.0 / 1013.0, mmHg)) return false;
  setting = static_cast<float>(mmHg);
  return true;
}

double HeadingChange(double headingDeg, double touchdownDeg) {
  return std::remainder(headingDeg - touchdownDeg, 360.0);
}

double BrakeMassTerm(int32_t payloadKg, double fuelKg) {
  return std::max((payloadKg + fuelKg + 55100.0) / 1000.0 - 70.0, 0.0);
}

int32_t BrakeMessage(double temperature) {
  // The bounds are exclusive: exactly 36.0 gives -1, and 50 gives 1.
  if (temperature > 54.0) return 2;
  if (temperature > 45.0) return 1;
  if (temperature > 36.0) return 0;
  return -1;
}

void WaterLamps(double quantity, bool breaker, bool check, int32_t (&lamps)[4]) {
  // Holding check lights all four lamps whatever the breaker; otherwise the bands are below 125,
  // 125 to 375, 375 to 750, and 750 up.
  lamps[0] = check || (breaker && quantity < 125.0);
  lamps[1] = check || (breaker && quantity >= 125.0 && quantity < 375.0);
  lamps[2] = check || (breaker && quantity >= 375.0 && quantity < 750.0);
  lamps[3] = check || (breaker && quantity >= 750.0);
}

void QueueMessage(int32_t id) {
  // A count of 3 (full) or below 0 drops the id.
  if (MessageCount < 0 || MessageCount >= kMessageQueueSize) return;
  MessageQueue[MessageCount] = id;
  ++MessageCount;
}

void MessagesClick() {
  if (MessageCount <= 0) return;
  --MessageCount;
  // Example: with two messages, the first click leaves 1, and the second reaches 0 and toggles the
  // window.
  if (MessageCount == 0) frame::host::panel_window_toggle(kMessagesWindow);
}

void GearVentBreakerChanged() {
  uint32_t* address = GearVentAddress();
  if (address == nullptr) return;
  const uint32_t value = gear_vent != 0 ? 1 : 0;
  std::memcpy(address, &value, sizeof value);
  // Recording the written value stops FollowGearVentilationSwitch from taking this module's own
  // write as a new command on the next tick.
  GearVentLastSeen = value;
}

// zad_ARD, the landing and brake state, the once-only flags, ReplyCountdown and GearVentLastSeen
// are left as they are.
void AuxTopPanelInit() {
  SO72Mode = SO72Powered = SO72ReplyLamp = 0;
  MessageCount = 0;
  std::fill(std::begin(MessageQueue), std::end(MessageQueue), 0);
  BrakeTemperature = 0.0;
  WaterQuantity = 1000.0;
  ReplyTimer = AuxIntervalTimer{};
  TopPower = 0;
  LightingMode = 0.0;
  zad_flag = 0;
  SsosPowered = Window11240Flag = SsosSirenAllowed = 0;
  std::fill(std::begin(ItvDigit), std::end(ItvDigit), 0);
  ItvArmed = 0;
  ITV = wing_lights = door_heat = gear_vent = ARD_heat = water_level = 0;
  water_pump_0 = water_pump_1 = 0;
  AzsBitPole = 0;
  sliv_heat = 1;
  ThvostSignal = 0;
  WaterLampEmpty = WaterLampQuarter = WaterLampHalf = WaterLampFull = 0;
  WaterCheckHeld = DrainCheckHeld = DrainLamp = TailCheckHeld = TailLamp = LightStripLamp = 0;
}

// One tick, in this order.
void AuxTopPanelUpdate() {
  const AuxSnapshot& s = AuxSnap;
  FollowGearVentilationSwitch();
  // The ambient setting is taken only while the flag is 0; after that zad_ARD changes only through
  // the setter or a restore.
  if (zad_flag == 0 && SettingFromStaticPressure(s.staticPressure, zad_ARD)) zad_flag = 1;
  TopPower = HeldSlot(x::XchgDcPower) != 0.0 ? 1 : 0;
  LightingMode = HeldSlot(x::XchgLightingMode);
  AirborneLatchStep(s.onGround != 0);
  AuxExchangerClient().PublishSlot(x::XchgArdSetting, zad_ARD);
  // Example: gear ventilation and door heating both on publish 3.
  AuxExchangerClient().PublishSlot(x::XchgAuxBreakerBits, 2 * gear_vent + door_heat);
  SsosPowered = HeldSlot(x::XchgRadioAltimeter1Power) != 0.0 && HeldSlot(x::XchgDcPower) != 0.0 &&
                        (HeldSlot(x::XchgBus5Powered) != 0.0 || HeldSlot(x::XchgBus6Powered) != 0.0)
                    ? 1
                    : 0;
  SsosSirenAllowed = SsosPowered != 0 && HeldSlot(x::XchgSirenSwitch) != 0.0 ? 1 : 0;
  ElapsedTimeCounter(s.clockMinute);
  Transponder();
  ReverserMessage(s);
  BrakeHeating(s);
  BrakeTemperatureStep(s);
  // Ventilation of the wheels: the breaker with the generator-fed AC buses.
  const bool ventilation =
      gear_vent != 0 && HeldSlot(x::XchgBus0Powered) != 0.0 && HeldSlot(x::XchgBus2Powered) != 0.0;
  TouchdownAndTurnOff(s, ventilation);
  ShutDownMessages(s);
  // The window is opened once in the module's life, on the first tick with every engine stopped
  // and messages waiting.
  if (RunningEngines(s) == 0 && MessageCount > 0 && MessagesWindowOpened == 0) {
    frame::host::panel_window_toggle(kMessagesWindow);
    MessagesWindowOpened = 1;
  }
  // The tank empties by AuxWaterUsePerTick each tick and stops at 0.
  WaterQuantity = std::max(WaterQuantity - AuxWaterUsePerTick, 0.0);
  Lamps();
}

void AuxTopPanelSave(frame::ISaveLoadS* service) {
  frame::SaveStateKey(service, kSettingKey, zad_ARD);
  frame::SaveStateKey(service, kSettingFlagKey, zad_flag);
  for (std::size_t i = 0; i < std::size(kSwitchKeys); ++i) {
    frame::SaveStateKey(service, kSwitchKeys[i], *kSwitchValues[i]);
  }
  frame::SaveStateKey(service, kBitsKey, AzsBitPole);
  frame::SaveStateKey(service, kDrainHeatKey, sliv_heat);
}

void AuxTopPanelLoad(frame::ISaveLoadS* service) {
  // The flag that the setting was taken comes back only with a setting: without one the setting
  // is taken from the ambient pressure again.
  int32_t flag = 0;
  // The && short-circuits, so the flag is read only when a setting was restored.
  if (frame::RestoreStateKey(service, kSettingKey, zad_ARD) &&
      frame::RestoreStateKey(service, kSettingFlagKey, flag)) {
    zad_flag = flag;
  }
  for (std::size_t i = 0; i < std::size(kSwitchKeys); ++i) {
    frame::RestoreStateKey(service, kSwitchKeys[i], *kSwitchValues[i]);
  }
  frame::RestoreStateKey(service, kBitsKey, AzsBitPole);
  frame::RestoreStateKey(service, kDrainHeatKey, sliv_heat);
}

}  // namespace auxgauge
