// The one stepping service every engineering panel moves its switches through: toggle switches,
// guards, rotary selectors and absolute settings of the switch tables of five systems, each step
// that changes a switch with its click from the sound bank.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL engsystems {

// Kinds of step.
inline constexpr int32_t kStepToggle = 0;
inline constexpr int32_t kStepGuard = 2;
inline constexpr int32_t kStepSelector = 3;
inline constexpr int32_t kStepAbsolute = 4;  // the direction is the new value

// The switch tables by system number; each system owns its table and its accessors.
inline constexpr int32_t kSwitchesElectrical = 0;     // switches and guards (kinds 0, 2, 3)
inline constexpr int32_t kSwitchesApu = 1;            // kind 0
inline constexpr int32_t kSwitchesEngineControl = 2;  // switches (kind 0) and the check button (4)
inline constexpr int32_t kSwitchesAircond = 3;        // selectors (kind 3)
inline constexpr int32_t kSwitchesVibro = 4;          // the selector (kind 3)

// Directions: 0 toward the higher position (toggles: toward 2, off), 1 toward the lower (on).
inline constexpr int32_t kStepUp = 0;
inline constexpr int32_t kStepDown = 1;

// The step rules: the new position from the position p and range r (toggles: 1 with a middle
// position, 0 without; selectors: the highest position); -1 for a direction that is neither.
int32_t StepToggle(int32_t p, int32_t r, int32_t direction);
int32_t StepGuard(int32_t p, int32_t direction);
int32_t StepSelector(int32_t p, int32_t r, int32_t direction);

// Reads the entry's position (and range), writes the new value through the system's setter and,
// when it changed, plays the kind's click before the setter runs. Combinations of system and kind
// that the table above does not list, and indexes outside a table, do nothing.
void StepSwitch(int32_t kind, int32_t system, int32_t index, int32_t direction);

}  // namespace engsystems
