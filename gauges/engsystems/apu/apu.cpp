/*
 * Models the auxiliary power unit once per tick. ApuUpdate moves the master relay and inlet, the
 * start mode delay and the bleed valve, then runs the rotor model with its state machine, then the
 * lamps, exhaust temperature and oil temperature. The state machine goes from off to crank or
 * start, from start to running, and from any active state through spool-down or straight back to
 * off. Each state is timed by the difference between Token604 and ApuStateTime. Commands and
 * switch setters only set flags and buttons that the next tick reads. Exhaust and oil temperatures
 * are limited to a step from the previous tick's value, which ApuUpdate stores last.
 */
#include "apu/apu.h"

#include <algorithm>
#include <cmath>

#include "aircond/skv.h"
#include "animation.h"
#include "electrical.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "fuel/fuel_system.h"
#include "master_update.h"
#include "shared_vars.h"
#include "sim_inputs.h"
#include "sound_bank.h"
#include "switch_stepping.h"
#include "table_lookup.h"

namespace engsystems {

// Position 0 is on and 2 is off; ApuSetSwitch turns these into ApuMasterSwitchOn and
// ApuStartModeSelected.
int32_t ApuSwitchPos[kApuSwitchCount] = {2, 2};
VK_PROBE(ApuSwitchPos);
int32_t ApuSwitchRange[kApuSwitchCount] = {};
VK_PROBE(ApuSwitchRange);
int32_t ApuState = kApuOff;
VK_PROBE(ApuState);
double ApuStateTime = 0.0;
VK_PROBE(ApuStateTime);
double ApuStateElapsed = 0.0;
VK_PROBE(ApuStateElapsed);
float ApuRpm = 0.0f;
VK_PROBE(ApuRpm);
double ApuEgt = 0.0;
VK_PROBE(ApuEgt);
double ApuEgtPrevious = 0.0;
VK_PROBE(ApuEgtPrevious);
double ApuOilTemp = 0.0;
VK_PROBE(ApuOilTemp);
double ApuOilTempPrevious = 0.0;
VK_PROBE(ApuOilTempPrevious);
double ApuStartRamp = 0.0;
VK_PROBE(ApuStartRamp);
int32_t ApuMasterSwitchOn = 0;
VK_PROBE(ApuMasterSwitchOn);
int32_t ApuMasterRelay = 0;
VK_PROBE(ApuMasterRelay);
double ApuRelayTime = 0.0;
VK_PROBE(ApuRelayTime);
double ApuInletPosition = 0.0;
VK_PROBE(ApuInletPosition);
int32_t ApuStartModeSelected = 0;
VK_PROBE(ApuStartModeSelected);
int32_t ApuStartModeEffective = 0;
VK_PROBE(ApuStartModeEffective);
int32_t ApuStartModeTicks = 0;
VK_PROBE(ApuStartModeTicks);
int32_t ApuStartButton = 0;
VK_PROBE(ApuStartButton);
int32_t ApuStopButton = 0;
VK_PROBE(ApuStopButton);
int32_t ApuLampTest = 0;
VK_PROBE(ApuLampTest);
// 1 opens, 0 closes, and 2 means the spring switch is released and the valve travel holds where it
// is.
int32_t ApuBleedCommand = 2;
VK_PROBE(ApuBleedCommand);
int32_t ApuBleedSwitchHeld = 0;
VK_PROBE(ApuBleedSwitchHeld);
int32_t ApuBleedTravel = 0;
VK_PROBE(ApuBleedTravel);
// Stays 2 until the travel first reaches an end, then switches between 1 and 0 only at the ends.
int32_t ApuBleedValveOpen = 2;
VK_PROBE(ApuBleedValveOpen);
int32_t ApuBleedAvailable = 0;
VK_PROBE(ApuBleedAvailable);
double ApuBleedPressure = 0.0;
VK_PROBE(ApuBleedPressure);
int32_t ApuFault = 0;
VK_PROBE(ApuFault);
int32_t ApuStartInhibit = 0;
VK_PROBE(ApuStartInhibit);
int32_t ApuRunning = 0;
VK_PROBE(ApuRunning);
double ApuRunStartTime = 0.0;
VK_PROBE(ApuRunStartTime);
int32_t ApuDcLost = 0;
VK_PROBE(ApuDcLost);
int32_t ApuDcLostTicks = 0;
VK_PROBE(ApuDcLostTicks);
uint32_t ApuLoadPhase = 0;
VK_PROBE(ApuLoadPhase);
int32_t ApuOverTempCountdown = 0;
VK_PROBE(ApuOverTempCountdown);
int32_t ApuLamps[kApuLampCount] = {};
VK_PROBE(ApuLamps);
int32_t ApuSoundRow = 0;
VK_PROBE(ApuSoundRow);
int32_t ApuCrankShortened = 0;
VK_PROBE(ApuCrankShortened);
int32_t ApuStartSounded = 0;
VK_PROBE(ApuStartSounded);
int32_t ApuStopSounded = 0;
VK_PROBE(ApuStopSounded);
int32_t ApuLampTestSounded = 0;
VK_PROBE(ApuLampTestSounded);
// Published as a Bool32. While the relay is on, it is cleared above 90 rpm and set below 50 rpm.
int32_t APU_OFF = 1;
VK_PROBE(APU_OFF);

namespace {

constexpr char kApuOffName[] = "APU_OFF";
constexpr int kApuInletVariable = 6;  // "ApuInlet" among the animation variables
constexpr double kRelayDelaySeconds = 2.0;
constexpr double kInletOpen = 50.0;
constexpr double kInletStep = 1.4;  // a tick
constexpr int32_t kStartModeDelayTicks = 11;
constexpr int32_t kBleedTravelTicks = 140;
constexpr double kBleedPressure = 110.0;
constexpr double kOperatingRpm = 90.0;
constexpr double kApuOffRpm = 50.0;
constexpr double kMaxRpm = 101.0;
constexpr double kCrankSeconds = 30.0;
constexpr double kStartSeconds = 33.0;
constexpr double kSpoolDownSeconds = 40.0;
constexpr double kCrankShortenSeconds = 10.0;
constexpr int32_t kDcLostTicks = 90;
constexpr int32_t kRadioHeightLimit = 9215;
constexpr double kIasLimitKmh = 596.0;
constexpr int32_t kStartRadioHeightLimit = 7310;
constexpr double kStartIasLimitKmh = 567.0;
constexpr double kOverTempEgt = 700.0;
constexpr int32_t kOverTempTicks = 127;
// The most the exhaust temperature may change in one tick.
constexpr double kEgtStepPerTick = 1.1111111111111112;
constexpr double kEgtMax = 900.0;
constexpr double kEgtCoolSlow = 0.016666666666666666;
constexpr double kEgtCoolFast = 0.16666666666666666;
constexpr double kEgtHuntRise = 0.5555555555555556;
constexpr double kOilGroundStep = 0.005555555555555556;
constexpr double kOilAirStep = 0.05555555555555555;
constexpr double kOilGroundMin = -25.0;
constexpr uint32_t kSoundTailBytes = 4;
// Elapsed times are differences of simulation times; a time that lands on a boundary of the
// schedules may come out a few ulps past it and still counts as on it.
constexpr double kTimeSlack = 1e-9;

// Outside air temperature to exhaust temperature, ends held.
constexpr double kEgtUnloaded[21][2] = {
    {-50, 355}, {-45, 360}, {-40, 365}, {-35, 370}, {-30, 375}, {-25, 380}, {-20, 380},
    {-15, 390}, {-10, 395}, {-5, 400},  {0, 405},   {5, 410},   {10, 415},  {15, 420},
    {20, 425},  {25, 430},  {30, 435},  {35, 440},  {40, 445},  {45, 450},  {50, 460}};
constexpr double kEgtLoaded[21][2] = {
    {-50, 450}, {-45, 455}, {-40, 460}, {-35, 465}, {-30, 470}, {-25, 470}, {-20, 475},
    {-15, 480}, {-10, 485}, {-5, 490},  {0, 495},   {5, 500},   {10, 505},  {15, 510},
    {20, 515},  {25, 520},  {30, 530},  {35, 535},  {40, 540},  {45, 545},  {50, 550}};
static_assert(AscendingRows(kEgtUnloaded) && AscendingRows(kEgtLoaded));
// The rows around the outside temperature of each curve's previous read.
int EgtUnloadedSegment = -1;
int EgtLoadedSegment = -1;

// Simulation time in seconds, read from Token604.
double Now() { return Token604.value(); }
bool Dc() { return MainDcPower != 0; }
// Both the third and the fourth battery source after kSrcBattery1 must be online to start or keep
// a start going.
bool Batteries34Online() {
  return ElecSourceOnline[kSrcBattery1 + 2] != 0 && ElecSourceOnline[kSrcBattery1 + 3] != 0;
}
bool FastOrStarting() { return ApuRpm > kOperatingRpm || ApuState == kApuStart; }

void WriteInlet() {
  const int32_t id = AnimationVarIds[kApuInletVariable];
  if (id != -1) frame::host::set_named_variable_value(id, ApuInletPosition);
}

// The row is recorded so EnterOff can stop whatever sound was last started.
void Play(int row, int loop = 0, int position = 0) {
  SoundBankPlay(row, loop, position);
  ApuSoundRow = row;
}

// Restarts the state clock, so ApuStateElapsed counts from zero in the new state.
void Begin(int32_t state) {
  ApuState = state;
  ApuStateTime = Now();
  ApuStateElapsed = 0.0;
}

// ---- the steps of a tick ------------------------------------------------------------------------

void ApuMasterRelayUpdate() {
  // While the switch and relay disagree under DC, the deadline is set once from the rounded time,
  // and the relay follows when the rounded time passes it. Example: at 100.4 s the deadline is
  // 102, and the relay switches once the time rounds to 103, at 102.5 s. Meanwhile the inlet moves
  // 1.4 per tick, then snaps to 0 or 50 when the relay switches. Without DC, both the timer and
  // the inlet hold.
  if (ApuMasterSwitchOn == ApuMasterRelay) {
    ApuRelayTime = 0.0;
  } else if (Dc()) {
    const double now = std::round(Now());
    if (ApuRelayTime == 0.0) ApuRelayTime = now + kRelayDelaySeconds;
    if (now > ApuRelayTime) {
      ApuMasterRelay = ApuMasterSwitchOn;
      ApuRelayTime = 0.0;
      ApuInletPosition = ApuMasterRelay != 0 ? kInletOpen : 0.0;
    } else {
      const double step = ApuMasterSwitchOn != 0 ? kInletStep : -kInletStep;
      ApuInletPosition = std::clamp(ApuInletPosition + step, 0.0, kInletOpen);
    }
    WriteInlet();
  }
  // Losing the relay while the rotor is fast or starting sets the inhibit, which only EnterOff
  // clears.
  if (ApuMasterRelay == 0 && FastOrStarting()) ApuStartInhibit = 1;
}

// Selecting mode 1 takes effect after 11 consecutive ticks, while going back to 0 takes effect at
// once.
void ApuStartModeUpdate() {
  if (ApuStartModeSelected == ApuStartModeEffective) {
    ApuStartModeTicks = 0;
  } else if (ApuStartModeSelected == 1) {
    if (++ApuStartModeTicks >= kStartModeDelayTicks) ApuStartModeEffective = 1;
  } else {
    ApuStartModeEffective = 0;
  }
}

// The travel counts 0..140 ticks and moves only under DC; with command 2 it stays where it is.
void ApuBleedValveUpdate() {
  if (Dc()) {
    if (ApuBleedCommand == 1 && ApuBleedTravel < kBleedTravelTicks) ++ApuBleedTravel;
    if (ApuBleedCommand == 0 && ApuBleedTravel > 0) --ApuBleedTravel;
  }
  if (ApuBleedTravel >= kBleedTravelTicks) ApuBleedValveOpen = 1;
  if (ApuBleedTravel <= 0) ApuBleedValveOpen = 0;
  ApuBleedAvailable = ApuBleedValveOpen == 1 && ApuState == kApuRunningState ? 1 : 0;
  ApuBleedPressure = ApuBleedAvailable != 0 ? kBleedPressure : 0.0;
}

void EnterOff() {
  Begin(kApuOff);
  ApuCrankShortened = 0;
  ApuRpm = 0.0f;
  APU_OFF = 1;
  ApuFuelStarved = 0;
  ApuStartInhibit = 0;
  ApuFault = 0;
  ApuStartButton = 0;
  ApuStopButton = 0;
  ApuRunStartTime = 0.0;
  ApuRunning = 0;
  if (ApuSoundRow != 0) SoundBankStop(ApuSoundRow);
}

// A sound played from where `remaining` of `whole` seconds are left.
void PlayTail(int row, double remaining, double whole) {
  Play(row, 0, static_cast<int>(ApuSoundPosition(SoundBankBufferSize(row), remaining, whole)));
}

void Shutdown() {
  const double now = Now();
  switch (ApuState) {
    // Example: a start stopped at 16.5 s gives t = 20, so the clock is set back to 20 s into the
    // 40 s spool-down and both the spool-down and its sound have 20 s left. The max keeps the
    // state time from going below zero early in a session.
    case kApuStart: {
      // Spooling down takes what the start had run, scaled to the 40 s of a full spool-down.
      const double t =
          std::clamp(ApuStateElapsed * kSpoolDownSeconds / kStartSeconds, 0.0, kSpoolDownSeconds);
      ApuStateTime = std::max(0.0, now - kSpoolDownSeconds + t);
      SoundBankStop(kSoundRowApuStart);
      PlayTail(kSoundRowApuShutdown, t, kSpoolDownSeconds);
      ApuState = kApuSpoolDown;
      break;
    }
    case kApuCrank:
      // A crank is shortened only once: it ends in t seconds, at most 10. Example: stopped at 4 s
      // it ends 4 s later, and stopped at 15 s it ends 10 s later. The crank sound is moved to the
      // matching tail.
      if (ApuCrankShortened == 0) {
        ApuCrankShortened = 1;
        const double t = std::min(ApuStateElapsed, kCrankShortenSeconds);
        ApuStateTime = std::max(0.0, now - kCrankSeconds + t);
        SoundBankSetPosition(
            kSoundRowApuCrank,
            ApuSoundPosition(SoundBankBufferSize(kSoundRowApuCrank), t, kCrankSeconds));
      }
      break;
    case kApuRunningState:
      Begin(kApuSpoolDown);
      SoundBankStop(kSoundRowApuRunning);
      Play(kSoundRowApuShutdown);
      break;
    default:
      break;
  }
}

void ApuStateMachine() {
  const double now = Now();
  ApuStateElapsed = now - ApuStateTime;
  // While the start button is held, the tick returns here, skipping the end timers and every
  // shutdown check. A start needs the unit off, no fault, the relay closed and batteries 3 and 4
  // online. Effective mode 0 cranks; otherwise the unit starts unless the start is inhibited.
  if (ApuStartButton != 0) {
    if (ApuState == kApuOff && ApuFault == 0 && ApuMasterRelay != 0 && Batteries34Online()) {
      if (ApuStartModeEffective == 0) {
        Begin(kApuCrank);
        Play(kSoundRowApuCrank);
      } else if (ApuStartInhibit == 0) {
        Begin(kApuStart);
        Play(kSoundRowApuStart);
        ApuRunning = 0;
        ApuStartRamp = 0.0;
      }
    }
    return;
  }
  if ((ApuState == kApuSpoolDown && ApuStateElapsed >= kSpoolDownSeconds - kTimeSlack) ||
      (ApuState == kApuCrank && ApuStateElapsed >= kCrankSeconds - kTimeSlack)) {
    EnterOff();
    return;
  }
  // DC must be gone for more than 90 consecutive ticks before it counts as lost, and any tick with
  // DC resets the count.
  if (Dc()) {
    ApuDcLostTicks = 0;
    ApuDcLost = 0;
  } else if (++ApuDcLostTicks > kDcLostTicks) {
    ApuDcLost = 1;
  }
  // Losing the batteries only matters while cranking, or while starting below 90 rpm.
  const bool batteriesLost =
      !Batteries34Online() &&
      (ApuState == kApuCrank || (ApuState == kApuStart && ApuRpm < kOperatingRpm));
  // The stop button acts only under DC; every other condition shuts down with or without DC.
  const bool shutdown = (ApuStopButton != 0 && Dc()) || ApuMasterRelay == 0 || ApuFault != 0 ||
                        ApuFuelStarved != 0 || ApuDcLost != 0 || batteriesLost;
  if (shutdown) {
    Shutdown();
  } else if (ApuState == kApuStart && ApuStateElapsed >= kStartSeconds - kTimeSlack) {
    Begin(kApuRunningState);
    ApuRunning = 1;
    ApuRunStartTime = now;
    SoundBankStop(kSoundRowApuStart);
    Play(kSoundRowApuRunning, 1);
  }
}

bool Loaded() { return Bleed2KranIsOpen != 0 && BleedPressure2 >= 20.0 && ApuBleedAvailable != 0; }

void ApuRotorModel() {
  // While the rotor turns, SimToken614 above 9215 or an airspeed above 596 km/h faults the unit.
  // During a start, both above 7310 and above 567 together also fault it. The check runs before
  // the state machine, so a fault shuts the unit down in the same tick.
  if (ApuRpm > 0.0f && (SimToken614 > kRadioHeightLimit || IndicatedAirspeedKmh > kIasLimitKmh ||
                        (ApuState == kApuStart && SimToken614 > kStartRadioHeightLimit &&
                         IndicatedAirspeedKmh > kStartIasLimitKmh))) {
    ApuFault = 1;
  }
  ApuStateMachine();
  const double t = ApuStateElapsed;
  double rpm = ApuRpm;
  switch (ApuState) {
    case kApuStart:
      rpm = ApuStartRpm(t);
      break;
    case kApuCrank:
      rpm = ApuCrankRpm(t);
      break;
    case kApuSpoolDown:
      // Spool-down loses 6 rpm per second for the first 10 s and 1.333 per second after, scaled by
      // SimTimeDelta.
      if (rpm > 0.0) rpm -= SimTimeDelta * (t < 10.0 ? 6.0 : 1.3333333);
      break;
    case kApuRunningState: {
      const LoadHunt h = ApuLoadHuntStep(ApuLoadPhase, rpm, Loaded());
      ApuLoadPhase = h.phase;
      rpm = h.rpm;
      break;
    }
    default:
      break;
  }
  // Too hot while hunting: a fault, and engine 2's fuel cut off 126 ticks later.
  if (ApuLoadPhase >= 1 && ApuLoadPhase <= 4 && ApuEgt > kOverTempEgt) {
    ApuFault = 1;
    ApuLoadPhase = 6;
    ApuOverTempCountdown = kOverTempTicks;
  } else if (ApuLoadPhase == 6) {
    if (--ApuOverTempCountdown <= 1) {
      ApuLoadPhase = 7;
      EngineFuelCutOff(2);
    }
  }
  // A value between 50 and 90 rpm leaves APU_OFF as it was; with the relay open it is not changed
  // at all.
  ApuRpm = static_cast<float>(std::clamp(rpm, 0.0, kMaxRpm));
  if (ApuMasterRelay != 0) {
    if (ApuRpm > kOperatingRpm) APU_OFF = 0;
    if (ApuRpm < kApuOffRpm) APU_OFF = 1;
  }
}

// Without DC, every lamp is off. Lamp test lights them all. Otherwise lamps 0..4 stay off and
// lamps 5..9 follow the relay, the start mode, the bleed air, the speed and the generator.
void ApuLampsUpdate() {
  if (!Dc()) {
    std::fill(std::begin(ApuLamps), std::end(ApuLamps), 0);
    return;
  }
  if (ApuLampTest != 0) {
    std::fill(std::begin(ApuLamps), std::end(ApuLamps), 1);
    return;
  }
  for (int i = 0; i <= 4; ++i) ApuLamps[i] = 0;
  ApuLamps[5] = ApuMasterRelay != 0 ? 1 : 0;
  ApuLamps[6] = ApuStartModeEffective != 0 ? 1 : 0;
  ApuLamps[7] = ApuMasterRelay != 0 && ApuFault == 0 && ApuBleedAvailable == 0 ? 1 : 0;
  ApuLamps[8] = ApuStopButton == 0 && ApuRpm > kOperatingRpm && ApuState != kApuSpoolDown ? 1 : 0;
  ApuLamps[9] = GearVentBreaker != 0 && ApuGeneratorSwitchedOn == 0 &&
                        (ElecBusPowered[kBusAc1] != 0 || ElecBusPowered[kBusAc3] != 0)
                    ? 1
                    : 0;
}

void ApuExhaustTempModel() {
  double e = ApuEgt;
  switch (ApuState) {
    case kApuRunningState:
      if (ApuLoadPhase >= 1 && ApuLoadPhase <= 4) {
        e = ApuEgt + kEgtHuntRise;
      } else {
        const bool loaded = ApuGeneratorLoaded != 0 || ApuBleedAvailable != 0;
        e = loaded ? ApuEgtLoaded(OutsideAirTemp) : ApuEgtUnloaded(OutsideAirTemp);
      }
      break;
    case kApuStart:
      // The start ramp climbs 1.4 per tick while rpm is between 11 and 41, and 0.5 otherwise. The
      // exhaust temperature follows the ramp only upward.
      ApuStartRamp += ApuRpm >= 11.0f && ApuRpm <= 41.0f ? 1.4 : 0.5;
      e = ApuEgt < ApuStartRamp ? ApuStartRamp : ApuEgt;
      break;
    case kApuSpoolDown:
      e = ApuEgt -
          (OnGround != 0 && ApuRpm < 11.0f && ApuEgt < 120.0 ? kEgtCoolSlow : kEgtCoolFast);
      break;
    case kApuOff:
      if (ApuEgt > 0.0) {
        e = ApuEgt - (OnGround != 0 && ApuEgt <= 120.0 ? kEgtCoolSlow : kEgtCoolFast);
      } else {
        e = 0.0;
      }
      break;
    case kApuCrank:
      // While cranking, the exhaust temperature is the unloaded curve scaled by rpm as a fraction
      // of 100.
      e = ApuRpm / 100.0 * ApuEgtUnloaded(OutsideAirTemp);
      break;
    default:
      break;
  }
  e = std::clamp(e, 0.0, kEgtMax);
  // Example: with a previous value of 400 and a target of 500, this tick gives 401.11.
  ApuEgt = std::clamp(e, ApuEgtPrevious - kEgtStepPerTick, ApuEgtPrevious + kEgtStepPerTick);
}

void ApuOilTempModel() {
  // Heated when running, or when any bleed line is at 30 or more. On the ground the target is
  // floored at -25 and moves ten times more slowly. The step limit applies only when
  // StartupPhaseValue is 3; otherwise the oil jumps straight to its target.
  const bool heated = ApuState == kApuRunningState || BleedPressure1 >= 30.0 ||
                      BleedPressure2 >= 30.0 || BleedPressure3 >= 30.0;
  double target = ApuOilTarget(OutsideAirTemp, heated);
  double step = kOilAirStep;
  if (OnGround != 0) {
    target = std::max(target, kOilGroundMin);
    step = kOilGroundStep;
  }
  ApuOilTemp = target;
  if (StartupPhaseValue == 3) {
    ApuOilTemp = std::clamp(target, ApuOilTempPrevious - step, ApuOilTempPrevious + step);
  }
}

// Toggle or set a switch of the table through the stepping service.
void StepApuSwitch(int32_t index, int32_t action, int32_t value) {
  // Action 0 toggles: from on it steps up, and otherwise it steps down. Action 1 sets: a nonzero
  // value steps down to on unless already there, and 0 steps up only from on.
  const bool atOn = ApuSwitchPos[index] == 0;
  if (action == 0) {
    StepSwitch(kStepToggle, kSwitchesApu, index, atOn ? kStepUp : kStepDown);
  } else if (value != 0) {
    if (!atOn) StepSwitch(kStepToggle, kSwitchesApu, index, kStepDown);
  } else if (atOn) {
    StepSwitch(kStepToggle, kSwitchesApu, index, kStepUp);
  }
}

void BleedSwitch(int32_t command) {
  // The spring sound plays only on the first command of a hold.
  if (ApuBleedSwitchHeld == 0) SoundBankPlay(kSoundRowSpringSwitch, 0, 0);
  ApuBleedCommand = command;
  ApuBleedSwitchHeld = 1;
}

void PressButton(int32_t& button, int32_t& sounded) {
  button = 1;
  // A press sounds once until the next release, while a release always sounds.
  if (sounded == 0) SoundBankPlay(kSoundRowButton, 0, 0);
  sounded = 1;
}

void ReleaseButton(int32_t& button, int32_t& sounded) {
  button = 0;
  sounded = 0;
  SoundBankPlay(kSoundRowButton, 0, 0);
}

int32_t* const kStopLevers[3] = {&FUELbROD1, &FUELbROD2, &FUELbROD3};

}  // namespace

// ---- formulas -----------------------------------------------------------------------------------

double ApuStartRpm(double t) {
  // The slopes are the single-precision values of the unit's schedule.
  const auto upTo = [t](double end) { return t <= end + kTimeSlack; };
  // Example: at t = 10 s, (10 - 8.1) * 1.998 + 11 gives about 14.8. At 33 s, when the start ends,
  // the rpm is about 100.7.
  if (upTo(5.6)) return t * static_cast<double>(0.09f);
  if (upTo(5.8)) return (t - 5.6) * static_cast<double>(15.75f) + 0.5;
  if (upTo(7.7)) return (t - 5.8) * static_cast<double>(0.36f) + 4.0;
  if (upTo(8.1)) return (t - 7.7) * static_cast<double>(18.9f) + 4.7;
  if (upTo(27.6)) return (t - 8.1) * static_cast<double>(1.998f) + 11.0;
  if (upTo(30.3)) return (t - 27.6) * static_cast<double>(4.41f) + 50.0;
  return (t - 30.3) * static_cast<double>(14.328f) + 62.0;
}

double ApuCrankRpm(double t) {
  // Rises 2.2 per second to 19.8 at 9 s, holds at 20 until 21 s, then falls to about 0.01 at 30 s.
  if (t <= 9.0 + kTimeSlack) return t * static_cast<double>(2.2f);
  if (t <= 21.0 + kTimeSlack) return 20.0;
  return 20.0 - (t - 21.0) * static_cast<double>(2.2212f);
}

double ApuEgtUnloaded(double oat) {
  return TableLookupFrom(kEgtUnloaded, 21, oat, 0, EgtUnloadedSegment);
}
double ApuEgtLoaded(double oat) {
  return TableLookupFrom(kEgtLoaded, 21, oat, 0, EgtLoadedSegment);
}

double ApuOilTarget(double oat, bool heated) {
  if (!heated) return oat;
  // Both branches give 60 at 15 deg C. Example: 25 gives 75, and -30 gives 0.
  return oat > 15.0 ? (oat - 15.0) * 1.5 + 60.0 : oat * 1.3333333333333333 + 40.0;
}

LoadHunt ApuLoadHuntStep(uint32_t phase, double rpm, bool loaded) {
  constexpr double kHuntStep = 2.1111112;
  // Under load, phase 0 or 7 starts the hunt at phase 1. Then rpm falls 2.11 per tick to 75 and
  // rises back to 97, over and over. Without load, any nonzero phase becomes 5, which adds 0.796
  // per tick until rpm passes 101 and the phase returns to 0.
  if (loaded) {
    if (phase == 7) phase = 0;
    if (phase == 0) phase = 1;
  } else if (phase != 0) {
    phase = 5;
  }
  switch (phase) {
    case 1:
    case 2:
      if (rpm <= 75.0) {
        phase = 3;
      } else {
        rpm -= kHuntStep;
        phase = 2;
      }
      break;
    case 3:
    case 4:
      if (rpm >= 97.0) {
        phase = 1;
      } else {
        rpm += kHuntStep;
        phase = 4;
      }
      break;
    case 5:
      rpm += 0.796;
      if (rpm > kMaxRpm) phase = 0;
      break;
    default:
      break;
  }
  return {phase, rpm};
}

uint32_t ApuSoundPosition(uint32_t size, double remaining, double whole) {
  // A buffer of 4 bytes or less, or a whole that is not positive (NaN included), gives 0. Example:
  // size 1000 with 10 of 40 s remaining skips 250 bytes and gives 750. With nothing remaining, the
  // position is capped at 996, so the last 4 bytes are always left.
  if (size <= kSoundTailBytes || !(whole > 0.0)) return 0;
  const double fraction = std::clamp(remaining / whole, 0.0, 1.0);
  const auto skip = static_cast<uint32_t>(std::lround(fraction * size));
  return std::min(size - skip, size - kSoundTailBytes);
}

// ---- the unit -----------------------------------------------------------------------------------

void ApuInit() {
  // Resets every field to its power-off value, then publishes APU_OFF by name, and ApuDeinit
  // unregisters it.
  for (int i = 0; i < kApuSwitchCount; ++i) {
    ApuSwitchPos[i] = 2;
    ApuSwitchRange[i] = 0;
  }
  std::fill(std::begin(ApuLamps), std::end(ApuLamps), 0);
  ApuState = kApuOff;
  ApuStateTime = ApuStateElapsed = 0.0;
  ApuRpm = 0.0f;
  ApuEgt = ApuEgtPrevious = ApuOilTemp = ApuOilTempPrevious = ApuStartRamp = 0.0;
  ApuMasterSwitchOn = ApuMasterRelay = 0;
  ApuRelayTime = ApuInletPosition = 0.0;
  ApuStartModeSelected = ApuStartModeEffective = ApuStartModeTicks = 0;
  ApuStartButton = ApuStopButton = ApuLampTest = 0;
  ApuBleedCommand = 2;
  ApuBleedSwitchHeld = ApuBleedTravel = 0;
  ApuBleedValveOpen = 2;
  ApuBleedAvailable = 0;
  ApuBleedPressure = 0.0;
  ApuFault = ApuStartInhibit = ApuRunning = 0;
  ApuRunStartTime = 0.0;
  ApuDcLost = ApuDcLostTicks = 0;
  ApuLoadPhase = 0;
  ApuOverTempCountdown = 0;
  ApuSoundRow = ApuCrankShortened = 0;
  ApuStartSounded = ApuStopSounded = ApuLampTestSounded = 0;
  APU_OFF = 1;
  frame::host::Publish({kApuOffName, sdk::kVarTypeBool32, &APU_OFF});
}

void ApuDeinit() { frame::host::unregister_var_by_name(kApuOffName); }

void ApuInitTemperatures() {
  // Oil starts at the outside temperature, but no lower than -25.
  ApuOilTemp = ApuOilTempPrevious = std::max(OutsideAirTemp, kOilGroundMin);
}

void ApuUpdate() {
  // The bleed valve reads the state left by the previous tick's state machine, while the lamps and
  // the temperature models read the state just updated. The previous values are copied last so the
  // next tick's step limits start from this tick.
  ApuMasterRelayUpdate();
  ApuStartModeUpdate();
  ApuBleedValveUpdate();
  ApuRotorModel();
  ApuLampsUpdate();
  ApuExhaustTempModel();
  ApuOilTempModel();
  ApuEgtPrevious = ApuEgt;
  ApuOilTempPrevious = ApuOilTemp;
}

// Any module may call the handler: a command outside 0..11 or an action other than 0 and 1 does
// nothing.
void ApuCommand(int32_t command, int32_t action, int32_t value) {
  if (action != 0 && action != 1) return;
  switch (command) {
    case kApuCmdMaster:
    case kApuCmdSelector:
      StepApuSwitch(command, action, value);
      break;
    case kApuCmdBleedOpen:
      BleedSwitch(1);
      break;
    case kApuCmdBleedRelease:
      ApuBleedCommand = 2;
      ApuBleedSwitchHeld = 0;
      SoundBankPlay(kSoundRowSpringSwitch, 0, 0);
      break;
    case kApuCmdBleedClose:
      BleedSwitch(0);
      break;
    case kApuCmdStartPress:
      PressButton(ApuStartButton, ApuStartSounded);
      break;
    case kApuCmdStartRelease:
      ReleaseButton(ApuStartButton, ApuStartSounded);
      break;
    case kApuCmdStopPress:
      PressButton(ApuStopButton, ApuStopSounded);
      break;
    case kApuCmdStopRelease:
      ReleaseButton(ApuStopButton, ApuStopSounded);
      break;
    case kApuCmdStopLever1:
    case kApuCmdStopLever1 + 1:
    case kApuCmdStopLever1 + 2: {
      // Example: kApuCmdStopLever1 + 2 is engine 3, which is kStopLevers[2].
      const int engine = command - kApuCmdStopLever1 + 1;
      int32_t& lever = *kStopLevers[engine - 1];
      // Any value other than 0 is the run position.
      lever = action == 0 ? (lever != 0 ? 0 : 1) : (value != 0 ? 1 : 0);
      if (lever == 0) {
        EngineFuelCutOff(engine);
      } else {
        EngineFuelRestore(engine, 0);
      }
      break;
    }
    default:
      break;
  }
}

int32_t ApuSwitchGet(int32_t index) {
  // An index outside the switch table reads as 0, as does the range getter below.
  return index >= 0 && index < kApuSwitchCount ? ApuSwitchPos[index] : 0;
}

int32_t ApuSwitchRangeGet(int32_t index) {
  return index >= 0 && index < kApuSwitchCount ? ApuSwitchRange[index] : 0;
}

int32_t ApuSetSwitch(int32_t index, int32_t position) {
  // A position of -1 or a bad index changes nothing and returns 0. Index 0 drives the master
  // switch flag and index 1 the selected start mode. Position 1 or any value other than 0 and 2
  // leaves the flag unchanged.
  if (position == -1 || index < 0 || index >= kApuSwitchCount) return 0;
  ApuSwitchPos[index] = position;
  int32_t& flag = index == 0 ? ApuMasterSwitchOn : ApuStartModeSelected;
  if (position == 0) flag = 1;
  if (position == 2) flag = 0;
  // The selector at crank while the unit turns fast or starts: no start until it is off.
  if (index == 1 && ApuStartModeSelected == 0 && FastOrStarting()) ApuStartInhibit = 1;
  return 1;
}

}  // namespace engsystems
