// Flight-data recorder panel: its switches and the nine digit wheels (the recorder joins
// later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t SORB_msrp_key_1;  // recording switches, 0/1
extern int32_t SORB_msrp_key_2;
extern int32_t SORB_msrp_key_3;   // guarded fast-rate switch
extern int8_t SORB_msrp_pult_n0;  // digit wheels 0..9, left to right
extern int8_t SORB_msrp_pult_n1;
extern int8_t SORB_msrp_pult_n2;
extern int8_t SORB_msrp_pult_n3;
extern int8_t SORB_msrp_pult_n4;
extern int8_t SORB_msrp_pult_n5;
extern int8_t SORB_msrp_pult_n6;
extern int8_t SORB_msrp_pult_n7;
extern int8_t SORB_msrp_pult_n8;

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
