// What the frame, the master update, the exchange and the save functions need of the systems that
// are not in the module yet: their state as placeholders that scenarios can set through probes,
// and their operations as empty places. When a system lands, its globals and functions move into
// its own file and leave this one.
#pragma once

#include <cstdint>

#include "frame/save_load.h"

namespace engsystems {

inline constexpr int kSoundBankRows = 19;
inline constexpr int kSoundRowLoudspeaker = 14;  // "dinamik_pr.wav", the take-off-run warning
inline constexpr int kElecBusCount = 13;

// ---- Electrical system ----------------------------------------------------------------------
extern int32_t MainDcPower;          // 1 while DC bus 9 or 11 is powered
extern int32_t MainDcPowerPrevious;  // MainDcPower at the end of the previous tick
extern int32_t BatteryOnline1, BatteryOnline2, BatteryOnline3, BatteryOnline4;  // sources 10..13
extern int32_t GeneratorConnected1, GeneratorConnected2, GeneratorConnected3;
extern int32_t ApuGeneratorConnected;
extern int32_t GroundPowerSwitchedOn;
extern int32_t TrUnitsBothOn;
extern int32_t ElecBusPowered[kElecBusCount];  // the powered flag of each bus record

// ---- Auxiliary power unit -------------------------------------------------------------------
extern float ApuRpm;  // percent
extern int32_t ApuMasterSwitchOn;
extern int32_t ApuStartModeSelected;
extern int32_t ApuStartButton;
extern double ApuBleedPressure;  // 110 while the unit delivers air, else 0

// ---- Engine start ---------------------------------------------------------------------------
extern int32_t bEngineStartMasterSwitch;    // 1 on
extern int32_t bEngineStartModeSwitch;      // 1 start with fuel, 0 crank
extern uint32_t dwEngineStartSelectSwitch;  // 0 no engine, 1..3 the engine to start
extern int32_t EngineStartRunning;          // 1 while a start cycle runs
extern int32_t EngineStartEngine;           // 1..3, the engine of the current or last start
extern int32_t EngineCrankTimer;            // ticks left of a crank cycle

// ---- Air conditioning and cabin ------------------------------------------------------------
extern double BleedPressure1, BleedPressure2, BleedPressure3;  // engine bleed pressures
extern double SkvOutsidePressure;                              // atmospheres
extern double T_RgrT2, T_RgrT3, T_RgrT4;  // zone temperatures of regulators 2..4, deg C
extern int32_t FrontDoorOpen, AftDoorOpen, FrontCargoDoorOpen, AftCargoDoorOpen;

// ---- Fuel -----------------------------------------------------------------------------------
extern int32_t FeedPumpsDelivering;
extern int32_t FuelAutomatPowered;
extern int32_t FuelAutomatActive;
extern int32_t AllFeedPumpsOn;
extern int32_t FUELbPkran_0_, FUELbPkran_1_, FUELbPkran_2_;  // engine fuel shut-off valves

// ---- Engines --------------------------------------------------------------------------------
extern int32_t ReverserDeployed1, ReverserDeployed3;

// ---- Hydraulics (the saved names without their "HS_" prefix) --------------------------------
extern double mfHS1P, mfHS2P, mfHS3P;  // model pressures, 0..240
extern double mfHS1V, mfHS2V, mfHS3V;  // model volumes
extern double efBrakeEmP;              // emergency brake accumulator pressure
extern int32_t ebES2, ebES3;           // electric pump switches of systems 2 and 3
extern int32_t ebJoinSwitch;           // system 1 from 2 transfer valve
extern int32_t bHydrJoinSwitchKolp;    // its guard cover
extern int32_t ebRA56_Switch_Pitch1, ebRA56_Switch_Pitch2, ebRA56_Switch_Pitch3;
extern int32_t ebRA56_Switch_Bank1, ebRA56_Switch_Bank2, ebRA56_Switch_Bank3;
extern int32_t ebRA56_Switch_Yaw1, ebRA56_Switch_Yaw2, ebRA56_Switch_Yaw3;
extern int32_t bKolcSwitchKolp;  // guard cover of the RA-56 crossover feeding switch

// ---- Gear and flaps -------------------------------------------------------------------------
extern int32_t GearLegState1, GearLegState2, GearLegState3;
extern int32_t GearTapPosition;  // 256 neutral, 257 and 258 commanded
extern int32_t FlapsLever;       // 0..4
extern int32_t FlapsLeverPrevious;
extern int32_t FlapsHandleIndexPrevious;

// ---- Standby attitude indicator AGR-72 (the saved names without their "EQ_" prefix) --------
extern int32_t bAGR72Switch;
extern double fAGR72Pitch, fAGR72Bank, fAGR72PitchDeviation, fAGR72BankDeviation;

// ---- Cockpit --------------------------------------------------------------------------------
extern int32_t CrewCallFlag;  // the attendant-call lamp pulse
// The three lighting switches: the engineer's panel flood light, the gauge light, the panel light.
extern int32_t LightSwitchFlood, LightSwitchGauge, LightSwitchPanel;

// ---- Sound bank -----------------------------------------------------------------------------
extern int32_t SoundBankRowPlaying[kSoundBankRows];  // 1 while the row's sound plays
void SoundBankInit();
void SoundBankFree();
void SoundBankRefresh();
void SoundBankPlay(int row, int loop, int volume);
void SoundBankStop(int row);
bool SoundBankIsPlaying(int row);

// ---- Operations of those systems: empty until each lands ------------------------------------
void ElecInit();
void ApuInit();
void ApuTemperatureInit();
void EngineInstrumentsInit();
void EngineControlInit();
void SkvInit();
void StartPanelInit();
void VibroInit();

void ApuUpdate();
void ElecUpdate();
void ClockUpdate();
void VibroUpdate();
void FlapsUpdate();
void HydraulicsUpdate();
void HydraulicHostSync();
void Ra56Availability();
void FuelFeedUpdate();  // the first half of the fuel model
void EngineStartMonitor();
void FuelEngineUpdate();  // the second half of the fuel model
void ReverserFlagsUpdate();
void Agr72Step();
void SkvUpdate();
void EngineThrustLimit();
void EngineInstrumentsUpdate();
void EngineControlUpdate();
void UpdateAllFeedPumpsOn();

void EngineFuelRestore(int engine, int force);
void EngineStartAbort();
int32_t StarterCranking(int engine);  // 1 when the engine's fuel feed is open
int32_t EngineStartPermitted();
int32_t EngineStartSelected();  // the selector is at an engine
void CabinExitKeyHook();

struct GearControl {
  static void TokenSetup();
  static void Init();
  static void Deinit();
  static void Update();
  static void Save(frame::ISaveLoadS* service);
  static void Load(frame::ISaveLoadS* service);
};

// Command handlers the joystick input of the navigation complex calls.
void ApuCommand(int32_t command, int32_t action, int32_t value);
void EngineStartCommand(int32_t control, int32_t action, int32_t value);

// Per-system save and load functions.
void ElecSave(frame::ISaveLoadS* service);
void ElecLoad(frame::ISaveLoadS* service);
void FuelPanelSave(frame::ISaveLoadS* service);
void FuelPanelLoad(frame::ISaveLoadS* service);
void EngineControlSave(frame::ISaveLoadS* service);
void EngineControlLoad(frame::ISaveLoadS* service);
void SkvPanelSave(frame::ISaveLoadS* service);
void SkvPanelLoad(frame::ISaveLoadS* service);
void StartPanelSave(frame::ISaveLoadS* service);
void StartPanelLoad(frame::ISaveLoadS* service);

}  // namespace engsystems
