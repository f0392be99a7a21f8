// The pressurised cabin: whether it is sealed, its altitude, pressure and differential, the
// vertical speed from leaks, the automatic pressure controller ("ARD") and the emergency dump, the
// pressurisation impulse, the door-heating air and the mean duct temperature; it owns the three
// zone temperature regulators (2, 3, 4). Altitudes in metres, pressures as the ratio to 760 mm Hg,
// vertical speeds in metres per tick of 1/18 s.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kCabinDoorCount = 4;

// ---- read from other systems ------------------------------------------------------------------
// Air conditioning: SkvAltitude, SkvClimbPerTick, SkvOutsidePressure, SkvOutsideTemp. Input stage:
// OnGround, WindowAgree ("KlappfensterAgree"), UnitsBool. Electrical: MainDcPower. Exchange:
// DoorHeatingBreaker (slot 102 bit 0). Doors: FrontDoorOpen, AftDoorOpen, FrontCargoDoorOpen,
// AftCargoDoorOpen. Duct lines: LineFlow, LineFlowChange; regulators 0, 1: T_RgrT.

// ---- owned --------------------------------------------------------------------------------------
extern int32_t FlMainExitOpening;  // set by the exit key with the main exit closed
extern double CabinExitValue;      // token 868 as last refreshed (0: the main exit is closed)
extern int32_t
    CabinDoorVarId[kCabinDoorCount];        // "FWD_DOOR", "AFT_DOOR", "FRONT_CARGO", "AFT_CARGO"
extern int32_t hermetic;                    // the cabin is sealed this tick
extern int32_t HermeticVarId, ZadArdVarId;  // "hermetic", "ZAD_ARD"
extern double ZadachikP_Value;    // controller setting, mm Hg; from exchanger slot 10 when above 0
extern double CabinSupply;        // both lines' flow
extern double CabinSupplyChange;  // both lines' flow change
extern double CabinSupplyLimit;   // 5.0847... x Perepad
extern int32_t CabinRegulating;
extern double CabinTargetAltitude, CabinTargetPressure, CabinAltitudeError;
extern double H_Kab, P_Kab, Perepad;
extern double CabinAltitudeMargin;  // aircraft altitude - H_Kab
extern double VV;                   // cabin vertical speed, with the impulse
extern int32_t ARDSbros, ARDSbrosSwState;
extern double VV_ImpNadduva;                 // <= 0
extern double VV_Utechki, VV_Reg, VV_Sbros;  // leak, controller and dump rates
extern double TObogrevaDverey, T_LPlusR_Line;
extern double V_OhlPriPolete;            // 0 or 0.000166..., the zones' cooling in flight
extern uint32_t UskorRegimSw_State;      // 0, 1 the accelerated positions, 2 neutral
extern uint32_t PerekrObogrevaSw_State;  // heating termination
extern double VV_Prev, VV_Reg_Prev, VV_Utechki_Prev, Perepad_Prev, VV_Sbros_Prev,
    VV_ImpNadduva_Prev, TObogrevaDverey_Prev, T_LPlusR_Line_Prev;
extern int32_t CounterTickGermPriNadduve;  // ticks left of the impulse
extern int32_t hermetic_prev;

// ---- published: "FWD_DOOR", "AFT_DOOR", "FRONT_CARGO", "AFT_CARGO", "hermetic" (0/1) and
// "ZAD_ARD" (mm Hg), typed as "bool" --------------------------------------------------------------

// Formulas.
// Cabin pressure ratio at an altitude and the altitude of a pressure ratio (a line beyond the ends
// of the 37-row table).
double CabinPressureAt(double altitudeM);
double CabinAltitudeAt(double pressure);
// The controller's rate for aircraft vertical speed v (m per tick) and altitude error e.
double RegulatorRateFor(double v, double e, double aircraftAltitude, double outsidePressure,
                        double cabinPressure);

class Cabin {
 public:
  void Reset();
  void Update();
  double RegulatorRate() const;
  void Save(frame::ISaveLoadS* service) const;
  void Load(frame::ISaveLoadS* service);
  void InitExitVariable();

 private:
  void Unsealed();
  void Sealed();
  void PublishNamed() const;
};

extern Cabin Kabina;

// The exit key (0x10355): with the main exit closed, marks the exit as opening.
void CabinExitKeyHook();

}  // namespace engsystems
