// The joystick assignment panel "JoyService2": the crew assigns controller axes to the 12 axis
// channels and buttons or hat directions to the 190 button commands, tunes each channel's shaping
// and saves the assignments to the file or reloads them. It edits the joystick tables in place,
// so a change acts from the next update. The save button sits under a guard that a right click
// opens and that closes again after 200 gauge updates.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// The joystick tables (joystick.h), the devices (joystick_devices.h), JoyCfgWriteResult and
// JoyCfgReadResult (joystick_file.h), which the gauge callback counts down.

// ---- owned ------------------------------------------------------------------------------------
extern int32_t JoyPanelChannel;     // selected axis channel, 1..12
extern int32_t JoyPanelCommand;     // selected button command, 1..190
extern int32_t JoyPanelSaveGuard;   // 1 closed, 0 open
extern int32_t JoyPanelGuardTicks;  // gauge updates before the open guard closes
extern int32_t JoyPanelReadLamp;    // reload lamp lit
extern int32_t JoyPanelSaveLamp;    // save lamp lit

// The next and previous button code of a device with `buttons` buttons and `hats` hats: the
// buttons 0..buttons - 1, then 200..207, 210..217, ... for each hat, then round again.
int32_t JoyNextButtonCode(int32_t code, int32_t buttons, int32_t hats);
int32_t JoyPreviousButtonCode(int32_t code, int32_t buttons, int32_t hats);

// One pre-update call of the gauge callback: the guard's countdown and the lamps.
void JoyPanelPreUpdate();

}  // namespace navcomplex
