// Airspeed, Mach, angle-of-attack and turn instruments: the airspeed indicators "US_I" and
// "US_I_2P" with the autothrottle's speed index, the Mach meter "UM_1" with its test sweep, the
// angle-of-attack and load-factor indicator "AUASP" with its critical sector, limit pointers and
// warnings, the turn indicator "EUP" with its ball, the pitch actuator slider "IN_3" and the
// two-needle indicator "UPS".
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// BusPower (heading system); SvsPowered, SvsTestButton, SvsOutput2 (air data, the Mach number);
// InDcPower, InBus8Powered (cockpit variables); AbsuPowered, AbsuFlaps (degrees), AbsuHostPitch
// (token 77 as the autopilot read it), AbsuElevatorToken, UpsPercent, AbsuBlinkPhase,
// AbsuRa56PitchCmd (autopilot);
// SORB_azs_auasp, SORB_azs_eup, AuaspTestSwitch (breakers); SORB_at_usi_ind_pos,
// SORB_at_usi_2p_ind_pos (autothrottle panel, km/h). Host tokens 61 (indicated airspeed, knots),
// 64 (Mach x 20480), 789 (angle of attack, radians), 351 (load factor x 620), 60 (on ground),
// 70 (turn rate), 69 (ball), 783 (a control angle, radians).

// ---- owned; none saved --------------------------------------------------------------------------
extern double UsIAirspeed, UsI2pAirspeed;  // km/h 125..1000
extern double UmMach;                      // Mach number
extern double UmTestOffset;                // test sweep, 0..0.8
extern double AuaspRawAlpha;               // token 789 in degrees + 3.5
extern double AuaspAlpha;                  // shown angle of attack, degrees
extern int32_t AuaspAlphaMoving;           // the angle of attack follows the air, 0/1
extern double AuaspG;                      // shown load factor, g
extern double AuaspLoadFactor;             // load factor for the recorder, g
extern double AuaspSectorTarget;           // critical angle from flaps and Mach, degrees
extern double AuaspSector;                 // shown critical angle, degrees
extern double AuaspGNeedle;                // load-factor needle, degrees (1 g at 0)
extern double AuaspMinGPointer;            // the pointer keeping the lowest load factor, degrees
extern double AuaspMaxGPointer;            // the pointer keeping the highest, degrees
extern int32_t AuaspAlphaWarn;             // angle-of-attack warning, 0/1
extern int32_t AuaspGWarn;                 // load-factor warning, 0/1
extern int32_t AuaspTimer;                 // countdown, ticks (50 after a restored state)
extern double EupNeedle;                   // turn needle, degrees -120..-60
extern double UpsValue1, UpsValue2;        // token 783 and the autopilot's elevator value

// ---- published --------------------------------------------------------------------------------
// "CUSTOM_EUP" (written here, created only when no module has made it) and exchanger slot 60
// (XchgTurnIndicatorValue): the turn needle. The cockpit variables publish "US", "AT" and the
// AUASP values; the warnings go to the annunciators and the loudspeaker.

// Gauge group: Um1Update, UsIUpdate, UsI2pUpdate, AuaspUpdate after the altimeters, later
// UpsUpdate, and EupUpdate near the end.
void Um1Update();
void UsIUpdate();
void UsI2pUpdate();
void AuaspUpdate();
void UpsUpdate();
void EupUpdate();

sdk::GaugeHeader* UsIGauge();
sdk::GaugeHeader* UsI2pGauge();
sdk::GaugeHeader* Um1Gauge();
sdk::GaugeHeader* AuaspGauge();
sdk::GaugeHeader* EupGauge();
sdk::GaugeHeader* In3Gauge();
sdk::GaugeHeader* UpsGauge();

// ---- formulas -----------------------------------------------------------------------------------
// Indicated airspeed of token 61 (knots), km/h within 125..1000.
double AirspeedKmh(double knots);
// The airspeed needle, degrees.
inline double AirspeedNeedle(double kmh) { return kmh * 0.4 - 140.0; }
// One test-sweep step of the Mach meter's offset.
double MachTestStep(double mach, double offset, bool button);
// The Mach needle, degrees, at most 360.
double MachNeedle(double mach, double offset, bool button);
// The critical angle for flaps (degrees) and Mach; `previous` where the rules give none.
double SectorTarget(double flaps, double mach, double previous);
// One step of the shown sector toward its target: 0.03 per tick, taken when within 0.05.
double SectorStep(double sector, double target);
// The load-factor needle, degrees: -(g within -1..3) x 45 + 45.
double GNeedle(double g);
// The turn needle before the -90 shift, degrees -30..30 (0 with the breaker off).
double TurnNeedle(double token70, bool powered);

}  // namespace navcomplex
