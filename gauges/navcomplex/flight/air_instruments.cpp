#include "air_instruments.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t AuaspAlphaWarn = 0;
VK_PROBE(AuaspAlphaWarn);
int32_t AuaspGWarn = 0;
VK_PROBE(AuaspGWarn);
int32_t AuaspTimer = 0;
VK_PROBE(AuaspTimer);

}  // namespace navcomplex
