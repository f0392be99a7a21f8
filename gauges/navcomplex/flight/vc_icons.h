// Virtual-cockpit shortcut icons: small icon gauges that reach, from the virtual cockpit, controls
// that sit on the 2D panels. Every area acts on the same state as the panel control it mirrors,
// through the same rule, so a change shows on the panel gauge and reaches the saved panel state.
// "VC_ICON_1" also hands the virtual cockpit's model the left attitude indicator's attitude.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// AdiLeftBank, AdiLeftPitch (degrees, power feed); SORB_pkp_l_tang_dop (attitude indicator's
// pitch offset); PnpLeftPowered, SORB_key_pnp_zk_sel, AbsuPowered. Acts on the states of the
// stabilizer controls, the autopilot panel's switches and turn handle, the bearing and situation
// indicators' selectors, the landing lights, the booster switches, the nose-wheel switches and the
// first radio altimeter's decision height, and on SideWindowRequest.

// ---- owned: no state of its own.
extern int32_t CustomBankVarId;   // id of "CUSTOM_BANK" (-1 until found)
extern int32_t CustomPitchVarId;  // id of "CUSTOM_PITCH"

// ---- published --------------------------------------------------------------------------------
// Named variables "CUSTOM_BANK" (degrees) and "CUSTOM_PITCH" (degrees, -40..40), written only
// while "VC_ICON_1" is drawn.

// The virtual cockpit's pitch: the indicator's pitch with its offset, held within -40..40.
double VcPitch(double pitchOffset, double pitch);

}  // namespace navcomplex
