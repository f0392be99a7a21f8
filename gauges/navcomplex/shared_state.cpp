/*
 * Defines the storage and start values for the shared values declared in shared_state.h, each
 * followed by its VK_PROBE registration. Nothing here runs logic; the readers and writers are the
 * modules that include the header. Some start values here are overwritten at setup: ModuleSetup
 * sets both autopilot replay commands to kNotSet.
 */
#include "shared_state.h"

#include "frame/probe.h"

namespace navcomplex {

// ModuleSetup replaces this 0 with kNotSet (73737373.0), so the 0 holds only before setup.
double AbsuReplayCmd1 = 0.0;
VK_PROBE(AbsuReplayCmd1);
double AbsuReplayCmd2 = 0.0;
VK_PROBE(AbsuReplayCmd2);



// 1 selects set 1; 0 would select set 2.
int32_t K58N1Switch = 1;  // set 1
VK_PROBE(K58N1Switch);

double NVU_V52_Z = 0.0;
VK_PROBE(NVU_V52_Z);
double NVU_V52_S = 0.0;
VK_PROBE(NVU_V52_S);
int32_t NvuDeadReckoningOn = 0;
VK_PROBE(NvuDeadReckoningOn);
int32_t NvuCorrectionSwitch = 0;
VK_PROBE(NvuCorrectionSwitch);
int8_t NvuTurnPreset = 0;
VK_PROBE(NvuTurnPreset);
double NvuWindSpeedSet = 0.0;
VK_PROBE(NvuWindSpeedSet);
double NvuWindDirectionSet = 0.0;
VK_PROBE(NvuWindDirectionSet);
// The counter holds the desired track times 1000, and the four digits below it are the drums it
// shows.
int32_t NvuZpu1Counter = 0;
VK_PROBE(NvuZpu1Counter);
int32_t NvuZpu1Digit1 = 0;
VK_PROBE(NvuZpu1Digit1);
int32_t NvuZpu1Digit2 = 0;
VK_PROBE(NvuZpu1Digit2);
int32_t NvuZpu1Digit3 = 0;
VK_PROBE(NvuZpu1Digit3);
int32_t NvuZpu1Digit4 = 0;
VK_PROBE(NvuZpu1Digit4);
int32_t NvuZpu2Counter = 0;
VK_PROBE(NvuZpu2Counter);
int32_t NvuZpu2Digit1 = 0;
VK_PROBE(NvuZpu2Digit1);
int32_t NvuZpu2Digit2 = 0;
VK_PROBE(NvuZpu2Digit2);
int32_t NvuZpu2Digit3 = 0;
VK_PROBE(NvuZpu2Digit3);
int32_t NvuZpu2Digit4 = 0;
VK_PROBE(NvuZpu2Digit4);

int32_t RsbnValid = 0;
VK_PROBE(RsbnValid);
double RsbnAzimuth = 0.0;
VK_PROBE(RsbnAzimuth);
double RsbnRange = 0.0;
VK_PROBE(RsbnRange);

int32_t AbsuPowered = 0;
VK_PROBE(AbsuPowered);
double AbsuHsiDeviation = 0.0;
VK_PROBE(AbsuHsiDeviation);
int32_t AbsuPulse18 = 0;
VK_PROBE(AbsuPulse18);
double AdiPitchCommand = 0.0;
VK_PROBE(AdiPitchCommand);
// Starts at 1, meaning no glide-slope signal, so nothing shows a signal before a receiver reports
// one.
int32_t AdiGlideNoSignal = 1;  // no receiver has a signal at start
VK_PROBE(AdiGlideNoSignal);
int32_t AdiGlideFlag = 0;
VK_PROBE(AdiGlideFlag);
double AbsuGlideIndex = 0.0;
VK_PROBE(AbsuGlideIndex);
double AdiRollCommand = 0.0;
VK_PROBE(AdiRollCommand);
// Starts at 1 for the same reason as the glide-slope flag.
int32_t AdiLocNoSignal = 1;
VK_PROBE(AdiLocNoSignal);
int32_t AdiCourseFlag = 0;
VK_PROBE(AdiCourseFlag);
double AbsuCourseIndex = 0.0;
VK_PROBE(AbsuCourseIndex);
double AbsuSpeedIndex = 0.0;
VK_PROBE(AbsuSpeedIndex);
int32_t AtTestActive = 0;
VK_PROBE(AtTestActive);
double KOLONKA_POS = 0.0;
VK_PROBE(KOLONKA_POS);
double AbsuWheelCopy = 0.0;
VK_PROBE(AbsuWheelCopy);
double AbsuColumnCopy = 0.0;
VK_PROBE(AbsuColumnCopy);
double SHTURVAL_POS = 0.0;
VK_PROBE(SHTURVAL_POS);
double PU_TURN = 0.0;
VK_PROBE(PU_TURN);
int32_t AbsuBlinkPhase = 0;
VK_PROBE(AbsuBlinkPhase);
int32_t AbsuGroundConfigLamp = 0;
VK_PROBE(AbsuGroundConfigLamp);
int32_t AbsuLamp71b = 0;
VK_PROBE(AbsuLamp71b);
int32_t AbsuRollOffLamp = 0;
VK_PROBE(AbsuRollOffLamp);
int32_t AbsuPitchOffLamp = 0;
VK_PROBE(AbsuPitchOffLamp);
int32_t AbsuLamp73a = 0;
VK_PROBE(AbsuLamp73a);
int32_t AbsuApproachWarnLamp = 0;
VK_PROBE(AbsuApproachWarnLamp);
int32_t AbsuLocDevLamp = 0;
VK_PROBE(AbsuLocDevLamp);
int32_t AbsuGlideDevLamp = 0;
VK_PROBE(AbsuGlideDevLamp);
int32_t AbsuBankOverPos = 0;
VK_PROBE(AbsuBankOverPos);
int32_t AbsuBankOverNeg = 0;
VK_PROBE(AbsuBankOverNeg);
int32_t AbsuSinkWarning = 0;
VK_PROBE(AbsuSinkWarning);

// Spring switch: 2 is down, 1 is neutral and 0 is up, so it starts at rest.
int8_t STAB_MANUAL = 1;  // neutral
VK_PROBE(STAB_MANUAL);
int32_t TabloTrimBLamp1 = 0;
VK_PROBE(TabloTrimBLamp1);
int32_t TabloTrimBLamp2 = 0;
VK_PROBE(TabloTrimBLamp2);
int32_t TabloTrimBLamp3 = 0;
VK_PROBE(TabloTrimBLamp3);
// Lever picture 0, 1 or 2; it starts at 1, the neutral position.
int32_t GearLeverPos = 1;  // neutral
VK_PROBE(GearLeverPos);
int32_t SideWindowRequest = 0;
VK_PROBE(SideWindowRequest);

}  // namespace navcomplex
