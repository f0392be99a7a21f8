// The named simulator variables the module keeps for the aircraft's visual model.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kAnimationVariableCount = 13;

// Ids of the named variables, in the order of their names (-1 until known).
extern int32_t AnimationVarIds[kAnimationVariableCount];
extern int32_t UnitsPercent;

// At module initialisation: each name is found, or created when the simulator has none, and the
// cockpit side window's id is handed to the input stage.
void RegisterAnimationVariables();
// Once per tick, after the thrust model.
void UpdateAnimationVariables();

// ---- formulas -----------------------------------------------------------------------------------
// A flap token (0..16384) as the visual model's percent.
double FlapAnimationPercent(double token);
// The pitch value of the visual model from the pitch token in degrees (twice the radians).
double PitchAnimationValue(double pitchDegrees);
// The gear tap as the visual model reads it: 0 up, 1 neutral, 2 down.
double GearTapAnimationValue(int32_t tap);

}  // namespace engsystems
