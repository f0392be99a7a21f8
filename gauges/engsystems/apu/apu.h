// The auxiliary power unit: its five states (off, cold crank, start, running, spool-down), rotor
// speed, exhaust and oil temperatures, master relay and air-inlet door, bleed valve, load
// hunting, limits and its ten panel lamps, with the command handler through which its panel and
// the navigation complex's joystick buttons drive it. The panel "Vk730MAPU" (apu_gauges.cpp) also
// carries the three engine stop levers.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kApuSwitchCount = 2;  // 0 the master switch, 1 the start/crank selector
inline constexpr int kApuLampCount = 10;

// States.
inline constexpr int32_t kApuOff = 0;
inline constexpr int32_t kApuCrank = 1;
inline constexpr int32_t kApuStart = 2;
inline constexpr int32_t kApuRunningState = 3;
inline constexpr int32_t kApuSpoolDown = 4;

// Bank rows of its sounds.
inline constexpr int kSoundRowApuStart = 5;
inline constexpr int kSoundRowApuRunning = 6;  // looped
inline constexpr int kSoundRowApuShutdown = 7;
inline constexpr int kSoundRowApuCrank = 8;

// Commands of ApuCommand ("HAPUSwAndBtns"): (command, action, value).
inline constexpr int32_t kApuCmdMaster = 0;
inline constexpr int32_t kApuCmdSelector = 1;
inline constexpr int32_t kApuCmdBleedOpen = 2;
inline constexpr int32_t kApuCmdBleedRelease = 3;
inline constexpr int32_t kApuCmdBleedClose = 4;
inline constexpr int32_t kApuCmdStartPress = 5;
inline constexpr int32_t kApuCmdStartRelease = 6;
inline constexpr int32_t kApuCmdStopPress = 7;
inline constexpr int32_t kApuCmdStopRelease = 8;
inline constexpr int32_t kApuCmdStopLever1 = 9;  // 10, 11: engines 2, 3

// ---- read from other systems ------------------------------------------------------------------
// Input stage: Token604 (s), SimTimeDelta (s), OnGround, OutsideAirTemp (deg C),
//   IndicatedAirspeedKmh, SimToken614. Master update: StartupPhaseValue (3 from the tenth run).
// Electrical: MainDcPower, ElecSourceOnline[12] and [13] (batteries 3 and 4), ElecBusPowered[0]
//   and [2], ApuGeneratorLoaded, ApuGeneratorSwitchedOn. Exchange: GearVentBreaker (slot 102).
// Fuel: ApuFuelStarved; EngineFuelCutOff, EngineFuelRestore; the stop levers FUELbROD1..3.
// Air conditioning: BleedPressure1..3, Bleed2KranIsOpen (engine 2's bleed valve fully open).
// Animation: the id of the named variable "ApuInlet".

// ---- owned --------------------------------------------------------------------------------------
extern int32_t ApuSwitchPos[kApuSwitchCount];  // 0 on, 2 off; two positions
extern int32_t ApuSwitchRange[kApuSwitchCount];
extern int32_t ApuState;
extern double ApuStateTime;                    // s, when the present state began
extern double ApuStateElapsed;                 // s in the present state
extern float ApuRpm;                           // %, 0..101
extern double ApuEgt, ApuEgtPrevious;          // deg C, 0..900
extern double ApuOilTemp, ApuOilTempPrevious;  // deg C
extern double ApuStartRamp;                    // deg C, the exhaust ramp of a start
extern int32_t ApuMasterSwitchOn, ApuMasterRelay;
extern double ApuRelayTime;      // rounded s at which the relay follows the switch; 0 clear
extern double ApuInletPosition;  // 0 closed .. 50 open
extern int32_t ApuStartModeSelected, ApuStartModeEffective;
extern int32_t ApuStartModeTicks;                           // ticks the selector has been at start
extern int32_t ApuStartButton, ApuStopButton, ApuLampTest;  // buttons held
extern int32_t ApuBleedCommand;                             // 1 open, 0 close, 2 neutral
extern int32_t ApuBleedSwitchHeld;
extern int32_t ApuBleedTravel;     // 0..140 ticks
extern int32_t ApuBleedValveOpen;  // 1 open, 0 closed, 2 between
extern int32_t ApuBleedAvailable;
extern double ApuBleedPressure;  // 110 while the unit delivers air, else 0
extern int32_t ApuFault;
extern int32_t ApuStartInhibit;  // a start (not a crank) is refused
extern int32_t ApuRunning;
extern double ApuRunStartTime;  // s
extern int32_t ApuDcLost, ApuDcLostTicks;
extern uint32_t ApuLoadPhase;         // 0..7
extern int32_t ApuOverTempCountdown;  // ticks, in load phase 6
extern int32_t ApuLamps[kApuLampCount];
extern int32_t ApuSoundRow;  // 5..8, the APU sound last started; 0 none
extern int32_t ApuCrankShortened;
extern int32_t ApuStartSounded, ApuStopSounded, ApuLampTestSounded;  // a held button's click

// ---- published: "APU_OFF" (1 while off); slots 12, 14, 15 and 16 through the exchange stage; the
// named variable "ApuInlet".
extern int32_t APU_OFF;

void ApuInit();              // module initialisation: "APU_OFF" registered
void ApuDeinit();            // module deinitialisation: "APU_OFF" withdrawn
void ApuInitTemperatures();  // the first phase-1 run: the oil from the outside air
void ApuUpdate();            // before the electrical model, which reads this tick's APU
void ApuCommand(int32_t command, int32_t action, int32_t value);

// The switch table as the stepping service reaches it: an index outside reads 0; the setter
// ignores -1 (answering 0), stores and derives the flags.
int32_t ApuSwitchGet(int32_t index);
int32_t ApuSwitchRangeGet(int32_t index);
int32_t ApuSetSwitch(int32_t index, int32_t position);

sdk::GaugeHeader* ApuPanelGauge();

// ---- formulas -----------------------------------------------------------------------------------
// The rotor speed t seconds into a start and into a cold crank.
double ApuStartRpm(double t);
double ApuCrankRpm(double t);
// The exhaust temperature at an outside air temperature, unloaded and loaded.
double ApuEgtUnloaded(double oat);
double ApuEgtLoaded(double oat);
// The oil temperature the unit settles at: running (or heated by engine bleed) or cold.
double ApuOilTarget(double oat, bool heated);
// One step of the load hunting from phase and speed: the new phase and speed.
struct LoadHunt {
  uint32_t phase;
  double rpm;
};
LoadHunt ApuLoadHuntStep(uint32_t phase, double rpm, bool loaded);
// The byte to play a sound from when `remaining` of `whole` seconds are left.
uint32_t ApuSoundPosition(uint32_t size, double remaining, double whole);

}  // namespace engsystems
