// Exterior lights and the nose-wheel range selector (the lights join later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int8_t SORB_azs_fary_rezim_k;  // wing landing-light selector: 2 landing, 1 off, 0 taxi
extern int8_t SORB_azs_fary_rezim_f;  // fuselage landing-light selector
extern int32_t SORB_azs_fary_k;       // wing landing lights extended
extern int32_t SORB_azs_fary_f;       // fuselage landing lights extended
extern int32_t SORB_azs_fary_pol;     // flight-light switch
extern int32_t
    AZS_KOLESO;  // nose-wheel range, 1 small; saved as SORB_azs_koleso, published "AZS_KOLESO"
extern int32_t SORB_azs_koleso_kry;  // its guard, 1 open
extern int32_t NavLightsState;       // not saved: navigation lights as shown
extern int32_t BeaconLightState;     // not saved: beacon as shown

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
