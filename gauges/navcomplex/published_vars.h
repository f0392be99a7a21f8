// The module variables the navigation complex publishes by name for the other gauge modules, its
// bindings to what the engineering-systems module publishes (hydraulic values, actuator-channel
// availability and the two panel command handlers), and the spoiler-handle command.
#pragma once

#include <cstdint>

#include "bound_var.h"
#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// InDcPower (cockpit variables, read from the exchanger this tick); host token 325 (the
// simulator's spoiler handle, refreshed at the start of the cockpit-variable update);
// JoySpoilerAssigned and JoySpoilerValue (joystick input); every variable of the published list,
// each from its owner's header.

// ---- owned
// --------------------------------------------------------------------------------------- Spoiler
// handle command, signed 32-bit: 0 retracted .. 16383 and above fully extended; published as
// "SpoilersHPosToEQ".
extern int32_t SpoilersHPosToEQ;
extern int32_t SpoilerLever;              // the fourth lever of the throttle quadrant, 0..16384
extern int32_t SpoilerLeverLast;          // its value at the previous tick
extern double SpoilerHostLast;            // token 325 as last seen
extern sdk::MODULE_VAR SpoilerHandleVar;  // token 325

// Copies of the engineering-systems values, with their defaults while the names are not
// published: pressures of hydraulic systems 1..3 (0..240; default 180.0), the same / 2.5 (default
// 100.0), and the availability of the nine actuator channels, pitch 1..3, bank 1..3, yaw 1..3
// (1 available; default 1).
extern double HydroSet1EfCopy;
extern double HydroSet2EfCopy;
extern double HydroSet3EfCopy;
extern double HydroSet1PressureCopy;
extern double HydroSet2PressureCopy;
extern double HydroSet3PressureCopy;
extern int32_t Ra56ChannelCopies[9];
// 1 while the engineering module's command handlers "HAPUSwAndBtns" (auxiliary power unit and
// engine stop levers) and "HStrtESwAndBtns" (engine start panel) are published.
extern int32_t ApuCommandHandlerBound;
extern int32_t EngineStartCommandHandlerBound;

// ---- published
// ------------------------------------------------------------------------------------- 37 module
// variables, in this order (type code, storage): "HYDRO_RP_ELEVATOR_1" .. "_3",
// "HYDRO_RP_AILERON_1" .. "_3", "HYDRO_RP_RUDDER_1" .. "_3" (33, double); "AZS_SAU_STU",
// "ABSU_BUST_1_KEY" .. "_3_KEY", "ABSU_BUST_KRY", "VK730_KONTR_LAMP", "AP_KREN_ON", "AP_TANG_ON",
// "AZS_KOLESO", "AT_ON", "AZS_SIRENA", "AZS_DINAMIK", the eight "GEAR_KEY_" flags (34, 32-bit
// flag); "RUD_1_POS" .. "RUD_3_POS" (33, double 0..16383); "SpoilersHPosToEQ", "FlapsCmdFSUToEQ"
// (20, signed 32-bit); "LeftDuctValveSw", "RightDuctValveSw", "GearVentilationSw" (19, unsigned
// 32-bit).

// Module initialisation, after the exchanger opens: the named variables, the bindings at their
// defaults, the published variables, and the spoiler and flap commands at their start values.
void VcVarsInit();
void VcVarsRegister();
// Module deinitialisation: withdraws the 37 names in the order of the list.
void VcVarsUnregister();

// Parts of the cockpit-variable update (cockpit_vars.h gives their places in it).
void VcVarsBindingStep();
void VcVarsSpoilerStep();

// The engineering module's panels operated through its published handlers: handler(control,
// action, value), action 0 once like a click, 1 set to value. Called only while the name is
// published, looked up again for the call; false when it is not (nothing happens).
bool CallApuCommand(int32_t control, int32_t action, int32_t value);
bool CallEngineStartCommand(int32_t control, int32_t action, int32_t value);

// The key event that puts the simulator's spoilers where the command says: 0x10211 (retract)
// for 0, 0x10210 (fully extended) from 16383 on, else 0x100FA (handle position) with the command.
struct SpoilerKey {
  uint32_t eventId;
  uint32_t value;
};
SpoilerKey SpoilerKeyFor(int32_t command);

}  // namespace navcomplex
