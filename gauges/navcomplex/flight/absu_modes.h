// Autopilot mode logic: the autopilot's power and "sau_stu_elec_on", the selected and engaged
// modes of the roll and pitch channels, the requests of the control panel and the joystick, the
// power-up, disconnect and degradation rules, the go-around arming, the automatic glide-slope
// capture, the landing and flare, the mode table and the one-update event signals.
//
// Roll modes: 0 unpowered, 1 ready, 2 stabilisation (bank with the turn handle, heading hold when
// it is centred), 3 heading select, 4 navigation computer, 5 VOR on NAV1, 6 VOR on NAV2,
// 7 localizer, 8 go-around (selected only, flown as 2). Pitch modes: 0 unpowered, 1 ready,
// 2 pitch hold, 3 Mach hold, 4 airspeed hold, 5 altitude hold, 6 glide slope, 7 go-around.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// InDcPower, InBus5Powered (exchanger, previous tick); AZS_SAU_STU, the channel and arming
// switches and PU_TURN (control panel); JoyCmdState, JoyCmdAssigned, JoyCmdSwitch of commands 1,
// 31 to 42 and 44 to 47, JoyAxisActive of channels 1 and 2 (joystick); absu_otkl_per,
// brake_ap_off (joystick file); Nav1IsLocalizer, Nav1SignalValid, Nav1VorValid, Nav2VorValid,
// Nav1LocValid, Nav1Token44Flag, Nav1Token44On, MarkerOuter, Nav1Token, Nav1GlideToken (VOR/ILS
// receivers); NvuSpeedValid, K58SelGot; SvsPowered; AbsuAnyBoosterOn and the actuator channel
// flags (boosters); Rv1Valid, AbsuRadioAltitude (radio altimeter 1); AbsuWheelFiltered,
// AbsuColumnFiltered (roll and pitch channels); SORB_at_rezim (autothrottle); AbsuFlaps, AbsuVsMs,
// AbsuPoweredPrevious, AbsuPowerSwitchPrevious (autopilot frame); host token 322 (brakes).

// ---- owned; the SORB_ values are saved with the flight under their own names ----------------
extern int32_t
    AP_KREN_ON;  // roll channel engaged; saved as SORB_ap_kren_on, published "AP_KREN_ON"
extern int32_t
    AP_TANG_ON;  // pitch channel engaged; saved as SORB_ap_tang_on, published "AP_TANG_ON"
extern int32_t SORB_ap_rysk_on;     // yaw damper channel engaged
extern int8_t SORB_ap_kren_rezim;   // engaged roll mode 0..7
extern int8_t SORB_ap_tang_rezim;   // engaged pitch mode 0..7
extern int8_t SORB_stu_kren_rezim;  // selected roll mode 0..8
extern int8_t SORB_stu_tang_rezim;  // selected pitch mode 0..7

// Working state, not saved.
extern int32_t AbsuTurnHandleCentred;  // 1 while the turn handle is centred
extern int32_t AbsuFlareActive;        // the automatic flare flies the controls
extern int32_t AbsuRollOverrideTicks;  // updates of roll engagement, up to 60
extern int32_t AbsuPitchOverrideTicks;
extern int32_t AbsuBrakeRearmed;  // the brakes were released since the last brake disconnect
extern int32_t AbsuBrakeValue;    // host token 322 as read, truncated
extern int32_t AbsuOuterMarkerPassed;
extern int32_t AbsuGoAroundArmed;
extern int32_t AbsuGoAroundLatched;
// The joystick commands' states as the mode logic last saw them (its own edge memory), by
// command number 0..47.
inline constexpr int32_t kAbsuJoyCommands = 48;
extern int32_t AbsuJoyPrevious[kAbsuJoyCommands];

// Events of this update, 0/1, raised by the rules and cleared at the start of the next update;
// the warnings turn them into chimes and lamps.
extern int32_t AbsuDisconnectSignal;
extern int32_t AbsuRollOffSignal;
extern int32_t AbsuPitchOffSignal;
extern int32_t AbsuBoosterLossSignal;
extern int32_t AbsuPitchModeLostSignal;
extern int32_t AbsuLocLostSignal;
extern int32_t AtOffSignal;
extern int32_t AtChannelLossSignal;

// ---- published ----------------------------------------------------------------------------------
// "sau_stu_elec_on": AbsuPowered as a double, every update.
extern int32_t AbsuPowered;  // the autopilot's power, 0/1
// Written here as well: the warnings' lamps AbsuRollOffLamp, AbsuPitchOffLamp (disconnects and
// their acknowledgement); SORB_absu_pult_lamp_sbr_pr; SORB_pnp_l_rezim,
// PnpLeftToggle (cleared here), SORB_at_rezim (3 and 4 at the flare).

// Block 1: power, "sau_stu_elec_on" and the chime of a power loss.
void AbsuPowerUpdate();
// Block 7, in this order with the autothrottle's rules between them: the joystick's requests R1
// to R5; (R6, the autothrottle's commands); R7 to R11 and the switch commands; P4, D1, D2; (D3,
// the autothrottle's bus power); D4 to D8 and the degradations G1 to G16; (A1, the end of
// go-around thrust); go-around GA1 to GA3 and the turn handle H1.
void AbsuModeRequestsUpdate();
void AbsuLateralRequestsUpdate();
void AbsuPowerUpRulesUpdate();
void AbsuDisconnectRulesUpdate();
void AbsuGoAroundRulesUpdate();
// Block 13, after the pitch references: the automatic glide-slope capture.
void AbsuGlideCaptureUpdate();
// Block 13, before the flare laws: landing armed and the flare's start.
void AbsuLandingUpdate();
// Block 14: the engaged modes from the selected modes.
void AbsuEngagedModesUpdate();
// Block 19: the chime at power-up.
void AbsuPowerUpChime();

// The requests of the control panel's buttons and the joystick's commands, acting at once.
// R1: Altitude, Mach or IAS hold (5, 3, 4) while the pitch channel is engaged.
void AbsuRequestPitchHold(int8_t mode);
// R2: engages the channels whose switches are on, raising their selected modes to 2.
void AbsuRequestEngageBySwitches();
// "AP STAB Master Switch": engages both channels whatever their switches; a mode rises to 2 only
// when its switch is on.
void AbsuRequestStabMaster();
// R3: "AP Mode Cancellation".
void AbsuRequestModeCancel();
// R4: "Localizer Mode".
void AbsuRequestLocalizer();
// R5: "Glideslope Mode"; the joystick's command also resets the glide path's mean vertical speed.
// The capture step is added once a press (`captureStep` on its first update).
void AbsuRequestGlideslope(bool resetMeanVs, bool captureStep);
// R7: "Heading Select Mode".
void AbsuRequestHeadingSelect();
// R8: "NVU Mode".
void AbsuRequestNvu();
// R9, R10: "NAV1 Capture Mode" (receiver 1), "NAV2 Capture Mode" (receiver 2).
void AbsuRequestNavCapture(int receiver);

// ---- formulas --------------------------------------------------------------------------------
// The autopilot's power from main power, bus 5, the power switch now and before and the power so
// far: off without either power, on at the switch's rise, off at its fall, else unchanged.
int32_t AbsuPowerOf(int32_t dcPower, int32_t bus5, int32_t switchNow, int32_t switchBefore,
                    int32_t powered);
// A switch command (0 push button: the rising edge toggles; 1 switch: follows the state).
int32_t SwitchCommandValue(int32_t value, int32_t isSwitch, int32_t state, int32_t previous);
// The engaged modes the selected modes give (block 14); `engaged` is the engaged roll mode so
// far, kept for selected mode 4 without the navigation arming or the channel.
int8_t EngagedRollMode(int8_t selected, int8_t engaged, int32_t channelOn, int32_t navArmed,
                       int32_t approachArmed);
int8_t EngagedPitchMode(int8_t selected, int32_t channelOn, int32_t approachArmed);
// The override threshold of the wheel and column, axis units: "absu_otkl_per" x 163.84.
inline double OverrideThreshold(double otklPer) { return otklPer * 163.84; }
// Whether a filtered stick position overrides the channel after `ticks` updates of engagement.
bool OverrideOf(int32_t axisAssigned, int32_t ticks, double filtered, double otklPer);
// Whether the glide-slope capture conditions hold: flaps above 35, selected roll mode 7, NAV1 on
// a localizer with its glide slope, deviation strictly between 0 and 15.
bool GlideCaptureDue(double flaps, int8_t selectedRoll, int32_t isLocalizer, int32_t glideFlag,
                     double deviation);
// Whether the flare's checks below 30 m abort the landing: glide-slope deviation at or beyond
// +-45, localizer deviation at or beyond +-15, vertical speed at or below -5.5 m/s, or the
// autothrottle not in mode 2.
bool LandingAborts(double glideDeviation, double locDeviation, double vsMs, int8_t atMode);

}  // namespace navcomplex
