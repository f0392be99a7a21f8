// What each backend gives the game-controller layer: the host's getter and the system's own
// controllers (game_controller.h declares OpenSystemControllers).
#pragma once

#include "platform/host_controllers.h"

namespace platform::detail {

// The host executable's VkHostControllersGet, or null when it exports none.
VkHostControllersGetFn FindHostControllersGetter();

}  // namespace platform::detail
