/*
 * Keeps thirteen named simulator variables for the visual model. RegisterAnimationVariables finds
 * or creates them once and caches their ids. Each tick, UpdateAnimationVariables takes the setter
 * and the token lookup once, then writes values built from tokens 329, 330 and 77, two aircraft
 * variables read in percent, and globals owned by the AGR-72, gear and input code. Write skips any
 * variable whose id is still -1 or when the setter is null, so an unregistered name is simply left
 * unwritten.
 */
#include "animation.h"

#include <numbers>

#include "cockpit/agr72.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "gear/gear.h"
#include "sim_inputs.h"

namespace engsystems {

// All entries stay -1 until RegisterAnimationVariables runs.
int32_t AnimationVarIds[kAnimationVariableCount] = {-1, -1, -1, -1, -1, -1, -1,
                                                    -1, -1, -1, -1, -1, -1};
VK_PROBE(AnimationVarIds);
int32_t UnitsPercent = 0;
VK_PROBE(UnitsPercent);

namespace {

// The enum order must match kAnimationVariableNames, since each enumerator indexes both that table
// and AnimationVarIds.
enum AnimationVariable : int {
  kWingFlex,
  kFlapRight,
  kFlapLeft,
  kSlatRight,
  kSlatLeft,
  kPitch,
  kApuInlet,
  kKlappfensterAgree,
  kAgrBlenker,
  kAgrPitch,
  kAgrBank,
  kGearTapPos,
  kVyzovBp,
};

constexpr const char* kAnimationVariableNames[kAnimationVariableCount] = {
    "fwt_wing_flex", "CUSTOM_FLAPR", "CUSTOM_FLAPL",      "CUSTOM_SLATR", "CUSTOM_SLATL",
    "CUSTOM_PITCH",  "ApuInlet",     "KlappfensterAgree", "AGRBLENKER",   "AGRPITCH",
    "AGRBANK",       "GEAR_TAP_POS", "VYZOV_BP",
};

constexpr double kWingFlexValue = 40.0;
constexpr double kFlapFullScale = 16384.0;
constexpr uint32_t kSlatLeftVar = 98;
constexpr uint32_t kSlatRightVar = 99;

// The records the animation reads on its own.
TokenVar Token329{329}, Token330{330}, Token77Animation{77};

// Through the setter the tick's update took once from the panels table (PanelService).
void Write(sdk::SetNamedVariableValueFn set, AnimationVariable v, double value) {
  const int32_t id = AnimationVarIds[v];
  if (id != -1 && set != nullptr) set(id, value);
}

}  // namespace

// Example: a token of 8192 is half of 16384 and gives 50.
double FlapAnimationPercent(double token) { return token / kFlapFullScale * 100.0; }

double PitchAnimationValue(double pitchDegrees) {
  // Example: 90 degrees gives 90 * 2 * pi / 180, which is pi.
  return pitchDegrees * 2.0 * std::numbers::pi / 180.0;
}

double GearTapAnimationValue(int32_t tap) {
  switch (tap) {
    case kGearTapUp:
      return 0.0;
    case kGearTapDown:
      return 2.0;
    default:
      return 1.0;
  }
}

void RegisterAnimationVariables() {
  UnitsPercent = frame::host::get_units_enum("PERCENT");
  for (int i = 0; i < kAnimationVariableCount; ++i) {
    int32_t id = frame::host::check_named_variable(kAnimationVariableNames[i]);
    // A name the simulator already knows keeps its id; it is registered only when the check
    // returns -1.
    if (id == -1) id = frame::host::register_named_variable(kAnimationVariableNames[i]);
    AnimationVarIds[i] = id;
  }
  // The side window's id goes to the input stage, which reads it through KlappfensterAgreeVarId.
  KlappfensterAgreeVarId = AnimationVarIds[kKlappfensterAgree];
  Token329.Init();
  Token330.Init();
  Token77Animation.Init();
}

void UpdateAnimationVariables() {
  // Only the simulator's variables are read and written here: each service is taken once.
  const auto set = PanelService<sdk::SetNamedVariableValueFn>(sdk::kSlotSetNamedVariableValue);
  const frame::host::TokenLookup lookup = LookupVarService();
  Write(set, kWingFlex, kWingFlexValue);
  const double flapLeft = Token329.RefreshWith(lookup);
  const double flapRight = Token330.RefreshWith(lookup);
  const double slatLeft = frame::host::aircraft_varget(kSlatLeftVar, UnitsPercent, 0);
  const double slatRight = frame::host::aircraft_varget(kSlatRightVar, UnitsPercent, 0);
  Write(set, kFlapRight, FlapAnimationPercent(flapRight));
  Write(set, kFlapLeft, FlapAnimationPercent(flapLeft));
  Write(set, kSlatRight, slatRight);
  Write(set, kSlatLeft, slatLeft);
  Write(set, kPitch, PitchAnimationValue(Token77Animation.RefreshWith(lookup)));
  // The side window variable is written with the typed setter in UnitsBool, not through Write, so
  // it skips the panel setter and is guarded only by its id.
  if (AnimationVarIds[kKlappfensterAgree] != -1) {
    frame::host::set_named_variable_typed_value(AnimationVarIds[kKlappfensterAgree], WindowAgree,
                                                UnitsBool);
  }
  Write(set, kAgrBlenker, Agr72Flag);
  // The pitch value is offset by the pitch knob and shifted by 3 before it is written.
  Write(set, kAgrPitch, fAGR72Pitch - Agr72PitchKnob + 3.0);
  Write(set, kAgrBank, fAGR72Bank);
  Write(set, kGearTapPos, GearTapAnimationValue(GearTapPosition));
}

}  // namespace engsystems
