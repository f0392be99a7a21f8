// Barometric altimeters: the pressure settings, the electronic altimeters' breakers and the
// altitude-alert countdown (the altimeters join later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern double SORB_koh_zad_pos;      // UVID pressure setting, hPa 693..1074
extern double SORB_uvo_koh_zad_pos;  // UVO pressure setting, mm Hg 520..806
extern int32_t SORB_azs_vbe_1;       // VBE_1 breaker
extern int32_t SORB_azs_vbe_2;       // VBE_2 breaker
extern int32_t VbeAlertTicks;        // not saved: VBE_1 altitude-alert countdown, ticks
extern double UvoAltitude;           // not saved: altitude for 760 mm Hg, metres

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
