// The electrical system: once per tick it decides which power sources are online, which source
// feeds each bus, the load each source carries and when it trips, the fifteen electrical warning
// lamps and the module-wide DC-power flag MainDcPower. It plays the transformer-rectifiers' hum
// and keeps the simulator's own generator switches in step with its generators.
//
// The source and bus records are kept as one array per field (ElecSourceLoad[14] is the load of
// transformer-rectifier 1), so that each field is reachable by name.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kElecSourceCount = 17;
inline constexpr int kElecBusCount = 13;
inline constexpr int kElecSwitchCount = 26;
inline constexpr int kElecGuardCount = 4;
inline constexpr int kElecLampCount = 15;
inline constexpr int kBatteryCount = 4;
inline constexpr int kGeneratorCount = 3;

// Sources.
inline constexpr int kSrcGenerator1 = 0;  // generators 1..3 are sources 0..2
inline constexpr int kSrcGroundPower = 3;
inline constexpr int kSrcApuGenerator = 4;
inline constexpr int kSrcTransformer1 = 5;  // 115 V to 36 V
inline constexpr int kSrcTransformer2 = 6;
inline constexpr int kSrcInverter1 = 7;  // static inverters, 27 V DC to 36 V AC
inline constexpr int kSrcInverter2 = 8;
inline constexpr int kSrcBattery1 = 10;  // batteries 1..4 are sources 10..13
inline constexpr int kSrcTr1 = 14;       // transformer-rectifiers
inline constexpr int kSrcTr2 = 15;
inline constexpr int kSrcTr3 = 16;  // stands in for TR 1 or TR 2; carries the APU starting load
inline constexpr int kNoSource = 17;
// A DC bus whose source reads kSrcBattery1 is on batteries (either pair).
inline constexpr int kSrcOnBatteries = kSrcBattery1;

// Buses.
inline constexpr int kBusAc1 = 0;  // 115 V AC buses, normally on generators 1, 2, 3
inline constexpr int kBusAc2 = 1;
inline constexpr int kBusAc3 = 2;
inline constexpr int kBusAc1Follower = 3;
inline constexpr int kBusAc3Follower = 4;
inline constexpr int kBus36Left = 5;  // 36 V AC on the transformers
inline constexpr int kBus36Right = 6;
inline constexpr int kBus36Inverter1 = 7;  // 36 V AC on the static inverters, else buses 5, 6
inline constexpr int kBus36Inverter2 = 8;
inline constexpr int kBusDcLeft = 9;  // 27 V DC
inline constexpr int kBusDcRight = 11;

// Switches of the switch table (positions: 0 the upper, on position of a toggle).
inline constexpr int kSwTransformerModeLeft = 0;
inline constexpr int kSwTransformerModeRight = 1;
inline constexpr int kSwInverter1 = 2;
inline constexpr int kSwInverter2 = 3;
inline constexpr int kSwBattery1 = 4;  // batteries 1..4 are switches 4..7
inline constexpr int kSwTr1 = 8;
inline constexpr int kSwTr2 = 9;
inline constexpr int kSwVoltmeter36Inverter = 10;
inline constexpr int kSwDcVoltmeter = 11;
inline constexpr int kSwDcAmmeterLeft = 12;
inline constexpr int kSwDcAmmeterRight = 13;
inline constexpr int kSwDcBusTie = 14;
inline constexpr int kSwVoltmeter36 = 15;
inline constexpr int kSwEmergencyInverter = 16;
inline constexpr int kSwGenerator1 = 17;  // generators 1..3 are switches 17..19
inline constexpr int kSwAcMeterSource = 20;
inline constexpr int kSwAcMeterPhase = 21;
inline constexpr int kSwAcAmmeterSource = 22;
inline constexpr int kSwAcAmmeterPhase = 23;
inline constexpr int kSwGroundPower = 24;
inline constexpr int kSwApuGenerator = 25;

// Transformer-rectifier hum rows of the sound bank.
inline constexpr int kSoundRowHumStart = 16;
inline constexpr int kSoundRowHumRunning = 17;  // looped
inline constexpr int kSoundRowHumStop = 18;

inline constexpr uint32_t kKeyGeneratorSwitch1 = 0x1033B;  // 0x1033C, 0x1033D: generators 2, 3

// ---- read from other systems ------------------------------------------------------------------
// Input stage (sim_inputs.h): N2Engine1..3 (%), OnGround, ParkingBrake (token 323, 32001 or more
//   set), GroundSpeedKmh, SimPaused and SimPausedPrevious, HostStateFlag and its previous value,
//   Token604 (simulation seconds), SimToken907Slewed and SimToken783Slewed with their previous
//   values (flaps and spoilers moving).
// Master update (master_update.h): RestoreHoldRunning (generators held online after a restore).
// Auxiliary power unit: ApuRpm (%), ApuState (1 cold crank, 2 start, 3 running), ApuStateElapsed
//   (s), ApuRunning, ApuRunStartTime (s), ApuMasterSwitchOn, ApuLampTest.
// Fuel: FeedPumpOutput[4] (10.0 while a feed pump runs), TransferPumpPressure[12] (the first pump
//   of each tank: 0, 2, 5, 7, 10). Hydraulics: ElectricPumpRunning(2 or 3).
// AGR-72: bAGR72Switch. Cockpit lighting: QV_PANEL_LIGHT.
// Named variables "Fary_svet_L", "Fary_svet_R", "Svet_polet" (landing and flight lights, floats:
//   -1, 0 or 1) and "sau_stu_elec_on" (autopilot power), created here when absent. Tokens 13, 619
//   and 368 (lights that load the DC side while above 0), 565, 575, 585 (the simulator's own
//   generator switches).

// ---- owned --------------------------------------------------------------------------------------
// Source records: phase voltages (V) and frequencies (Hz) of AC sources, load (A), output of DC
// sources (V), online flag, and for the transformers 5 and 6 the AC bus that feeds them (0 or 2).
extern double ElecSourceVoltage[kElecSourceCount][3];
extern double ElecSourceFrequency[kElecSourceCount][3];
extern double ElecSourceLoad[kElecSourceCount];
extern double ElecSourceDcVoltage[kElecSourceCount];
extern int32_t ElecSourceOnline[kElecSourceCount];
extern int32_t ElecSourceFeedingBus[kElecSourceCount];
// Bus records: the feeding source's values, the source (kNoSource: none), powered, and on DC
// buses 9 and 11 the bus tie and the APU starting load.
extern double ElecBusVoltage[kElecBusCount][3];
extern double ElecBusFrequency[kElecBusCount][3];
extern double ElecBusDcVoltage[kElecBusCount];
extern int32_t ElecBusSource[kElecBusCount];
extern int32_t ElecBusPowered[kElecBusCount];
extern int32_t ElecBusTied[kElecBusCount];
extern int32_t ElecBusApuStart[kElecBusCount];

extern int32_t MainDcPower;          // 1 while DC bus 9 or 11 is powered
extern int32_t MainDcPowerPrevious;  // MainDcPower at the end of the previous tick

// The switch table: positions and ranges (toggles: 1 with a middle position, 0 without;
// selectors: the highest position); the guards over switches 2, 3, 14 and 16, 1 closed.
extern int32_t ElecSwitchPos[kElecSwitchCount];
extern int32_t ElecSwitchRange[kElecSwitchCount];
extern int32_t ElecGuardClosed[kElecGuardCount];

// Derived flags (0 or 1), recomputed each tick except the battery flags and the trip latches.
extern int32_t BatterySwitchOn[kBatteryCount];  // set by ElecSetSwitch
extern int32_t AnyBatterySwitchOn;
extern int32_t AnyDcSource;  // a TR or a battery online at the previous tick
extern int32_t GeneratorConnected[kGeneratorCount];
extern int32_t GeneratorsConnectedCount;  // 0..3
extern int32_t GeneratorTrip[kGeneratorCount];
extern int32_t ApuGeneratorTrip;
extern int32_t GroundPowerTrip;
extern int32_t GroundPowerAvailable;
extern int32_t GroundPowerSwitchedOn;
extern int32_t GroundPowerConnected;
extern int32_t ApuGeneratorSwitchedOn;
extern int32_t ApuGeneratorConnected;
extern int32_t ApuGeneratorLoaded;
extern int32_t TrUnitsBothOn;
extern int32_t Tr3ForTr1, Tr3ForTr2;  // TR 3 stands in for TR 1 or TR 2

// Loads: the AC side split into the network's left and right halves, the DC buses 9 and 11.
extern double AcLoadLeft, AcLoadRight;
extern double DcLoadLeft, DcLoadRight;

// Inputs as read this tick.
extern float FarySvetL, FarySvetR, SvetPolet;
extern int32_t SauStuElecOn;
extern int32_t FarySvetLId, FarySvetRId, SvetPoletId, SauStuElecOnId;  // named variable ids

extern int32_t ElecLamps[kElecLampCount];

// The hum of the transformer-rectifiers.
extern int32_t DcFromAc;         // a transformer-rectifier online
extern int32_t HumDcFromAcLast;  // DcFromAc at the previous tick
extern double HumChangeTime;     // s, simulation time of its last change
extern int32_t HumRowPlaying;    // 0 none
extern int32_t HumRowNext;       // 0 none

// ---- published: exchanger slots 0..3, 9, 13, 17, 18, 86, 109..115 through the exchange stage,
// the generator switches (key events 0x1033B..0x1033D) and, through the master update, the
// simulator's battery switch.

void ElecInit();
// After ApuUpdate, which sees the previous tick's power; before the models that use the buses.
void ElecUpdate();
// After the other models of the tick: MainDcPowerPrevious = MainDcPower.
void ElecLatchPreviousPower();
void ElecSave(frame::ISaveLoadS* service);
void ElecLoad(frame::ISaveLoadS* service);

// The switch and guard tables as the stepping service reaches them: an index outside a table reads
// 0; a setter ignores -1 (answering 0) and otherwise stores the value and answers 1.
int32_t ElecSwitchGet(int32_t index);
int32_t ElecSwitchRangeGet(int32_t index);
int32_t ElecGuardGet(int32_t index);
// Switches 4..7 also set their battery's BatterySwitchOn and AnyBatterySwitchOn.
int32_t ElecSetSwitch(int32_t index, int32_t position);
// A guard closed (1) steps its switch once toward 2, with its click.
int32_t ElecSetGuard(int32_t index, int32_t value);
int32_t TrUnitsBothOnGet();

// ---- the electrical panel "Vk730MElec" (electrical_gauges.cpp) --------------------------------
// Meters: 0 DC voltmeter, 1 and 2 the left and right DC ammeters, 3 the 36 V voltmeter, 4 the AC
// frequency meter, 5 the AC voltmeter, 6 the AC ammeter. The reading at the needle's last update
// and the value the needle shows; both 0 at load but the DC voltmeter's, 28.0.
inline constexpr int kElecMeterCount = 7;
extern double MeterTarget[kElecMeterCount];
extern double MeterShown[kElecMeterCount];
// A meter's reading by its selectors; a bus reads 0 while unpowered.
double MeterValue(int meter);
// The needle's next value: up by at most `step` toward a higher target (it may pass it and comes
// back next update), straight down to a lower one; never below 0.
double NeedleApproach(double target, double shown, double step);
sdk::GaugeHeader* ElecPanelGauge();

// ---- formulas -----------------------------------------------------------------------------------
// Who feeds the AC buses 0, 1, 2 by the connected generators, ground power and APU generator, and
// which sources carry the left and right halves of the AC load (kNoSource: none).
struct AcFeed {
  int bus[3];
  int leftLoad;
  int rightLoad;
};
AcFeed AcFeedFor(bool g1, bool g2, bool g3, bool groundPower, bool apuGenerator);
// The APU starting load added to each DC bus, and battery 3's voltage, t seconds into a crank or
// a start (batteryVolts: the voltage it keeps after 8 s).
struct ApuStartLoad {
  double load;
  double batteryVolts;
};
ApuStartLoad ApuStartLoadAt(double t, double batteryVolts);
// One step of the hum: from DcFromAc, simulation time and the pause and host flags (now and at
// the previous tick), what to stop and play; the state moves on (the row playing becomes the next
// row, the last value this tick's).
enum class HumAction { kNone, kPlay, kStop, kStopAndPlay };
struct HumState {
  int32_t last = 0;
  double changeTime = 0.0;
  int32_t playing = 0;
  int32_t next = 0;
};
struct HumInputs {
  int32_t dcFromAc;
  double now;
  int32_t paused, pausedPrevious;
  int32_t hostFlag, hostFlagPrevious;
};
struct HumDecision {
  HumAction action;
  int32_t stopRow;  // the row that played (0 none)
  int32_t playRow;  // the next row (0 none)
};
HumDecision HumStep(HumState& state, const HumInputs& in);

}  // namespace engsystems
