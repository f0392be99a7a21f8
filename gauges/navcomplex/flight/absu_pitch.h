// Autopilot pitch channel, trim and column: the column, the mode references, the pitch law with
// its turn compensation and high-speed scaling, the pitch steering actuator, the trim mechanism,
// the column with its pitch damper, the elevator output, the altitude, airspeed, Mach, go-around,
// glide-slope and flare laws, and the director's glide needle and index. Pitch angles keep the
// gyros' sign (positive nose down); the elevator value is in axis units -16384..9489.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// AbsuPitch, AbsuAvgBank, AbsuPitchRate, AbsuPitchRateRaw, AbsuVsMs, AbsuVsRate, AbsuVsGlide,
// AbsuVsAccelLagged, AbsuFlareVs, AbsuAltitude, AbsuFlaps, AbsuIasFiltered, AbsuIasTurb,
// AbsuIasRate, AbsuIasTurbRate, AbsuMachFiltered, AbsuMachTurb, AbsuMachRate, AbsuMachTurbRate,
// AbsuSimRunning, AbsuTickValue, AbsuTickPrevious, OnGround, the gains tang_*, ap_h_*, ap_v_*,
// ap_gl_*, x_ny_1, met_ny_0 and the tuning constants (autopilot frame); the modes, channel flags
// and AbsuFlareActive (mode logic); AbsuRadioAltitude; Nav1GlideToken, Nav1IsLocalizer,
// Nav1Token44Flag; host token 614; rv_trimm_time (joystick file); joystick commands 3 and 4 and
// channel 2; SORB_azs_prod_upr, SORB_absu_pult_key_bolt, the director, NAV and approach
// switches, SORB_azs_pkp_l, SORB_pnp_l_rezim; the pitch actuator channels and elevator boosters;
// InDcPower, InBus8Powered; AbsuPowered.

// ---- owned; the SORB_ values are saved with the flight under their own names ----------------
extern double SORB_absu_v_zad;          // airspeed reference of mode 4, km/h
extern double SORB_absu_glis_tang_sr;   // mean pitch on the glide path
extern double SORB_absu_vysota_zad;     // altitude reference of mode 5, metres
extern double SORB_absu_m_zad;          // Mach reference of mode 3
extern double SORB_absu_glis_dif_usr;   // glide-slope deviation rate, averaged
extern double SORB_absu_glis_otkl_usr;  // lagged glide-slope deviation
extern double SORB_absu_glis_vy_sr;     // mean vertical speed on the glide path, m/s -5..-2.5
extern double SORB_absu_glis_tang_zad;  // glide pitch, degrees -5..10
extern double SORB_absu_m_tang_zad;     // pitch of the Mach hold
extern double SORB_absu_h_tang_zad;     // pitch of the altitude hold
extern double SORB_absu_v_tang_zad;     // pitch of the airspeed hold
extern double SORB_absu_uhod_tang_zad;  // go-around pitch
extern double SORB_lin_dps_met;         // trim mechanism position -134..90
extern double SORB_ra56_pos_f;          // pitch steering actuator position
// Not saved.
extern double AbsuHeight614;       // host token 614 as the pitch channel read it
extern double AbsuElevatorDemand;  // |elevator command| x 0.006104, 0..100
extern double AbsuPitchTarget;     // -17..17 degrees
extern double AbsuPitchError;
extern double AbsuPitchIntegral;  // -8000..8000
extern double AbsuPitchCmd;       // -89.29..89.29
extern double AbsuRa56PitchCmd;   // the actuator's command
extern double AbsuDamperCmd;      // -89.29..89.29
extern double AbsuElevatorCmd;    // -16384..9489
extern double AbsuColumn;         // joystick channel 2 while assigned
extern double AbsuColumnFiltered;
extern double AbsuColumnTravel;
extern int32_t AbsuFlapsUp;  // flaps below 1 degree
extern double AbsuFlareRefPitch, AbsuFlareVsLagged, AbsuFlarePitchCmd;
extern double AbsuFlareVsTarget, AbsuFlareVsError;
extern double AbsuGlideVsDeviation;  // vertical speed minus the glide path's mean, m/s
// The go-around's pitch limit and speed (km/h) for the flaps; kept at exactly 26 and 43 degrees.
extern double AbsuGoAroundPitchLimit, AbsuGoAroundSpeed;

// ---- published ----------------------------------------------------------------------------------
// The elevator value the secondary callback sends as key event 0x1009E, axis units; 73737373.0
// (not set) until the channel stores one.
extern double AbsuReplayCmd1;
extern double KOLONKA_POS;   // column position (trim + travel), published as "KOLONKA_POS"
extern int32_t AbsuLamp71b;  // trim running under joystick commands 3 and 4, 0/1
// The director's pitch bar: the pitch command, degrees, and the no-signal flag (1 until the
// glide slope or go-around gives a command); the glide flag and the glide-slope index.
extern double AdiPitchCommand;
extern int32_t AdiGlideNoSignal;
extern int32_t AdiGlideFlag;
extern double AbsuGlideIndex;

// Block 6: the column.
void AbsuColumnInput();
// Block 10: references, pitch law, actuator, trim, column and damper, elevator output.
void AbsuPitchChannelUpdate();
// Block 13: the altitude, airspeed, Mach and go-around references and the glide slope.
void AbsuPitchReferencesUpdate();
// Block 13, with the landing: the flare.
void AbsuFlarePitchUpdate();
// Block 14: the glide needle and index.
void AbsuPitchDirectorUpdate();

// ---- formulas --------------------------------------------------------------------------------
inline constexpr double kTrimMin = -134.0, kTrimMax = 90.0;
inline constexpr double kDefaultTrimTime = 20.0;
// The trim time in use: "rv_trimm_time", or 20 when it is 0 or below or not a number (the file
// is the user's; a trim time of 0 would divide by zero).
double TrimTimeOf(double rvTrimmTime);
// One update of the trim mechanism.
struct TrimInputs {
  int32_t channelOn;     // pitch channel engaged
  int32_t powered;       // main power and bus 8
  int32_t tickAdvanced;  // the host tick counter moved since the previous update
  int32_t running;       // simulation time moves
  double actuator;       // SORB_ra56_pos_f
  int32_t trimUp;        // command 3 held
  int32_t trimDown;      // command 4 held
  double trimTime;       // "rv_trimm_time"
};
double TrimStep(double trim, const TrimInputs& in);
// The turn compensation of the pitch law: -|sin(bank)| x 2.4.
double TurnCompensation(double bankDegrees);
// The pitch command: (kd x 1.4 x rate + integral x 1.4 + kp x 140 x error) x -0.015808.
double PitchCommand(double error, double integral, double rate, double kp, double kd);
// Above 400 km/h the command is scaled by 160000 / ias^2; clamped to -89.29..89.29.
double HighSpeedScaled(double cmd, double iasKmh);
// The column travel for a column position and trim: held to -259..150 with the trim, and with
// `authority` (flaps up, channel off, powered) to the authority k = 1 - (metNy0 + trim) / xNy1;
// a k of 0 or below (coefficients from the tuning panels) skips the authority limit.
double ColumnTravel(double column, double trim, int32_t authority, double metNy0, double xNy1);
// The pitch damper's share of the travel: (metNy0 + trim) / xNy1 with the flaps up, at most 0.4.
double DamperShare(double trim, int32_t flapsUp, double metNy0, double xNy1);
// The elevator command: (column + actuator) x 63.259, clamped to -16384..9489.
double ElevatorCommand(double kolonka, double ra56);
// The go-around's pitch limit and speed for the flaps; exactly 26 or 43 keep the pair given.
void GoAroundPair(double flaps, double& pitchLimit, double& speed);
// The glide pitch from the mean pitch, the deviation terms and token 614.
double GlidePitch(double meanPitch, double height614, double vsDeviation, double lagDeviation,
                  double kp, double kd);
// The flare's target vertical speed below 10 m, m/s: (10.5 - height) x 0.5 - 5, raised to the
// lagged vertical speed, within -5..-0.2.
double FlareVsTarget(double radioAltitude, double vsLagged);

}  // namespace navcomplex
