// What the module reads from the simulator and the data exchanger each tick.
//
// The snapshot (AuxSnapshot), taken at the start of every step with lookup_var and
// aircraft_varget, and the power and switch slots of the exchanger, read together at the start of
// every step too (one test of their guards), so every use in a step sees the same reading of a
// slot. A refused read (-1.0: busy, or no exchanger) of slots 29, 64, 103, 109 and 112 to 115
// keeps that slot's last good value (0.0 before the first one), so a busy or missing exchanger
// never powers a panel.
// Slots 104 to 107 are read plainly: -1.0 there counts as set.
//
// Reads from other systems: tokens 4, 38, 60, 322, 333, 341, 342, 386, 625, 641, 644, 663, 679,
// 832; aircraft variable 54 (index 0); exchanger slots 29, 64, 103 to 107, 109, 112 to 115
// (navigation complex and engineering systems).
// Owns:
//   AuxSnap          the snapshot of the current step (fields below)
//   AuxSlotHeld[n]   the last good value read from slot n (held slots only)
// Publishes nothing.
#pragma once

#include <cstdint>

#include "frame/exchanger.h"
#include "frame/module_local.h"

namespace VK_MODULE_LOCAL auxgauge {

struct AuxSnapshot {
  double speedKmh = 0.0;         // token 832 x 3.6
  double engine[3] = {};         // tokens 625, 644, 663; running above 50
  double outsideAirC = 0.0;      // token 341
  double staticPressure = 0.0;   // token 342; / 16 gives mbar
  double clockMinute = 0.0;      // token 4
  double transponderCode = 0.0;  // token 38: four 4-bit digits, thousands on top
  double fuelGallons = 0.0;      // token 386; x 6.69 x 0.45 gives kg
  int32_t onGround = 0;          // token 60 > 0
  int32_t brakes = 0;            // token 322 > 0
  double coolingSelector = 0.0;  // token 333, compared with 100
  double reverser[2] = {};       // tokens 641 and 679: engines 1 and 3
  double headingDeg = 0.0;       // aircraft variable 54, unit code 63, index 0
};

extern AuxSnapshot AuxSnap;
extern double AuxSlotHeld[frame::xchg::kSlotCount];

// The module's exchanger client (module.cpp).
extern frame::DataExchanger& AuxExchangerClient();

void AuxTakeSnapshot();
// Running engines in the snapshot (value above 50).
int RunningEngines(const AuxSnapshot& snapshot);
double FuelKg(const AuxSnapshot& snapshot);

// A held slot as this step read it: the slot's value, or its last good value on a refused read.
double HeldSlot(int slot);
// A plain reading of this step: -1.0 when refused.
double PlainSlot(int slot);
// The held-read rule: a refused or non-finite reading keeps `previous`.
double HeldReading(double reading, double previous);

}  // namespace auxgauge
