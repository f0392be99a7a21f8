// The control panel and the circuit breakers: the power key, the mode selector, range, altitude
// window, flight-level and ident buttons, the transponder selector and code knobs, and the panel's
// display, drawn by the gauge callback of "TCAS_Pult" (160 mm) on the draw service into its drawing
// element of 406 x 248 pixels (two pixels a panel unit); the four breakers with their eight gauges
// (two sets); and the test readout "DigTest". TcasPanelUpdate reads the transponder code back from
// the simulator each tick.
//
// Reads from other systems: the configuration's initial breaker states (tcas_config); token 38,
//   the simulator's transponder code as four 4-bit digits; the threat logic's TcasWorking,
//   TcasMode (effective mode), TcasTestTicks, TcasOwnFl, TcasPressureAltFt, TcasAltCorrection and
//   the first slot's altitude (tcas_core).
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
//   TcasTransponderSelector    transponder 0 or 1 (shown as 1 or 2)
//   TcasCodeDigit[4]           the code's thousands, hundreds, tens and ones, 0..15 as read
//   TcasTransponderCode        the code as a decimal number (1000 x thousands + ... + ones)
// Publishes: the breaker gauges' frames; the key events 0x10073..0x10076 (a code digit up) and
//   0x10397..0x1039A (down), value 0, to the simulator.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "platform/drawing.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL tcasgauge {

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
extern int32_t TcasTransponderSelector;
extern int32_t TcasCodeDigit[4];
extern int32_t TcasTransponderCode;

inline constexpr int32_t kFlCounterFull = 100;
inline constexpr int32_t kIdentTicks = 360;    // 20 s
inline constexpr int32_t kTestCodeTicks = 36;  // the test shows 8888 this long
inline constexpr uint32_t kKeyDigitUp[4] = {0x10073, 0x10074, 0x10075, 0x10076};
inline constexpr uint32_t kKeyDigitDown[4] = {0x10397, 0x10398, 0x10399, 0x1039A};

// Each tick after the threat logic: the transponder code from token 38.
void TcasPanelUpdate();
// The panel's display on a surface of width x height pixels: what the gauge callback draws.
void TcasPanelDraw(platform::DrawingSurface& surface, int32_t width, int32_t height);
// At deinitialisation: the display's picture lets go of the bitmap it keeps.
void TcasPanelRelease();
// The four digits of a code word (4 bits each, thousands in bits 12..15) and the code they make.
void TransponderDigits(uint32_t word, int32_t (&digits)[4], int32_t& code);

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
