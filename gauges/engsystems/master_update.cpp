#include "master_update.h"

#include <climits>
#include <cmath>

#include "aircond/skv.h"
#include "animation.h"
#include "apu/apu.h"
#include "cockpit/agr72.h"
#include "cockpit/lighting.h"
#include "electrical.h"
#include "engines/engine_control.h"
#include "engines/engine_instruments.h"
#include "engines/engine_start.h"
#include "engines/thrust.h"
#include "engines/vibration.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "fuel/fuel_system.h"
#include "gear/flaps.h"
#include "gear/gear.h"
#include "host_tables.h"
#include "hydraulics/hydraulics.h"
#include "module.h"
#include "persistence.h"
#include "runway_friction.h"
#include "shared_vars.h"
#include "sim_inputs.h"
#include "sound_bank.h"

namespace engsystems {

uint32_t MasterCallCount = 0;
VK_PROBE(MasterCallCount);
int32_t StartupPhaseValue = 0;
VK_PROBE(StartupPhaseValue);
int32_t ListenersRegistered = 0;
VK_PROBE(ListenersRegistered);

int32_t RestoreHoldRunning = 0;
VK_PROBE(RestoreHoldRunning);
double RestoreHoldStart = 0.0;
VK_PROBE(RestoreHoldStart);
int32_t RestoreHoldDone = 0;
VK_PROBE(RestoreHoldDone);
float StartAirPressure = 0.0f;
VK_PROBE(StartAirPressure);
float StartAirPressurePrevious = 0.0f;
VK_PROBE(StartAirPressurePrevious);
double HydraulicLowPressureFactor = 1.0;
VK_PROBE(HydraulicLowPressureFactor);
int32_t Blink9 = 0;
VK_PROBE(Blink9);
int32_t Blink9Counter = 0;
VK_PROBE(Blink9Counter);
int32_t Blink10 = 0;
VK_PROBE(Blink10);
int32_t Blink10Counter = 0;
VK_PROBE(Blink10Counter);
int32_t TakeoffWarnState1 = 0;
VK_PROBE(TakeoffWarnState1);
int32_t TakeoffWarnState2 = 0;
VK_PROBE(TakeoffWarnState2);
int32_t TakeoffWarnState3 = 0;
VK_PROBE(TakeoffWarnState3);
int32_t TakeoffWarnCount = 0;
VK_PROBE(TakeoffWarnCount);
double AmbientPressureMbar = 0.0;
VK_PROBE(AmbientPressureMbar);
double AmbientPressureMmHg = 0.0;
VK_PROBE(AmbientPressureMmHg);
int32_t WeatherCounter = 0;
VK_PROBE(WeatherCounter);
int32_t WeatherTemperature = 15;
VK_PROBE(WeatherTemperature);
int32_t WeatherDewPoint = 14;
VK_PROBE(WeatherDewPoint);
float WeatherTemperatureFloat = 0.0f;
VK_PROBE(WeatherTemperatureFloat);
float WeatherPressureMmHg = 0.0f;
VK_PROBE(WeatherPressureMmHg);
int32_t PrecipitationRain = 0;
VK_PROBE(PrecipitationRain);
int32_t PrecipitationSnow = 0;
VK_PROBE(PrecipitationSnow);
int32_t PrecipitationIntensity = 0;
VK_PROBE(PrecipitationIntensity);
int32_t Icing = 0;
VK_PROBE(Icing);
int32_t StrongPrecipitation = 0;
VK_PROBE(StrongPrecipitation);
int32_t SurfaceFrictionPercent = 0;
VK_PROBE(SurfaceFrictionPercent);
float RunwayFriction = 0.0f;
VK_PROBE(RunwayFriction);
int32_t PanelLight3 = 0;
VK_PROBE(PanelLight3);
int32_t PanelLightPrevious = 0;
VK_PROBE(PanelLightPrevious);
int32_t PanelLightChanged = 0;
VK_PROBE(PanelLightChanged);

namespace {

constexpr double kStartAirSlewPerTick = 0.055555556;  // 1/18 a tick
constexpr double kFrictionCeilingM = 7000.0;          // averaged altitude of the evaluation
constexpr double kIdleN2 = 53.0;                      // %: an engine below it is held

int32_t* const kTakeoffWarnStates[] = {&TakeoffWarnState1, &TakeoffWarnState2, &TakeoffWarnState3};
double* const kN2[] = {&N2Engine1, &N2Engine2, &N2Engine3};

void Key(uint32_t id, uint32_t value) { frame::host::trigger_key_event(id, value); }

// ---- start-up phases --------------------------------------------------------------------------

// Phase 1's once-only work: the controls take the simulator's state.
void SyncControlsWithSimulator() {
  ApuInitTemperatures();
  GearControl::Init();
  int32_t handle = 0;
  if (frame::CheckedTrunc(frame::host::aircraft_varget(95, UnitsNumber, 0), handle)) {
    FlapsHandleIndex = FlapsHandleIndexPrevious = handle;
    FlapsLever = FlapsLeverPrevious = handle;
  }
}

// Runs 1..3: the save/load service is looked for and the command handlers published, on each run.
void StartupBind() {
  SaveLoad.Bind();
  SaveLoadServicePtr = reinterpret_cast<uintptr_t>(SaveLoad.table());
  PublishCommandHandlers();
}

// Runs 4..6: the host state word; on the first of them the controls come into step.
void StartupRegister() {
  HostStateValue = HostGetHostStateValue();
  HostStateFlag = HostStateFlagPrevious = HostStateValue == 1 || HostStateValue == 2 ? 1 : 0;
  if (ListenersRegistered == 0) {
    ListenersRegistered = 1;
    SyncControlsWithSimulator();
  }
}

// ---- the master update's own models -----------------------------------------------------------

// For 30 s of simulation time after a saved state was applied, the electrical sources and the
// idle-engine fuel hold keep still; once per module life.
void RestoreHold() {
  if (StateRestored == 0 || RestoreHoldDone != 0) return;
  const double now = Token604.value();
  if (RestoreHoldRunning == 0) {
    RestoreHoldStart = now;
    RestoreHoldRunning = 1;
  } else if (now - RestoreHoldStart > kRestoreHoldSeconds) {
    RestoreHoldRunning = 0;
    RestoreHoldDone = 1;
  }
}

// The simulator's own battery switch and bus power follow the module's DC power.
void SimElectricalMirror() {
  int32_t simSwitch = 0;
  if (frame::CheckedTrunc(Token364.value(), simSwitch) && simSwitch != MainDcPower) {
    Key(kKeySimDcSwitch, 0);
  }
  const double busVoltage = Token755.value();
  if (MainDcPower != 0 && busVoltage < 17.0) {
    Key(kKeySimBusPower, 1);
  } else if (MainDcPower == 0 && busVoltage >= 17.0) {
    Key(kKeySimBusPower, 0);
  }
}

// Air at the starters, with the start panel's master switch on and an air source delivering;
// less while the engine being started is below 43 % N2. It moves 1/18 a tick.
void StartAirPressureStep() {
  double target = 0.0;
  const bool airAvailable = BleedPressure1 >= 30.0 || BleedPressure2 >= 30.0 ||
                            BleedPressure3 >= 30.0 || ApuBleedPressure >= 40.0;
  if (bEngineStartMasterSwitch != 0 && airAvailable) {
    target = OutsideAirTemp * -0.036666666666666650 + 3.8;
    const int engine = EngineStartEngine;
    if (EngineStartRunning != 0 && engine >= 1 && engine <= 3 && *kN2[engine - 1] < 43.0) {
      target -= 0.6;
    }
  }
  StartAirPressure =
      static_cast<float>(Slewed(target, StartAirPressurePrevious, kStartAirSlewPerTick));
}

void PublishHydraulicPressures() {
  HYDRO_SET_1_P = mfHS1P;
  HYDRO_SET_2_P = mfHS2P;
  HYDRO_SET_3_P = mfHS3P;
}

void PublishHydraulicVolumes() {
  HYDRO_SET_1_V = mfHS1V;
  HYDRO_SET_2_V = mfHS2V;
  HYDRO_SET_3_V = mfHS3V;
}

// Drains run faster while a system is low: x 1.7 for each published pressure below 50.
void HydraulicLowPressureStep() {
  HydraulicLowPressureFactor = 1.0;
  const double pressures[] = {HYDRO_SET_1_P, HYDRO_SET_2_P, HYDRO_SET_3_P};
  for (double p : pressures) {
    if (p < 50.0) HydraulicLowPressureFactor *= 1.7;
  }
}

void BlinkStep(int32_t& blink, int32_t& counter, int32_t period) {
  if (++counter > period - 1) {
    blink = blink != 0 ? 0 : 1;
    counter = 0;
  }
}

// On the take-off run (on the ground, 30..150 km/h) the loudspeaker sounds once, for 27 ticks, for
// an engine without fuel feed. The engines share one countdown, which stops at 0: an engine
// that comes to it later waits there, as it waits for a new countdown.
void TakeoffWarningStep() {
  if (OnGround == 0 || !(IndicatedAirspeedKmh > 30.0 && IndicatedAirspeedKmh < 150.0)) return;
  for (int n = 1; n <= 3; ++n) {
    if (StarterCranking(n) != 0) continue;
    int32_t& state = *kTakeoffWarnStates[n - 1];
    if (state == 0) {
      if (!SoundBankIsPlaying(kSoundRowLoudspeaker)) SoundBankPlay(kSoundRowLoudspeaker, 0, 0);
      state = 1;
      TakeoffWarnCount = kTakeoffWarnTicks;
    } else if (state == 1 && TakeoffWarnCount > 0) {
      if (--TakeoffWarnCount == 0) {
        SoundBankStop(kSoundRowLoudspeaker);
        state = 2;
      }
    }
  }
}

void AmbientPressureStep() {
  AmbientPressureMbar = Token342.value() / 16.0;
  AmbientPressureMmHg = AmbientPressureMbar * 760.0 / 1013.0;
}

// The weather below the aircraft, every 361 ticks. Without a record everything stays.
void SampleWeather() {
  WeatherSample s;
  if (!HostWeatherAt(Token71.value(), Token72.value(), GroundElevation, &s)) return;
  int32_t temperature = 0;
  if (frame::CheckedTrunc(static_cast<double>(s.temperature), temperature)) {
    WeatherTemperature = temperature;
    WeatherTemperatureFloat = static_cast<float>(temperature);
  }
  if (std::isfinite(s.pressureMbar)) {
    WeatherPressureMmHg = static_cast<float>(s.pressureMbar * 760.0 / 1013.0);
  }
  frame::CheckedTrunc(static_cast<double>(s.dewPoint), WeatherDewPoint);
  PrecipitationRain = s.precipitationKind == sdk::kPrecipitationRain ? 1 : 0;
  PrecipitationSnow = s.precipitationKind == sdk::kPrecipitationSnow ? 1 : 0;
  const int32_t intensity = s.precipitationIntensity;
  PrecipitationIntensity = PrecipitationRain == 0 && PrecipitationSnow == 0 ? 0
                           : intensity < INT32_MAX                          ? intensity + 1
                                                                            : INT32_MAX;
}

void WeatherAndFrictionStep() {
  if (++WeatherCounter > kWeatherSampleTicks - 1) WeatherCounter = 0;
  if (WeatherCounter == 0) SampleWeather();
  if (!(AltitudeAvg < kFrictionCeilingM)) return;
  const bool rain = PrecipitationRain != 0;
  const bool snow = PrecipitationSnow != 0;
  SurfaceFrictionPercentFor(rain, snow, PrecipitationIntensity, WeatherTemperature,
                            &SurfaceFrictionPercent);
  Icing = IcingFor(WeatherTemperature, WeatherDewPoint) ? 1 : 0;
  StrongPrecipitation =
      StrongPrecipitationFor(rain, snow, PrecipitationIntensity, WeatherTemperature) ? 1 : 0;
  RunwayFriction = static_cast<float>(RunwayFrictionFor(SurfaceFrictionPercent, Icing != 0,
                                                        StrongPrecipitation != 0, GroundSpeedKmh));
  RunwayFrictionAccess(RunwayFriction);
}

// The lighting switches give the lighting flags while there is DC power; the simulator's own
// panel lights follow.
void PanelLightingStep() {
  const bool powered = MainDcPower != 0;
  QV_PANEL_LIGHT = powered && LightSwitchFlood != 0 ? 1 : 0;
  QV_GAUGE_LIGHT = powered && LightSwitchGauge != 0 ? 1 : 0;
  PanelLight3 = powered && LightSwitchPanel != 0 ? 1 : 0;
  PanelLightChanged = QV_PANEL_LIGHT != PanelLightPrevious ? 1 : 0;
  PanelLightPrevious = QV_PANEL_LIGHT;
  const bool anyLight = QV_PANEL_LIGHT != 0 || QV_GAUGE_LIGHT != 0 || PanelLight3 != 0;
  const double simLights = Token10.value();
  if (!anyLight && simLights > 0.0) {
    Key(kKeyPanelLightsOff, 0);
  } else if (anyLight && simLights == 0.0) {
    Key(kKeyPanelLightsOn, 0);
  }
}

// A crank cycle that runs out ends the start when it cranks without fuel or the feed pumps are
// not all on.
void CrankTimerStep() {
  if (EngineCrankTimer >= 2) {
    --EngineCrankTimer;
  } else if (EngineCrankTimer == 1) {
    EngineCrankTimer = 0;
    if (EngineStartRunning != 0 && (bEngineStartModeSwitch == 0 || AllFeedPumpsOn == 0)) {
      EngineStartAbort();
    }
  }
}

// Every stopped engine (N2 below 53 %) keeps its fuel feed decided each tick, except while a
// restored state is held.
void IdleEngineFuelHold() {
  if (RestoreHoldRunning != 0) return;
  for (int n = 1; n <= 3; ++n) {
    if (*kN2[n - 1] < kIdleN2) EngineFuelRestore(n, 1);
  }
}

// What the next tick's input stage and models compare with.
void KeepPreviousValues() {
  TickCountPrevious = TickCount;
  StartAirPressurePrevious = StartAirPressure;
  SimToken907SlewedPrevious = SimToken907Slewed;
  SimToken783SlewedPrevious = SimToken783Slewed;
  SimTimePrevious = Token604.value();
  SimPausedPrevious = SimPaused;
  HostStateFlagPrevious = HostStateFlag;
  SimToken326Previous = SimToken326;
  FlapsHandleIndexPrevious = FlapsHandleIndex;
  FlapsLeverPrevious = FlapsLever;
}

// Every model from the tenth run on, in this order.
void RunSystems() {
  ReadSimInputs();
  BindSharedVariables();
  RestoreHold();
  ApuUpdate();   // sees the previous tick's power
  ElecUpdate();  // every later model sees this tick's buses
  SimElectricalMirror();
  StartAirPressureStep();
  ClockUpdate();  // right after the start-air pressure
  VibroUpdate();
  FlapsUpdate();  // the flaps gate, before the hydraulics drain for the flaps
  HydraulicsUpdate();
  PublishHydraulicPressures();
  HydraulicHostSync();  // compares the simulator's pressures with the published ones
  PublishHydraulicVolumes();
  HydraulicLowPressureStep();
  GearControl::Update();  // after the hydraulics, whose drain flags it sets for the next tick
  BlinkStep(Blink9, Blink9Counter, 9);
  Ra56Availability();  // after the gear
  FuelFeedUpdate();
  EngineStartMonitor();  // between the two halves of the fuel model
  FuelEngineUpdate();
  ReverserIndicationUpdate();  // after the fuel step
  Agr72Step();
  TakeoffWarningStep();
  AmbientPressureStep();
  WeatherAndFrictionStep();
  SkvUpdate();
  EngineThrustLimit();  // after the air conditioning, with this tick's weather and pressure
  UpdateAnimationVariables();
  PanelLightingStep();
  EngineInstrumentsUpdate();  // redraw on this tick's lighting change
  EngineControlUpdate();
  UpdateAllFeedPumpsOn();
  CrankTimerStep();
  IdleEngineFuelHold();
  KeepPreviousValues();
  ElecLatchPreviousPower();
  BlinkStep(Blink10, Blink10Counter, 10);
  ExchangeSharedData();  // after every model, with this tick's values
  SoundBankRefresh();
}

}  // namespace

void ResetMasterUpdate() {
  MasterCallCount = 0;
  StartupPhaseValue = 0;
  ListenersRegistered = 0;
  StateRestored = 0;
  RestoreHoldRunning = 0;
  RestoreHoldStart = 0.0;
  RestoreHoldDone = 0;
  StartAirPressure = StartAirPressurePrevious = 0.0f;
  Blink10 = Blink10Counter = 0;
}

int32_t StartupPhaseOf(uint32_t runCount) {
  if (runCount >= 1 && runCount <= 3) return 0;
  if (runCount >= 4 && runCount <= 6) return 1;
  if (runCount >= 7 && runCount <= 9) return 2;
  return 3;
}

void MasterUpdate() {
  // The count stops at its top rather than start the phases again.
  if (MasterCallCount != UINT32_MAX) ++MasterCallCount;
  StartupPhaseValue = StartupPhaseOf(MasterCallCount);
  switch (StartupPhaseValue) {
    case 0:
      StartupBind();
      break;
    case 1:
      StartupRegister();
      break;
    case 2:
      break;
    default:
      RunSystems();
      break;
  }
  // From run 4 on, on every run: the save and load functions follow the service, which the
  // navigation complex may publish after this module was loaded, or again after a reload.
  if (StartupPhaseValue >= 1) RegisterSaveLoad();
}

}  // namespace engsystems
