#include "heading_panels.h"

#include "frame/probe.h"

namespace navcomplex {

int16_t TksLatitudeWindowTicks = 0;
VK_PROBE(TksLatitudeWindowTicks);
int16_t TksCorrButtonTicks = 0;
VK_PROBE(TksCorrButtonTicks);

int8_t SORB_tks_pult_rezim = 0;
VK_PROBE(SORB_tks_pult_rezim);
int32_t SORB_tks_pult_korr_agr = 0;
VK_PROBE(SORB_tks_pult_korr_agr);
int32_t SORB_tks_pult_potreb = 1;
VK_PROBE(SORB_tks_pult_potreb);
int32_t SORB_tks_pult_ist_schir = 1;
VK_PROBE(SORB_tks_pult_ist_schir);
double SORB_tks_schirota_zad = 52.0;
VK_PROBE(SORB_tks_schirota_zad);
int32_t SORB_azs_ga1_vkl = 0;
VK_PROBE(SORB_azs_ga1_vkl);
int32_t SORB_azs_ga2_vkl = 0;
VK_PROBE(SORB_azs_ga2_vkl);
int32_t SORB_azs_tks_korr_bgmk_o = 0;
VK_PROBE(SORB_azs_tks_korr_bgmk_o);
int32_t SORB_azs_tks_korr_bgmk_k = 0;
VK_PROBE(SORB_azs_tks_korr_bgmk_k);
int32_t SORB_azs_tks_arret_o = 0;
VK_PROBE(SORB_azs_tks_arret_o);
int32_t SORB_azs_tks_arret_k = 0;
VK_PROBE(SORB_azs_tks_arret_k);
int32_t SORB_azs_tks_obogrev = 0;
VK_PROBE(SORB_azs_tks_obogrev);
int32_t SORB_azs_tks_pnp_gmk_left = 0;
VK_PROBE(SORB_azs_tks_pnp_gmk_left);
int32_t SORB_azs_tks_pnp_gmk_right = 0;
VK_PROBE(SORB_azs_tks_pnp_gmk_right);
double SORB_km5_v1_sklon = 0.0;
VK_PROBE(SORB_km5_v1_sklon);
double SORB_km5_v2_sklon = 0.0;
VK_PROBE(SORB_km5_v2_sklon);
int8_t TksAlignButton = 1;
VK_PROBE(TksAlignButton);
int16_t TksAlignTicks = 0;
VK_PROBE(TksAlignTicks);
int8_t TksCorrButtonPressed = 0;
VK_PROBE(TksCorrButtonPressed);
int32_t TksGa1PowerSwitch = 0;
VK_PROBE(TksGa1PowerSwitch);
int32_t TksGa2PowerSwitch = 0;
VK_PROBE(TksGa2PowerSwitch);

}  // namespace navcomplex
