// POSIX has no controller system of its own: only a host's scripted controllers are found.
#include "platform/game_controller.h"

#include <dlfcn.h>

#include "game_controller_system.h"

namespace platform::detail {

VkHostControllersGetFn FindHostControllersGetter() {
  return reinterpret_cast<VkHostControllersGetFn>(dlsym(RTLD_DEFAULT, "VkHostControllersGet"));
}

int32_t OpenSystemControllers(std::unique_ptr<ControllerSystem>&) { return controller::kNoSystem; }

}  // namespace platform::detail
