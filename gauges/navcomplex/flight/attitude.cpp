#include "attitude.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t SORB_azs_pkp_l = 0;
VK_PROBE(SORB_azs_pkp_l);
int32_t SORB_azs_pkp_p = 0;
VK_PROBE(SORB_azs_pkp_p);
int32_t SORB_azs_mgv_k = 0;
VK_PROBE(SORB_azs_mgv_k);
int32_t SORB_azs_bkk_pit = 0;
VK_PROBE(SORB_azs_bkk_pit);
int32_t SORB_azs_pkp_l_kry = 1;
VK_PROBE(SORB_azs_pkp_l_kry);
int32_t SORB_azs_pkp_p_kry = 1;
VK_PROBE(SORB_azs_pkp_p_kry);
int32_t SORB_azs_mgv_k_kry = 1;
VK_PROBE(SORB_azs_mgv_k_kry);
int32_t SORB_azs_bkk_pit_kry = 1;
VK_PROBE(SORB_azs_bkk_pit_kry);
int32_t SORB_azs_bkk_test_kry = 1;
VK_PROBE(SORB_azs_bkk_test_kry);
int8_t BkkTestSwitch = 1;
VK_PROBE(BkkTestSwitch);
int8_t BkkTestReturnTimer = 0;
VK_PROBE(BkkTestReturnTimer);
double SORB_pkp_l_tang_dop = 0.0;
VK_PROBE(SORB_pkp_l_tang_dop);
double SORB_pkp_p_tang_dop = 0.0;
VK_PROBE(SORB_pkp_p_tang_dop);

}  // namespace navcomplex
