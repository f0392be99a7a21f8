// The game controllers the modules find (the platform's scripted controllers, given to them
// through VkHostControllersGet): the scenario adds them before a module loads and moves their
// axes, buttons and hats.
#pragma once

#include <string>
#include <vector>

#include "simhost/host.h"

namespace simhost {

// Keeps VkHostControllersGet in the host executable (called by the Host's constructor).
void KeepControllersExported();

// `joystick add NAME GUID AXES BUTTONS HATS`, `joystick axis D FIELD VALUE`,
// `joystick button D B 0|1`, `joystick hat D H VALUE`, `joystick unplug D`: the words after
// `joystick`. False with a message when the line is malformed or names no such device.
bool JoystickCommand(Host& host, const std::vector<std::string>& words, std::string* error);

}  // namespace simhost
