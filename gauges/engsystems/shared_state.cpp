#include "shared_state.h"

#include "frame/probe.h"
#include "switch_stepping.h"

namespace engsystems {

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
int32_t Bleed2KranIsOpen = 0;
VK_PROBE(Bleed2KranIsOpen);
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
int32_t SkvSelector[kSkvSelectorCount] = {};
VK_PROBE(SkvSelector);
int32_t SkvSelectorMaxima[kSkvSelectorCount] = {};
VK_PROBE(SkvSelectorMaxima);

// ---- Engines --------------------------------------------------------------------------------
int32_t ReverserDeployed1 = 0;
VK_PROBE(ReverserDeployed1);
int32_t ReverserDeployed3 = 0;
VK_PROBE(ReverserDeployed3);
int32_t EngineControlSwitch[kEngineControlCount] = {};
VK_PROBE(EngineControlSwitch);
int32_t EngineControlMiddleStable[kEngineControlCount] = {};
VK_PROBE(EngineControlMiddleStable);
int32_t EngineLampsCheck = 0;
VK_PROBE(EngineLampsCheck);
int32_t EngineLampsCheckHold = 0;
VK_PROBE(EngineLampsCheckHold);
int32_t VibroSelector = 0;
VK_PROBE(VibroSelector);
int32_t VibroSelectorMax = 5;
VK_PROBE(VibroSelectorMax);
int32_t ReservePumpCheck = 0;
VK_PROBE(ReservePumpCheck);

// ---- Hydraulic panel ------------------------------------------------------------------------
int32_t WarningLightsCheck = 0;
VK_PROBE(WarningLightsCheck);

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

// ---- Operations of systems not in the module yet --------------------------------------------
// The initialisations set only the switch tables that the stepping service moves.
void EngineInstrumentsInit() {}
void EngineControlInit() {
  for (int i = 0; i < kEngineControlCount; ++i) {
    EngineControlSwitch[i] = 2;
    EngineControlMiddleStable[i] = 0;
  }
  EngineLampsCheck = EngineLampsCheckHold = 0;
}
void SkvInit() {
  const int32_t maxima[kSkvSelectorCount] = {5, 5, 10, 10, 10, 5};
  for (int i = 0; i < kSkvSelectorCount; ++i) {
    SkvSelector[i] = 0;
    SkvSelectorMaxima[i] = maxima[i];
  }
}
void StartPanelInit() {}
void VibroInit() {
  VibroSelector = 0;
  VibroSelectorMax = 5;
}

void ClockUpdate() {}
void VibroUpdate() {}
void EngineStartMonitor() {}
void ReverserFlagsUpdate() {}
void Agr72Step() {}
void SkvUpdate() {}
void EngineThrustLimit() {}
void EngineInstrumentsUpdate() {}
void EngineControlUpdate() {}

void EngineStartAbort() {}
int32_t StarterCranking(int engine) {
  if (engine < 1 || engine > 3 || !FuelSupplyAvailable()) return 0;
  const int32_t* const valves[3] = {&FUELbPkran_0_, &FUELbPkran_1_, &FUELbPkran_2_};
  const int32_t* const levers[3] = {&FUELbROD1, &FUELbROD2, &FUELbROD3};
  return *valves[engine - 1] != 0 && *levers[engine - 1] != 0 ? 1 : 0;
}
int32_t EngineStartPermitted() { return 0; }
int32_t EngineStartSelected() {
  return dwEngineStartSelectSwitch >= 1 && dwEngineStartSelectSwitch <= 3 ? 1 : 0;
}
void CabinExitKeyHook() {}

void EngineStartCommand(int32_t, int32_t, int32_t) {}

void EngineControlSave(frame::ISaveLoadS*) {}
void EngineControlLoad(frame::ISaveLoadS*) {}
void SkvPanelSave(frame::ISaveLoadS*) {}
void SkvPanelLoad(frame::ISaveLoadS*) {}
void StartPanelSave(frame::ISaveLoadS*) {}
void StartPanelLoad(frame::ISaveLoadS*) {}

// ---- The switch tables' accessors ----------------------------------------------------------

namespace {

bool Within(int32_t index, int count) { return index >= 0 && index < count; }

template <int Count>
int32_t Get(const int32_t (&table)[Count], int32_t index) {
  return Within(index, Count) ? table[index] : 0;
}

template <int Count>
int32_t Store(int32_t (&table)[Count], int32_t index, int32_t value) {
  if (value == -1 || !Within(index, Count)) return 0;
  table[index] = value;
  return 1;
}

constexpr int32_t kLampsCheckHoldTicks = 536870911;  // button 0, the only one: until released

}  // namespace

int32_t EngineControlSwitchGet(int32_t index) { return Get(EngineControlSwitch, index); }
int32_t EngineControlMiddleGet(int32_t) { return 0; }
int32_t EngineControlSwitchSet(int32_t index, int32_t position) {
  return Store(EngineControlSwitch, index, position);
}

int32_t EngineLampsCheckGet(int32_t index) { return index == 0 ? EngineLampsCheck : 0; }
int32_t EngineLampsCheckSet(int32_t index, int32_t value) {
  if (value == -1 || index != 0) return 0;
  EngineLampsCheck = value;
  EngineLampsCheckHold = kLampsCheckHoldTicks;
  return 1;
}

int32_t SkvSelectorGet(int32_t index) { return Get(SkvSelector, index); }
int32_t SkvSelectorMax(int32_t index) { return Get(SkvSelectorMaxima, index); }
int32_t SkvSelectorSet(int32_t index, int32_t position) {
  return Store(SkvSelector, index, position);
}

int32_t VibroSelectorGet(int32_t index) { return index == 0 ? VibroSelector : 0; }
int32_t VibroSelectorMaxGet(int32_t index) { return index == 0 ? VibroSelectorMax : 0; }
int32_t VibroSelectorSet(int32_t index, int32_t position) {
  if (position == -1 || index != 0) return 0;
  VibroSelector = position;
  return 1;
}

}  // namespace engsystems
