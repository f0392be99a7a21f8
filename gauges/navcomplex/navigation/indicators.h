// Situation and bearing indicators: their set headings, desired tracks, modes and needle
// sources (the indicators' model joins later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t SORB_key_pnp_zk_sel;  // master set heading: 0 the captain's, 1 the copilot's
extern int32_t SORB_iku_left_key;    // bearing indicator needle sources: 1 VOR, 0 ADF
extern int32_t SORB_iku_right_key;
extern int32_t SORB_iku_2p_left_key;  // the copilot's bearing indicator
extern int32_t SORB_iku_2p_right_key;
extern double SORB_pnp_l_kurs_zad;  // captain's set heading, degrees 0..360
extern double SORB_pnp_p_kurs_zad;  // copilot's set heading
extern int8_t SORB_pnp_l_rezim;     // captain's indicator mode 0..5
extern double SORB_absu_pnp_l_zpu;  // captain's desired track, degrees 0..360
extern double SORB_absu_pnp_p_zpu;  // copilot's desired track

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
