#include "indicators.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t SORB_key_pnp_zk_sel = 0;
VK_PROBE(SORB_key_pnp_zk_sel);
int32_t SORB_iku_left_key = 0;
VK_PROBE(SORB_iku_left_key);
int32_t SORB_iku_right_key = 0;
VK_PROBE(SORB_iku_right_key);
int32_t SORB_iku_2p_left_key = 0;
VK_PROBE(SORB_iku_2p_left_key);
int32_t SORB_iku_2p_right_key = 0;
VK_PROBE(SORB_iku_2p_right_key);
double SORB_pnp_l_kurs_zad = 0.0;
VK_PROBE(SORB_pnp_l_kurs_zad);
double SORB_pnp_p_kurs_zad = 0.0;
VK_PROBE(SORB_pnp_p_kurs_zad);
int8_t SORB_pnp_l_rezim = 0;
VK_PROBE(SORB_pnp_l_rezim);
double SORB_absu_pnp_l_zpu = 0.0;
VK_PROBE(SORB_absu_pnp_l_zpu);
double SORB_absu_pnp_p_zpu = 0.0;
VK_PROBE(SORB_absu_pnp_p_zpu);

}  // namespace navcomplex
