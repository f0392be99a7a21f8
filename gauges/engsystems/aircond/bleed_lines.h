// The air sources of the air conditioning: the three engine bleed valves and the two duct lines
// (left, right), each line with its duct valve, its flow regulator ("PSVP") and its temperature
// regulator. Rates are per tick of 1/18 s.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kBleedCount = 3;              // engines 1..3 at indexes 0..2
inline constexpr int kDuctLineCount = 2;           // 0 left, 1 right
inline constexpr uint32_t kBleedValveSteps = 144;  // 8 s of travel
inline constexpr int32_t kDuctValveSteps = 252;    // 14 s of travel

// ---- read from other systems ------------------------------------------------------------------
// Input stage: N2Engine1..3 (%). Electrical: MainDcPower. Engine start: bEngineStartMasterSwitch.
// APU: ApuBleedPressure. Air conditioning: SkvOutsideTemp (deg C), the line regulators' T_Reg.
// Navigation complex: the published "LeftDuctValveSw", "RightDuctValveSw" (3: no button).

// ---- owned --------------------------------------------------------------------------------------
// Engine bleeds, by engine index 0..2.
extern int32_t SwOn[kBleedCount];        // bleed switch
extern int32_t Otkaz[kBleedCount];       // failure flag (lamp only; set only by a restored save)
extern int32_t KranIsOpen[kBleedCount];  // valve fully open
extern uint32_t KranPos[kBleedCount];    // 0..144 steps
extern int32_t BleedVarId[kBleedCount];  // ids of "otbor_1".."otbor_3"
extern double BleedUnitPressure[kBleedCount];      // 0..96, the model's pressure units
extern double BleedUnitPressurePrev[kBleedCount];  // of the previous tick
// Duct lines, by line index.
extern int32_t DuctValveSw[kDuctLineCount];  // 0 close, 1 open, 2 neutral (spring return)
extern int32_t KranNadduvaIsOpen[kDuctLineCount];
extern int32_t KranNadduvaPos[kDuctLineCount];       // 0..252 steps
extern int32_t KranNadduvaPos_Prev[kDuctLineCount];  // kept for the save file
extern uint32_t PSVP_Sw_State[kDuctLineCount];
extern uint32_t PSVPState[kDuctLineCount];     // 0 open, 1 closing, 2 regulating, 3 re-opening
extern double PSVP_PZaslonki[kDuctLineCount];  // flap opening, %, 0..100
extern double LinePressure[kDuctLineCount];
extern double LineFlowSetPoint[kDuctLineCount];  // 6.0
extern double LineFlow[kDuctLineCount];          // 0..18
extern double LineFlowChange[kDuctLineCount];
extern double LineFlowPrev[kDuctLineCount];
extern double LineValveFraction[kDuctLineCount];   // 0..1
extern double LinePressureFactor[kDuctLineCount];  // 0..18
extern double LinePressureFactorPrev[kDuctLineCount];
extern int32_t DuctValveSwBound[kDuctLineCount];  // the published switch is bound

// ---- published: "otbor_1".."otbor_3" (by the update) ------------------------------------------

// Formulas.
// Bleed pressure from the engine's N2 (%): 0 below 60, a line from 30 to 78 up to 78, N2 above.
double BleedRawPressure(double n2);
// Usable flow from a line pressure: 0 up to 20, a line to 18 at 125, 18 above.
double PressureFactorFor(double linePressure);

// One engine's bleed valve and pressure (engine 1..3).
class EngineBleed {
 public:
  explicit constexpr EngineBleed(int engine) : i_(engine - 1) {}
  void Reset();
  void Update();
  void Save(frame::ISaveLoadS* service) const;
  void Load(frame::ISaveLoadS* service);
  int engine() const { return i_ + 1; }

 private:
  int i_;
};

// One duct line (0 left, 1 right).
class DuctLine {
 public:
  explicit constexpr DuctLine(int index) : i_(index) {}
  void Reset();
  void Update();
  void ApplyFlow();
  void Save(frame::ISaveLoadS* service) const;
  void Load(frame::ISaveLoadS* service);
  int index() const { return i_; }

 private:
  void SwitchFromJoystick();
  void ValveMotor();
  void FlowRegulator();
  int i_;
};

extern EngineBleed Bleed1, Bleed2, Bleed3;
extern EngineBleed* const kBleeds[kBleedCount];
extern DuctLine LeftLine, RightLine;
extern DuctLine* const kDuctLines[kDuctLineCount];

}  // namespace engsystems
