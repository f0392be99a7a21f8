#include "absu_panel.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t AZS_SAU_STU = 0;
VK_PROBE(AZS_SAU_STU);
VK_PROBE_NAMED("SORB_azs_sau_stu", AZS_SAU_STU);  // the name it is saved under
int32_t SORB_azs_sau_stu_kry = 1;
VK_PROBE(SORB_azs_sau_stu_kry);
int32_t SORB_absu_pult_key_kren = 0;
VK_PROBE(SORB_absu_pult_key_kren);
int32_t SORB_absu_pult_key_tang = 0;
VK_PROBE(SORB_absu_pult_key_tang);
int32_t SORB_absu_pult_key_p_nav = 0;
VK_PROBE(SORB_absu_pult_key_p_nav);
int32_t SORB_absu_podg_nav = 0;
VK_PROBE(SORB_absu_podg_nav);
int32_t SORB_absu_pult_key_p_pos = 0;
VK_PROBE(SORB_absu_pult_key_p_pos);
int32_t SORB_absu_podg_pos = 0;
VK_PROBE(SORB_absu_podg_pos);
int32_t SORB_absu_pult_key_str = 0;
VK_PROBE(SORB_absu_pult_key_str);
int32_t SORB_absu_pult_key_bolt = 0;
VK_PROBE(SORB_absu_pult_key_bolt);
int32_t SORB_absu_pult_kolpak_n = 0;
VK_PROBE(SORB_absu_pult_kolpak_n);
int32_t SORB_absu_pult_lamp_sbr_pr = 0;
VK_PROBE(SORB_absu_pult_lamp_sbr_pr);
int32_t SORB_absu_pult_lamp_stab = 0;
VK_PROBE(SORB_absu_pult_lamp_stab);
int8_t SORB_absu_pult_perekl = 0;
VK_PROBE(SORB_absu_pult_perekl);
double SORB_absu_pult_tang_zad = 0.0;
VK_PROBE(SORB_absu_pult_tang_zad);

}  // namespace navcomplex
