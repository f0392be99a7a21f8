#include "kursmp.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t SORB_kurs_mp_pult1_key_vor = 1;
VK_PROBE(SORB_kurs_mp_pult1_key_vor);
int32_t SORB_kurs_mp_pult1_key_avto = 0;
VK_PROBE(SORB_kurs_mp_pult1_key_avto);
int32_t SORB_kurs_mp_pult1_key_km = 1;
VK_PROBE(SORB_kurs_mp_pult1_key_km);
int32_t SORB_kurs_mp_pult2_key_vor = 1;
VK_PROBE(SORB_kurs_mp_pult2_key_vor);
int32_t SORB_kurs_mp_pult2_key_avto = 0;
VK_PROBE(SORB_kurs_mp_pult2_key_avto);
int32_t SORB_kurs_mp_pult2_key_km = 1;
VK_PROBE(SORB_kurs_mp_pult2_key_km);
uint32_t SORB_kurs_pult_chastota_2 = 1390;
VK_PROBE(SORB_kurs_pult_chastota_2);
int32_t SORB_kurs_mp_selekt_key_rsbn = 0;
VK_PROBE(SORB_kurs_mp_selekt_key_rsbn);
int32_t SORB_kurs_mp_selekt_key_den = 0;
VK_PROBE(SORB_kurs_mp_selekt_key_den);
int32_t SORB_kurs_mp_selekt_key_marsh = 0;
VK_PROBE(SORB_kurs_mp_selekt_key_marsh);
int32_t SORB_azs_dme_1_2 = 0;
VK_PROBE(SORB_azs_dme_1_2);
int32_t SORB_azs_dme_1_2_2p = 0;
VK_PROBE(SORB_azs_dme_1_2_2p);
int32_t MarkerOuter = 0;
VK_PROBE(MarkerOuter);
int32_t MarkerMiddle = 0;
VK_PROBE(MarkerMiddle);
int32_t MarkerInner = 0;
VK_PROBE(MarkerInner);

}  // namespace navcomplex
