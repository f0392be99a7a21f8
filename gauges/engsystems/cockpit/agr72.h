// The standby attitude indicator AGR-72: a gyro that holds the indicated pitch and bank, drifting
// from the aircraft's attitude while unpowered and erecting back to it, fast while its failure
// flag shows and slowly otherwise. The gauge "LS_AGR_72" with its cage button and pitch-offset
// knob, and its power switch "LS_AGR_72_Switch".
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr double kAgr72FastRate = 0.15;  // degrees a tick while the flag shows
inline constexpr double kAgr72CagedRate = 0.2;  // the same with the cage button held
inline constexpr double kAgr72SlowRate = 0.03;  // degrees a tick near level
inline constexpr double kAgr72FlagLimit = 3.0;  // deviations beyond it show the flag
inline constexpr double kAgr72KnobStep = 0.5;
inline constexpr double kAgr72KnobLimit = 10.0;

// ---- read from other systems ------------------------------------------------------------------
// Input stage: SimPitch, SimBank (tokens 77, 79, degrees). Electrical: ElecBusPowered of the 36 V
// inverter bus (record 7).

// ---- owned ------------------------------------------------------------------------------------
// Saved as "EQ_" + the name; the gyro starts tumbled at -35 / -81 (core init).
extern int32_t bAGR72Switch;
extern double fAGR72Pitch, fAGR72Bank;                    // indicated pitch IP and bank IB, degrees
extern double fAGR72PitchDeviation, fAGR72BankDeviation;  // indication - true attitude
extern int32_t Agr72Flag;                                 // failure flag; 1 at load
extern double Agr72ErectionRate;                          // R: 0.15, 0.2 while caged
extern double Agr72PitchKnob;                             // K: -10..10 in steps of 0.5; not saved

// ---- published: exchanger slots 11 and 108 (the switch); "AGRBLENKER", "AGRPITCH" (IP - K + 3)
// and "AGRBANK" through the animation variables.

// The indicator step, once per tick.
void Agr72Step();

// One erection of a deviation towards level while the flag shows: it moves by `rate` towards
// -attitude while it is more than 0.5 beyond the attitude's size.
double Agr72FastErection(double deviation, double attitude, double rate);
// The slow erection of a deviation: 0.03 down when above 0, then 0.03 up when below 0.
double Agr72SlowErection(double deviation);

sdk::GaugeHeader* Agr72Gauge();
sdk::GaugeHeader* Agr72SwitchGauge();

}  // namespace engsystems
