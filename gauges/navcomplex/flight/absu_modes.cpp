#include "absu_modes.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t AP_KREN_ON = 0;
VK_PROBE(AP_KREN_ON);
VK_PROBE_NAMED("SORB_ap_kren_on", AP_KREN_ON);  // the name it is saved under
int32_t AP_TANG_ON = 0;
VK_PROBE(AP_TANG_ON);
VK_PROBE_NAMED("SORB_ap_tang_on", AP_TANG_ON);  // the name it is saved under
int32_t SORB_ap_rysk_on = 0;
VK_PROBE(SORB_ap_rysk_on);
int8_t SORB_ap_kren_rezim = 0;
VK_PROBE(SORB_ap_kren_rezim);
int8_t SORB_ap_tang_rezim = 0;
VK_PROBE(SORB_ap_tang_rezim);
int8_t SORB_stu_kren_rezim = 0;
VK_PROBE(SORB_stu_kren_rezim);
int8_t SORB_stu_tang_rezim = 0;
VK_PROBE(SORB_stu_tang_rezim);

int32_t AbsuBoosterLossSignal = 0;
VK_PROBE(AbsuBoosterLossSignal);
}  // namespace navcomplex
