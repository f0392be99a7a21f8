#include "autothrottle.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t AbsuBus113Powered = 0;
VK_PROBE(AbsuBus113Powered);
double AtServo1 = 0.0;
VK_PROBE(AtServo1);
double AtServo3 = 0.0;
VK_PROBE(AtServo3);

int32_t SORB_at_podg_dig = 0;
VK_PROBE(SORB_at_podg_dig);
int32_t SORB_at_podg_trig = 0;
VK_PROBE(SORB_at_podg_trig);
int32_t SORB_at_kanal_1 = 0;
VK_PROBE(SORB_at_kanal_1);
int32_t SORB_at_kanal_2 = 0;
VK_PROBE(SORB_at_kanal_2);

}  // namespace navcomplex
