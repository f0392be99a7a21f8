// Annunciator boards and lamp test: twenty-seven boards copy the autopilot's engaged modes, the
// marker beacons, the autopilot's warnings, the angle-of-attack and radio-altimeter warnings, the
// attitude monitor and the navigation computer into lamps; the lamp-test button lights every lamp
// of the module while it is held and for 20 ticks after the last repeat.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// BusPower; SORB_ap_kren_rezim, SORB_ap_tang_rezim (engaged modes); AT_ON (autothrottle engaged);
// MarkerOuter, MarkerMiddle, MarkerInner; K58GpsSource; AbsuPowered, AbsuBlinkPhase,
// AbsuGoAroundLatched, AbsuFlareActive, AbsuBankOverPos, AbsuBankOverNeg, AbsuSinkWarning,
// AbsuSpeaker2Request2, AbsuSpeaker2Request3, AbsuGroundConfigLamp, AbsuLamp71b, AbsuRollOffLamp,
// AbsuPitchOffLamp, AbsuLamp73a, AbsuApproachWarnLamp, AbsuLocDevLamp, AbsuGlideDevLamp,
// Cgv3Failed, AbsuPulse18; AuaspAlphaWarn, AuaspGWarn; Rv5m1BelowDh; BkkTestSwitch, BkkPowered,
// SORB_azs_mgv_k; NvuPowered, NvuSpeedValid; the power feed's flags of the boards 271 to 275 and
// the "nn" boards. All flags 0 or 1.

// ---- owned, none saved ------------------------------------------------------------------------
extern int32_t VK730_KONTR_LAMP;  // lamp test running; published "VK730_KONTR_LAMP"
extern int8_t LampTestTicks;      // ticks left of the lamp test after the last press
// Each board: its power flag (a copy of BusPower) and its lamp flags, 0 or 1.
extern int32_t Tablo1Power, Tablo1Lamp[14];  // left column rows 1..7, then right column rows 1..7
extern int32_t Tablo2Power, Tablo2Lamp[6];   // left 1..3, right 1..3
extern int32_t Tablo3Power, Tablo3Lamp[5];   // bank +, go-around, decision height, descent, bank -
extern int32_t Tablo203Power, Tablo203Lamp[5];  // the same flags; the descent has no lamp
extern int32_t Tablo71Power, Tablo71Lamp[2];
extern int32_t Tablo72Power, Tablo72Lamp[2];
extern int32_t Tablo73Power, Tablo73Lamp[2];
extern int32_t Tablo74Power, Tablo74Lamp[2];
extern int32_t Tablo75Power, Tablo75Lamp[2];
extern int32_t Tablo6aPower, Tablo6aLamp;
extern int32_t Tablo6abPower, Tablo6abLamp;
extern int32_t Tablo201Power, Tablo201Lamp;

// ---- published --------------------------------------------------------------------------------
// VK730_KONTR_LAMP as "VK730_KONTR_LAMP" (published variables).

// The one rule of every lamp: lit (image 0) when the board is powered and its flag or the lamp
// test is set, else not drawn (-1).
double LampValue(int32_t power, int32_t flag, int32_t lampTest);

// Gauge group, in this order.
void Tablo1Update();
void Tablo3Update();
void Tablo2Update();
void Tablo71Update();
void Tablo72Update();
void Tablo73Update();
void Tablo74Update();
void Tablo75Update();
void Tablo6aUpdate();
void Tablo6abUpdate();
// After the exterior lights.
void LampTestUpdate();
// After the gear lever.
void Tablo201Update();
void Tablo203Update();

// The lamp-test button's press (also held): the test runs until 20 ticks after the last press.
void LampTestPress();

}  // namespace navcomplex
