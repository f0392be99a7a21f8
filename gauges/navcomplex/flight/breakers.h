// Circuit breakers and switches of the cockpit panels: the instruments' and radios' breakers,
// window heating and ventilation, cabin signs, sound switches, the guarded booster, nose-wheel
// steering and pitch-damper switches, and the outside navigation add-on's switches. A switch holds
// its state; the systems it feeds read it on their next tick.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// Tokens 13 (pitot heat) and 10 (panel lights), 0 or 1. Writes SORB_ap_rysk_on (autopilot) with
// the third booster switch.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t SORB_azs_dek_1;  // cabin sign switches
extern int32_t SORB_azs_dek_2;
extern int32_t SORB_azs_dek_3;
extern int32_t SORB_azs_ukv_1;  // VHF radio breakers
extern int32_t SORB_azs_ukv_2;
extern int32_t SORB_azs_ark_vor_1;  // dual-needle indicator sources: 1 VOR, 0 ADF
extern int32_t SORB_azs_ark_vor_2;
extern int32_t SORB_azs_koleso_on;      // nose-wheel steering switch
extern int32_t SORB_azs_koleso_on_kry;  // its guard, 1 open
extern int32_t SORB_azs_auasp;          // angle-of-attack indicator breaker
extern int32_t SORB_azs_uvid;           // UVID altimeter breaker
extern int32_t SORB_azs_eup;            // turn indicator breaker
extern int32_t SORB_azs_kurs_mp1;       // VOR/ILS receiver breakers
extern int32_t SORB_azs_kurs_mp2;
extern int32_t SORB_azs_ark_1;  // direction finder breakers
extern int32_t SORB_azs_ark_2;
extern int32_t SORB_azs_prod_upr;      // longitudinal-control switch
extern int32_t SORB_azs_prod_upr_kry;  // its guard, 1 open
extern int32_t AZS_SIRENA;  // siren sound switch; saved as SORB_azs_sirena, published "AZS_SIRENA"
extern int32_t
    AZS_DINAMIK;  // loudspeaker switch; saved as SORB_azs_dinamik, published "AZS_DINAMIK"
extern int32_t ABSU_BUST_1_KEY;  // booster switches; saved as SORB_absu_bust_1_key .. _3_key
extern int32_t ABSU_BUST_2_KEY;
extern int32_t ABSU_BUST_3_KEY;
extern int32_t ABSU_BUST_KRY;  // their guard, 1 open; saved as SORB_absu_bust_kry
extern int32_t SORB_fice_spu;  // intercom power
extern int32_t SORB_fice_sgs;  // cockpit equipment switches
extern int32_t SORB_fice_sd75_1;
extern int32_t SORB_fice_sd75_2;
extern int32_t SORB_fice_mars;  // recorder power
extern int32_t SORB_fice_vent_l;
extern int32_t SORB_fice_vent_p;
extern int8_t SORB_fice_obogr_1;  // window heating 0..2, 1 the middle
extern int8_t SORB_fice_obogr_2;
extern int8_t SORB_fice_obogr_3;
extern int32_t AgrPowerSwitch;   // not saved: standby attitude gyro power
extern int32_t PitotHeatState;   // not saved: pitot heat switch as shown
extern int32_t PanelLightState;  // not saved: panel light switch as shown
extern int8_t AuaspTestSwitch;   // not saved: angle-of-attack test switch 0..2, 1 the middle

extern int32_t AuaspTestTimer;  // not saved: angle-of-attack test countdown, ticks
// The outside navigation add-on's switches ("AZS_K58_N1", "AZS_NAV_K58_GPS"), read by the heading
// system's source selection: K58N1Switch 1 selects set 1, 0 set 2; K58GpsSource 2 selects the
// satellite receiver, for every reader.
extern int32_t K58N1Switch;
extern int8_t K58GpsSource;

// ---- published: the names given above.

// Gauge group, after the annunciator boards: the angle-of-attack test switch springs back to the
// middle 16 ticks after its last press.
void AuaspTestUpdate();

// The rules of the guarded switches, shared by the panel gauges and the virtual-cockpit icons.
// A left click on booster switch `index` (0..2) toggles it while the guard is open; the third also
// sets the autopilot's yaw-damper channel flag to its new state.
void BoosterSwitchClick(int index);
// A right click on the booster guard: a closed guard opens; an open one closes only over three
// switches that are on.
void BoosterGuardClick();
// The nose-wheel steering switch: left toggles it while its guard is open, right toggles the guard.
void SteeringSwitchClick(bool right);

}  // namespace navcomplex
