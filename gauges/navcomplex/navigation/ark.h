// Automatic direction finders: mode selectors, channel switches, the frequency wheels of
// both panels and the loop buttons (the receivers' model joins later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int8_t SORB_ark_1_vkl;  // mode: 0 off, 1 compass, 2 antenna, 3 loop
extern int8_t SORB_ark_2_vkl;
extern int32_t SORB_t_ark_1_key;  // channel switch: 0 left, 1 right
extern int32_t SORB_t_ark_2_key;
extern int8_t two_ark_1_pult_left_dig_s;   // panel 1 left 414.0 kHz: hundreds 1..16
extern int8_t two_ark_1_pult_left_dig_d;   // tens 0..9
extern int8_t two_ark_1_pult_left_dig_0;   // units and tenths 0..95
extern int8_t two_ark_1_pult_left_dig_dr;  // tenths digit
extern int8_t two_ark_1_pult_right_dig_s;  // panel 1 right 200.0 kHz
extern int8_t two_ark_1_pult_right_dig_d;
extern int8_t two_ark_1_pult_right_dig_0;
extern int8_t two_ark_1_pult_right_dig_dr;
extern int8_t two_ark_2_pult_left_dig_s;  // panel 2 left 368.0 kHz
extern int8_t two_ark_2_pult_left_dig_d;
extern int8_t two_ark_2_pult_left_dig_0;
extern int8_t two_ark_2_pult_left_dig_dr;
extern int8_t two_ark_2_pult_right_dig_s;  // panel 2 right 410.0 kHz
extern int8_t two_ark_2_pult_right_dig_d;
extern int8_t two_ark_2_pult_right_dig_0;
extern int8_t two_ark_2_pult_right_dig_dr;
extern int32_t Ark1LoopButton;  // not saved: 1 while the loop button is held
extern int32_t Ark2LoopButton;

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
