#include "shared_state.h"

#include "frame/probe.h"

namespace navcomplex {

double NoseWheelSteerAngle = 0.0;
VK_PROBE(NoseWheelSteerAngle);
double AbsuReplayCmd1 = 0.0;
VK_PROBE(AbsuReplayCmd1);
double AbsuReplayCmd2 = 0.0;
VK_PROBE(AbsuReplayCmd2);
double SORB_stab_pos_zad = 0.0;
VK_PROBE(SORB_stab_pos_zad);

int32_t ABSU_BUST_1_KEY = 0;
VK_PROBE(ABSU_BUST_1_KEY);
int32_t ABSU_BUST_2_KEY = 0;
VK_PROBE(ABSU_BUST_2_KEY);
int32_t ABSU_BUST_3_KEY = 0;
VK_PROBE(ABSU_BUST_3_KEY);
int32_t ABSU_BUST_KRY = 0;
VK_PROBE(ABSU_BUST_KRY);
int32_t AbsuBooster1On = 0;
VK_PROBE(AbsuBooster1On);
int32_t AbsuBooster2On = 0;
VK_PROBE(AbsuBooster2On);
int32_t AbsuBooster3On = 0;
VK_PROBE(AbsuBooster3On);
int32_t AbsuAnyBoosterOn = 0;
VK_PROBE(AbsuAnyBoosterOn);
int32_t KursMp1Powered = 0;
VK_PROBE(KursMp1Powered);
int32_t KursMp2Powered = 0;
VK_PROBE(KursMp2Powered);
int32_t BkkPowered = 0;
VK_PROBE(BkkPowered);

}  // namespace navcomplex
