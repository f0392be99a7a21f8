// Values that systems not yet in the module own, kept here until those systems are in the module:
// the frame, the heading system, the instrument power feed, the cockpit variables, the navigation
// computer and its route files read or write them, and each moves into its owner's file when that
// system lands. Until then they hold the values their owners start with (a probe can set them).
// Where a value is published by name or saved with the flight under another name, that name is
// given.
#pragma once

#include <cstdint>

#include "input/joystick.h"  // JoyAxisValue, JoyAxisActive
#include "input/button_commands.h"  // the gear, flap and duct-valve values published

// Values that moved to their owners, reached through their headers.
#include "flight/absu.h"      // OnGround
#include "flight/boosters.h"  // NoseWheelSteerAngle, the booster copies, the actuator loads
#include "flight/gyros.h"     // BkkPowered, AdiBank, AdiPitch, AdiRightBankSrc, AdiRightPitchSrc
#include "flight/air_instruments.h"  // AuaspAlpha, AuaspSector, AuaspG, the load-factor pointers
#include "flight/altimeters.h"  // CUSTOM_ALTITUDE, CUSTOM_UVIDALTITUDE, vbe_str_pos, Vbe1Powered
#include "flight/radio_alt.h"   // RV5_ALT_M, RV5_BLENK, Rv5m1BelowDh, Rv5m1AltitudeOut

namespace navcomplex {

// ---- autopilot, stabilizer and booster switches: sent by the secondary callback --------------
extern double AbsuReplayCmd1;       // elevator command; 73737373.0 until stored
extern double AbsuReplayCmd2;       // aileron command; 73737373.0 until stored




// ---- outside navigation add-on switches -----------------------------------------------------
extern int32_t K58N1Switch;  // 1 set 1, 0 set 2

// ---- navigation computer control panels and route plotter ------------------------------------
extern double NVU_V52_Z;  // route plotter across position
extern double NVU_V52_S;  // route plotter along position
// The copies of the control panel's switches the computer reads (0/1): dead reckoning, radio
// correction; and the copy of the turn-anticipation preset.
extern int32_t NvuDeadReckoningOn;
extern int32_t NvuCorrectionSwitch;
extern int8_t NvuTurnPreset;
// The wind in use for memory mode: km/h and degrees.
extern double NvuWindSpeedSet;
extern double NvuWindDirectionSet;
// The desired-track setters of sets 1 and 2: the track x 1000 and the drums it shows.
extern int32_t NvuZpu1Counter, NvuZpu1Digit1, NvuZpu1Digit2, NvuZpu1Digit3, NvuZpu1Digit4;
extern int32_t NvuZpu2Counter, NvuZpu2Digit1, NvuZpu2Digit2, NvuZpu2Digit3, NvuZpu2Digit4;

// ---- short-range navigation ------------------------------------------------------------------
extern int32_t RsbnValid;   // a fix is available, 0/1
extern double RsbnAzimuth;  // the aircraft's azimuth from the beacon, degrees
extern double RsbnRange;    // range from the beacon, metres

// ---- autopilot, flight director and autothrottle ---------------------------------------------
extern int32_t AbsuPowered;
// The heading error of the situation indicator chosen on the autopilot panel, degrees.
extern double AbsuHsiDeviation;
extern int32_t AbsuPulse18;  // the autopilot panel's 18-tick alignment pulse
extern double AdiPitchCommand;
extern int32_t AdiGlideNoSignal;  // glide-slope signal absent (none until a receiver has one)
extern int32_t AdiGlideFlag;
extern double AbsuGlideIndex;
extern double AdiRollCommand;
extern int32_t AdiLocNoSignal;  // localizer signal absent
extern int32_t AdiCourseFlag;
extern double AbsuCourseIndex;
extern double AbsuSpeedIndex;  // airspeed minus the autothrottle speed index, km/h
extern int32_t AtTestActive;   // autothrottle panel's flight-director test
extern double KOLONKA_POS;     // control column position (trim + travel)
extern double SHTURVAL_POS;    // control wheel position, joystick units up to +-16384
extern double PU_TURN;         // turn handle, degrees of bank -30..30
// The control wheel and column axis values as the autopilot last copied them.
extern double AbsuWheelCopy;
extern double AbsuColumnCopy;
// Warnings and lamps.
extern int32_t AbsuBlinkPhase;
extern int32_t AbsuGroundConfigLamp;  // take-off configuration warning
extern int32_t AbsuLamp71b;
extern int32_t AbsuRollOffLamp;
extern int32_t AbsuPitchOffLamp;
extern int32_t AbsuLamp73a;
extern int32_t AbsuApproachWarnLamp;
extern int32_t AbsuLocDevLamp;
extern int32_t AbsuGlideDevLamp;
extern int32_t AbsuBankOverPos;  // bank beyond the limit, positive side
extern int32_t AbsuBankOverNeg;  // bank beyond the limit, negative side
extern int32_t AbsuSinkWarning;  // descent too fast for the height

// ---- trim, gear lever and side window ----------------------------------------------------
extern int8_t STAB_MANUAL;       // spring switch: 2 down, 1 neutral, 0 up
extern int32_t TabloTrimBLamp1;  // trim-neutral flags
extern int32_t TabloTrimBLamp2;
extern int32_t TabloTrimBLamp3;
extern int32_t GearLeverPos;  // lever picture: 0, 1 neutral or 2
extern int32_t SideWindowRequest;  // cockpit side-window request, 1 open

}  // namespace navcomplex
