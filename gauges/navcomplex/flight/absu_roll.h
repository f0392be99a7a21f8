// Autopilot roll channel: the wheel, the heading-hold timer and memorised heading, the bank target
// of the engaged mode, the roll law with the aileron output, the heading, VOR, localizer,
// navigation-computer and flare bank laws, the director's course needle and localizer index, and
// the navigation-computer values latched for the next update. Positive bank is to the left; the
// aileron value is in axis units -16384..16384.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// AbsuBank, AbsuRollRate, AbsuGroundHeading, AbsuGyroHeading, AbsuSimRunning, OnGround and the
// gains kren_*, el_ogr, ap_kurs_*, ap_vor_*, ap_zah_*, ap_nvu_* (autopilot frame); AbsuVelocityX,
// AbsuVelocityZ (gyros, km/h); the modes, channel flags, AbsuTurnHandleCentred and AbsuFlareActive
// (mode logic); JoyAxisValue and JoyAxisActive of channel 1; TksCorrButtonPressed, TksAlignTicks
// (heading panels); PnpLeft/RightCourseError, PnpLeft/RightHeadingError, SORB_key_pnp_zk_sel
// (situation indicators, previous tick); Nav1Token, Nav2Token, Nav1Token43, Nav2Token52,
// Nav1IsLocalizer, Nav1SignalValid, Nav2IsLocalizer, Nav2SignalValid (receivers); NvuTrackAngle,
// NvuDriftAngle, NvuGroundSpeed, NvuCurrentZ, NvuSpeedValid; K58GpsSource, K58SelGot,
// K58SelPuDelta, K58SelLbu, K58SelLbuDif; PU_TURN; SORB_absu_pult_perekl, the NAV, approach and
// director switches; SORB_azs_pkp_l; the aileron boosters and bank actuator channels;
// AbsuRadioAltitude; host tokens 25 and 28 (the beam bearings of NAV1 and NAV2).

// ---- owned; the SORB_ values are saved with the flight under their own names ----------------
extern double SORB_absu_kurs_zap;  // heading memorised for mode 2, degrees
extern double SORB_absu_kurs_zad;  // set heading of the roll channel, degrees
extern double AbsuAileronDemand;   // |aileron command| x 0.006104, 0..100
extern double AbsuRollTarget;      // bank target, degrees
extern double AbsuRollError;
extern double AbsuRollIntegral;  // -3..3
extern double AbsuAileronCmd;    // axis units, +-el_ogr x 163.84
// Bank targets of the modes, degrees.
extern double AbsuHeadingBankCmd;  // -20..20, or the handle's bank up to 30
extern double AbsuNvuBankCmd;      // -25..25
extern double AbsuVorBankCmd;      // -25..25
extern double AbsuVor2BankCmd;
extern double AbsuLocBankCmd;  // -25..25
extern double AbsuFlareBankCmd;
extern double AbsuHeadingError;       // degrees -180..180
extern double AbsuVorIntercept;       // the VOR law's intercept term, kept while on the beam
extern int32_t AbsuHeadingHoldTimer;  // updates before the heading is held, 144 at load
extern int32_t AbsuHeadingHoldReady;
extern int32_t AbsuTurnHandleCentredPrevious;
extern double AbsuWheel;  // joystick channel 1 while assigned
extern double AbsuWheelFiltered;
// The navigation computer's values latched at the end of the previous update.
extern double AbsuNvuTrack, AbsuNvuDrift, AbsuNvuGroundSpeed, AbsuNvuZ;
extern int8_t AbsuVorSense;  // -1 when the NAV receiver reads FROM, else +1

// ---- published ----------------------------------------------------------------------------------
// The aileron value the secondary callback sends as key event 0x1009F, axis units; 73737373.0
// (not set) until the channel stores one.
extern double AbsuReplayCmd2;
extern double SHTURVAL_POS;  // control wheel position, axis units up to +-16384
// The heading error of the situation indicator chosen on the autopilot panel, degrees.
extern double AbsuHsiDeviation;
// The director's roll bar: the roll command, degrees, and the no-signal flag (1 while no radio
// law gives a command); the course flag and the localizer index.
extern double AdiRollCommand;
extern int32_t AdiLocNoSignal;
extern int32_t AdiCourseFlag;
extern double AbsuCourseIndex;

// Block 6: the wheel.
void AbsuWheelInput();
// Block 9: heading-hold timer and memorised heading, bank target, roll law and aileron output.
void AbsuRollChannelUpdate();
// Block 13, first: the heading law.
void AbsuHeadingLawUpdate();
// Block 13: the heading error of the chosen situation indicator for the radio laws.
void AbsuHsiSourceUpdate();
// Block 13, with the flare: the flare's bank target.
void AbsuFlareBankUpdate();
// Block 13, last: the VOR, localizer and navigation-computer laws.
void AbsuRadioBankLawsUpdate();
// Block 14: the course needle and localizer index.
void AbsuRollDirectorUpdate();
// Block 18: the navigation computer's values for the next update.
void AbsuNvuLatchUpdate();

// ---- formulas --------------------------------------------------------------------------------
inline constexpr int32_t kHeadingHoldTicks = 144;  // 8 s of wings level before the hold
// Wrap180 of the heading system wraps into -180..180 with a single correction of 360.
// The heading error's wrap: above 360 subtract 360, below 0 add 360, then into -180..180.
double WrapHeadingError(double degrees);
// The roll integral's step: += g x r x ki x on x error / 1000, clamped to -3..3, then times
// g x on.
double RollIntegralStep(double integral, double error, double ki, int32_t airborne, int32_t running,
                        int32_t channelOn);
// The aileron command: -(error + integral) x kp - kd x rate, clamped to +-elOgr x 163.84.
double AileronCommand(double error, double integral, double rate, double kp, double kd,
                      double elOgr);
// The heading law: error x kp x 0.01 - kd x 0.01 x rate, clamped to -20..20.
double HeadingBankCommand(double error, double rollRate, double kp, double kd);
// The beam bearing of a NAV receiver from its bearing token and deviation.
double BeamBearing(double token, double deviation);
// The cross-beam speed: sense x (cos(e) x vz + sin(e) x vx), e in degrees (57.3 per radian).
double CrossBeamSpeed(double errorDegrees, double vz, double vx, double sense);
// The VOR law's bank target from the deviation, the intercept term and the cross-beam speed.
double VorBankCommand(double deviation, double intercept, double crossSpeed, double kp, double kd);
// The VOR law's intercept term: h + 28 left of the beam, h - 28 right of it, kept at 0.
double VorIntercept(double deviation, double heading, double kept);
// The localizer law beyond the beam (|d| > 126): the 30-degree intercept.
double LocalizerInterceptCommand(double deviation, double heading, double rollRate, double kp,
                                 double kd);
// The localizer law on the beam.
double LocalizerBeamCommand(double deviation, double crossSpeed, double kp, double kd);
// The localizer law: beyond +-126 the intercept, within it the beam, at exactly +-126 the command
// kept.
struct LocalizerGains {
  double kursKp, kursKd, zahKp, zahKd;
};
double LocalizerBankCommand(double deviation, double kept, double heading, double crossSpeed,
                            double rollRate, const LocalizerGains& gains);
// The navigation computer's law from the track error, ground speed and cross-track position.
double NvuBankCommand(double trackError, double groundSpeed, double z, double kp, double kd);

}  // namespace navcomplex
