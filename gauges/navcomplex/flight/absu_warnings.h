// Autopilot warnings and alerts: the approach, bank, descent, speed, take-off configuration and
// fuel watches, and the event signals of the mode logic and the autothrottle turned into lamp
// flags and the requests the cockpit sounds play.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// AbsuPowered, AbsuBank, AbsuIasFiltered, AbsuVsMs, AbsuAltitude, AbsuFlaps, OnGround,
// AbsuGearHandleZero, AbsuToken868Flag, AbsuMach, AbsuSimRunning (autopilot frame);
// AbsuRadioAltitude, Rv1TestActive, SORB_rv_5m_num1_azs_rv (radio altimeters); UsIAirspeed
// (captain's airspeed indicator, km/h); AtLeverHigh1..3 (autothrottle); RUD_1_POS (throttle);
// SpoilerLever (published variables); Nav1GlideToken, Nav1Token (NAV receiver 1);
// SORB_absu_pult_key_p_pos, SORB_absu_pult_key_kren, SORB_absu_pult_key_tang (control panel);
// ABSU_BUST_KRY, SORB_azs_koleso_on (breakers); AZS_KOLESO (lights); InDcPower, InBus5Powered
// (cockpit variables); the modes and the event signals of the mode logic and the autothrottle;
// host tokens 289 and 290 (fuel).

// ---- owned, none saved ------------------------------------------------------------------------
extern int32_t AbsuBlinkCounter;  // 0..9
extern double AbsuBankLimit;      // degrees, 15 or 33
extern double AbsuSinkLimit;      // m/s, the allowed descent rate for the radio altitude
extern double AbsuIasWarnLagged;  // km/h
extern double AbsuMachWarnLagged;
extern double AbsuFuelKg;
// Chime countdowns, 22 updates each, and loudspeaker alert countdowns, 144 updates each.
extern int32_t AbsuDisconnectTicks, AbsuRollOffTicks, AbsuPitchOffTicks, AtOffTicks;
extern int32_t AbsuBoosterAlertTicks, AbsuLocAlertTicks, AbsuPitchAlertTicks;
extern int32_t AbsuSpeakerTicks;  // the autothrottle's channel-loss alert

// ---- published: the blink phase and the lamp flags of the annunciator boards, 0/1 ------------
extern int32_t AbsuBlinkPhase;
extern int32_t AbsuBankOverPos;  // bank beyond the limit, positive side
extern int32_t AbsuBankOverNeg;  // bank beyond the limit, negative side
extern int32_t AbsuLocDevLamp;
extern int32_t AbsuGlideDevLamp;
extern int32_t AbsuApproachWarnLamp;
// The channel-off lamps, also set by the mode logic's disconnects.
extern int32_t AbsuRollOffLamp;
extern int32_t AbsuPitchOffLamp;
extern int32_t AbsuLamp73a;      // cleared by several rules and set by none: its lamps stay dark
extern int32_t AbsuSinkWarning;  // descent too fast for the height
extern int32_t AbsuGroundConfigLamp;  // take-off configuration warning

// The sound requests.
extern int32_t AbsuSirenRequest;      // descent siren
extern int32_t AbsuSiren2Request;     // take-off configuration siren
extern int32_t AbsuSpeakerRequest;    // loudspeaker alert ("dinamik.wav")
extern int32_t AbsuSpeaker2Request1;  // event chime
extern int32_t AbsuSpeaker2Request2;  // fuel chime
extern int32_t AbsuSpeaker2Request3;  // overspeed chime

// Block 17: the blink phase and the watches.
void AbsuWarningsUpdate();
// Block 19, after the power-up chime: the event signals into chimes and alerts.
void AbsuAlertsUpdate();

// ---- formulas --------------------------------------------------------------------------------
// The bank limit: with the approach switch on 15 below 250 m radio altitude, 33 above, kept at
// exactly 250; with it off 15 up to 300 km/h, else 33.
double BankLimitOf(bool approachSwitch, double radioAltitude, double iasKmh, double limit);
// The allowed descent rate (negative, m/s) at a radio altitude.
double SinkLimitOf(double radioAltitude);
// Whether the descent warns: gear handle at 0.0 below 250 m while descending, or below the
// limit strictly between 50 and 600 m; never on the ground.
bool SinkWarns(bool gearHandleZero, double radioAltitude, double vsMs, double limit, bool onGround);
// Whether the overspeed chime sounds at an altitude (m), airspeed (km/h) and Mach number.
bool OverspeedOf(double altitude, double iasKmh, double mach);
// The fuel in kilograms from the capacity (token 290, gallons) and the level (token 289).
double FuelKgOf(double capacity, double level);

}  // namespace navcomplex
