// Values that the autopilot, the stabilizer and the booster switches own, kept here until those
// systems are in the module; the frame sets them at initialisation and sends them each call of the
// secondary callback.
#pragma once

#include <cstdint>

namespace navcomplex {

extern double NoseWheelSteerAngle;  // degrees; 73737373.0 until the steering stores one
extern double AbsuReplayCmd1;       // elevator command; 73737373.0 until stored
extern double AbsuReplayCmd2;       // aileron command; 73737373.0 until stored
extern double SORB_stab_pos_zad;    // stabilizer position

// Hydraulic booster switches and their guard.
extern int32_t ABSU_BUST_1_KEY;
extern int32_t ABSU_BUST_2_KEY;
extern int32_t ABSU_BUST_3_KEY;
extern int32_t ABSU_BUST_KRY;
// The autopilot's latched booster states.
extern int32_t AbsuBooster1On;
extern int32_t AbsuBooster2On;
extern int32_t AbsuBooster3On;
extern int32_t AbsuAnyBoosterOn;
extern int32_t KursMp1Powered;
extern int32_t KursMp2Powered;
extern int32_t BkkPowered;

}  // namespace navcomplex
