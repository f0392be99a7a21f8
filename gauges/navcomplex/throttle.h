// The module's own positions of the three throttle levers, moved by the simulator's throttle
// key events and set directly by the autothrottle and the joystick input.
#pragma once

#include <cstdint>

#include "frame/last_finite.h"
#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// Simulator throttle units: 0 idle to 16383 full; levers 1 and 3 reach -18 (reverse range).
// Published by name, so another add-on may write into them: a value that is no number reads as
// the lever's last position (frame::PublishedDouble), never as an end stop.
extern frame::PublishedDouble RUD_1_POS;
extern frame::PublishedDouble RUD_2_POS;
extern frame::PublishedDouble RUD_3_POS;

// Registered with the simulator as frame::Shielded<ThrottleKeyHandler>.
void ThrottleKeyHandler(uint32_t eventId, uint32_t value, void* userData);
void ThrottleKeyHandlerInstall();
void ThrottleKeyHandlerRemove();
// Sets a lever as the key event that the caller sends sets it in the simulator.
void ThrottleSet(uint32_t eventId, double value);

}  // namespace navcomplex
