// Radio altimeters: two altimeters ("RV_5M_1", "RV_5M_2") showing the height above ground in
// metres 0..850 with the slant of pitch and bank, a ground-zero calibration and a warm-up offset
// after power-up; a decision-height index, lamp and (first altimeter only) aural alert, a failure
// flag and a test button; their breakers "AZS_RV_5M_1" and "AZS_RV_5M_2". The first altimeter
// feeds the autopilot, the warnings and the recorder.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// BusPower (heading system): gates the decision-height lamps. Host tokens 614 (radio height,
// metres), 77 (pitch, degrees), 79 (bank, degrees 0..360), 60 (on ground), 342 (static pressure
// x 16, hPa), 1 (tick counter).

// ---- owned; the SORB_ values are saved with the flight under their own names ------------------
extern int32_t SORB_rv_5m_num1_azs_rv;   // radio altimeter 1 breaker
extern int32_t SORB_rv_5m_num2_azs_rv;   // radio altimeter 2 breaker
extern double SORB_rv_5m_num1_warn_alt;  // decision height, metres 0..750
extern double SORB_rv_5m_num2_warn_alt;
extern double SORB_rv_5m_num1_alt_0;  // ground-zero offset, metres
extern double SORB_rv_5m_num2_alt_0;
// Not saved: warm-up offsets, metres 0..4000 (4000 at start, falling 4 per powered tick).
extern int32_t SORB_rv_5m_num1_progr_alt;
extern int32_t SORB_rv_5m_num2_progr_alt;
extern int32_t Rv5m1TestButton, Rv5m2TestButton;  // test buttons held, 0/1
extern int8_t Rv5m1ZeroTicks, Rv5m2ZeroTicks;     // powered ticks on the ground left to calibrate
extern double Rv5m1RawHeight, Rv5m2RawHeight;     // the raw height taken for calibration, metres
extern double RV5_ALT_M;                          // height shown by altimeter 1, metres 0..850
extern double Rv5m2Height;                        // height shown by altimeter 2 (while drawn)
extern int32_t Rv5m1BelowDh, Rv5m2BelowDh;        // powered and below the decision height
extern int32_t RV5_BLENK;                         // altimeter 1 failure flag shown, 0/1
extern int32_t Rv5m2Flag;                         // altimeter 2 failure flag shown, 0/1
extern double Rv5m1PressureAltitude, Rv5m2PressureAltitude;  // from token 342, metres
// Altimeter 1's decision-height alert: armed while above, 19 cycles of 4 ticks below.
extern int32_t Rv5m1AlertArmed, Rv5m1AlertCount, Rv5m1AlertPhase, Rv5m1AlertOffset;
extern int32_t Rv5m1Alert;  // the alert sounds, 0/1

// ---- published --------------------------------------------------------------------------------
// For the autopilot, the warnings and the recorder: altimeter 1 powered and its flag hidden (0/1);
// the test (below the decision height while valid); the height, 3000.0 while not valid.
extern int32_t Rv1Valid;
extern int32_t Rv1TestActive;
extern double AbsuRadioAltitude;
extern double Rv5m1AltitudeOut;  // the decision height, published as "PP_VPR_OUT"
// Named variables "RV5_ALT_M", "RV5_INDEX_M", "RV5_BLENK" and "AUASP_VC_LAMP" (cockpit
// variables); Rv5m1Alert starts the loudspeaker warning; Rv5m1BelowDh lights annunciator lamps.

// Module initialisation: the warm-up offsets at their maximum.
void Rv5m1Init();
void Rv5m2Init();
// Once per tick, after the autopilot panel's update, in this order.
void Rv5m1Update();
void Rv5m2Update();

sdk::GaugeHeader* Rv5m1Gauge();
sdk::GaugeHeader* Rv5m2Gauge();
sdk::GaugeHeader* AzsRv5m1Gauge();
sdk::GaugeHeader* AzsRv5m2Gauge();

// ---- formulas -----------------------------------------------------------------------------------
struct RadioHeightInputs {
  bool powered = false;
  bool test = false;
  double bank = 0.0;   // degrees 0..360
  double pitch = 0.0;  // degrees
  double raw = 0.0;    // token 614, metres
  double zeroOffset = 0.0;
  int32_t warmUp = 0;
};
// The height shown, metres 0..850: 0 unpowered, 15 under test, 850 banked beyond 89 degrees,
// else the slant-corrected raw height less the ground zero plus the warm-up offset.
double RadioHeight(const RadioHeightInputs& in);
// The decision-height knobs: 2.5 m steps from 0 to 100, 10 m steps from 100 to 750.
double DecisionHeightDown(double value);
double DecisionHeightUp(double value);
// The pressure altitude of a static pressure given as hPa x 16, metres.
double PressureAltitude(double pressureX16);

}  // namespace navcomplex
