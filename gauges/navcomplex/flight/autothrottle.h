// Autothrottle law: holds the airspeed selected on an airspeed indicator's index by moving the
// levers of the engines whose channel is switched on, passes the joystick throttle axes to the
// levers it does not hold, drives the levers to go-around thrust or idle on command of the
// approach logic, and computes the speed deviation of the attitude indicators.
//
// Modes (SORB_at_rezim): 0 off, 1 prepared, 2 speed hold, 3 go-around thrust (+500 per update on
// the engaged levers), 4 idle (-500 per update, the flare).
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// UsIAirspeed, UsI2pAirspeed (airspeed indicators, km/h); AbsuIasRate, AbsuSimRunning,
// AtSpeedErrorGain, AtLeverLag (autopilot frame); InDcPower, InBus5Powered (cockpit variables,
// previous tick); JoyCmdState and JoyCmdAssigned of commands 2, 25, 50, 51, 52, JoyAxisActive and
// JoyAxisValue of channels 4, 5, 6 (joystick); AbsuGoAroundLatched, SORB_stu_kren_rezim,
// SORB_stu_tang_rezim (mode logic); SORB_absu_podg_pos (control panel); the panel's switches
// SORB_at_podg_key, SORB_at_g1..3, SORB_at_kanal_key, SORB_at_usi_key, AtPanelOffRequest
// (autothrottle panel, cleared here);
// host tokens 558, 568, 578 (lever positions 0..1).

// ---- owned; the SORB_ values are saved with the flight under their own names ----------------
extern int32_t SORB_at_podg_dig;   // preparation countdown, updates
extern int32_t SORB_at_podg_trig;  // prepared, 0/1
extern int32_t SORB_at_kanal_1;    // channel 1 chosen by the selector, 0/1
extern int32_t SORB_at_kanal_2;    // channel 2 chosen by the selector, 0/1
// AT_ON, SORB_at_rezim, SORB_at_usi_ind_pos, SORB_at_usi_2p_ind_pos are the panel's
// (autothrottle_panel.h) and written here too.

// Working state, not saved.
extern int32_t AbsuBus113Powered;  // autothrottle bus powered: InDcPower and InBus5Powered, 0/1
extern int32_t AbsuBus113PoweredPrevious;
extern double AtLever1, AtLever2, AtLever3;               // host lever positions 0..1
extern int32_t AtLeverHigh1, AtLeverHigh2, AtLeverHigh3;  // lever above 0.98
extern double AtServo1, AtServo2, AtServo3;               // joystick levers, (16384 - axis) / 2
extern int32_t AtAxisIdle1, AtAxisIdle2, AtAxisIdle3;     // axis assigned and lever below 800
extern double AtOut1, AtOut2, AtOut3;                     // lever outputs 0..16384
extern double AtInteg1, AtInteg2, AtInteg3;               // integrators 0..16384
extern int32_t AtIdleSent1, AtIdleSent2, AtIdleSent3;     // the joystick's idle went out once
extern double AtSpeedErrLagged;                           // km/h, lagged speed index
extern double AtAccelLagged;                              // lagged airspeed rate
extern double AtSpeedCmd;                                 // -30..30
extern int32_t AtEngageCommandPrevious;  // command 50 as the autothrottle last saw it

// ---- published --------------------------------------------------------------------------------
// Airspeed minus the active selected speed, km/h (published "INDEX_SPEED").
extern double AbsuSpeedIndex;
// "AT_ON" (the panel's AT_ON). The levers through ThrottleSet ("RUD_1_POS" ..
// "RUD_3_POS"); key event 0x1011D with 0 while lever 2 reads below 0. AtOffSignal,
// AtChannelLossSignal (the mode logic's event signals).

inline constexpr uint32_t kKeyThrottle1 = 0x1011C;
inline constexpr uint32_t kKeyThrottle2 = 0x1011D;
inline constexpr uint32_t kKeyThrottle3 = 0x1011E;

// Block 6: the joystick throttle axes.
void AtAxesUpdate();
// Block 7, each at its place among the autopilot's mode rules (rule R6): command 50 (engage), the
// panel's disengage chime, 51 and 52 (selected speed); (rule D3) the bus power; (rule A1) the end
// of go-around thrust.
void AtCommandsUpdate();
void AtBusPowerUpdate();
void AtGoAroundEndUpdate();
// Block 16: the law.
void AutothrottleUpdate();

// ---- formulas --------------------------------------------------------------------------------
// A joystick lever's position from its axis output.
inline double AtServoOf(double axis) { return (16384.0 - axis) / 2.0; }
// Whether go-around thrust is reached: at least two levers high and as many as channels on.
bool AtGoAroundThrustReached(int32_t leversHigh, int32_t channelsOn);
// The speed-hold output of one engine and its integrator's next value (r: 1 while simulation
// time moves); a step that gives no number keeps the integrator.
struct AtHold {
  double out;
  double integ;
};
AtHold AtHoldStep(double speedCmd, double accel, double integ, double gain, double lag, double r);

}  // namespace navcomplex
