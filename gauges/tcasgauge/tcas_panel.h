// The control panel's state and the circuit breakers: the power key, the mode selector, range,
// altitude window, flight-level and ident counters, and the four breakers with their eight gauges
// (two sets). The panel gauge "TCAS_Pult" and the test readout "DigTest" are here as tables; their
// drawing and mouse areas join with the panel's update.
//
// Reads from other systems: the configuration's initial breaker states (tcas_config).
// Owns (the ranges the saved state is held to):
//   tcas_pult_key              power key, 0 off, 1 on
//   tcas_perekl_prav_pos       mode selector 0..7: 1 test, 2 standby, 3 on, 4 altitude, 5 VFR,
//                              6 TA only, 7 TA/RA; 0 after the system stops
//   tcas_perekl_prav_pos_old   the selector as seen on the previous tick, 0..7
//   tcas_rezim_per             the mode taken from the selector, 0..7
//   azs_var_1, azs_var_2, azs_proc, azs_otv   breakers VAR 1, VAR 2, processor, transponder, 0/1
//   TcasRangeIndex             display range 0..3 (3, 5, 10, 15 nm)
//   TcasWindowMode             altitude window 0 normal, 1 above, 2 below
//   TcasFlMode, TcasFlCounter  flight-level mode (0/1) and its counter 0..100
//   TcasIdentTicks             ident counter, ticks
// Publishes: the breaker gauges' frames.
#pragma once

#include <cstdint>

#include "sdk/panels.h"

namespace tcasgauge {

inline constexpr int32_t kSelectorTest = 1;
inline constexpr int32_t kSelectorStandby = 2;
inline constexpr int32_t kSelectorVfr = 5;
inline constexpr int32_t kSelectorMax = 7;
inline constexpr int32_t kRangeIndexMax = 3;

extern int32_t tcas_pult_key;
extern int32_t tcas_perekl_prav_pos;
extern int32_t tcas_perekl_prav_pos_old;
extern int32_t tcas_rezim_per;
extern int32_t azs_var_1;
extern int32_t azs_var_2;
extern int32_t azs_proc;
extern int32_t azs_otv;
extern int32_t TcasRangeIndex;
extern int32_t TcasWindowMode;
extern int32_t TcasFlMode;
extern int32_t TcasFlCounter;
extern int32_t TcasIdentTicks;

// The display range in nm of a range index (outside 0..3 the nearest end).
double RangeNm(int32_t rangeIndex);

// The gauges of the panel and the breakers.
sdk::GaugeHeader* TcasPultGauge();
sdk::GaugeHeader* DigTestGauge();
sdk::GaugeHeader* AzsVar1Gauge();
sdk::GaugeHeader* AzsVar2Gauge();
sdk::GaugeHeader* AzsProcGauge();
sdk::GaugeHeader* AzsOtvGauge();
sdk::GaugeHeader* AzsVar1mGauge();
sdk::GaugeHeader* AzsVar2mGauge();
sdk::GaugeHeader* AzsProcmGauge();
sdk::GaugeHeader* AzsOtvmGauge();

}  // namespace tcasgauge
