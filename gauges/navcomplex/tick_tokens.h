// Tokens 1 (the tick counter) and 604 (simulation time) for the updates of the module's tick.
#pragma once

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// The tick reads both tokens at its start, before any update runs, and the simulator moves
// neither within a tick (no key event sets them), so an update of the tick takes them from that
// reading instead of asking the simulator again. The record is left as a lookup leaves it: the
// value it held moves to var_old. Only for updates that run inside the tick's groups.
void TakeTickCounter(sdk::MODULE_VAR& var);  // token 1
void TakeSimSeconds(sdk::MODULE_VAR& var);   // token 604

}  // namespace navcomplex
