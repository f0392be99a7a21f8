#include "animation.h"

#include "frame/host.h"
#include "frame/probe.h"
#include "sim_inputs.h"

namespace engsystems {

int32_t AnimationVarIds[kAnimationVariableCount] = {-1, -1, -1, -1, -1, -1, -1,
                                                    -1, -1, -1, -1, -1, -1};
VK_PROBE(AnimationVarIds);
int32_t UnitsPercent = 0;
VK_PROBE(UnitsPercent);

namespace {

constexpr const char* kAnimationVariableNames[kAnimationVariableCount] = {
    "fwt_wing_flex", "CUSTOM_FLAPR", "CUSTOM_FLAPL",      "CUSTOM_SLATR", "CUSTOM_SLATL",
    "CUSTOM_PITCH",  "ApuInlet",     "KlappfensterAgree", "AGRBLENKER",   "AGRPITCH",
    "AGRBANK",       "GEAR_TAP_POS", "VYZOV_BP",
};
constexpr int kKlappfensterAgree = 7;

}  // namespace

void RegisterAnimationVariables() {
  UnitsPercent = frame::host::get_units_enum("PERCENT");
  for (int i = 0; i < kAnimationVariableCount; ++i) {
    int32_t id = frame::host::check_named_variable(kAnimationVariableNames[i]);
    if (id == -1) id = frame::host::register_named_variable(kAnimationVariableNames[i]);
    AnimationVarIds[i] = id;
  }
  KlappfensterAgreeVarId = AnimationVarIds[kKlappfensterAgree];
}

// The values are written here as the systems that own them join the module.
void UpdateAnimationVariables() {}

}  // namespace engsystems
