#include "absu_warnings.h"

#include "frame/probe.h"

namespace navcomplex {

int32_t AbsuSpeakerTicks = 0;
VK_PROBE(AbsuSpeakerTicks);

int32_t AbsuSirenRequest = 0;
VK_PROBE(AbsuSirenRequest);
int32_t AbsuSiren2Request = 0;
VK_PROBE(AbsuSiren2Request);
int32_t AbsuSpeakerRequest = 0;
VK_PROBE(AbsuSpeakerRequest);
int32_t AbsuSpeaker2Request1 = 0;
VK_PROBE(AbsuSpeaker2Request1);
int32_t AbsuSpeaker2Request2 = 0;
VK_PROBE(AbsuSpeaker2Request2);
int32_t AbsuSpeaker2Request3 = 0;
VK_PROBE(AbsuSpeaker2Request3);

}  // namespace navcomplex
