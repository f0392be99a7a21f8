/*
 * Runs the air-conditioning system once per tick and sets it up at load. SkvUpdate takes the
 * aircraft's altitude, climb, outside pressure and temperature from the input stage, then updates
 * the bleeds, publishes their valve states, and updates the two duct lines and the cabin in that
 * order, because the cabin reads the lines' flow produced this tick. The panel's display values,
 * the overheat lamp, the noise and the cabin-altitude siren are then derived from the fresh
 * results. SkvInit resets every stage, registers the named variables and pushes the knobs' initial
 * positions into the regulators' set points through SkvSelectorSet, the same setter the stepping
 * service uses.
 */
#include "aircond/skv.h"

#include <algorithm>

#include "aircond/bleed_lines.h"
#include "aircond/cabin.h"
#include "aircond/temp_regulator.h"
#include "electrical.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "shared_vars.h"
#include "sim_inputs.h"
#include "sound_bank.h"

namespace engsystems {

double BleedPressure1 = 0.0;
VK_PROBE(BleedPressure1);
double BleedPressure2 = 0.0;
VK_PROBE(BleedPressure2);
double BleedPressure3 = 0.0;
VK_PROBE(BleedPressure3);
int32_t Bleed2KranIsOpen = 0;
VK_PROBE(Bleed2KranIsOpen);
double SkvOutsidePressure = 1.0;
VK_PROBE(SkvOutsidePressure);
double T_RgrT2 = 0.0;
VK_PROBE(T_RgrT2);
double T_RgrT3 = 0.0;
VK_PROBE(T_RgrT3);
double T_RgrT4 = 0.0;
VK_PROBE(T_RgrT4);
int32_t SkvSelector[kSkvSelectorCount] = {};
VK_PROBE(SkvSelector);
int32_t SkvSelectorMaxima[kSkvSelectorCount] = {};
VK_PROBE(SkvSelectorMaxima);

double SkvAltitude = 0.0;
VK_PROBE(SkvAltitude);
double SkvClimbPerTick = 0.0;
VK_PROBE(SkvClimbPerTick);
double SkvOutsideTemp = 0.0;
VK_PROBE(SkvOutsideTemp);
int32_t SkvAirFlowing = 0;
VK_PROBE(SkvAirFlowing);
int32_t SkvAirFlowingPrev = 0;
VK_PROBE(SkvAirFlowingPrev);
int32_t SkvOverheat = 0;
VK_PROBE(SkvOverheat);
int32_t CabinAltitudeWarning = 0;
VK_PROBE(CabinAltitudeWarning);
double SkvTempIndicator = 0.0;
VK_PROBE(SkvTempIndicator);
double SkvTempIndicatorPrev = 0.0;
VK_PROBE(SkvTempIndicatorPrev);
double SkvCockpitThermometer = 0.0;
VK_PROBE(SkvCockpitThermometer);
double SkvCockpitThermometerPrev = 0.0;
VK_PROBE(SkvCockpitThermometerPrev);
double SkvCabinThermometer = 0.0;
VK_PROBE(SkvCabinThermometer);
double SkvCabinThermometerPrev = 0.0;
VK_PROBE(SkvCabinThermometerPrev);
int32_t ThermometerSelect = 0;
VK_PROBE(ThermometerSelect);

namespace {

// The largest change a display value may make in one tick, applied by Slewed, so the needles
// travel toward a new reading over several ticks instead of jumping.
constexpr double kDisplaySlew = 13.88888888888889;
constexpr double kNoPowerThermometer = -65.0;
constexpr double kOverheat = 80.0;
constexpr double kWarningCabinAltitude = 3000.0;
constexpr double kGroundOutsideTempFloor = -10.0;
constexpr int32_t kSelectorMaxima[kSkvSelectorCount] = {5, 5, 10, 10, 10, 5};

// Finds the named variable, or creates it when the simulator has none.
int32_t NamedVariable(const char* name) {
  // -1 means the simulator knows no variable of that name; only then is a new one registered.
  int32_t id = frame::host::check_named_variable(name);
  if (id == -1) id = frame::host::register_named_variable(name);
  return id;
}

// Without main DC power the duct indicator's target is 0 and both thermometers aim at -65; with
// power, selector 5 chooses the source, positions 1..3 reading T_Korobov[2..4] (position 2 gives
// T_Korobov[3]).
void UpdateDisplays() {
  const bool dc = MainDcPower != 0;
  double indicator = 0.0;
  if (dc) {
    switch (SkvSelector[5]) {
      case 0:
        indicator = TObogrevaDverey;
        break;
      case 1:
      case 2:
      case 3:
        indicator = T_Korobov[SkvSelector[5] + 1];
        break;
      case 4:
        indicator = T_RgrT[0];
        break;
      default:
        indicator = T_RgrT[1];
        break;
    }
  }
  // The current and previous values both take the stepped result, so the next tick slews on from
  // where this one stopped.
  SkvTempIndicator = SkvTempIndicatorPrev = SkvDisplayStep(indicator, SkvTempIndicatorPrev);
  const double cockpit = dc ? T_RgrT[2] : kNoPowerThermometer;
  SkvCockpitThermometer = SkvCockpitThermometerPrev =
      SkvDisplayStep(cockpit, SkvCockpitThermometerPrev);
  const double cabin = !dc ? kNoPowerThermometer : ThermometerSelect == 1 ? T_RgrT[3] : T_RgrT[4];
  SkvCabinThermometer = SkvCabinThermometerPrev = SkvDisplayStep(cabin, SkvCabinThermometerPrev);
}

// Row 15 starts and stops with the air flow, and with the pause and the host state around it.
void NoiseStep() {
  // Edges are found against the previous tick's flow, pause and host flags; the pause and host
  // checks come last so they override a start or stop decided from the flow alone.
  enum { kNone, kStart, kStop } action = kNone;
  const bool flowing = SkvAirFlowing != 0;
  const bool paused = SimPaused != 0;
  const bool hostOn = HostStateFlag != 0;
  // Flow that begins while paused or with the host flag off starts nothing; the sound starts later
  // when the pause ends or the host flag rises while the air still flows.
  if (flowing && SkvAirFlowingPrev == 0) {
    if (!paused && hostOn) action = kStart;
  } else if (!flowing && SkvAirFlowingPrev != 0) {
    action = kStop;
  }
  const bool pauseBegan = paused && SimPausedPrevious == 0;
  const bool pauseEnded = !paused && SimPausedPrevious != 0;
  const bool hostFell = !hostOn && HostStateFlagPrevious != 0;
  const bool hostRose = hostOn && HostStateFlagPrevious == 0;
  if (pauseBegan || hostFell) {
    action = kStop;
  } else if (flowing && ((pauseEnded && hostOn) || (hostRose && !paused))) {
    action = kStart;
  }
  if (action == kStart) SoundBankPlay(kSoundRowAircondNoise, 1, 0);
  if (action == kStop) SoundBankStop(kSoundRowAircondNoise);
}

void CabinAltitudeWarningStep() {
  // The siren is started only when not already playing, so holding the condition does not restart
  // it every tick; on the ground or below 3000 m it is stopped every tick.
  if (OnGround == 0 && H_Kab >= kWarningCabinAltitude) {
    CabinAltitudeWarning = 1;
    if (SoundBankIsPlaying(kSoundRowWarnSiren) == 0) SoundBankPlay(kSoundRowWarnSiren, 1, 0);
  } else {
    CabinAltitudeWarning = 0;
    SoundBankStop(kSoundRowWarnSiren);
  }
}

}  // namespace

void SkvPrepareOutsideTemp() {
  // On the ground a reading of -25 becomes -10; airborne -25 is kept as it is.
  SkvOutsideTemp =
      OnGround != 0 ? std::max(OutsideAirTemp, kGroundOutsideTempFloor) : OutsideAirTemp;
}

double SkvDisplayStep(double target, double previous) {
  return Slewed(target, previous, kDisplaySlew);
}

void SkvInit() {
  const char* const bleedNames[kBleedCount] = {"otbor_1", "otbor_2", "otbor_3"};
  for (int n = 0; n < kBleedCount; ++n) {
    // Each bleed is reset and gets its published variable; SkvUpdate skips any bleed whose id
    // stays -1.
    kBleeds[n]->Reset();
    BleedVarId[n] = NamedVariable(bleedNames[n]);
  }
  LeftLine.Reset();
  RightLine.Reset();
  // The cabin is reset before its exit variable is set up, so InitExitVariable works on a freshly
  // reset cabin.
  Kabina.Reset();
  Kabina.InitExitVariable();
  const char* const doorNames[kCabinDoorCount] = {"FWD_DOOR", "AFT_DOOR", "FRONT_CARGO",
                                                  "AFT_CARGO"};
  for (int d = 0; d < kCabinDoorCount; ++d) CabinDoorVarId[d] = NamedVariable(doorNames[d]);
  HermeticVarId = NamedVariable("hermetic");
  ZadArdVarId = NamedVariable("ZAD_ARD");
  for (int i = 0; i < kSkvSelectorCount; ++i) {
    SkvSelector[i] = 0;
    SkvSelectorMaxima[i] = kSelectorMaxima[i];
  }
  SkvOverheat = SkvAirFlowing = SkvAirFlowingPrev = CabinAltitudeWarning = 0;
  ThermometerSelect = 0;
  SkvTempIndicator = SkvTempIndicatorPrev = 0.0;
  SkvCockpitThermometer = SkvCockpitThermometerPrev = 0.0;
  SkvCabinThermometer = SkvCabinThermometerPrev = 0.0;
  // Clears only the panel's own covers and latches; the switch states owned by the bleeds, lines
  // and cabin are set by their own resets.
  SkvPanelReset();
  // The regulators aim at what their knobs show from the start.
  for (int n = 0; n < kTempRegulatorCount; ++n) SkvSelectorSet(n, SkvSelector[n]);
}

void SkvUpdate() {
  SkvAltitude = PressureAltitudeM;
  // Input vertical speed is in m/s and the models step 18 times a second, so 9 m/s becomes 0.5 m
  // per tick.
  SkvClimbPerTick = VerticalSpeed / 18.0;
  // Token 342 is mbar x 16, so 16208 corresponds to 1013 mbar and gives a ratio of 1.0.
  SkvOutsidePressure = Token342.Refresh() / 16208.0;
  SkvPrepareOutsideTemp();
  // The auxiliary module's setter; 0.0 before it writes the slot, which would aim the cabin at
  // about 24 km, so a value not above 0 keeps the last setting.
  if (ArdSettingMmHg > 0.0) ZadachikP_Value = ArdSettingMmHg;
  for (EngineBleed* bleed : kBleeds) bleed->Update();
  // The valves' variables through one taking of the service (none: nothing is written).
  const auto write = frame::host::PanelService<sdk::SetNamedVariableTypedValueFn>(
      sdk::kSlotSetNamedVariableTypedValue);
  for (int n = 0; n < kBleedCount; ++n) {
    // The write is skipped for a variable without an id or when the host offers no write service.
    if (BleedVarId[n] != -1 && write != nullptr) write(BleedVarId[n], KranIsOpen[n], UnitsBool);
  }
  BleedPressure1 = BleedUnitPressure[0];
  BleedPressure2 = BleedUnitPressure[1];
  BleedPressure3 = BleedUnitPressure[2];
  Bleed2KranIsOpen = KranIsOpen[1];
  LeftLine.Update();
  RightLine.Update();
  Kabina.Update();
  T_RgrT2 = T_RgrT[2];
  T_RgrT3 = T_RgrT[3];
  T_RgrT4 = T_RgrT[4];
  // Read after Kabina.Update, so the flag and the noise follow this tick's supply.
  SkvAirFlowing = CabinSupply > 0.1 ? 1 : 0;
  UpdateDisplays();
  // Any one of the two duct regulators' temperatures or the three box temperatures at 80 or more
  // lights the lamp.
  SkvOverheat = T_RgrT[0] >= kOverheat || T_RgrT[1] >= kOverheat || T_Korobov[2] >= kOverheat ||
                        T_Korobov[3] >= kOverheat || T_Korobov[4] >= kOverheat
                    ? 1
                    : 0;
  NoiseStep();
  CabinAltitudeWarningStep();
  // Stored last, because NoiseStep must compare this tick's flow with the previous tick's.
  SkvAirFlowingPrev = SkvAirFlowing;
}

int32_t SkvSelectorGet(int32_t index) {
  return index >= 0 && index < kSkvSelectorCount ? SkvSelector[index] : 0;
}

int32_t SkvSelectorMax(int32_t index) {
  return index >= 0 && index < kSkvSelectorCount ? SkvSelectorMaxima[index] : 0;
}

int32_t SkvSelectorSet(int32_t index, int32_t position) {
  // A -1 position or an index outside the table changes nothing and answers 0. Duct selectors 0
  // and 1 store position x 5 (position 3 gives 15), zone selectors 2..4 position + 15 (position 6
  // gives 21), and selector 5 stores only its position.
  if (position == -1 || index < 0 || index >= kSkvSelectorCount) return 0;
  SkvSelector[index] = position;
  if (index < kDuctLineCount) {
    RgrSetPoint[index] = position * 5.0;
  } else if (index < kTempRegulatorCount) {
    RgrSetPoint[index] = position + 15.0;
  }
  return 1;
}

}  // namespace engsystems
