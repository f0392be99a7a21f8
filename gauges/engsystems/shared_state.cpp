#include "shared_state.h"

#include "frame/probe.h"

namespace engsystems {

// ---- Electrical system ----------------------------------------------------------------------
int32_t MainDcPower = 0;
VK_PROBE(MainDcPower);
int32_t MainDcPowerPrevious = 0;
VK_PROBE(MainDcPowerPrevious);
int32_t BatteryOnline1 = 0;
VK_PROBE(BatteryOnline1);
int32_t BatteryOnline2 = 0;
VK_PROBE(BatteryOnline2);
int32_t BatteryOnline3 = 0;
VK_PROBE(BatteryOnline3);
int32_t BatteryOnline4 = 0;
VK_PROBE(BatteryOnline4);
int32_t GeneratorConnected1 = 0;
VK_PROBE(GeneratorConnected1);
int32_t GeneratorConnected2 = 0;
VK_PROBE(GeneratorConnected2);
int32_t GeneratorConnected3 = 0;
VK_PROBE(GeneratorConnected3);
int32_t ApuGeneratorConnected = 0;
VK_PROBE(ApuGeneratorConnected);
int32_t GroundPowerSwitchedOn = 0;
VK_PROBE(GroundPowerSwitchedOn);
int32_t TrUnitsBothOn = 0;
VK_PROBE(TrUnitsBothOn);
int32_t ElecBusPowered[kElecBusCount] = {};
VK_PROBE(ElecBusPowered);

// ---- Auxiliary power unit -------------------------------------------------------------------
float ApuRpm = 0.0f;
VK_PROBE(ApuRpm);
int32_t ApuMasterSwitchOn = 0;
VK_PROBE(ApuMasterSwitchOn);
int32_t ApuStartModeSelected = 0;
VK_PROBE(ApuStartModeSelected);
int32_t ApuStartButton = 0;
VK_PROBE(ApuStartButton);
double ApuBleedPressure = 0.0;
VK_PROBE(ApuBleedPressure);

// ---- Engine start ---------------------------------------------------------------------------
int32_t bEngineStartMasterSwitch = 0;
VK_PROBE(bEngineStartMasterSwitch);
int32_t bEngineStartModeSwitch = 0;
VK_PROBE(bEngineStartModeSwitch);
uint32_t dwEngineStartSelectSwitch = 0;
VK_PROBE(dwEngineStartSelectSwitch);
int32_t EngineStartRunning = 0;
VK_PROBE(EngineStartRunning);
int32_t EngineStartEngine = 0;
VK_PROBE(EngineStartEngine);
int32_t EngineCrankTimer = 0;
VK_PROBE(EngineCrankTimer);

// ---- Air conditioning and cabin ------------------------------------------------------------
double BleedPressure1 = 0.0;
VK_PROBE(BleedPressure1);
double BleedPressure2 = 0.0;
VK_PROBE(BleedPressure2);
double BleedPressure3 = 0.0;
VK_PROBE(BleedPressure3);
double SkvOutsidePressure = 1.0;
VK_PROBE(SkvOutsidePressure);
double T_RgrT2 = 0.0;
VK_PROBE(T_RgrT2);
double T_RgrT3 = 0.0;
VK_PROBE(T_RgrT3);
double T_RgrT4 = 0.0;
VK_PROBE(T_RgrT4);
int32_t FrontDoorOpen = 0;
VK_PROBE(FrontDoorOpen);
int32_t AftDoorOpen = 0;
VK_PROBE(AftDoorOpen);
int32_t FrontCargoDoorOpen = 0;
VK_PROBE(FrontCargoDoorOpen);
int32_t AftCargoDoorOpen = 0;
VK_PROBE(AftCargoDoorOpen);

// ---- Fuel -----------------------------------------------------------------------------------
int32_t FeedPumpsDelivering = 0;
VK_PROBE(FeedPumpsDelivering);
int32_t FuelAutomatPowered = 0;
VK_PROBE(FuelAutomatPowered);
int32_t FuelAutomatActive = 0;
VK_PROBE(FuelAutomatActive);
int32_t AllFeedPumpsOn = 0;
VK_PROBE(AllFeedPumpsOn);
int32_t FUELbPkran_0_ = 0;
VK_PROBE(FUELbPkran_0_);
int32_t FUELbPkran_1_ = 0;
VK_PROBE(FUELbPkran_1_);
int32_t FUELbPkran_2_ = 0;
VK_PROBE(FUELbPkran_2_);

// ---- Engines --------------------------------------------------------------------------------
int32_t ReverserDeployed1 = 0;
VK_PROBE(ReverserDeployed1);
int32_t ReverserDeployed3 = 0;
VK_PROBE(ReverserDeployed3);

// ---- Hydraulics -----------------------------------------------------------------------------
double mfHS1P = 0.0;
VK_PROBE(mfHS1P);
double mfHS2P = 0.0;
VK_PROBE(mfHS2P);
double mfHS3P = 0.0;
VK_PROBE(mfHS3P);
double mfHS1V = 24.0;
VK_PROBE(mfHS1V);
double mfHS2V = 24.0;
VK_PROBE(mfHS2V);
double mfHS3V = 24.0;
VK_PROBE(mfHS3V);
double efBrakeEmP = 0.0;
VK_PROBE(efBrakeEmP);
int32_t ebES2 = 0;
VK_PROBE(ebES2);
int32_t ebES3 = 0;
VK_PROBE(ebES3);
int32_t ebJoinSwitch = 0;
VK_PROBE(ebJoinSwitch);
int32_t bHydrJoinSwitchKolp = 0;
VK_PROBE(bHydrJoinSwitchKolp);
int32_t ebRA56_Switch_Pitch1 = 0;
VK_PROBE(ebRA56_Switch_Pitch1);
int32_t ebRA56_Switch_Pitch2 = 0;
VK_PROBE(ebRA56_Switch_Pitch2);
int32_t ebRA56_Switch_Pitch3 = 0;
VK_PROBE(ebRA56_Switch_Pitch3);
int32_t ebRA56_Switch_Bank1 = 0;
VK_PROBE(ebRA56_Switch_Bank1);
int32_t ebRA56_Switch_Bank2 = 0;
VK_PROBE(ebRA56_Switch_Bank2);
int32_t ebRA56_Switch_Bank3 = 0;
VK_PROBE(ebRA56_Switch_Bank3);
int32_t ebRA56_Switch_Yaw1 = 0;
VK_PROBE(ebRA56_Switch_Yaw1);
int32_t ebRA56_Switch_Yaw2 = 0;
VK_PROBE(ebRA56_Switch_Yaw2);
int32_t ebRA56_Switch_Yaw3 = 0;
VK_PROBE(ebRA56_Switch_Yaw3);
int32_t bKolcSwitchKolp = 0;
VK_PROBE(bKolcSwitchKolp);

// ---- Gear and flaps -------------------------------------------------------------------------
int32_t GearLegState1 = 2;
VK_PROBE(GearLegState1);
int32_t GearLegState2 = 2;
VK_PROBE(GearLegState2);
int32_t GearLegState3 = 2;
VK_PROBE(GearLegState3);
int32_t GearTapPosition = 256;
VK_PROBE(GearTapPosition);
int32_t FlapsLever = 0;
VK_PROBE(FlapsLever);
int32_t FlapsLeverPrevious = 0;
VK_PROBE(FlapsLeverPrevious);
int32_t FlapsHandleIndexPrevious = 0;
VK_PROBE(FlapsHandleIndexPrevious);

// ---- Standby attitude indicator AGR-72 ------------------------------------------------------
int32_t bAGR72Switch = 0;
VK_PROBE(bAGR72Switch);
double fAGR72Pitch = 0.0;
VK_PROBE(fAGR72Pitch);
double fAGR72Bank = 0.0;
VK_PROBE(fAGR72Bank);
double fAGR72PitchDeviation = 0.0;
VK_PROBE(fAGR72PitchDeviation);
double fAGR72BankDeviation = 0.0;
VK_PROBE(fAGR72BankDeviation);

// ---- Cockpit --------------------------------------------------------------------------------
int32_t CrewCallFlag = 0;
VK_PROBE(CrewCallFlag);
int32_t LightSwitchFlood = 0;
VK_PROBE(LightSwitchFlood);
int32_t LightSwitchGauge = 0;
VK_PROBE(LightSwitchGauge);
int32_t LightSwitchPanel = 0;
VK_PROBE(LightSwitchPanel);

// ---- Sound bank: rows start and stop; no sound is loaded yet --------------------------------
int32_t SoundBankRowPlaying[kSoundBankRows] = {};
VK_PROBE(SoundBankRowPlaying);

namespace {
bool IsRow(int row) { return row >= 0 && row < kSoundBankRows; }
}  // namespace

void SoundBankInit() {}
void SoundBankFree() {}
void SoundBankRefresh() {}
void SoundBankPlay(int row, int, int) {
  if (IsRow(row)) SoundBankRowPlaying[row] = 1;
}
void SoundBankStop(int row) {
  if (IsRow(row)) SoundBankRowPlaying[row] = 0;
}
bool SoundBankIsPlaying(int row) { return IsRow(row) && SoundBankRowPlaying[row] != 0; }

// ---- Operations of systems not in the module yet --------------------------------------------
void ElecInit() {}
void ApuInit() {}
void ApuTemperatureInit() {}
void EngineInstrumentsInit() {}
void EngineControlInit() {}
void SkvInit() {}
void StartPanelInit() {}
void VibroInit() {}

void ApuUpdate() {}
void ElecUpdate() {}
void ClockUpdate() {}
void VibroUpdate() {}
void FlapsUpdate() {}
void HydraulicsUpdate() {}
void HydraulicHostSync() {}
void Ra56Availability() {}
void FuelFeedUpdate() {}
void EngineStartMonitor() {}
void FuelEngineUpdate() {}
void ReverserFlagsUpdate() {}
void Agr72Step() {}
void SkvUpdate() {}
void EngineThrustLimit() {}
void EngineInstrumentsUpdate() {}
void EngineControlUpdate() {}
void UpdateAllFeedPumpsOn() {}

void EngineFuelRestore(int, int) {}
void EngineStartAbort() {}
// Without the fuel system no engine has its fuel feed open.
int32_t StarterCranking(int) { return 0; }
int32_t EngineStartPermitted() { return 0; }
int32_t EngineStartSelected() {
  return dwEngineStartSelectSwitch >= 1 && dwEngineStartSelectSwitch <= 3 ? 1 : 0;
}
void CabinExitKeyHook() {}

void GearControl::TokenSetup() {}
void GearControl::Init() {}
void GearControl::Deinit() {}
void GearControl::Update() {}
void GearControl::Save(frame::ISaveLoadS*) {}
void GearControl::Load(frame::ISaveLoadS*) {}

void ApuCommand(int32_t, int32_t, int32_t) {}
void EngineStartCommand(int32_t, int32_t, int32_t) {}

void ElecSave(frame::ISaveLoadS*) {}
void ElecLoad(frame::ISaveLoadS*) {}
void FuelPanelSave(frame::ISaveLoadS*) {}
void FuelPanelLoad(frame::ISaveLoadS*) {}
void EngineControlSave(frame::ISaveLoadS*) {}
void EngineControlLoad(frame::ISaveLoadS*) {}
void SkvPanelSave(frame::ISaveLoadS*) {}
void SkvPanelLoad(frame::ISaveLoadS*) {}
void StartPanelSave(frame::ISaveLoadS*) {}
void StartPanelLoad(frame::ISaveLoadS*) {}

}  // namespace engsystems
