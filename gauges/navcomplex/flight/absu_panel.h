// Autopilot control panel and power switch: its switches, cover, lamps, selector and pitch
// wheel (the panel joins later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t
    AZS_SAU_STU;  // autopilot power switch; saved as SORB_azs_sau_stu, published "AZS_SAU_STU"
extern int32_t SORB_azs_sau_stu_kry;        // its guard, 1 open
extern int32_t SORB_absu_pult_key_kren;     // roll channel switch
extern int32_t SORB_absu_pult_key_tang;     // pitch channel switch
extern int32_t SORB_absu_pult_key_p_nav;    // navigation arming switch
extern int32_t SORB_absu_podg_nav;          // navigation modes armed
extern int32_t SORB_absu_pult_key_p_pos;    // approach arming switch
extern int32_t SORB_absu_podg_pos;          // approach armed
extern int32_t SORB_absu_pult_key_str;      // flight director switch
extern int32_t SORB_absu_pult_key_bolt;     // turbulence switch
extern int32_t SORB_absu_pult_kolpak_n;     // cover of the turbulence switch
extern int32_t SORB_absu_pult_lamp_sbr_pr;  // mode-cancel lamp, 1 lit
extern int32_t SORB_absu_pult_lamp_stab;    // stabilisation lamp, 1 lit
extern int8_t SORB_absu_pult_perekl;        // situation-indicator selector: 0 left, 2 right
extern double SORB_absu_pult_tang_zad;      // pitch wheel, degrees -17..17

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
