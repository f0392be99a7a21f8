// Heading-system panels: the mode, correction, consumer and latitude controls, the
// gyro-unit power and correction switches and the variation setters (the panels' gauges join
// later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int8_t SORB_tks_pult_rezim;          // -1 magnetic slaving, 0 free gyro, +1 true heading
extern int32_t SORB_tks_pult_korr_agr;      // unit under correction: 1 gyro unit 1, 0 unit 2
extern int32_t SORB_tks_pult_potreb;        // unit feeding the consumers: 1 gyro unit 1, 0 unit 2
extern int32_t SORB_tks_pult_ist_schir;     // latitude-source switch (its image only)
extern double SORB_tks_schirota_zad;        // set latitude, degrees -90..90
extern int32_t SORB_azs_ga1_vkl;            // gyro unit 1 power switch
extern int32_t SORB_azs_ga2_vkl;            // gyro unit 2 power switch
extern int32_t SORB_azs_tks_korr_bgmk_o;    // magnetic correction unit 1 switch
extern int32_t SORB_azs_tks_korr_bgmk_k;    // magnetic correction unit 2 switch
extern int32_t SORB_azs_tks_arret_o;        // bank stabilisation of gyro unit 1 (main)
extern int32_t SORB_azs_tks_arret_k;        // bank stabilisation of gyro unit 2 (standby)
extern int32_t SORB_azs_tks_obogrev;        // heating switch
extern int32_t SORB_azs_tks_pnp_gmk_left;   // left HSI mode switch: 1 gyro heading, 0 corrected
extern int32_t SORB_azs_tks_pnp_gmk_right;  // right HSI mode switch
extern double SORB_km5_v1_sklon;            // magnetic variation of panel 1, degrees -175..175
extern double SORB_km5_v2_sklon;            // magnetic variation of panel 2
extern int8_t TksAlignButton;               // not saved: 1 normally, 120 while the alignment acts
extern int16_t TksAlignTicks;               // not saved: ticks the alignment still acts
extern int8_t TksCorrButtonPressed;         // not saved: correction button -1, 0, +1
extern int32_t TksGa1PowerSwitch;           // not saved: copy of the gyro unit 1 power switch
extern int32_t TksGa2PowerSwitch;           // not saved: copy of the gyro unit 2 power switch

// ---- published: none until the model lands (published names are given above).

extern int16_t TksLatitudeWindowTicks;  // not saved: latitude readout shown while 2 or more
extern int16_t TksCorrButtonTicks;  // not saved: ticks before the correction button returns

}  // namespace navcomplex
