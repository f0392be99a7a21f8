// The joystick assignment file "\gauges\vk730m_cfg\joy\joy.cfg" below the simulator's folder:
// read on the first update after module initialisation and when the assignment panel asks for a
// reload, rewritten when the panel asks for a save. Devices are found in it by their identity,
// so assignments follow a particular controller. The module never creates the folder.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// The channel and command tables (joystick.h) and the devices (joystick_devices.h).

// ---- owned ------------------------------------------------------------------------------------
// The five settings of [joy_DI], as the autopilot and the autothrottle read them: the wheel
// override threshold, autopilot off by the brakes (0/1), the reverse command on (0/1), the trim
// time and the pitch wheel rate. Values before the first read: 150.0, 0, 0, 10.0, 10.0.
extern double absu_otkl_per;
extern int32_t brake_ap_off;
extern int32_t rud_revers_on;
extern double rv_trimm_time;
extern double ap_tang_speed;
// Lamp counters for the panel: 36 after a save (read) in which every write (required key)
// succeeded, 0 otherwise; the panel counts them down.
extern int32_t JoyCfgWriteResult;
extern int32_t JoyCfgReadResult;

const char* JoyCfgPath();
// Rewrites the file from the tables; merges the file into the tables.
void JoyCfgWrite();
void JoyCfgRead();

}  // namespace navcomplex
