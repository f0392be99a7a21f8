// The flight engineer's fuel panel "Vk730M_FuelSys": the fuel system's switches and guards, the
// four quantity indicators with their test buttons, the flowmeter counter with its knobs, the
// lamps, and three flight instruments the engineer reads on the same panel (speed, altitude,
// vertical speed). Its switches are the fuel model's inputs; it saves them and the flowmeter
// counter with the flight.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kFuelDialCount = 4;  // the tank 1, tank 2, tank 3 and tank 4 dials
// Needle memories: the six tank needles (1, 2L, 2R, 3L, 3R, 4) and the total.
inline constexpr int kFuelNeedleCount = 7;
inline constexpr int kFuelNeedleTotal = 6;

// ---- read from other systems ------------------------------------------------------------------
// Electrical: MainDcPower, ElecBusPowered[9] and [11] (the quantity indicators' power).
// Cockpit lighting: QV_PANEL_LIGHT, QV_GAUGE_LIGHT. Hydraulic panel: WarningLightsCheck (every
//   lamp lit while held). Vibration panel: ReservePumpCheck (the standby-feed lamp).
// Fuel model: the tanks (kg), FeedPumpOutput, TransferPumpPressure, FuelAutomatPowered,
//   TransferGroup2..4, BalanceActive, BalanceStop2L..3R, CrossfeedTransfer, CrossfeedLamp,
//   StandbyFeed, FlowmeterKg; its operations EngineFuelRestore, EngineFuelCutOff,
//   RestoreStartingEngine, CutOffIfNoFuelSupply.
// Input stage: IndicatedAirspeedKmh, TrueAirspeedKmh (km/h), AltitudeAvg, PressureAltitudeM (m),
//   OutsideAirTemp (deg C), BaroSettingMmHg, VerticalSpeed. Atmosphere math: NavMathInstance.

// ---- owned: the switches (0 off, 1 on) by their saved names ------------------------------------
extern int32_t FUELbPkran_0_, FUELbPkran_1_, FUELbPkran_2_;  // engine fuel shut-off valves, 1 open
extern int32_t FUELbPKran1Kolp, FUELbPKran2Kolp, FUELbPKran3Kolp;  // their guards, 1 open
extern int32_t FUELbROD1, FUELbROD2, FUELbROD3;  // the engines' stop levers, 1 run, 0 stop
extern int32_t FUELbPump325_0_, FUELbPump325_1_, FUELbPump325_2_, FUELbPump325_3_;  // feed pumps
extern int32_t FUELbFuelAutomatSwitch, FUELbFuelAutomatSwitchKolp;  // transfer automat, guard
extern int32_t FUELbFuelAutomatModeSwitch;                          // 1 automatic transfer
extern int32_t FUELbFuelLevelAutomatSwitch;                         // level balancing
extern int32_t FUELbFuelPumps2TL, FUELbFuelPumps2TR, FUELbFuelPumps3TL, FUELbFuelPumps3TR;
extern int32_t FUELbFuelPumps4;  // the transfer pumps' manual switches
extern int32_t FUELbFuelReservnPSwitch, FUELbFuelReservnPSwitchKolp;  // crossfeed, guard
// The proportioner's positive engagement: shown and saved; no model reads it.
extern int32_t FUELbFuelPrinudPorcSwitch, FUELbFuelPrinudPorcSwitchKolp;
extern int32_t FUELbUS3T_5T_Switch;  // flowmeter
extern int32_t FUELbFuelmeter;       // quantity indicators
// The dials' test buttons, 1 while held; not saved.
extern int32_t FuelQtyTestZero[kFuelDialCount];
extern int32_t FuelQtyTestFull[kFuelDialCount];
// What each needle showed at its last drawing: quantities in kg, speeds in km/h, the
// pressure-setting needle in degrees.
extern double FuelNeedleShown[kFuelNeedleCount];
extern double IasNeedleShown, TasNeedleShown, BaroNeedleShown;

// ---- published: the gauge; the switches reach the other modules through the exchange stage ----

// The save/load service's functions: 29 keys, switches as 0.0/1.0 and the counter in kg.
void FuelPanelSave(frame::ISaveLoadS* service);
// A key missing from the file, a value that is not a number in range, a switch outside 0..1 or a
// negative counter keeps the current value; no key event is sent.
void FuelPanelLoad(frame::ISaveLoadS* service);
sdk::GaugeHeader* FuelPanelGauge();

// ---- formulas -----------------------------------------------------------------------------------
// A quantity needle's next value: at most `step` from `shown` toward `target`.
double NeedleToward(double target, double shown, double step);
// The total needle's target by the test buttons of the four dials (tank 1 zero, tank 4 zero,
// tank 2 zero, tank 3 zero, then tank 1 full), else the sum within 0..40000.
double TotalNeedleTarget(const double tanksKg[6], const int32_t zero[kFuelDialCount],
                         const int32_t full[kFuelDialCount]);
// The altimeter's needles in degrees from altitude in metres and the setting in mm Hg.
double KilometreNeedleDeg(double altitudeM);
double HundredMetreNeedleDeg(double altitudeM);
double BaroSettingNeedleDeg(double settingMmHg);

}  // namespace engsystems
