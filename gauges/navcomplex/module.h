// The module's frame: entry points, the per-tick driver and its state.
#pragma once

#include <cstdint>

#include "frame/exchanger.h"
#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

inline constexpr double kNoHold = -7777777.7;

extern uint32_t FrameCounter;           // ticks run since module initialisation
extern uint32_t LastTick18;             // tick counter seen at the previous periodic call
extern double StateLoadHoldStart;       // simulation seconds at which the current hold began
extern int32_t StateLoadHoldRequest;    // set when a saved state was restored
extern uint32_t HostFlagAtInit;         // host option state at initialisation
extern int32_t SauStuElecOnVarId;       // named variable "sau_stu_elec_on"
extern sdk::MODULE_VAR Tick18Var;       // token 1: the 18 Hz tick counter
extern sdk::MODULE_VAR SimSecondsVar;   // token 604: simulation time in seconds
extern frame::DataExchanger Exchanger;  // open from module initialisation to deinitialisation

// Diagnostic counts of the driver's groups (read by the stand-in's probes).
extern uint32_t DriverSystemRuns;
extern uint32_t DriverGaugeRuns;
extern uint32_t DriverAlwaysRuns;

// Plain functions: the simulator reaches them only through frame::Shielded.
void ModuleInit();
void ModuleDeinit();
void OnSimTick(uintptr_t, uintptr_t, uintptr_t, uintptr_t);
void OnFlightSaved(uintptr_t event, uintptr_t data, uintptr_t, uintptr_t);
void OnSecondaryCallback(uintptr_t, uintptr_t, uintptr_t, uintptr_t);

}  // namespace navcomplex
