// What the frame, the master update, the exchange and the save functions need of the systems that
// are not in the module yet: their state as placeholders that scenarios can set through probes,
// and their operations as empty places. When a system lands, its globals and functions move into
// its own file and leave this one.
#pragma once

#include <cstdint>

#include "apu/apu.h"
#include "frame/save_load.h"
#include "fuel/fuel_system.h"
#include "gear/flaps.h"
#include "gear/gear.h"
#include "hydraulics/hydraulics.h"

namespace engsystems {

inline constexpr int kEngineControlCount = 3;
inline constexpr int kEngineLampsCheckCount = 1;
inline constexpr int kSkvSelectorCount = 6;
inline constexpr int kVibroSelectorCount = 1;

// ---- Engine start ---------------------------------------------------------------------------
extern int32_t bEngineStartMasterSwitch;    // 1 on
extern int32_t bEngineStartModeSwitch;      // 1 start with fuel, 0 crank
extern uint32_t dwEngineStartSelectSwitch;  // 0 no engine, 1..3 the engine to start
extern int32_t EngineStartRunning;          // 1 while a start cycle runs
extern int32_t EngineStartEngine;           // 1..3, the engine of the current or last start
extern int32_t EngineCrankTimer;            // ticks left of a crank cycle

// ---- Air conditioning and cabin ------------------------------------------------------------
extern double BleedPressure1, BleedPressure2, BleedPressure3;  // engine bleed pressures
extern int32_t Bleed2KranIsOpen;  // engine 2's bleed valve fully open
extern double SkvOutsidePressure;                              // atmospheres
extern double T_RgrT2, T_RgrT3, T_RgrT4;  // zone temperatures of regulators 2..4, deg C
extern int32_t FrontDoorOpen, AftDoorOpen, FrontCargoDoorOpen, AftCargoDoorOpen;
// The air-conditioning panel's rotary selectors.
extern int32_t SkvSelector[kSkvSelectorCount];
extern int32_t SkvSelectorMaxima[kSkvSelectorCount];

// ---- Engines --------------------------------------------------------------------------------
extern int32_t ReverserDeployed1, ReverserDeployed3;
// Engine control switches (0 on, 2 off; no rest in the middle) and the lamps-check button.
extern int32_t EngineControlSwitch[kEngineControlCount];
extern int32_t EngineControlMiddleStable[kEngineControlCount];
extern int32_t EngineLampsCheck;
extern int32_t EngineLampsCheckHold;  // ticks the button stays pressed
// The vibration indicator's selector.
extern int32_t VibroSelector;
extern int32_t VibroSelectorMax;
extern int32_t ReservePumpCheck;  // the vibration panel's reserve fuel pump check held

// ---- Hydraulic panel ------------------------------------------------------------------------
extern int32_t WarningLightsCheck;  // its "Warning Lights Check" button held

// ---- Standby attitude indicator AGR-72 (the saved names without their "EQ_" prefix) --------
extern int32_t bAGR72Switch;
extern double fAGR72Pitch, fAGR72Bank, fAGR72PitchDeviation, fAGR72BankDeviation;

// ---- Cockpit --------------------------------------------------------------------------------
extern int32_t CrewCallFlag;  // the attendant-call lamp pulse
// The three lighting switches: the engineer's panel flood light, the gauge light, the panel light.
extern int32_t LightSwitchFlood, LightSwitchGauge, LightSwitchPanel;

// ---- Operations of those systems: empty until each lands ------------------------------------
void EngineInstrumentsInit();
void EngineControlInit();
void SkvInit();
void StartPanelInit();
void VibroInit();

void ClockUpdate();
void VibroUpdate();
void EngineStartMonitor();
void ReverserFlagsUpdate();
void Agr72Step();
void SkvUpdate();
void EngineThrustLimit();
void EngineInstrumentsUpdate();
void EngineControlUpdate();

void EngineStartAbort();
// 1 when fuel is available and the engine's valve is open and its stop lever at run.
int32_t StarterCranking(int engine);
int32_t EngineStartPermitted();
int32_t EngineStartSelected();  // the selector is at an engine
void CabinExitKeyHook();

// The switch tables' accessors, through which the stepping service reads and writes them: an
// index outside the table reads 0; a setter ignores -1 (answering 0) and otherwise stores the
// value and answers 1.
int32_t EngineControlSwitchGet(int32_t index);
int32_t EngineControlMiddleGet(int32_t index);  // 0: no middle position
int32_t EngineControlSwitchSet(int32_t index, int32_t position);
int32_t EngineLampsCheckGet(int32_t index);
// Also sets the hold counter: 536870911 ticks for button 0, the only one.
int32_t EngineLampsCheckSet(int32_t index, int32_t value);
int32_t SkvSelectorGet(int32_t index);
int32_t SkvSelectorMax(int32_t index);
int32_t SkvSelectorSet(int32_t index, int32_t position);
int32_t VibroSelectorGet(int32_t index);
int32_t VibroSelectorMaxGet(int32_t index);
int32_t VibroSelectorSet(int32_t index, int32_t position);

// The command handler of engine start the joystick input of the navigation complex calls.
void EngineStartCommand(int32_t control, int32_t action, int32_t value);

// Per-system save and load functions.
void EngineControlSave(frame::ISaveLoadS* service);
void EngineControlLoad(frame::ISaveLoadS* service);
void SkvPanelSave(frame::ISaveLoadS* service);
void SkvPanelLoad(frame::ISaveLoadS* service);
void StartPanelSave(frame::ISaveLoadS* service);
void StartPanelLoad(frame::ISaveLoadS* service);

}  // namespace engsystems
