// The five air temperature regulators: one in each duct line (0 left, 1 right) and one for each
// cabin zone (2 cockpit, 3 cabin section 1, 4 cabin section 2). Each moves its mixing flap
// (0..100, which doubles as a temperature offset in deg C) by its mode and gives the temperature
// of the air it delivers. Rates are per tick of 1/18 s.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kTempRegulatorCount = 5;

// Modes.
inline constexpr uint32_t kRegOff = 0;
inline constexpr uint32_t kRegAuto = 1;
inline constexpr uint32_t kRegCold = 2;
inline constexpr uint32_t kRegHot = 3;

// ---- read from other systems ------------------------------------------------------------------
// Electrical: MainDcPower. Input stage: OnGround, OutsideAirTemp. Duct lines: LineFlow.
// Cabin: CabinSupply, hermetic, T_LPlusR_Line, V_OhlPriPolete, UskorRegimSw_State,
//   PerekrObogrevaSw_State. Air conditioning: SkvOutsideTemp.

// ---- owned, by regulator index ----------------------------------------------------------------
extern uint32_t RegimRegSw_State[kTempRegulatorCount];  // 0 off, 1 auto, 2 cold, 3 hot
extern uint32_t RegimReg[kTempRegulatorCount];          // mode in force this tick
extern double RgrSetPoint[kTempRegulatorCount];         // deg C, from the selectors
extern double T_Reg[kTempRegulatorCount];
extern double RgrSetBand[kTempRegulatorCount];    // duct lines: T_Reg to a multiple of 5, <= 25
extern double PZaslonki[kTempRegulatorCount];     // mixing flap, 0..100
extern double T_RgrT[kTempRegulatorCount];        // delivered air, deg C
extern double T_M[kTempRegulatorCount];           // mixed air before the limits
extern double RgrTargetMin[kTempRegulatorCount];  // duct lines' lowest temperature
extern double T_Korobov[kTempRegulatorCount];     // zones' distribution box, deg C
extern uint32_t UskorRegim[kTempRegulatorCount];  // duct lines: 0 none, 1 cooling, 2 warming
extern double T_Prev[kTempRegulatorCount];
extern double T_Korobov_Prev[kTempRegulatorCount];

// ---- published: the zone temperatures go to exchanger slots 24..26 (T_RgrT2..4) ----------------

// Formulas.
// T_Reg to a multiple of 5 (up when more than 2.5 above it), at most 25.
double SetBandFor(double tReg);
// The lowest duct temperature for band b, flow f and outside temperature tout; `previous` where
// the rules give none (on the ground with 1.5 < f <= 3 and b not one of 0..25 in fives).
double DuctTargetMinimum(double previous, double band, double flow, double tout, bool airborne);
// The zones' outside-temperature correction, deg C (a line through the table beyond its ends).
double ZoneTemperatureCorrection(double tout);

class TempRegulator {
 public:
  explicit constexpr TempRegulator(int index) : i_(index) {}
  // Clears the mode, set point and flap, and starts the temperatures at the outside temperature.
  void Init(int index);
  void Update();
  void Save(frame::ISaveLoadS* service) const;
  void Load(frame::ISaveLoadS* service);
  int index() const { return i_; }

 private:
  void Mode();
  void Flap();
  void UpdateDuct();
  void UpdateZone();
  int i_;
};

extern TempRegulator* const kTempRegulators[kTempRegulatorCount];

}  // namespace engsystems
