#include "nvu_panels.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t SORB_nvu_v51_key_set = 0;
VK_PROBE(SORB_nvu_v51_key_set);
int32_t SORB_nvu_v51_key_scisl = 0;
VK_PROBE(SORB_nvu_v51_key_scisl);
int32_t SORB_nvu_v51_key_korr = 0;
VK_PROBE(SORB_nvu_v51_key_korr);
int8_t SORB_nvu_v51_per_left = 0;
VK_PROBE(SORB_nvu_v51_per_left);
int8_t SORB_nvu_v51_per_lbu = 0;
VK_PROBE(SORB_nvu_v51_per_lbu);
int32_t SORB_nvu_smena_trig = 0;
VK_PROBE(SORB_nvu_smena_trig);
int32_t SORB_nvu_v52_d_on = 0;
VK_PROBE(SORB_nvu_v52_d_on);
int32_t Ip3PowerSwitch = 0;
VK_PROBE(Ip3PowerSwitch);
int32_t Ip3ScaleSwitch = 0;
VK_PROBE(Ip3ScaleSwitch);

}  // namespace navcomplex
