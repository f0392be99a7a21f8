// The flight engineer's engine instruments "Vk730MENGCTL": for each engine a tachometer (N1, N2),
// an exhaust-gas temperature indicator, a triple indicator (oil pressure, oil temperature, fuel
// feed) and a board of twelve warning lamps, with five general lamps and the "Egt control"
// button. Once per tick the 41 lamps and the 7 x 3 table of shown values are computed here; the
// element callbacks only read them. The thrust-reverser indication of engines 1 and 3 is here too.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kEngineParamRows = 7;
inline constexpr int kEngineLampCount = 41;
// Rows of the parameter table.
inline constexpr int kParamN1 = 0;   // %
inline constexpr int kParamN2 = 1;   // %
inline constexpr int kParamEgt = 2;  // deg C
inline constexpr int kParamFuelFeed = 3;
inline constexpr int kParamOilPressure = 4;  // kgf/cm2
inline constexpr int kParamOilTemp = 5;      // deg C
inline constexpr int kParamFuelFlow = 6;     // kg/h
// The first lamp of each engine's board: engine 1, 3, 2 in that order on the lamp list.
inline constexpr int kLampBoardBase[3] = {0, 24, 12};
inline constexpr double kEgtCheckValue = 150.0;  // deg C shown while the check is held

// ---- read from other systems ------------------------------------------------------------------
// Input stage: N1Engine1..3, N2Engine1..3 (%), EgtEngine1..3, OilTempEngine1..3 (deg C),
//   FuelFlowEngine1..3 (kg/h), ThrottleLever1 and 3 (tokens 558, 578). Electrical: MainDcPower.
// Fuel: EngineFuelFeed, FuelPressure, Tank1Kg, TransferPumpPressure, FuelSupplyAvailable(),
//   FUELbUS3T_5T_Switch. Engine control: EngineLampsCheck, EngineControlSwitch. Vibration:
//   EngineVibration. Navigation complex: "AT_ON". Lighting: QV_PANEL_LIGHT, QV_GAUGE_LIGHT.

// ---- owned --------------------------------------------------------------------------------------
// Shown values and the previous tick's raw inputs, row r of engine n at r x 3 + n - 1.
extern double EngineParam[kEngineParamRows * 3];
extern double EngineParamRaw[kEngineParamRows * 3];
// Engine 1's board 0..11, engine 3's 12..23, engine 2's 24..35, the general lamps 36..40.
extern int32_t EngineLamp[kEngineLampCount];
extern int32_t EgtCheck;       // the "Egt control" button held
extern int32_t EgtCheckClick;  // its press sound has played
// Reverser indication of engines 1 and 3 (flags 0.0 / 1.0; the timer in ticks).
extern float ReverserTransit1, ReverserTransit3;
extern float ReverserDeployed1, ReverserDeployed3;
extern int32_t ReverserTimer1, ReverserTimer3;

// ---- published: slot 70 (both reversers deployed) through the exchange stage.

void EngineInstrumentsInit();
void EngineInstrumentsUpdate();  // lamps, then the shown values
void ReverserIndicationUpdate();
// The shown value of a row for engine 1..3; 0.0 for a row or engine outside the table.
double EngineParamValue(int row, int engine);
// Row 2 of the engine, or 150 while the check is held with DC power and its switch on.
double EgtIndication(int engine);

// ---- formulas -----------------------------------------------------------------------------------
// The shown value from the previous and the new raw input: the new one, unless it jumped by more
// than `step`, then the previous one moved by `step` towards it.
double StepLimited(double previousRaw, double raw, double step);
// One tick of an outer engine's reverser indication.
struct ReverserIndication {
  float transit = 0.0f;
  float deployed = 0.0f;
  int32_t timer = 0;
};
ReverserIndication ReverserStep(ReverserIndication r, double lever, double n2);

sdk::GaugeHeader* EngineInstrumentsGauge();

}  // namespace engsystems
