// Navigation-computer control panels and plotter: their switches and selectors (the panels'
// gauges join later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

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

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
