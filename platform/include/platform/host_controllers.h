// Game controllers that a simulator stand-in gives the platform layer in place of the operating
// system's: the host exports the C function VkHostControllersGet beside VkHostHooksGet
// (host_hooks.h); the platform layer looks it up once and then answers OpenControllerSystem
// (game_controller.h) with the host's controllers. The real simulator exports none.
#pragma once

#include <cstdint>

#include "platform/game_controller.h"

extern "C" {

// Devices are handles of the host's; every call answers a COM result code.
struct VkHostControllers {
  uint32_t version;  // kVkHostControllersVersion
  int32_t (*create)();
  int32_t (*enum_devices)(int32_t (*callback)(const platform::ControllerInstance* instance,
                                              void* context),
                          void* context);
  int32_t (*create_device)(const platform::ControllerGuid* instance, void** device);
  void (*release_device)(void* device);
  int32_t (*set_data_format)(void* device);
  int32_t (*get_capabilities)(void* device, platform::ControllerCaps* caps);
  int32_t (*enum_objects)(void* device,
                          int32_t (*callback)(const platform::ControllerObject* object,
                                              void* context),
                          void* context);
  int32_t (*set_axis_range)(void* device, uint32_t type_word, int32_t minimum, int32_t maximum);
  int32_t (*acquire)(void* device);
  int32_t (*poll)(void* device);
  int32_t (*get_state)(void* device, platform::ControllerState* state);
};

typedef const VkHostControllers* (*VkHostControllersGetFn)();

}  // extern "C"

inline constexpr uint32_t kVkHostControllersVersion = 1;
