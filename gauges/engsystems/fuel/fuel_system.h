// The fuel system: six tanks kept in the simulator's aircraft record, the feed pumps of the
// consumable tank 1, the transfer pumps with the automat that fills tank 1 from tanks 2, 3 and 4,
// level balancing, crossfeed, the APU's burn, the flowmeter counter and the feed of the three
// engines, which it drives with the simulator's fuel cut-off and restore keys.
//
// It runs as two halves of the master update with the engine-start monitor between them:
// FuelFeedUpdate (pumps, tanks, transfers, APU burn, flowmeter, fuel selector) and
// FuelEngineUpdate (starvation pick, engine feed, fuel pressures, cut-offs); AllFeedPumpsOn is
// recomputed near the end of the tick, before the idle-engine hold.
#pragma once

#include <cmath>
#include <cstdint>

#include "frame/module_local.h"
#include "fuel/fuel_panel.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kTransferPumpCount = 12;
inline constexpr double kLbsPerKg = 1.0 / 0.453;  // the record holds pounds; kg = lbs x 0.453
inline constexpr uint32_t kKeyFuelRestore[3] = {0x101BF, 0x101C4, 0x101C9};
inline constexpr uint32_t kKeyFuelCutOff[3] = {0x101C3, 0x101C8, 0x101CD};
inline constexpr uint32_t kKeyFuelSelectorAll = 0x101A9;  // the selector (token 307) back to 6
inline constexpr int32_t kFuelSelectorAll = 6;
inline constexpr int32_t kNoStarvedEngine = 4;

// ---- read from other systems ------------------------------------------------------------------
// Input stage: N2Engine1..3 (%), EgtEngine1..3 (deg C), FuelFlowEngine1..3 (kg/h), OnGround,
//   SimToken614 (radio height, m), SimToken336 (simulation rate), SimToken307 (fuel selector),
//   Token604 and SimTimePrevious (s), SimTimeDelta (s), AltitudeAvg (m), EngineToken(n)
//   (mixture of engine n).
// Electrical: MainDcPower, ElecBusPowered[0] and [2] (AC buses 1 and 3 feed the pumps),
//   ElecSourceOnline[10..13] (the batteries).
// APU: ApuRunning, ApuRpm (%). Engine start: EngineStartRunning, EngineStartEngine,
//   bEngineStartModeSwitch, EngineStartAbort(). Master update: RestoreHoldRunning.
// Module: EngineOrderSet (the shuffled engine order). Fuel panel: the switches.

// ---- owned --------------------------------------------------------------------------------------
// Tank contents in kg as read this tick (and written back when fuel moved).
extern double Tank1Kg, Tank2LKg, Tank2RKg, Tank3LKg, Tank3RKg, Tank4Kg;
extern double FeedPumpOutput[4];  // 10.0 while a feed pump of tank 1 runs
extern int32_t FeedPumpsDelivering;
extern int32_t StandbyFeed;  // feed without pumps: a pump switch on, a battery on, in the air
extern int32_t FuelAutomatPowered;
extern int32_t FuelAutomatActive;
extern int32_t TransferGroup2, TransferGroup3, TransferGroup4;  // the automat draws from them
extern int32_t BalanceActive;
extern int32_t BalanceStop2L, BalanceStop2R, BalanceStop3L, BalanceStop3R;
// 1.05 while a transfer pump runs: 2L 0-1, 3L 2-4, 2R 5-6, 3R 7-9, tank 4 10-11.
extern double TransferPumpPressure[kTransferPumpCount];
extern int32_t CrossfeedTransfer, CrossfeedLamp;
extern int32_t Tank1FillRequest;  // kept between ticks: 1 from 2980 kg down, 0 from 3130 kg up
extern int32_t ApuFuelStarved;    // the APU runs and tank 1 is down to 50 kg
extern double FlowmeterKg;        // the flowmeter's remaining fuel, never below 0; saved
extern int32_t StarvedEngine;     // 1..3, kNoStarvedEngine for none
extern double StarvationTime;     // s; 0 while not armed
extern uint32_t StarvationIndex;  // 0..3, the next entry of the engine order
extern double EngineFuelFeed[3];  // only its being 0 matters
extern double FuelPressure[3];    // kgf/cm2 shown, at most 1/18 a tick from the last
extern int32_t AllFeedPumpsOn;

// ---- published: the tanks in the aircraft record, the restore and cut-off keys 0x101BF..0x101CD,
// key 0x101A9; slots 5..7 (FeedPumpsDelivering, FuelAutomatPowered, FuelAutomatActive) and 105..107
// (the valves) through the exchange stage.

void FuelFeedUpdate();    // the first half, before the engine-start monitor
void FuelEngineUpdate();  // the second half, after it
void UpdateAllFeedPumpsOn();

// Sends engine n's restore key when the supply condition holds (mode 1: all feed pumps on and
// fuel available; mode 0: also the start mode switch at start) with its valve open and its lever
// at run, else its cut-off key. Another engine number sends nothing.
void EngineFuelControl(int engine, int mode);
// With force 1, EngineFuelControl(n, 1); with force 0 only for the engine being started.
void EngineFuelRestore(int engine, int force);
// Aborts the start first when it is the engine being started; then the cut-off key.
void EngineFuelCutOff(int engine);
void CutOffIfNoFuelSupply();
void RestoreStartingEngine();
bool FuelSupplyAvailable();
bool HighAltitudeFeedOk();

// ---- formulas -----------------------------------------------------------------------------------
struct TransferGroups {
  bool g2, g3, g4;
};
TransferGroups TransferGroupsFor(double t2l, double t2r, double t3l, double t3r, double t4);
struct Balance {
  bool active;
  bool stop2L, stop2R, stop3L, stop3R;
};
Balance BalanceFor(double t2l, double t2r, double t3l, double t3r);
// The next fill request of tank 1 from its contents.
int32_t Tank1FillRequestFor(double tank1Kg, int32_t previous);
// The automatic transfer: the sources' contents (kg) and whether each takes part; each source
// gives its share of at most 150 kg but no more than it holds, and tank 1 gains what they gave.
// Returns the gain and fills `given`.
inline constexpr int kSourceTankCount = 5;  // 2L, 2R, 3L, 3R, 4
double AutoTransfer(const double sources[kSourceTankCount], const bool takesPart[kSourceTankCount],
                    double given[kSourceTankCount]);
// The crossfeed: what tank 1 and tanks 2L and 2R gain, and whether the sources give their fixed
// amounts (`moved`).
struct CrossfeedResult {
  double tank1Gain, tank2LGain, tank2RGain;
  bool moved;
};
CrossfeedResult CrossfeedFor(double tank1, double t2l, double t2r, double total);
// Fuel to an engine: 0 with its valve closed, its lever at stop or starved; else by N2.
// std::trunc(v) != 0.0 without the rounding: true for a magnitude of 1 or more, an infinity or
// a value that is not a number.
inline bool WholePartNonZero(double v) { return !(std::fabs(v) < 1.0); }
double EngineFeedFor(bool valveOpen, bool leverRun, bool starved, double n2);
// The fuel pressure shown for engine 1..3 at N2 with its valve open.
double FuelPressureFor(int engine, double n2);

}  // namespace engsystems
