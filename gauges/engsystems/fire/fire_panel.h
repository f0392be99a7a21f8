// The fire protection panel: 25 small gauges (master switch, warning board, lamps check, seven
// smoke-detector checks, two cargo lamps, four extinguisher bottles, three queues with their lamps,
// the inert gas switch and lamp, two on-ground check selectors). Only the panel's logic: lamps,
// when the queues may fire, the siren and the clicks. Its per-frame work runs in the gauge callback
// of "fire_power_sw" and in the queue lamps' element callbacks, so it runs while they are shown.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kSmokeDetectorCount = 7;  // 0..3 detectors 11..14, 4..6 detectors 21..23
inline constexpr int kBottleCount = 4;         // 0 APU, 1..3 engines 1..3
inline constexpr int kQueueCount = 3;          // queues I, II, III
inline constexpr int32_t kQueueDelayFrames = 90;
inline constexpr int32_t kModulesSelectorTop = 4;
inline constexpr int32_t kSensorsSelectorTop = 6;

// ---- read from other systems ------------------------------------------------------------------
// Electrical: MainDcPower. Sound bank: the siren row 12 and its holds, the click rows.

// ---- owned (0 at load; nothing saved) ---------------------------------------------------------
extern int32_t FirePowerSwitch;  // 0 off, 1 on
extern int32_t FirePowered;      // DC power and the master switch, each pre-update frame
extern int32_t FireLampsCheck;   // held
extern int32_t SmokeDetectorCheck[kSmokeDetectorCount];  // held
extern int32_t CargoCheck1, CargoCheck2;                 // held
extern int32_t BottleButton[kBottleCount];               // latched
extern int32_t QueueFired[kQueueCount], QueueDelay[kQueueCount], QueueDone[kQueueCount];
extern int32_t InertGasGuard, InertGasSwitch;
extern int32_t ModulesCheckSelector;                           // 0..4
extern int32_t SensorsCheckSelector;                           // 0..6
extern int32_t FireSirenSmokeRequest, FireSirenBottleRequest;  // two holds of siren row 12
extern int32_t FireClickSwitchesPrevious, FireClickGuardPrevious, FireClickSelectorsPrevious;

// ---- published: nothing -----------------------------------------------------------------------

// Module initialisation: the siren requests cleared.
void FireInit();
// The pre-update work of "fire_power_sw": power, the siren's two holds, the clicks.
void FireSystemStep();
// Queue I fires (or restarts its delay) unless it is done.
void FireQueueIStart();
// One update of a queue lamp: the delay counts down, then the fired queue becomes done. Answers
// whether the lamp is lit.
bool FireQueueLampUpdate(int queue);
// The selectors' needle angles in degrees; positions outside the range read as the nearest end.
double ModulesSelectorAngle(int32_t position);
double SensorsSelectorAngle(int32_t position);

sdk::GaugeHeader* FirePowerSwGauge();
sdk::GaugeHeader* FireTabloFireGauge();
sdk::GaugeHeader* FireControlLampsGauge();
sdk::GaugeHeader* FireCtrlSmokeAlarm11Gauge();
sdk::GaugeHeader* FireCtrlSmokeAlarm12Gauge();
sdk::GaugeHeader* FireCtrlSmokeAlarm13Gauge();
sdk::GaugeHeader* FireCtrlSmokeAlarm14Gauge();
sdk::GaugeHeader* FireCtrlSmokeAlarm21Gauge();
sdk::GaugeHeader* FireCtrlSmokeAlarm22Gauge();
sdk::GaugeHeader* FireCtrlSmokeAlarm23Gauge();
sdk::GaugeHeader* FireCargoSpace1Gauge();
sdk::GaugeHeader* FireCargoSpace2Gauge();
sdk::GaugeHeader* FireVsuGauge();
sdk::GaugeHeader* FireMotogondola1Gauge();
sdk::GaugeHeader* FireMotogondola2Gauge();
sdk::GaugeHeader* FireMotogondola3Gauge();
sdk::GaugeHeader* FireQueueILampGauge();
sdk::GaugeHeader* FireQueueIILampGauge();
sdk::GaugeHeader* FireQueueIIILampGauge();
sdk::GaugeHeader* FireQueueIIGauge();
sdk::GaugeHeader* FireQueueIIIGauge();
sdk::GaugeHeader* FireNgazSwGauge();
sdk::GaugeHeader* FireLampNGazGauge();
sdk::GaugeHeader* FireCtrlAggregatesGauge();
sdk::GaugeHeader* FireGroupsSensorsGauge();

}  // namespace engsystems
