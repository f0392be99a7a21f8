/*
 * Runs the engineer's start panel, the start sequence it triggers, and the flight-time counter and
 * stopwatch. EngineStartCommand takes the panel's and joystick's controls, gated by the cover, and
 * hands the start button to EngineStartButton and the stop button to EngineStartAbort.
 * EngineStartBegin and StarterSet drive the simulator's engines with key events.
 * EngineStartMonitor must run each tick: it refreshes the three starter tokens and ends the
 * running start once no starter is engaged or DC power is lost. ClockUpdate counts the two timers
 * from simulation seconds, and StartPanelSave and StartPanelLoad store the switches and clock
 * values under fixed keys.
 */
#include "engines/engine_start.h"

#include <cmath>

#include "aircond/skv.h"
#include "apu/apu.h"
#include "cockpit/small_gauges.h"
#include "electrical.h"
#include "eqm_config.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/state_key.h"
#include "fuel/fuel_system.h"
#include "master_update.h"
#include "sim_inputs.h"
#include "sound_bank.h"

namespace engsystems {

int32_t bEngineStartPanelCover = 0;
VK_PROBE(bEngineStartPanelCover);
int32_t bEngineStartMasterSwitch = 0;
VK_PROBE(bEngineStartMasterSwitch);
int32_t bEngineStartModeSwitch = 0;
VK_PROBE(bEngineStartModeSwitch);
uint32_t dwEngineStartSelectSwitch = 0;
VK_PROBE(dwEngineStartSelectSwitch);
// Set by EngineStartBegin. Cleared by EngineStartAbort or by EngineStartMonitor; while it is set,
// EngineStartPermitted refuses another ground start.
int32_t EngineStartRunning = 0;
VK_PROBE(EngineStartRunning);
int32_t EngineStartEngine = 0;
VK_PROBE(EngineStartEngine);
// Set to kCrankTicks only by a crank-mode start and zeroed by every abort; this file never counts
// it down.
int32_t EngineCrankTimer = 0;
VK_PROBE(EngineCrankTimer);
int32_t EngineStartButtonPressed = 0;
VK_PROBE(EngineStartButtonPressed);
int32_t EngineStopButtonPressed = 0;
VK_PROBE(EngineStopButtonPressed);
int32_t InFlightStartPressed[3] = {};
VK_PROBE(InFlightStartPressed);
int32_t EngineStarterToken[3] = {};
VK_PROBE(EngineStarterToken);
int32_t FlightTimerMode = 0;
VK_PROBE(FlightTimerMode);
int32_t StopwatchMode = 0;
VK_PROBE(StopwatchMode);
int32_t SEFlightTime_FlInit = 0;
VK_PROBE(SEFlightTime_FlInit);
double SEFirstSecondForFlightTime = 0.0;
VK_PROBE(SEFirstSecondForFlightTime);
double SEFlightTime_ElapsedSecons = 0.0;
VK_PROBE(SEFlightTime_ElapsedSecons);
double SEFlightTime_FirstElSecInMin = 0.0;
VK_PROBE(SEFlightTime_FirstElSecInMin);
double SEFlightTime_FirstElSecInH = 0.0;
VK_PROBE(SEFlightTime_FirstElSecInH);
double SEFlightTimeMinutes = 0.0;
VK_PROBE(SEFlightTimeMinutes);
double SEFlightTimeHours = 0.0;
VK_PROBE(SEFlightTimeHours);
int32_t SEStopWatch_FlInit = 0;
VK_PROBE(SEStopWatch_FlInit);
double SEFirstSecondForStopWatch = 0.0;
VK_PROBE(SEFirstSecondForStopWatch);
double SEStopWatch_ElapsedSecons = 0.0;
VK_PROBE(SEStopWatch_ElapsedSecons);
double SEStopWatch_FirstElSecInMin = 0.0;
VK_PROBE(SEStopWatch_FirstElSecInMin);
double SEStopWatch_FirstElSecInHH = 0.0;
VK_PROBE(SEStopWatch_FirstElSecInHH);
double SEStopWatchSeconds = 0.0;
VK_PROBE(SEStopWatchSeconds);
double SEStopWatchMinutes = 0.0;
VK_PROBE(SEStopWatchMinutes);

TokenVar ClockHourToken{3};
TokenVar ClockMinuteToken{4};

namespace {

// The starter tokens, one record each, refreshed by the starter logic itself.
TokenVar StarterTokens[3] = {TokenVar{563}, TokenVar{573}, TokenVar{583}};

// Both tables are indexed by engine number minus one, so callers must have checked that the engine
// is 1..3 first.
const double* const kN2[] = {&N2Engine1, &N2Engine2, &N2Engine3};
int32_t* const kTakeoffWarn[] = {&TakeoffWarnState1, &TakeoffWarnState2, &TakeoffWarnState3};

void Key(uint32_t id) { frame::host::trigger_key_event(id, 0); }

bool AllPumpsOn() {
  return FUELbPump325_0_ != 0 && FUELbPump325_1_ != 0 && FUELbPump325_2_ != 0 &&
         FUELbPump325_3_ != 0;
}

bool StartAirThere() {
  return BleedPressure1 >= 30.0 || BleedPressure2 >= 30.0 || BleedPressure3 >= 30.0 ||
         ApuBleedPressure >= 40.0;
}

// A token value that CheckedTrunc cannot truncate counts as 0, which reads as a disengaged
// starter. The result is also kept in EngineStarterToken for other readers.
int32_t RefreshStarter(int index, frame::host::TokenLookup lookup) {
  int32_t v = 0;
  if (!frame::CheckedTrunc(StarterTokens[index].RefreshWith(lookup), v)) v = 0;
  EngineStarterToken[index] = v;
  return v;
}

// Action 0 flips the flag. Any other action sets it to 1 for a non-zero value and to 0 otherwise.
void Toggle(int32_t& flag, int32_t action, int32_t value) {
  flag = action == 0 ? (flag != 0 ? 0 : 1) : (value != 0 ? 1 : 0);
}

// A selector key of engine n (controls 3..5): a press selects the engine or, at it, no engine;
// a set selects it for a non-zero value.
void SelectEngine(uint32_t engine, int32_t action, int32_t value) {
  // Pressing the key of the engine already selected returns the selector to 0; pressing any other
  // engine's key moves it there.
  if (action == 0) {
    dwEngineStartSelectSwitch = dwEngineStartSelectSwitch == engine ? 0 : engine;
  } else {
    dwEngineStartSelectSwitch = value != 0 ? engine : 0;
  }
}

// A held button: pressed once per press, released on its release.
bool Press(int32_t& pressed) {
  // Returns true only for the first press after a release, so key repeats while the button is held
  // don't restart or re-abort.
  if (pressed != 0) return false;
  pressed = 1;
  return true;
}

// ---- saved keys -----------------------------------------------------------------------------

// The start panel's switches: what each control can be set to.
constexpr frame::StateKey kCoverKey{"bEngineStartPanelCover", frame::kSwitch};
// The selector is stored as a position from 0 to 3: 0 is no engine, 1..3 are the engines.
constexpr frame::StateKey kSelectKey{"dwEngineStartSelectSwitch", frame::KeyRange::Positions(0, 3)};
constexpr frame::StateKey kModeKey{"bEngineStartModeSwitch", frame::kSwitch};
constexpr frame::StateKey kMasterKey{"bEngineStartMasterSwitch", frame::kSwitch};
constexpr frame::StateKey kFlightTimeInitKey{"SEFlightTime_FlInit", frame::kSwitch};
constexpr frame::StateKey kStopwatchInitKey{"SEStopWatch_FlInit", frame::kSwitch};

// The clocks: simulation seconds at which they started, and the hands.
constexpr frame::KeyRange kSeconds = frame::KeyRange::Finite(0, 1e10);
// This array and kFlightTimeValues are paired by index, and the save and load loops rely on that.
// Keep both in the same order and at six entries.
constexpr frame::StateKey kFlightTimeKeys[] = {
    {"SEFirstSecondForFlightTime", kSeconds},
    {"SEFlightTime_ElapsedSecons", kSeconds},
    {"SEFlightTime_FirstElSecInMin", kSeconds},
    {"SEFlightTime_FirstElSecInH", kSeconds},
    {"SEFlightTimeMinutes", frame::KeyRange::Finite(0, 60)},
    {"SEFlightTimeHours", frame::KeyRange::Finite(0, 12)}};
double* const kFlightTimeValues[] = {&SEFirstSecondForFlightTime,   &SEFlightTime_ElapsedSecons,
                                     &SEFlightTime_FirstElSecInMin, &SEFlightTime_FirstElSecInH,
                                     &SEFlightTimeMinutes,          &SEFlightTimeHours};
constexpr frame::StateKey kStopwatchKeys[] = {
    {"SEFirstSecondForStopWatch", kSeconds},
    {"SEStopWatch_ElapsedSecons", kSeconds},
    {"SEStopWatch_FirstElSecInMin", kSeconds},
    {"SEStopWatch_FirstElSecInHH", kSeconds},
    {"SEStopWatchSeconds", frame::KeyRange::Finite(0, 60)},
    {"SEStopWatchMinutes", frame::KeyRange::Finite(0, 30)}};
double* const kStopwatchValues[] = {&SEFirstSecondForStopWatch,   &SEStopWatch_ElapsedSecons,
                                    &SEStopWatch_FirstElSecInMin, &SEStopWatch_FirstElSecInHH,
                                    &SEStopWatchSeconds,          &SEStopWatchMinutes};

}  // namespace

// ---- formulas -----------------------------------------------------------------------------------

double ClockHand(double value, double top) { return value == 0.0 ? top : value; }

// The wrap takes one extra tick. For example, with minutes (wrap 60, unit 60 s) and elapsed 3600
// s, a shown value of 59.99 gives (3600 - 0) / 60 = 60. On the next tick the shown value is 60, so
// the base moves to 3600 and the counter restarts near 0.
double ClockCounter(double elapsed, double& base, double shown, double wrap, double unitSeconds) {
  if (shown >= wrap) base = elapsed;
  return (elapsed - base) / unitSeconds;
}

// ---- the start sequence -------------------------------------------------------------------------

int32_t EngineStartPermitted() {
  // A ground start needs a master switch that is on, no start already running and a powered fuel
  // automat, in addition to start air.
  if (OnGround == 0 || bEngineStartMasterSwitch == 0 || EngineStartRunning != 0 ||
      FuelAutomatPowered == 0) {
    return 0;
  }
  // Start air comes from any bleed at 30 or more, or the APU at 40 or more. A ground cart counts
  // as start air only when it is available and the parking brake is set.
  const bool groundCart = ground_air_cond_available != 0 && ParkingBrake >= kParkingBrakeSet;
  return StartAirThere() || groundCart ? 1 : 0;
}

int32_t EngineStartSelectedCold() {
  switch (dwEngineStartSelectSwitch) {
    case 1:
    case 2:
      return *kN2[dwEngineStartSelectSwitch - 1] <= kColdEngineN2 ? 1 : 0;
    case 3:
      // Engine 3 also needs the aft cargo door closed. Selector positions other than 1..3 give 0,
      // so the start button does nothing there.
      return N2Engine3 <= kColdEngineN2 && AftCargoDoorOpen == 0 ? 1 : 0;
    default:
      return 0;
  }
}

int32_t EngineStartSelected() {
  return dwEngineStartSelectSwitch >= 1 && dwEngineStartSelectSwitch <= 3 ? 1 : 0;
}

void EngineStartButton() {
  if (EngineStartPermitted() == 0 || EngineStartSelectedCold() == 0) return;
  const int engine = static_cast<int>(dwEngineStartSelectSwitch);
  // Crank mode, or start mode with any of the four pumps off, begins the start with fuel cut off
  // and arms the crank timer. Only start mode with all pumps on begins it with fuel.
  if (bEngineStartModeSwitch == 0 || !AllPumpsOn()) {
    EngineCrankTimer = kCrankTicks;
    EngineStartBegin(engine, 0);
  } else {
    EngineStartBegin(engine, 1);
  }
}

void InFlightStart(int engine) {
  // An in-flight start is allowed only while airborne with N2 under 50%. Unlike the ground start,
  // it does not check the master switch, the start air or a start already running.
  if (engine < 1 || engine > 3 || OnGround != 0) return;
  if (*kN2[engine - 1] < kStarterReleaseN2) EngineStartBegin(engine, 1);
}

void EngineStartBegin(int engine, int withFuel) {
  // A start is only ever begun for an engine; another number would leave a start running with
  // no engine to watch.
  if (engine < 1 || engine > 3) return;
  // The engine and the running flag are set before the keys are sent, so EngineStartMonitor and
  // EngineStartAbort know which engine to act on.
  EngineStartEngine = engine;
  EngineStartRunning = 1;
  if (withFuel != 0) {
    EngineFuelControl(engine, 0);
  } else {
    Key(kKeyFuelCutOff[engine - 1]);
  }
  StarterSet(engine - 1, 1);
  *kTakeoffWarn[engine - 1] = 0;
}

void EngineStartAbort() {
  // The crank timer is cleared even when no start is running. The cut-off key and starter release
  // go only to a recorded engine 1..3.
  EngineCrankTimer = 0;
  if (EngineStartRunning == 0) return;
  const int engine = EngineStartEngine;
  if (engine >= 1 && engine <= 3) {
    Key(kKeyFuelCutOff[engine - 1]);
    StarterSet(engine - 1, 0);
  }
  EngineStartRunning = 0;
}

void StarterSet(int index, int engage) {
  if (index < 0 || index > 2) return;
  // The token is re-read right before deciding, and the starter key is sent only when the token's
  // engaged state differs from the one wanted. Repeated calls therefore send no further key once
  // the state matches.
  const int32_t token = RefreshStarter(index, LookupVarService());
  if ((engage != 0 && token == 0) || (engage == 0 && token != 0)) Key(kKeyStarter[index]);
}

int32_t StarterCranking(int engine) {
  if (engine < 1 || engine > 3 || !FuelSupplyAvailable()) return 0;
  const int32_t* const valves[3] = {&FUELbPkran_0_, &FUELbPkran_1_, &FUELbPkran_2_};
  const int32_t* const levers[3] = {&FUELbROD1, &FUELbROD2, &FUELbROD3};
  return *valves[engine - 1] != 0 && *levers[engine - 1] != 0 ? 1 : 0;
}

void EngineStartMonitor() {
  // The tokens as the simulator holds them this tick, for the engine's check below.
  bool anyStarter = false;
  const frame::host::TokenLookup lookup = LookupVarService();
  // The refresh comes before the || so all three tokens are refreshed every tick; with anyStarter
  // on the left, a set flag would skip the remaining refreshes.
  for (int i = 0; i < 3; ++i) anyStarter = RefreshStarter(i, lookup) != 0 || anyStarter;
  if (EngineStartRunning == 0) return;
  const int engine = EngineStartEngine;
  // While the started engine's N2 is under 50%, the starter key is sent on every tick that the
  // start runs.
  if (engine >= 1 && engine <= 3 && *kN2[engine - 1] < kStarterReleaseN2) {
    Key(kKeyStarter[engine - 1]);
  }
  if (MainDcPower == 0) EngineStartRunning = 0;
  // The tokens were read before this tick's key, so the start ends on the first tick on which the
  // simulator reports no engaged starter.
  if (!anyStarter) EngineStartRunning = 0;
}

// ---- the clock ----------------------------------------------------------------------------------

void ClockUpdate() {
  const frame::host::TokenLookup lookup = LookupVarService();
  ClockHourToken.RefreshWith(lookup);
  ClockMinuteToken.RefreshWith(lookup);
  // Only run mode (1) changes the counters here; in any other mode they keep their last values.
  const double now = Token604.value();
  if (FlightTimerMode == 1) {
    // A start second after now (a restored state in a restarted simulator) starts anew rather
    // than counting backwards.
    if (SEFlightTime_FlInit != 0 || SEFirstSecondForFlightTime > now) {
      // The reset zeroes the start second too, so the start second must be set to now after it,
      // not before.
      FlightTimerReset();
      SEFlightTime_FlInit = 0;
      SEFirstSecondForFlightTime = now;
    }
    SEFlightTime_ElapsedSecons = now - SEFirstSecondForFlightTime;
    SEFlightTimeMinutes = ClockCounter(SEFlightTime_ElapsedSecons, SEFlightTime_FirstElSecInMin,
                                       SEFlightTimeMinutes, 60.0, 60.0);
    SEFlightTimeHours = ClockCounter(SEFlightTime_ElapsedSecons, SEFlightTime_FirstElSecInH,
                                     SEFlightTimeHours, 12.0, 3600.0);
  }
  if (StopwatchMode == 1) {
    if (SEStopWatch_FlInit != 0 || SEFirstSecondForStopWatch > now) {
      StopwatchReset();
      SEStopWatch_FlInit = 0;
      SEFirstSecondForStopWatch = now;
    }
    SEStopWatch_ElapsedSecons = now - SEFirstSecondForStopWatch;
    // The stopwatch seconds wrap at 60 with a one-second unit, and the minutes wrap at 30 with a
    // sixty-second unit.
    SEStopWatchSeconds = ClockCounter(SEStopWatch_ElapsedSecons, SEStopWatch_FirstElSecInMin,
                                      SEStopWatchSeconds, 60.0, 1.0);
    SEStopWatchMinutes = ClockCounter(SEStopWatch_ElapsedSecons, SEStopWatch_FirstElSecInHH,
                                      SEStopWatchMinutes, 30.0, 60.0);
  }
}

void FlightTimerReset() {
  // Setting the init flag makes the next run-mode tick of ClockUpdate restart counting from the
  // current simulation second.
  SEFlightTime_FlInit = 1;
  for (double* v : kFlightTimeValues) *v = 0.0;
}

void StopwatchReset() {
  SEStopWatch_FlInit = 1;
  for (double* v : kStopwatchValues) *v = 0.0;
}

void StartPanelInit() {
  for (TokenVar& t : StarterTokens) t.Init();
  ClockHourToken.Init();
  ClockMinuteToken.Init();
  // Both clocks restart and the cover closes, but the master, mode and selector switches keep
  // their values.
  FlightTimerReset();
  StopwatchReset();
  bEngineStartPanelCover = 0;
}

// ---- the command handler ------------------------------------------------------------------------

void EngineStartCommand(int32_t control, int32_t action, int32_t value) {
  // Any action other than 0 (press) or 1 (set) is ignored, as is a control outside 0..16.
  if (action != 0 && action != 1) return;
  if (control < kStartCtlMaster || control > kStartCtlCover) return;
  // Behind the closed cover only the in-flight start buttons and the cover itself act.
  if (control <= kStartCtlStopRelease && bEngineStartPanelCover == 0) return;
  int sound = kSoundRowButton;
  switch (control) {
    case kStartCtlMaster:
      Toggle(bEngineStartMasterSwitch, action, value);
      sound = kSoundRowSwitch;
      break;
    case kStartCtlMode:
      Toggle(bEngineStartModeSwitch, action, value);
      sound = kSoundRowSwitch;
      break;
    case kStartCtlSelectorStep:
      // The stepping selector acts only on a press and plays no sound otherwise. It cycles 0, 1,
      // 2, 3 and back to 0.
      if (action != 0) return;
      dwEngineStartSelectSwitch =
          dwEngineStartSelectSwitch >= 3 ? 0 : dwEngineStartSelectSwitch + 1;
      sound = kSoundRowSwitch;
      break;
    case kStartCtlSelector1:
    case kStartCtlSelector2:
    case kStartCtlSelector3:
      SelectEngine(static_cast<uint32_t>(control - kStartCtlSelector1 + 1), action, value);
      sound = kSoundRowSwitch;
      break;
    case kStartCtlStartPress:
      if (Press(EngineStartButtonPressed)) EngineStartButton();
      break;
    case kStartCtlStartRelease:
      EngineStartButtonPressed = 0;
      break;
    case kStartCtlStopPress:
      if (Press(EngineStopButtonPressed)) EngineStartAbort();
      break;
    case kStartCtlStopRelease:
      EngineStopButtonPressed = 0;
      break;
    case kStartCtlCover:
      Toggle(bEngineStartPanelCover, action, value);
      sound = kSoundRowGuard;
      break;
    default: {
      // Controls 10..15 land here: an even offset from 10 is engine n's press and an odd one its
      // release. For example, control 13 gives offset 3, so engine 2 is released.
      const int engine = (control - kStartCtlInFlight1Press) / 2 + 1;
      int32_t& pressed = InFlightStartPressed[engine - 1];
      if ((control - kStartCtlInFlight1Press) % 2 == 0) {
        if (Press(pressed)) InFlightStart(engine);
      } else {
        pressed = 0;
      }
      break;
    }
  }
  // Every accepted control plays a sound, button releases included.
  SoundBankPlay(sound, 0, 0);
}

// ---- saved state --------------------------------------------------------------------------------

void StartPanelSave(frame::ISaveLoadS* service) {
  // A null service skips the save. The key order here matches StartPanelLoad, though the stored
  // keys are named.
  if (service == nullptr) return;
  frame::SaveStateKey(service, kCoverKey, bEngineStartPanelCover);
  frame::SaveStateKey(service, kSelectKey, dwEngineStartSelectSwitch);
  frame::SaveStateKey(service, kModeKey, bEngineStartModeSwitch);
  frame::SaveStateKey(service, kMasterKey, bEngineStartMasterSwitch);
  frame::SaveStateKey(service, kFlightTimeInitKey, SEFlightTime_FlInit);
  for (int i = 0; i < 6; ++i)
    frame::SaveStateKey(service, kFlightTimeKeys[i], *kFlightTimeValues[i]);
  frame::SaveStateKey(service, kStopwatchInitKey, SEStopWatch_FlInit);
  for (int i = 0; i < 6; ++i) frame::SaveStateKey(service, kStopwatchKeys[i], *kStopwatchValues[i]);
}

// Restored start seconds later than the current simulation time are caught by ClockUpdate, which
// restarts that timer instead of counting backwards.
void StartPanelLoad(frame::ISaveLoadS* service) {
  if (service == nullptr) return;
  frame::RestoreStateKey(service, kCoverKey, bEngineStartPanelCover);
  frame::RestoreStateKey(service, kSelectKey, dwEngineStartSelectSwitch);
  frame::RestoreStateKey(service, kModeKey, bEngineStartModeSwitch);
  frame::RestoreStateKey(service, kMasterKey, bEngineStartMasterSwitch);
  frame::RestoreStateKey(service, kFlightTimeInitKey, SEFlightTime_FlInit);
  for (int i = 0; i < 6; ++i)
    frame::RestoreStateKey(service, kFlightTimeKeys[i], *kFlightTimeValues[i]);
  frame::RestoreStateKey(service, kStopwatchInitKey, SEStopWatch_FlInit);
  for (int i = 0; i < 6; ++i)
    frame::RestoreStateKey(service, kStopwatchKeys[i], *kStopwatchValues[i]);
}

}  // namespace engsystems
