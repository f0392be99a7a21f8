// The joystick button commands that the joystick processing carries out itself, once per update
// after the command states are formed: simulator key events (trims, brakes, views, spoilers,
// pitot heat), the module's own cockpit switches and guards, knob-like ramps with key repeat, the
// flap, gear, duct-valve and ventilation values published to the engineering-systems module, and
// calls of that module's published handlers for the auxiliary power unit and the engine start
// panel. A command acts only while assigned; a push button (switch flag 0) operates its control
// once per press, a switch (1) makes the control follow the stick button.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// JoyCmdState, JoyCmdAssigned, JoyCmdSwitch, JoyTick, JoyPrevTick, JoyPitotHeatState,
// JoyAxisValue[3], JoyAxisGain[3], JoyAxisActive[3] (joystick.h); AtServo1, AtServo3
// (autothrottle, 0..16384); Vbe1Powered; AbsuBus113Powered; SORB_tks_pult_rezim,
// SORB_tks_pult_korr_agr, SORB_key_pnp_zk_sel, AZS_SAU_STU; the handlers "HAPUSwAndBtns" and
// "HStrtESwAndBtns" of the engineering-systems module, bound by name every update.

// ---- owned ------------------------------------------------------------------------------------
extern int8_t JoyViewReturnTicks;  // ticks before the view returns after the last look command
extern int32_t JoyLatIncCount;     // key-repeat counters, updates held
extern int32_t JoyLatDecCount;
extern int32_t JoyCourseIncCount;
extern int32_t JoyCourseDecCount;
extern int32_t JoyAltIncCount;
extern int32_t JoyAltDecCount;
extern int32_t JoyVbePressureIncCount;  // the pressure knob commands' own repeat counts
extern int32_t JoyVbePressureDecCount;
extern int32_t JoyApuHandlerBound;    // 1 while "HAPUSwAndBtns" is published
extern int32_t JoyStartHandlerBound;  // 1 while "HStrtESwAndBtns" is published
// The cockpit side-window request, 1 open; the virtual-cockpit icon sets it too. Published as
// "KlappfensterAgree" by the cockpit variables.
extern int32_t SideWindowRequest;

// ---- published --------------------------------------------------------------------------------
// Written every update: "GEAR_KEY_TOGGLE", "GEAR_KEY_UP", "GEAR_KEY_ZERO", "GEAR_KEY_DOWN" (states
// of commands 60, 57, 58, 59), "GEAR_KEY_UP_ON", "GEAR_KEY_DOWN_ON" (assigned flags of 57, 59),
// "GEAR_KEY_UP_SWITCH", "GEAR_KEY_DOWN_SWITCH" (their switch flags), "FlapsCmdFSUToEQ" (the flap
// key-event id of this update or 0x10000), "LeftDuctValveSw", "RightDuctValveSw" (0 down, 1 up,
// 2 centre, 3 not assigned); "GearVentilationSw" when its command is assigned.
extern int32_t GEAR_KEY_TOGGLE;
extern int32_t GEAR_KEY_UP;
extern int32_t GEAR_KEY_ZERO;
extern int32_t GEAR_KEY_DOWN;
extern int32_t GEAR_KEY_UP_ON;
extern int32_t GEAR_KEY_DOWN_ON;
extern int32_t GEAR_KEY_UP_SWITCH;
extern int32_t GEAR_KEY_DOWN_SWITCH;
extern int32_t FlapsCmdFSUToEQ;     // flap key-event id of this tick, or 65536 (0x10000)
extern uint32_t LeftDuctValveSw;    // 0 down, 1 up, 2 centre, 3 not assigned
extern uint32_t RightDuctValveSw;   // the same for the right valve
extern uint32_t GearVentilationSw;  // 0 or 1 once operated; 2 until then

// Forgets the handler bindings (module initialisation).
void ButtonCommandsInit();
// The command actions, in their fixed order (the later write of a shared variable counts).
void ButtonCommandsUpdate();
// Command 53 at the start of the navigation computer's update: dead reckoning on while held (push
// button) or following the stick button (switch).
void JoyNvuSchislCommand();
// Commands 151 and 152 at the end of the VBE_1 altimeter's update: the pressure setting up and
// down with key repeat while powered.
void JoyVbe1PressureCommands();

}  // namespace navcomplex
