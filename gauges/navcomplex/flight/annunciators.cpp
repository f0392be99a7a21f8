#include "annunciators.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t VK730_KONTR_LAMP = 0;
VK_PROBE(VK730_KONTR_LAMP);

}  // namespace navcomplex
