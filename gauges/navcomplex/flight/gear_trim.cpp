#include "gear_trim.h"

#include "frame/probe.h"

namespace navcomplex {

int8_t StabManualTimer = 0;
VK_PROBE(StabManualTimer);

int32_t SORB_absu_dempf_rp = 0;
VK_PROBE(SORB_absu_dempf_rp);

}  // namespace navcomplex
