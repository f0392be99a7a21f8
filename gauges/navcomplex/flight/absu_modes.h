// Autopilot mode logic: engaged channels and the selected and engaged modes (the logic joins
// later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t
    AP_KREN_ON;  // roll channel engaged; saved as SORB_ap_kren_on, published "AP_KREN_ON"
extern int32_t
    AP_TANG_ON;  // pitch channel engaged; saved as SORB_ap_tang_on, published "AP_TANG_ON"
extern int32_t SORB_ap_rysk_on;        // yaw damper channel engaged
extern int8_t SORB_ap_kren_rezim;      // engaged roll mode 0..7
extern int8_t SORB_ap_tang_rezim;      // engaged pitch mode 0..7
extern int8_t SORB_stu_kren_rezim;     // selected roll mode 0..8
extern int8_t SORB_stu_tang_rezim;     // selected pitch mode 0..7
extern int32_t AbsuBoosterLossSignal;  // not saved: both channels dropped this update, 0/1

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
