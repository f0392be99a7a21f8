// Engine start: the engineer starts the three engines one at a time from the guarded start panel
// (master switch, start/crank mode switch, engine selector, start and emergency-stop buttons), or
// airborne with the three in-flight start buttons. The sequence drives the simulator's engines by
// key events: fuel cut off or restored, starter engaged and released; a start ends by itself
// once the simulator has released the starter, when DC power is lost, or on an abort. The panel
// also carries the engineer's clock (local time, flight-time counter, stopwatch), the outside-air
// thermometer and the start-air pressure gauge.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "sdk/panels.h"
#include "sim_inputs.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr uint32_t kKeyStarter[3] = {0x102FC, 0x102FD, 0x102FE};  // engines 1..3
inline constexpr int32_t kCrankTicks = 1080;                             // 60 s of cranking
inline constexpr double kStarterReleaseN2 = 50.0;                        // %
inline constexpr double kColdEngineN2 = 15.0;                            // % at most
inline constexpr int32_t kParkingBrakeSet = 32001;                       // token 323

// The controls of EngineStartCommand (the joystick's buttons and the panel's mouse functions).
enum EngineStartControl : int32_t {
  kStartCtlMaster = 0,
  kStartCtlMode = 1,
  kStartCtlSelectorStep = 2,
  kStartCtlSelector1 = 3,
  kStartCtlSelector2 = 4,
  kStartCtlSelector3 = 5,
  kStartCtlStartPress = 6,
  kStartCtlStartRelease = 7,
  kStartCtlStopPress = 8,
  kStartCtlStopRelease = 9,
  kStartCtlInFlight1Press = 10,  // engine n: 10 + 2 (n - 1); its release one more
  kStartCtlCover = 16,
};

// ---- read from other systems ------------------------------------------------------------------
// Input stage: OnGround, N2Engine1..3 (%), OutsideAirTemp (deg C), ParkingBrake (token 323),
//   Token604 (s). Electrical: MainDcPower. Lighting: QV_PANEL_LIGHT, QV_GAUGE_LIGHT.
// Bleed air: BleedPressure1..3; APU: ApuBleedPressure. Configuration: ground_air_cond_available.
// Fuel: FuelAutomatPowered, FuelSupplyAvailable(), FUELbPump325_0_..3_, FUELbPkran_0_..2_,
//   FUELbROD1..3, EngineFuelControl(). Cabin: AftCargoDoorOpen. Master update: the take-off-run
//   warning states, StartAirPressure.
// The starter tokens 563, 573, 583 and the clock's hour and minute (tokens 3, 4) are read here.

// ---- owned --------------------------------------------------------------------------------------
// Panel (saved).
extern int32_t bEngineStartPanelCover;      // 1 open
extern int32_t bEngineStartMasterSwitch;    // 1 on
extern int32_t bEngineStartModeSwitch;      // 1 start with fuel, 0 crank
extern uint32_t dwEngineStartSelectSwitch;  // 0 no engine, 1..3 the engine to start
// Start state (not saved).
extern int32_t EngineStartRunning;  // 1 while a start cycle runs
extern int32_t EngineStartEngine;   // 1..3, the engine of the current or last start
extern int32_t EngineCrankTimer;    // ticks left of a crank cycle
extern int32_t EngineStartButtonPressed, EngineStopButtonPressed;
extern int32_t InFlightStartPressed[3];
extern int32_t EngineStarterToken[3];  // the starter tokens as last refreshed, truncated
extern TokenVar ClockHourToken, ClockMinuteToken;  // tokens 3 and 4, refreshed by ClockUpdate
// Clock: modes 0 reset, 1 run, 2 stop (not saved); the rest saved, seconds of simulation time.
extern int32_t FlightTimerMode, StopwatchMode;
extern int32_t SEFlightTime_FlInit;
extern double SEFirstSecondForFlightTime, SEFlightTime_ElapsedSecons;
extern double SEFlightTime_FirstElSecInMin, SEFlightTime_FirstElSecInH;
extern double SEFlightTimeMinutes;  // 0..60
extern double SEFlightTimeHours;    // 0..12
extern int32_t SEStopWatch_FlInit;
extern double SEFirstSecondForStopWatch, SEStopWatch_ElapsedSecons;
extern double SEStopWatch_FirstElSecInMin, SEStopWatch_FirstElSecInHH;
extern double SEStopWatchSeconds;  // 0..60
extern double SEStopWatchMinutes;  // 0..30

// ---- published: key events 0x102FC..0x102FE (starters), 0x101C3, 0x101C8, 0x101CD (cut-off) and
// through the fuel feed decision 0x101BF, 0x101C4, 0x101C9; slots 19..22 and 66 through the
// exchange stage; the handler "HStrtESwAndBtns" (EngineStartCommand).

int32_t EngineStartPermitted();
int32_t EngineStartSelectedCold();
int32_t EngineStartSelected();  // the selector is at an engine
void EngineStartButton();
void InFlightStart(int engine);
void EngineStartBegin(int engine, int withFuel);
void EngineStartAbort();
void StarterSet(int index, int engage);
// 1 when fuel is available and the engine's valve is open and its stop lever at run.
int32_t StarterCranking(int engine);
void EngineStartMonitor();
void ClockUpdate();
void FlightTimerReset();
void StopwatchReset();
void StartPanelInit();
void EngineStartCommand(int32_t control, int32_t action, int32_t value);
void StartPanelSave(frame::ISaveLoadS* service);
void StartPanelLoad(frame::ISaveLoadS* service);

// ---- formulas -----------------------------------------------------------------------------------
// A hand's position from its value: 0 stands at `top` (12 on the dial, 30 on the stopwatch
// minutes).
double ClockHand(double value, double top);
// One run tick of a wrapping counter: the base moves to the elapsed time once the shown value
// has reached its wrap; answers the new shown value.
double ClockCounter(double elapsed, double& base, double shown, double wrap, double unitSeconds);

// The panel "Vk730M_StartEng".
sdk::GaugeHeader* StartPanelGauge();

}  // namespace engsystems
