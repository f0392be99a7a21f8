// The named simulator variables the module keeps for the aircraft's visual model.
#pragma once

#include <cstdint>

namespace engsystems {

inline constexpr int kAnimationVariableCount = 13;

// Ids of the named variables, in the order of their names (-1 until known).
extern int32_t AnimationVarIds[kAnimationVariableCount];
extern int32_t UnitsPercent;

// At module initialisation: each name is found, or created when the simulator has none, and the
// cockpit side window's id is handed to the input stage.
void RegisterAnimationVariables();
// Once per tick, after the thrust model.
void UpdateAnimationVariables();

}  // namespace engsystems
