// The simulator input stage: once per tick, first thing in the master update, the simulator's
// variables that the engineering models need are refreshed and converted into module globals in
// the units the models use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/host.h"
#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

// One token variable's record, prepared with initialize_var and refreshed with lookup_var.
class TokenVar {
 public:
  explicit constexpr TokenVar(uint32_t id) : var_{id, nullptr, 0, 0.0, 0.0} {}
  void Init();
  // The refreshed value. Inline: the module refreshes some eighty records a tick.
  double Refresh() {
    frame::host::lookup_var(&var_);
    return var_.var_value;
  }
  // The same through a lookup service taken with LookupVarService; with none the record is left
  // as it is, as frame::host::lookup_var leaves it when the simulator gave no service.
  double RefreshWith(frame::host::TokenLookup lookup) {
    lookup(&var_);
    return var_.var_value;
  }
  double value() const { return var_.var_value; }
  // The record's value for a token the simulator supplies as an enumeration: an integer in the
  // low 16 bits of the value's storage.
  int16_t EnumValue() const;
  sdk::MODULE_VAR* record() { return &var_; }

 private:
  sdk::MODULE_VAR var_;
};

// The lookup service, taken once for a group of lookups; every value refreshed through it is
// finite (frame::host::TokenLookup). Without the service no one is called.
using frame::host::PanelService;
inline frame::host::TokenLookup LookupVarService() { return frame::host::LookupService(); }

// Records read by the master update's own steps after the input stage has refreshed them.
extern TokenVar Token1;    // the 18 Hz tick counter
extern TokenVar Token10;   // the simulator's panel lights
extern TokenVar Token71;   // latitude, metres
extern TokenVar Token72;   // longitude, fraction of a turn
extern TokenVar Token342;  // ambient pressure, mbar x 16
extern TokenVar Token364;  // the simulator's own main battery switch
extern TokenVar Token604;  // simulation time, s
extern TokenVar Token755;  // the simulator's bus voltage

// Unit codes, asked for by name at initialisation.
extern int32_t UnitsCelsius;
extern int32_t UnitsBool;
extern int32_t UnitsNumber;
// Id of the named variable "KlappfensterAgree"; -1 until it is known.
extern int32_t KlappfensterAgreeVarId;

// ---- read from the simulator -----------------------------------------------------------------
extern int32_t SimToken336;
extern double OutsideAirTemp;  // deg C, token 341, not below -65
extern uint32_t TickCount;     // token 1
extern uint32_t TickCountPrevious;
extern double TickDeltaSeconds;  // (ticks since the previous tick) / 18
extern float BaroSettingMmHg;    // token 76 x 25.4
extern double PressureAltitudeM;
extern double VerticalSpeed;  // token 65 / 256
extern double AltitudeAvg;    // metres: mean of token 73 over the last 54 ticks
extern double AltitudeRing[54];
extern double AltitudeRingSum;
extern int32_t AltitudeRingIndex;
extern double GroundElevation;  // metres, token 2 / 256
extern int32_t SimToken614;
extern double SimTimeDelta;  // s of simulation time since the previous tick
extern double SimTimePrevious;
extern int32_t SimPaused;  // 1 when simulation time did not move
extern int32_t SimPausedPrevious;
extern uint32_t HostStateValue;  // the host state word (table 0x02)
extern uint32_t HostStateValuePrevious;
extern int32_t HostStateFlag;  // the state word is 1 or 2
extern int32_t HostStateFlagPrevious;
extern double StaticAirTemp;  // deg C, aircraft variable 447
extern int32_t SimToken307;
extern double SimHydraulicPressure1, SimHydraulicPressure2, SimHydraulicPressure3;  // kgf/cm2
extern double IndicatedAirspeedKmh;
extern double MachNumber;
extern double TrueAirspeedKmh;
extern int32_t OnGround;
extern int32_t FlapsHandleIndex;  // aircraft variable 95
extern double SimToken907;
extern double SimToken907Slewed;  // at most +-0.123 a tick
extern double SimToken907SlewedPrevious;
extern double SimToken783Slewed;  // at most +-0.000381 a tick
extern double SimToken783SlewedPrevious;
extern double ThrottleLever1, ThrottleLever2, ThrottleLever3;  // %, negative in reverse
extern double SimToken326;
extern double SimToken326Previous;
extern int32_t SimToken868;
extern int32_t ParkingBrake;  // token 323
extern double SimPitch;       // degrees, token 77
extern double SimBank;        // degrees, token 79
extern int32_t WindowAgree;   // named variable "KlappfensterAgree"
extern double GroundSpeedKmh;
extern double N2Engine1, N2Engine2, N2Engine3;  // %
extern double N1Engine1, N1Engine2, N1Engine3;  // %
extern double MaxN2;                            // the highest N2, the lowest engine number on a tie
extern double MaxN2N1;                          // that engine's N1
extern double MaxN2Token;                       // that engine's token 633, 652 or 671
extern double EgtEngine1, EgtEngine2, EgtEngine3;                 // deg C
extern double OilTempEngine1, OilTempEngine2, OilTempEngine3;     // deg C
extern double FuelFlowEngine1, FuelFlowEngine2, FuelFlowEngine3;  // kg/h
extern int32_t SimToken887, SimToken888, SimToken889;
extern double EgtTemperatureFactor;  // from "eqm.cfg"; 1.0 by default

// Prepares every token record (initialize_var); the tick count and the outside air temperature
// (here without its limit) are taken at once, the slewed inputs and the altitude ring start at 0.
void ResetSimInputs();
// Refreshes and converts, in the order the models rely on.
void ReadSimInputs();
// The value of token 560, 570 or 580 for engine 1..3; 0 for another number.
double EngineToken(int engine);
// A value moved at most `limit` away from `previous`; a raw value that is no number leaves it at
// `previous`.
inline double Slewed(double raw, double previous, double limit) {
  if (raw != raw) return previous;
  double v = raw;
  if (v - previous > limit) v = previous + limit;
  if (previous - v > limit) v = previous - limit;
  return v;
}
// The engine (1..3) with the highest N2, the lowest number on a tie.
int HighestN2Engine(double n2Engine1, double n2Engine2, double n2Engine3);

}  // namespace engsystems
