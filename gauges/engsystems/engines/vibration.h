// Engine vibration monitoring "Vk730M_Vibro": one needle, a six-position selector (engines 1, 2,
// 3, front and rear mounting), a test button, and the "Check of the reserve fuel pump" button
// that lights the fuel panel's standby-feed lamp. The three engines' vibration also feeds the
// vibration lamps of the engine instruments.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr double kVibrationStep = 1.2;  // indicator units a tick
inline constexpr double kVibrationTestTop = 90.0;
inline constexpr int kVibroSelectorCount = 1;

// ---- read from other systems ------------------------------------------------------------------
// The simulator's vibration of the three engines (tokens 642, 661, 680). Electrical:
// MainDcPower. Engine control: EngineControlSwitch. Lighting: QV_PANEL_LIGHT, QV_GAUGE_LIGHT.

// ---- owned --------------------------------------------------------------------------------------
extern double EngineVibration[3];          // indicator units, 0..100
extern int32_t VibroSelector;              // 0..5: 0, 1 engine 1; 2, 3 engine 2; 4, 5 engine 3
extern int32_t VibroSelectorMax;           // 5
extern int32_t VibroTest, VibroTestClick;  // held; its press sound has played
extern int32_t ReservePumpCheck, ReservePumpCheckClick;
extern double VibroNeedleValue, VibroNeedlePrevious;

// ---- published: nothing beyond the values above.

void VibroInit();
void VibroUpdate();

// The selector's accessors for the stepping service.
int32_t VibroSelectorGet(int32_t index);
int32_t VibroSelectorMaxGet(int32_t index);
int32_t VibroSelectorSet(int32_t index, int32_t position);

// ---- formulas -----------------------------------------------------------------------------------
// An engine's value from the simulator's new one: it rises at once and falls 1.2 a tick.
double VibrationFollow(double current, double host);
// The needle from its previous value and target: 1.2 a tick at most, below 1.0 shown as 0.
double VibroNeedleFor(double previous, double target);

sdk::GaugeHeader* VibroGauge();

}  // namespace engsystems
