#include "breakers.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t AuaspTestTimer = 0;
VK_PROBE(AuaspTestTimer);

int32_t SORB_azs_dek_1 = 0;
VK_PROBE(SORB_azs_dek_1);
int32_t SORB_azs_dek_2 = 0;
VK_PROBE(SORB_azs_dek_2);
int32_t SORB_azs_dek_3 = 0;
VK_PROBE(SORB_azs_dek_3);
int32_t SORB_azs_ukv_1 = 0;
VK_PROBE(SORB_azs_ukv_1);
int32_t SORB_azs_ukv_2 = 0;
VK_PROBE(SORB_azs_ukv_2);
int32_t SORB_azs_ark_vor_1 = 0;
VK_PROBE(SORB_azs_ark_vor_1);
int32_t SORB_azs_ark_vor_2 = 0;
VK_PROBE(SORB_azs_ark_vor_2);
int32_t SORB_azs_koleso_on = 0;
VK_PROBE(SORB_azs_koleso_on);
int32_t SORB_azs_koleso_on_kry = 1;
VK_PROBE(SORB_azs_koleso_on_kry);
int32_t SORB_azs_auasp = 0;
VK_PROBE(SORB_azs_auasp);
int32_t SORB_azs_uvid = 0;
VK_PROBE(SORB_azs_uvid);
int32_t SORB_azs_eup = 0;
VK_PROBE(SORB_azs_eup);
int32_t SORB_azs_kurs_mp1 = 0;
VK_PROBE(SORB_azs_kurs_mp1);
int32_t SORB_azs_kurs_mp2 = 0;
VK_PROBE(SORB_azs_kurs_mp2);
int32_t SORB_azs_ark_1 = 0;
VK_PROBE(SORB_azs_ark_1);
int32_t SORB_azs_ark_2 = 0;
VK_PROBE(SORB_azs_ark_2);
int32_t SORB_azs_prod_upr = 0;
VK_PROBE(SORB_azs_prod_upr);
int32_t SORB_azs_prod_upr_kry = 1;
VK_PROBE(SORB_azs_prod_upr_kry);
int32_t AZS_SIRENA = 1;
VK_PROBE(AZS_SIRENA);
VK_PROBE_NAMED("SORB_azs_sirena", AZS_SIRENA);  // the name it is saved under
int32_t AZS_DINAMIK = 1;
VK_PROBE(AZS_DINAMIK);
VK_PROBE_NAMED("SORB_azs_dinamik", AZS_DINAMIK);  // the name it is saved under
int32_t ABSU_BUST_1_KEY = 0;
VK_PROBE(ABSU_BUST_1_KEY);
VK_PROBE_NAMED("SORB_absu_bust_1_key", ABSU_BUST_1_KEY);  // the name it is saved under
int32_t ABSU_BUST_2_KEY = 0;
VK_PROBE(ABSU_BUST_2_KEY);
VK_PROBE_NAMED("SORB_absu_bust_2_key", ABSU_BUST_2_KEY);  // the name it is saved under
int32_t ABSU_BUST_3_KEY = 0;
VK_PROBE(ABSU_BUST_3_KEY);
VK_PROBE_NAMED("SORB_absu_bust_3_key", ABSU_BUST_3_KEY);  // the name it is saved under
int32_t ABSU_BUST_KRY = 1;
VK_PROBE(ABSU_BUST_KRY);
VK_PROBE_NAMED("SORB_absu_bust_kry", ABSU_BUST_KRY);  // the name it is saved under
int32_t SORB_fice_spu = 0;
VK_PROBE(SORB_fice_spu);
int32_t SORB_fice_sgs = 0;
VK_PROBE(SORB_fice_sgs);
int32_t SORB_fice_sd75_1 = 0;
VK_PROBE(SORB_fice_sd75_1);
int32_t SORB_fice_sd75_2 = 0;
VK_PROBE(SORB_fice_sd75_2);
int32_t SORB_fice_mars = 0;
VK_PROBE(SORB_fice_mars);
int32_t SORB_fice_vent_l = 0;
VK_PROBE(SORB_fice_vent_l);
int32_t SORB_fice_vent_p = 0;
VK_PROBE(SORB_fice_vent_p);
int8_t SORB_fice_obogr_1 = 1;
VK_PROBE(SORB_fice_obogr_1);
int8_t SORB_fice_obogr_2 = 1;
VK_PROBE(SORB_fice_obogr_2);
int8_t SORB_fice_obogr_3 = 1;
VK_PROBE(SORB_fice_obogr_3);
int32_t AgrPowerSwitch = 0;
VK_PROBE(AgrPowerSwitch);
int32_t PitotHeatState = 0;
VK_PROBE(PitotHeatState);
int32_t PanelLightState = 0;
VK_PROBE(PanelLightState);
int8_t AuaspTestSwitch = 1;
VK_PROBE(AuaspTestSwitch);

}  // namespace navcomplex
