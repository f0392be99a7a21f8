// Autothrottle panel and throttle levers: its switches, selectors and test counters (the panel
// joins later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t
    AT_ON;  // autothrottle engaged; saved as SORB_at_on (never restored), published "AT_ON"
extern int32_t SORB_at_podg_key;  // autothrottle power switch
extern int8_t SORB_at_kanal_key;  // channel selector: 0 lower, 1 middle, 2 upper
extern int32_t SORB_at_g1;        // engine channel switches, 0/1
extern int32_t SORB_at_g2;
extern int32_t SORB_at_g3;
extern int8_t SORB_at_rezim;        // mode 0..4
extern int32_t SORB_at_usi_key;     // airspeed source: 1 the captain's indicator, 0 the copilot's
extern double SORB_at_usi_ind_pos;  // captain's selected speed, km/h 125..1000
extern double SORB_at_usi_2p_ind_pos;  // copilot's selected speed
extern int8_t SORB_pnp_p_perekl;       // right situation-indicator mode selector 0..4
extern int8_t SORB_stu_control_dig;    // flight-director test countdown, ticks
extern int8_t SORB_at_control_dig;     // channel-lamp test countdown, ticks
extern int8_t SORB_at_control_dig_1;   // channel-lamp test hold counter 0..101

// ---- published: none until the model lands (published names are given above).

extern int32_t AtPowerCoverOpen;  // not saved: power switch cover, 1 open
extern int32_t AtCoverOpenTicks;  // not saved: ticks before the open covers close

}  // namespace navcomplex
