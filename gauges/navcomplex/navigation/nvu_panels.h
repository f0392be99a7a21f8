// Navigation-computer control panels and plotter: their switches and selectors (the panels'
// gauges join later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// Navigation computer: NvuSpeedValid, NvuRsbnCorrectionOn, NvuPowered (0/1).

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

// ---- published ----------------------------------------------------------------------------------
// Written here for the computer, which reads them at its next run: SORB_nvu_smena_kompl (set
// change request), NvuDeadReckoningOn, NvuCorrectionSwitch and NvuTurnPreset (-1..5).

// Gauge group, once a tick: the set-change knob and the copies the computer reads.
void NvuV51PultUpdate();

}  // namespace navcomplex
