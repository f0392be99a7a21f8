// Navigation-computer control panels, plotter and annunciators: the control panel (switches,
// counter selector, turn-anticipation preset, coordinate correction), the desired-track setters,
// the wind and variation panel, the map angle, the track plotter and the computer's lamps.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// Navigation computer: NvuSpeedValid, NvuRsbnCorrectionOn, NvuPowered (0/1), the coordinate sets
// (m), the working set SORB_nvu_rab_kompl, the turn trigger SORB_nvu_smen_trig_2, the computed
// wind NvuWindSpeed (km/h) and NvuWindDirection (degrees), the desired tracks and the map angle;
// the standby set's track setter and offset buttons, the working set's offset buttons and the map
// angle setter tell the computer of each key by hand (NvuStandbyKeyed, NvuBeaconKeyed), and the
// correction switch of its turning on (NvuCorrectionSwitchedOn).
// Doppler: DissFailed (memory mode). Heading system: BusPower. Lamp test: VK730_KONTR_LAMP.
// Autopilot: SORB_ap_kren_rezim; navigation add-on: K58GpsSource.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t SORB_nvu_v51_key_set;    // computer power switch, 0/1
extern int32_t SORB_nvu_v51_key_scisl;  // dead-reckoning switch
extern int32_t SORB_nvu_v51_key_korr;   // radio-correction switch
extern int8_t SORB_nvu_v51_per_left;    // counter selector -4..4
extern int8_t
    SORB_nvu_v51_per_lbu;  // turn-anticipation preset -1..5 (steps of 5 km; -1 manual set change)
extern int32_t SORB_nvu_smena_trig;  // manual set change armed
extern int32_t SORB_nvu_v52_d_on;    // plotter drums shown
extern int32_t Ip3PowerSwitch;       // not saved: plotter power switch
extern int32_t Ip3ScaleSwitch;       // not saved: plotter scale switch
// The copy of the counter selector the extra counter reads, made once a tick (-4..4).
extern int8_t NvuV51SelectorCopy;
// The control panel's lamp copies of NvuSpeedValid and NvuRsbnCorrectionOn (0/1).
extern int32_t NvuV51SpeedLamp;
extern int32_t NvuV51CorrectionLamp;

// Wind panel (not saved): the wind speed setter (km/h, 0..300), the wind direction setter
// (degrees, 0..360), the magnetic variation (degrees, -99..99); the variation counters (+, -) with
// two drums each, the shown wind direction and speed counters (x 100) with three drums each, and
// the shutters at 234, 28 [0] and 304, 28 [1].
extern double NvuV57WindSpeed, NvuV57WindDirection, NvuV57Variation;
extern int32_t NvuV57VariationCounter[2];
extern int32_t NvuV57VariationDrum[2][2];
extern int32_t NvuV57DirectionCounter, NvuV57SpeedCounter;
extern int32_t NvuV57DirectionDrum[3], NvuV57SpeedDrum[3];
extern int32_t NvuV57Shutter[2];
// Plotter (not saved): lateral limit (km), along-track range (km), pen shifts across and along
// (km), along-track offset (km, +91 at each change of the working set), the across position
// before the scale switch (km), the working set seen at the last active tick, the edge lamp.
extern double Ip3LateralLimit, Ip3AlongMin, Ip3AlongMax;
extern double Ip3ShiftAcross, Ip3ShiftAlong, Ip3AlongOffset, Ip3Across;
extern int32_t Ip3LastWorkingSet;
extern int32_t Ip3EdgeLamp;
// Annunciator flags (0/1): "NVU_Tablo_1"'s six lamps and the single lamps "_b" to "_g", in the
// order b, c, d, e, f, g; and "NVU_Tablo_SNS".
extern int32_t NvuTablo1Lamp[6];
extern int32_t NvuTablo1bLamp[6];
extern int32_t NvuTabloSnsLamp;

// ---- published ----------------------------------------------------------------------------------
// Written here for the computer, which reads them at its next run: SORB_nvu_smena_kompl (set
// change request) and the copies of the control panel's switches: dead reckoning and radio
// correction (0/1) and the turn-anticipation preset (-1..5).
extern int32_t NvuDeadReckoningOn;
extern int32_t NvuCorrectionSwitch;
extern int8_t NvuTurnPreset;
// The wind in use for memory mode: km/h and degrees.
extern double NvuWindSpeedSet;
extern double NvuWindDirectionSet;
// The plotter pen, km: along (NVU_V52_S) and across (NVU_V52_Z), published as named variables.
extern double NVU_V52_Z;
extern double NVU_V52_S;
// The desired-track setters of sets 1 and 2: the track x 1000 and the drums it shows. The route
// files load them on a stage change and the panel state restores them.
extern int32_t NvuZpu1Counter, NvuZpu1Digit1, NvuZpu1Digit2, NvuZpu1Digit3, NvuZpu1Digit4;
extern int32_t NvuZpu2Counter, NvuZpu2Digit1, NvuZpu2Digit2, NvuZpu2Digit3, NvuZpu2Digit4;
// Exchanger slot 55 (the turn lamp, 1.0 lit) whenever the "NVU_Tablo_1_g" lamp is drawn.

// Gauge group, once a tick: the set-change knob and the copies the computer reads.
void NvuV51PultUpdate();
void NvuV57PultUpdate();
void NvuTablo1Update();
void NvuTablo1bUpdate();
void Ip3PultUpdate();

// ---- formulas -----------------------------------------------------------------------------------
// An angle after a step of a setter: +360 when it falls below 0 (or to 0 with `zeroWraps`), -360
// when it rises above 360.
double StepAngle(double angle, double step, bool zeroWraps);
// The correction button's quantity for a selector position, and its small and large steps (m);
// nullptr for selector 0 or a position outside -4..4.
struct CorrectionTarget {
  double* value = nullptr;
  double smallStep = 0.0;
  double largeStep = 0.0;
};
CorrectionTarget CorrectionTargetOf(int32_t selector);
// The plotter's pen: across and along (km) from the working Z and S (m).
struct PenPosition {
  double across = 0.0;  // after the clamp, before the scale switch
  double shownAcross = 0.0;
  double shownAlong = 0.0;
  bool edge = false;
};
PenPosition PlotterPen(double z, double s, double shiftAcross, double lateralLimit, double alongMin,
                       double alongMax, bool scaleOn);

sdk::GaugeHeader* NvuV51PultGauge();
sdk::GaugeHeader* NvuV140PultGauge();
sdk::GaugeHeader* NvuV57PultGauge();
sdk::GaugeHeader* UgolKartyGauge();
sdk::GaugeHeader* Ip3PultGauge();
sdk::GaugeHeader* NvuTablo1Gauge();
sdk::GaugeHeader* NvuTablo1bGauge();
sdk::GaugeHeader* NvuTablo1cGauge();
sdk::GaugeHeader* NvuTablo1dGauge();
sdk::GaugeHeader* NvuTablo1eGauge();
sdk::GaugeHeader* NvuTablo1fGauge();
sdk::GaugeHeader* NvuTablo1gGauge();
sdk::GaugeHeader* NvuTabloSnsGauge();

}  // namespace navcomplex
