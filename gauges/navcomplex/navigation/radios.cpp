#include "radios.h"

#include "frame/probe.h"

namespace navcomplex {

int8_t SpuSelector = 1;
VK_PROBE(SpuSelector);
int32_t SpuToggle1 = 0;
VK_PROBE(SpuToggle1);
int32_t SpuToggle2 = 0;
VK_PROBE(SpuToggle2);

}  // namespace navcomplex
