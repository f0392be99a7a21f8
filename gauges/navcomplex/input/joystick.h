// Joystick axis and button processing: once per tick the polled controllers become 12 shaped axis
// channels and 190 button commands. The processing drives the brakes and the spoiler channel
// itself, runs the button commands (button_commands.h) and carries out the assignment panel's save
// and reload requests (joystick_file.h).
//
// Channels 1..12: AILERONS, ELEVATOR, RUDDER, THROTTLE 1..3, SPOILER, AP TURN HANDLE,
// LEFT_BRAKE, RIGHT_BRAKE, DIFF_BRAKES, NOSE WHEEL HANDLE; place 0 is unused. Commands 1..190 are
// numbered as in the assignment file; place 0 is unused.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "input/joystick_devices.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// Token 1 (the 18 Hz tick counter) and token 13 (the simulator's pitot heat switch); the devices
// (joystick_devices.h).

// ---- owned ------------------------------------------------------------------------------------
inline constexpr int32_t kJoyChannels = 13;   // 1..12
inline constexpr int32_t kJoyCommands = 191;  // 1..190
inline constexpr int32_t kJoyRawButtons = 250;
inline constexpr int32_t kJoyHatCodeBase = 200;  // + 10 x hat + direction
inline constexpr int32_t kJoyNotAssigned = -1;
inline constexpr double kJoyOutputLimit = 21300.0;

// Per channel: the assignment and shaping (dead zone percent of the half range 0..50, gain
// 0.1..2.5, centre offset in units of 16384 -1.3..1.3, smoothing percent 0..100, curve exponent
// 1.0..2.5), whether it points at an existing device axis, this tick's input after inversion,
// the smoothing state and the output -21300..21300.
extern int32_t JoyAxisDevice[kJoyChannels];
extern int32_t JoyAxisIndex[kJoyChannels];
extern int32_t JoyAxisInvert[kJoyChannels];
extern int8_t JoyAxisDeadZone[kJoyChannels];
extern double JoyAxisGain[kJoyChannels];
extern double JoyAxisCentre[kJoyChannels];
extern double JoyAxisFilter[kJoyChannels];
extern double JoyAxisCurve[kJoyChannels];
extern int32_t JoyAxisActive[kJoyChannels];
extern double JoyAxisRaw[kJoyChannels];
extern double JoyAxisFiltered[kJoyChannels];
extern double JoyAxisValue[kJoyChannels];

// Per command: device (-1 not assigned), button code (0..199 a button, 200 + 10 x hat +
// direction a hat direction), 0 push button / 1 switch, assigned, pressed now, and the state its
// action last saw.
extern int32_t JoyCmdDevice[kJoyCommands];
extern int32_t JoyCmdButton[kJoyCommands];
extern int32_t JoyCmdSwitch[kJoyCommands];
extern int32_t JoyCmdAssigned[kJoyCommands];
extern int32_t JoyCmdState[kJoyCommands];
extern int32_t JoyCmdPrevious[kJoyCommands];

// The polled input: axes, buttons with the hats' pseudo-buttons, hat values now and before.
extern int32_t JoyRawAxes[kJoyMaxDevices][kJoyMaxAxes];
extern int32_t JoyRawButtons[kJoyMaxDevices][kJoyRawButtons];
extern int32_t JoyPovRaw[kJoyMaxDevices][kJoyMaxHats];
extern int32_t JoyPovPrevious[kJoyMaxDevices][kJoyMaxHats];

extern int32_t JoyTick;            // token 1 this update
extern int32_t JoyPrevTick;        // token 1 at the end of the previous update
extern int32_t JoyPitotHeatState;  // token 13
extern int32_t JoyLeftBrakeRamp;   // differential braking, -16384 released .. 16384
extern int32_t JoyRightBrakeRamp;
extern int32_t JoyCfgSaveRequest;  // set by the panel
extern int32_t JoyCfgReadRequest;  // set by the panel and at initialisation

// ---- published --------------------------------------------------------------------------------
// To the spoiler handle (published_vars.h): the spoiler channel's value 0..16383 while it is
// active, and whether it is.
extern int32_t JoySpoilerValue;
extern int32_t JoySpoilerAssigned;
// Key events 0x10353 / 0x10354 (left / right brake, -16384 released .. 16384).

// The channel and command names of the panel and the file, 31-byte texts; entry 0 empty.
extern const char kJoyChannelNames[kJoyChannels][31];
extern const char kJoyCommandNames[kJoyCommands][31];

void JoystickInit();
void JoystickUpdate();

// Shaping, one step each: dead zone D (in axis units) for a centred channel and for a lever
// channel whose dead zone lies at the released end (16384); curve exponent; smoothing.
double JoyDeadZoneCentred(double v, double d);
double JoyDeadZoneLever(double v, double d);
double JoyCurve(double v, double exponent);
double JoySmooth(double state, double input, double filterPercent);
// One channel's whole shaping from its raw input after inversion, advancing its smoothing state;
// the output before the clamp is the new state.
double JoyShape(int32_t channel, int32_t v, double deadZonePercent, double gain, double centre,
                double curve, double filterPercent, double& state);

// Whether the tick advanced since the previous update.
inline bool JoyTickAdvanced() { return JoyTick != JoyPrevTick; }
inline bool JoyRising(int32_t n) { return JoyCmdState[n] > JoyCmdPrevious[n]; }
inline bool JoyFalling(int32_t n) { return JoyCmdState[n] < JoyCmdPrevious[n]; }
inline bool JoyHeld(int32_t n) { return JoyCmdAssigned[n] == 1 && JoyCmdState[n] == 1; }

}  // namespace navcomplex
