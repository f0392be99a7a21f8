// The threat logic, run once per tick: the own aircraft's state, power and operation, the modes
// and the test, the sensitivity level, the twenty intruder slots tracked from the traffic list,
// their classes, and the resolution advisory with its sense, hold, weakening, reversal and
// compliance prompts. Voices are asked for by one-shot flags that the aural alerts play.
//
// Reads from other systems:
//   tokens 65 (vertical speed, 1/256 m/s), 614 (radio height, m), 86 (heading, deg), 73 (altitude,
//   m), 71 and 72 (latitude and longitude), 335 (altimeter units, 2 metres), 76 (altimeter
//   setting, inHg), 74 (indicated altitude), 753 (power, above 20 on), 551 (speed, ft/s), 604
//   (simulation time, s), 554 and 555 (horizontal velocity components, ft/s);
//   the traffic list (traffic), within 28000 m and at most 100 objects;
//   the panel state and breakers (tcas_panel); trafic_no_alt, trafic_no_alt_k, online_alt_ver and
//   tcas_iva_dop_ta (tcas_config).
// Owns:
//   own state: TcasOwnVsMs (m/s), TcasOwnVsFpm (ft/min), TcasVsNeedle (m/s, -30..30),
//     TcasRadioAltFt, TcasOwnHeading (0..360), TcasTrueAltFt, TcasOwnLat, TcasOwnLon (deg),
//     TcasAltimeterMmHg, TcasPressureAltFt, TcasSpeedKt, TcasGroundSpeedKt, TcasSimTime (s),
//     TcasAltCorrection (ft, pressure less true altitude), TcasOwnFl (flight level),
//     TcasDisplayScale (display units per nm)
//   operation: TcasPowered, TcasWorking, TcasPaused (0/1), TcasStartupTicks (72..0),
//     TcasPultKeyOld, TcasMode (effective mode 0..7; 1 test, 6 TA only, 7 TA/RA),
//     TcasTestTicks (108..0), TcasLowAltTaOnly, TcasDescendInhibit, TcasIncreaseDescentInhibit,
//     TcasLowAltTrafficInhibit (0/1), TcasAgeTicks (0..4), TcasSensitivityTicks (0..35),
//     TcasFlDividerTicks (0..2)
//   sensitivity: TcasSensLevel (2..7), TcasRaTau, TcasTaTau (s), TcasDmod (nm), TcasAlim,
//     TcasZthrTa, TcasZthrRa (ft)
//   slots [20]: TcasSlotTag (11 characters; "----------" free), TcasSlotAge (0..10),
//     TcasSlotClass (0 other, 1 proximate, 2 TA, 3 RA), TcasSlotType (1 reporting altitude,
//     2 not), TcasSlotShown (0/1), TcasSlotLat, TcasSlotLon (deg), TcasSlotDistance (nm),
//     TcasSlotBearing (deg, -180..180 from the own heading), TcasSlotRelAlt (ft, intruder - own),
//     TcasSlotAltitude (ft, pressure altitude), TcasSlotVs (ft/min), TcasSlotClosure (kt),
//     TcasSlotRangeTau, TcasSlotVertTau (s, -100..550), TcasSlotX, TcasSlotY, TcasSlotRadius
//     (display units), TcasSlotGroundSpeed (kt), TcasSlotFixTime (s), TcasSlotFixAltitude (ft)
//   advisory: TcasSense (10 none, 0 limit, 1 don't descend, -1 don't climb, 2 climb, -2 descend,
//     3 increase climb, -3 increase descent), TcasSenseOld, TcasSenseCrossing, TcasHoldTicks,
//     threats [3]: TcasThreatActive, TcasThreatRelAlt, TcasThreatVs, TcasThreatTau,
//     TcasThreatClass, TcasThreatMiss, TcasThreatCrossing; TcasMissAbove, TcasMissBelow,
//     TcasRaCount, TcasRaCountOld, TcasRaPresent, TcasRaPresentOld, TcasTaPresent,
//     TcasTaPresentOld, TcasRaIndicationValue (-1..10)
//   voices [16]: TcasVoiceFlag (set here, played and cleared by the aural alerts),
//     TcasVoiceCount (how many times each was asked for)
// Publishes: the named variable "TCAS_STR_ON" (1 powered, 0 not), every tick; the key event
//   0x103CB with 12321 (open the additional display's window) when a TA comes up and
//   tcas_iva_dop_ta is 1.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL tcasgauge {

inline constexpr int kSlotCount = 20;
inline constexpr int kTagSize = 12;  // 11 characters and the terminator
inline constexpr char kFreeTag[] = "----------";
inline constexpr int kThreats = 3;
inline constexpr int kVoices = 16;

inline constexpr int32_t kStartupTicks = 72;
inline constexpr int32_t kTestTicks = 108;  // 6 s
inline constexpr uint32_t kKeyOpenAdditionalDisplay = 0x103CB;
inline constexpr uint32_t kAdditionalDisplayWindow = 12321;

extern double TcasOwnVsMs, TcasOwnVsFpm, TcasVsNeedle, TcasRadioAltFt, TcasOwnHeading;
extern double TcasTrueAltFt, TcasOwnLat, TcasOwnLon, TcasAltimeterMmHg, TcasPressureAltFt;
extern double TcasSpeedKt, TcasGroundSpeedKt, TcasSimTime, TcasAltCorrection, TcasDisplayScale;
extern int32_t TcasOwnFl;

extern int32_t TcasPowered, TcasWorking, TcasPaused, TcasStartupTicks, TcasPultKeyOld, TcasMode;
extern int32_t TcasTestTicks, TcasLowAltTaOnly, TcasDescendInhibit, TcasIncreaseDescentInhibit;
extern int32_t TcasLowAltTrafficInhibit, TcasAgeTicks, TcasSensitivityTicks, TcasFlDividerTicks;

extern int32_t TcasSensLevel;
extern double TcasRaTau, TcasTaTau, TcasDmod, TcasAlim, TcasZthrTa, TcasZthrRa;

extern char TcasSlotTag[kSlotCount][kTagSize];
extern int32_t TcasSlotAge[kSlotCount], TcasSlotClass[kSlotCount], TcasSlotType[kSlotCount];
extern int32_t TcasSlotShown[kSlotCount];
extern double TcasSlotLat[kSlotCount], TcasSlotLon[kSlotCount], TcasSlotDistance[kSlotCount];
extern double TcasSlotBearing[kSlotCount], TcasSlotRelAlt[kSlotCount];
extern double TcasSlotAltitude[kSlotCount], TcasSlotVs[kSlotCount], TcasSlotClosure[kSlotCount];
extern double TcasSlotRangeTau[kSlotCount], TcasSlotVertTau[kSlotCount];
extern double TcasSlotX[kSlotCount], TcasSlotY[kSlotCount], TcasSlotRadius[kSlotCount];
extern double TcasSlotGroundSpeed[kSlotCount], TcasSlotFixTime[kSlotCount];
extern double TcasSlotFixAltitude[kSlotCount];

extern int32_t TcasSense, TcasSenseOld, TcasSenseCrossing, TcasHoldTicks;
extern int32_t TcasThreatActive[kThreats], TcasThreatClass[kThreats];
extern int32_t TcasThreatCrossing[kThreats];
extern double TcasThreatRelAlt[kThreats], TcasThreatVs[kThreats], TcasThreatTau[kThreats];
extern double TcasThreatMiss[kThreats];
extern int32_t TcasMissAbove, TcasMissBelow, TcasRaCount, TcasRaCountOld;
extern int32_t TcasRaPresent, TcasRaPresentOld, TcasTaPresent, TcasTaPresentOld;
extern int32_t TcasRaIndicationValue;

extern int32_t TcasVoiceFlag[kVoices];
extern uint32_t TcasVoiceCount[kVoices];

extern int32_t TcasStrOnVarId;  // named variable "TCAS_STR_ON"

// At module initialisation: "TCAS_STR_ON" created or found, the slots free, the start-up count.
void TcasCoreInit();
// Once per tick.
void TcasCore();

// Frees every slot.
void TcasClearSlots();

}  // namespace tcasgauge
