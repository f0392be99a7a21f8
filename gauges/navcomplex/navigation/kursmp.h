// VOR/ILS receivers and DME: their panel keys, the second receiver's frequency, the DME
// selectors and the marker flags (the receivers' model joins later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t SORB_kurs_mp_pult1_key_vor;  // NAV 1 panel keys, 0/1
extern int32_t SORB_kurs_mp_pult1_key_avto;
extern int32_t SORB_kurs_mp_pult1_key_km;
extern int32_t SORB_kurs_mp_pult2_key_vor;  // NAV 2 panel keys, 0/1
extern int32_t SORB_kurs_mp_pult2_key_avto;
extern int32_t SORB_kurs_mp_pult2_key_km;
extern uint32_t SORB_kurs_pult_chastota_2;    // NAV 2 frequency as four digits (1390: 113.90 MHz)
extern int32_t SORB_kurs_mp_selekt_key_rsbn;  // selector panel keys, 0/1
extern int32_t SORB_kurs_mp_selekt_key_den;
extern int32_t SORB_kurs_mp_selekt_key_marsh;
extern int32_t SORB_azs_dme_1_2;     // captain's distance source: 0 DME 1, 1 RSBN, 2 DME 2
extern int32_t SORB_azs_dme_1_2_2p;  // copilot's distance source
extern int32_t MarkerOuter;          // not saved: outer marker received, 0/1
extern int32_t MarkerMiddle;         // not saved: middle marker received
extern int32_t MarkerInner;          // not saved: inner marker received

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
