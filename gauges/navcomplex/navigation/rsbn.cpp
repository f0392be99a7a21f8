#include "rsbn.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t SORB_azs_rsbn = 0;
VK_PROBE(SORB_azs_rsbn);
int32_t SORB_azs_rsbn_opozn = 0;
VK_PROBE(SORB_azs_rsbn_opozn);
int8_t SORB_rsbn_pult_per_1_pos = 0;
VK_PROBE(SORB_rsbn_pult_per_1_pos);
int8_t SORB_rsbn_pult_per_2_pos = 0;
VK_PROBE(SORB_rsbn_pult_per_2_pos);

}  // namespace navcomplex
