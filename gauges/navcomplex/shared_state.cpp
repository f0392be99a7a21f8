#include "shared_state.h"

namespace navcomplex {

double NoseWheelSteerAngle = 0.0;
double AbsuReplayCmd1 = 0.0;
double AbsuReplayCmd2 = 0.0;
double SORB_stab_pos_zad = 0.0;

int32_t ABSU_BUST_1_KEY = 0;
int32_t ABSU_BUST_2_KEY = 0;
int32_t ABSU_BUST_3_KEY = 0;
int32_t ABSU_BUST_KRY = 0;
int32_t AbsuBooster1On = 0;
int32_t AbsuBooster2On = 0;
int32_t AbsuBooster3On = 0;
int32_t AbsuAnyBoosterOn = 0;
int32_t KursMp1Powered = 0;
int32_t KursMp2Powered = 0;
int32_t BkkPowered = 0;

}  // namespace navcomplex
