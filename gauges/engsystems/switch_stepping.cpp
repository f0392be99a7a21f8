/*
 * Moves one entry of a system's switch table by one step and plays its click. StepSwitch picks a
 * table through TableFor from the system and kind, reads the entry's position and range through
 * the table's accessors, and works out the new position with the matching step rule. It then plays
 * the kind's click from the sound bank when the position changed, and calls the system's setter.
 * The step rules themselves only compute positions.
 */
#include "switch_stepping.h"

#include "aircond/skv.h"
#include "apu/apu.h"
#include "electrical.h"
#include "engines/engine_control.h"
#include "engines/vibration.h"
#include "sound_bank.h"

namespace engsystems {

namespace {

// One table as the stepping service reaches it.
struct SwitchTable {
  // Only indexes from 0 to count - 1 are accepted.
  int32_t count;
  int32_t (*position)(int32_t index);
  // For toggles the range says whether a middle position exists (1) or not (0). For selectors it
  // is the highest position.
  int32_t (*range)(int32_t index);  // null: no range (guards, buttons)
  int32_t (*set)(int32_t index, int32_t value);
};

// The electrical switches serve both toggle and selector steps.
constexpr SwitchTable kElecSwitches{kElecSwitchCount, ElecSwitchGet, ElecSwitchRangeGet,
                                    ElecSetSwitch};
constexpr SwitchTable kElecGuards{kElecGuardCount, ElecGuardGet, nullptr, ElecSetGuard};
constexpr SwitchTable kApuSwitches{kApuSwitchCount, ApuSwitchGet, ApuSwitchRangeGet, ApuSetSwitch};
constexpr SwitchTable kEngineControlSwitches{kEngineControlCount, EngineControlSwitchGet,
                                             EngineControlMiddleGet, EngineControlSwitchSet};
constexpr SwitchTable kEngineLampsCheck{kEngineLampsCheckCount, EngineLampsCheckGet, nullptr,
                                        EngineLampsCheckSet};
constexpr SwitchTable kSkvSelectors{kSkvSelectorCount, SkvSelectorGet, SkvSelectorMax,
                                    SkvSelectorSet};
constexpr SwitchTable kVibroSelectors{kVibroSelectorCount, VibroSelectorGet, VibroSelectorMaxGet,
                                      VibroSelectorSet};

// The table a system steps with a kind; null for a combination that does nothing.
const SwitchTable* TableFor(int32_t kind, int32_t system) {
  switch (system) {
    case kSwitchesElectrical:
      if (kind == kStepToggle || kind == kStepSelector) return &kElecSwitches;
      return kind == kStepGuard ? &kElecGuards : nullptr;
    case kSwitchesApu:
      return kind == kStepToggle ? &kApuSwitches : nullptr;
    case kSwitchesEngineControl:
      if (kind == kStepToggle) return &kEngineControlSwitches;
      return kind == kStepAbsolute ? &kEngineLampsCheck : nullptr;
    case kSwitchesAircond:
      return kind == kStepSelector ? &kSkvSelectors : nullptr;
    case kSwitchesVibro:
      return kind == kStepSelector ? &kVibroSelectors : nullptr;
    default:
      return nullptr;
  }
}

// Toggles, and any kind not listed, click with row 0. Row 1 is never chosen here.
int ClickRowOf(int32_t kind) {
  switch (kind) {
    case kStepGuard:
      return kSoundRowGuard;
    case kStepSelector:
      return kSoundRowSelector;
    case kStepAbsolute:
      return kSoundRowButton;
    default:
      return kSoundRowSwitch;
  }
}

}  // namespace

// With r = 0, stepping up from 0 goes to 1, which is then skipped to 2. With r = 1 it stays at 1.
// Positions clamp at 0 and 2.
int32_t StepToggle(int32_t p, int32_t r, int32_t direction) {
  int32_t n = -1;
  if (direction == kStepUp) {
    n = p < 2 ? p + 1 : 2;
    if (n == 1 && r == 0) n = 2;  // no middle position to rest in
  } else if (direction == kStepDown) {
    n = p > 0 ? p - 1 : 0;
    if (n == 1 && r == 0) n = 0;
  }
  return n;
}

int32_t StepGuard(int32_t p, int32_t direction) {
  if (direction == kStepUp) return p < 1 ? p + 1 : 1;
  if (direction == kStepDown) return p > 0 ? p - 1 : 0;
  return -1;
}

// Positions clamp to 0..r, so a p above r that steps up returns r.
int32_t StepSelector(int32_t p, int32_t r, int32_t direction) {
  if (direction == kStepUp) return p < r ? p + 1 : r;
  if (direction == kStepDown) return p > 0 ? p - 1 : 0;
  return -1;
}

void StepSwitch(int32_t kind, int32_t system, int32_t index, int32_t direction) {
  const SwitchTable* table = TableFor(kind, system);
  if (table == nullptr || index < 0 || index >= table->count) return;
  const int32_t p = table->position(index);
  // Tables without a range get 0, which the guard rule ignores.
  const int32_t r = table->range != nullptr ? table->range(index) : 0;
  int32_t n = -1;
  switch (kind) {
    case kStepToggle:
      n = StepToggle(p, r, direction);
      break;
    case kStepGuard:
      n = StepGuard(p, direction);
      break;
    case kStepSelector:
      n = StepSelector(p, r, direction);
      break;
    default:
      // For absolute steps the direction itself is the new value.
      n = direction;
      break;
  }
  // The click comes first; what the setter sets off follows it.
  if (n != p && n != -1) SoundBankPlay(ClickRowOf(kind), 0, 0);
  // The setter is called on every accepted request, even when n equals p or is -1.
  table->set(index, n);
}

}  // namespace engsystems
