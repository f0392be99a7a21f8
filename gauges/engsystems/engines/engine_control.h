// The engine control panel "Vk730MENGCTL2": the three "Engine control system" switches, the
// "Warning Lights Check" button of the engine lamps, and each engine's fuel pressure and fuel
// flow indicators. An engine's switch on (position 0) feeds its fuel pressure indicator and its
// vibration indication and lets the exhaust-gas check act on it.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kEngineControlCount = 3;
inline constexpr int kEngineLampsCheckCount = 1;

// ---- read from other systems ------------------------------------------------------------------
// Electrical: MainDcPower. Fuel: FuelPressure. Engine instruments: the fuel flow row.
// Lighting: QV_PANEL_LIGHT, QV_GAUGE_LIGHT.

// ---- owned --------------------------------------------------------------------------------------
// Positions 0 (on), 1 (a middle the switches never rest in) and 2 (off); saved.
extern int32_t EngineControlSwitch[kEngineControlCount];
extern int32_t EngineControlMiddleStable[kEngineControlCount];  // all 0: no rest in the middle
extern int32_t EngineLampsCheck;                                // the check button, 1 while held
extern int32_t EngineLampsCheckHold;                            // ticks the button stays pressed
extern int32_t EngineLampsCheckHeld;                   // the button this tick, for the small gauges
extern double FuelPressureGauge[kEngineControlCount];  // kgf/cm2 shown

// ---- published: "ECTL2SW_CTRLE1".."ECTL2SW_CTRLE3" saved.

void EngineControlInit();
void EngineControlUpdate();
void EngineControlSave(frame::ISaveLoadS* service);
void EngineControlLoad(frame::ISaveLoadS* service);

// The switch table's accessors for the stepping service: an index outside the table reads 0; a
// setter ignores -1 (answering 0) and otherwise stores the value and answers 1.
int32_t EngineControlSwitchGet(int32_t index);
int32_t EngineControlMiddleGet(int32_t index);  // 0: no middle position
int32_t EngineControlSwitchSet(int32_t index, int32_t position);
int32_t EngineLampsCheckGet(int32_t index);
// Also sets the hold counter: 536870911 ticks for button 0, the only one (until released).
int32_t EngineLampsCheckSet(int32_t index, int32_t value);

sdk::GaugeHeader* EngineControlGauge();

}  // namespace engsystems
