// Automatic stabilizer setting: the stabilizer position and the preset selector (the setting
// joins later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern double SORB_stab_pos_zad;   // stabilizer position 0..16384, sent by the secondary callback
extern int8_t SORB_absu_zad_stab;  // preset selector 0..2
extern int32_t SORB_absu_zad_stab_ruchn;  // manual stabilizer control on (guarded switch)

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
