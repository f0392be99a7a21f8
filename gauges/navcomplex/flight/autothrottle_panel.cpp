#include "autothrottle_panel.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t AtPowerCoverOpen = 0;
VK_PROBE(AtPowerCoverOpen);
int32_t AtCoverOpenTicks = 0;
VK_PROBE(AtCoverOpenTicks);

int32_t AT_ON = 0;
VK_PROBE(AT_ON);
VK_PROBE_NAMED("SORB_at_on", AT_ON);  // the name it is saved under
int32_t SORB_at_podg_key = 0;
VK_PROBE(SORB_at_podg_key);
int8_t SORB_at_kanal_key = 1;
VK_PROBE(SORB_at_kanal_key);
int32_t SORB_at_g1 = 1;
VK_PROBE(SORB_at_g1);
int32_t SORB_at_g2 = 1;
VK_PROBE(SORB_at_g2);
int32_t SORB_at_g3 = 1;
VK_PROBE(SORB_at_g3);
int8_t SORB_at_rezim = 0;
VK_PROBE(SORB_at_rezim);
int32_t SORB_at_usi_key = 0;
VK_PROBE(SORB_at_usi_key);
double SORB_at_usi_ind_pos = 0.0;
VK_PROBE(SORB_at_usi_ind_pos);
double SORB_at_usi_2p_ind_pos = 0.0;
VK_PROBE(SORB_at_usi_2p_ind_pos);
int8_t SORB_pnp_p_perekl = 0;
VK_PROBE(SORB_pnp_p_perekl);
int8_t SORB_stu_control_dig = 0;
VK_PROBE(SORB_stu_control_dig);
int8_t SORB_at_control_dig = 0;
VK_PROBE(SORB_at_control_dig);
int8_t SORB_at_control_dig_1 = 0;
VK_PROBE(SORB_at_control_dig_1);

}  // namespace navcomplex
