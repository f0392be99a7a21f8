// The module's one per-tick entry. Its first nine runs are the start-up phases; from the tenth
// run on it runs every system model of the module but fire protection (which runs in its gauge's
// callback) in a fixed order, with the small models of its own between them.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr uint32_t kKeySimDcSwitch = 0x102C1;  // toggles the simulator's DC switch
inline constexpr uint32_t kKeySimBusPower = 0x102F5;  // value 1 on, 0 off
inline constexpr uint32_t kKeyPanelLightsOn = 0x10208;
inline constexpr uint32_t kKeyPanelLightsOff = 0x10209;
inline constexpr double kRestoreHoldSeconds = 30.0;
inline constexpr int32_t kTakeoffWarnTicks = 27;  // 1.5 s of the loudspeaker
inline constexpr int32_t kWeatherSampleTicks = 361;

// ---- start-up ---------------------------------------------------------------------------------
extern uint32_t MasterCallCount;     // runs since core initialisation
extern int32_t StartupPhaseValue;    // 0 (runs 1..3), 1 (4..6), 2 (7..9), 3 (10 and on)
extern int32_t ListenersRegistered;  // the first phase-1 run has been

// ---- the master update's own models -----------------------------------------------------------
extern int32_t RestoreHoldRunning;  // 1 for 30 s of simulation time after a restore
extern double RestoreHoldStart;     // s
extern int32_t RestoreHoldDone;     // the hold has run; it never runs again
extern float StartAirPressure;      // at the starters, kgf/cm2
extern float StartAirPressurePrevious;
extern double HydraulicLowPressureFactor;  // 1.0, x 1.7 per system below 50
extern int32_t Blink9, Blink9Counter;      // toggles every 9 ticks
extern int32_t Blink10, Blink10Counter;    // toggles every 10 ticks
extern int32_t TakeoffWarnState1, TakeoffWarnState2, TakeoffWarnState3;  // 0 armed, 1, 2 done
extern int32_t TakeoffWarnCount;  // one countdown for the three engines, ticks
extern double AmbientPressureMbar;
extern double AmbientPressureMmHg;
extern int32_t WeatherCounter;                       // 0..360
extern int32_t WeatherTemperature, WeatherDewPoint;  // deg C; 15 and 14 before a sample
extern float WeatherTemperatureFloat;                // deg C; 0 before a sample
extern float WeatherPressureMmHg;                    // 0 before a sample
extern int32_t PrecipitationRain, PrecipitationSnow;
extern int32_t PrecipitationIntensity;  // 1..6, 0 when none
extern int32_t Icing;
extern int32_t StrongPrecipitation;
extern int32_t SurfaceFrictionPercent;
extern float RunwayFriction;  // 0..1, written into the aircraft record
extern int32_t PanelLight3;
extern int32_t PanelLightPrevious;
extern int32_t PanelLightChanged;

// Resets the start-up state and the master update's own models (core initialisation).
void ResetMasterUpdate();
// The start-up phase of a run count.
int32_t StartupPhaseOf(uint32_t runCount);
void MasterUpdate();

}  // namespace engsystems
