// The game controllers the module reads itself, beside the simulator's own joystick handling: at
// most 16 attached controllers, found once at module initialisation and opened in the extended
// joystick format, with at most 8 axes (range -16384..16384), 200 buttons and 4 hats each.
// Devices are numbered in enumeration order; their objects per device in object order.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/module_local.h"
#include "platform/game_controller.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// None: the controllers come from the platform's controller system.

// ---- owned ------------------------------------------------------------------------------------
inline constexpr int32_t kJoyMaxDevices = 16;
inline constexpr int32_t kJoyMaxAxes = 8;
inline constexpr int32_t kJoyMaxButtons = 200;
inline constexpr int32_t kJoyMaxHats = 4;
inline constexpr int32_t kJoyNameSize = 260;
inline constexpr int32_t kJoyAxisMinimum = -16384;
inline constexpr int32_t kJoyAxisMaximum = 16384;
inline constexpr uint32_t kJoySliderSlot = 0x10000;

struct JoyAxisObject {
  platform::ControllerGuid type;
  char name[kJoyNameSize];
  uint32_t typeWord;
  uint32_t sliderSlot;  // 0, or 0x10000 OR the slider's index on the device
};

struct JoyControlObject {
  platform::ControllerGuid type;
  char name[kJoyNameSize];
  uint32_t typeWord;
};

struct JoyDevice {
  platform::ControllerGuid instance;
  char name[kJoyNameSize];
  std::unique_ptr<platform::ControllerDevice> device;
  int32_t axisCapacity = 0;
  int32_t buttonCapacity = 0;
  int32_t hatCapacity = 0;
  std::unique_ptr<JoyAxisObject[]> axes;
  int32_t axesRecorded = -1;  // -1 until the array exists
  std::unique_ptr<JoyControlObject[]> buttons;
  int32_t buttonsRecorded = -1;
  std::unique_ptr<JoyControlObject[]> hats;
  int32_t hatsRecorded = -1;
  platform::ControllerState state{};
  int32_t acquired = 0;
};

extern std::unique_ptr<platform::ControllerSystem> JoyDirectInput;
extern int32_t JoyInitialised;  // 1 after a successful enumeration
extern int32_t JoyDeviceCount;  // devices recorded, 0..16
extern JoyDevice JoyDeviceTable[kJoyMaxDevices];

// ---- operations -------------------------------------------------------------------------------
// Creates the controller system and records the attached controllers (module initialisation);
// nothing when already initialised.
void JoyInit();
// Releases every device and the system (module deinitialisation).
void JoyReleaseAll();
void JoyReleaseDevice(int32_t device);
int32_t JoyGetDeviceCount();
// Objects recorded on a device, 0 for a bad device number.
int32_t JoyAxisCount(int32_t device);
int32_t JoyButtonCount(int32_t device);
int32_t JoyPovCount(int32_t device);
// 1 when a fresh state was read by this call. The first call acquires the device and reads
// nothing; a failed poll spends the next call acquiring again.
int32_t JoyPoll(int32_t device);
// What the last successful poll stored: an axis position -16384..16384 (0 for a bad number, a
// third slider or an axis of another kind), a button 1/0 (0 for one beyond the state's 128), a
// hat's value in hundredths of a degree, -1 centred (-2 for a bad number).
int32_t JoyReadAxis(int32_t device, int32_t axis);
int32_t JoyReadButton(int32_t device, int32_t button);
// values[b] := JoyReadButton(device, b) for b in 0..count-1, the device checked once.
void JoyReadButtons(int32_t device, int32_t count, int32_t* values);
int32_t JoyReadPov(int32_t device, int32_t hat);
const char* JoyDeviceName(int32_t device);
// "NAME {XXXXXXXX_XXXX_XXXX_XXXXXXXXXXXXXXXX}" into a buffer zero-filled over its size, cut to
// size - 1 characters: the characters written, negative when cut, 0 (buffer untouched) for a bad
// device or buffer.
int32_t JoyDeviceIdentity(int32_t device, char* buffer, int32_t size);
// The name of an axis (kind 0), button (1) or hat (2); null for a bad number or kind.
const char* JoyObjectName(int32_t device, int32_t kind, int32_t index);

}  // namespace navcomplex
