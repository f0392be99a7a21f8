// Autopilot pitch channel, trim and column: the mode references, the glide-path means and
// the actuator and trim positions (the channel joins later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern double SORB_absu_v_zad;          // airspeed reference of mode 4, km/h
extern double SORB_absu_glis_tang_sr;   // mean pitch on the glide path
extern double SORB_absu_vysota_zad;     // altitude reference of mode 5, metres
extern double SORB_absu_m_zad;          // Mach reference of mode 3
extern double SORB_absu_glis_dif_usr;   // glide-slope deviation rate, averaged
extern double SORB_absu_glis_otkl_usr;  // lagged glide-slope deviation
extern double SORB_absu_glis_vy_sr;     // mean vertical speed on the glide path, m/s -5..-2.5
extern double SORB_absu_glis_tang_zad;  // glide pitch, degrees -5..10
extern double SORB_absu_m_tang_zad;     // pitch of the Mach hold
extern double SORB_absu_h_tang_zad;     // pitch of the altitude hold
extern double SORB_absu_v_tang_zad;     // pitch of the airspeed hold
extern double SORB_absu_uhod_tang_zad;  // go-around pitch
extern double SORB_lin_dps_met;         // trim mechanism position -134..90
extern double SORB_ra56_pos_f;          // pitch steering actuator position
extern double AbsuHeight614;            // not saved: host token 614 as the pitch channel read it
extern double AbsuElevatorDemand;       // not saved: |elevator command| x 0.006104, 0..100

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
