/*
 * Runs the automatic stabilizer setting once per update. StabilizerUpdate turns the preset
 * selector, the manual switch and host token 328 into two latches and a flap band. When neither
 * latch is set, the manual switch is off and buses 0 and 2 are powered, it passes them to StabStep
 * and stores the returned position and run direction for the next update. StabPresetsOf and
 * FlapBandOf are pure lookups; between updates the state lives only in the Absu* globals and
 * SORB_stab_pos_zad. Either latch stays set until the handle value changes.
 */
#include "stabilizer.h"

#include <algorithm>

#include "cockpit_vars.h"
#include "flight/absu.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "sdk/panels.h"

namespace navcomplex {

double SORB_stab_pos_zad = 0.0;
VK_PROBE(SORB_stab_pos_zad);
int8_t SORB_absu_zad_stab = 0;
VK_PROBE(SORB_absu_zad_stab);
int32_t SORB_absu_zad_stab_ruchn = 0;
VK_PROBE(SORB_absu_zad_stab_ruchn);

double AbsuStabPresetLow = 0.0;
VK_PROBE(AbsuStabPresetLow);
double AbsuStabPresetHigh = 0.0;
VK_PROBE(AbsuStabPresetHigh);
int32_t AbsuFlapBand = 0;
VK_PROBE(AbsuFlapBand);
double AbsuFlapHandle = 0.0;
VK_PROBE(AbsuFlapHandle);
int32_t AbsuStabManualLatch = 0;
VK_PROBE(AbsuStabManualLatch);
int32_t AbsuStabSelectorChanged = 0;
VK_PROBE(AbsuStabSelectorChanged);
int8_t AbsuStabSelectorPrevious = 0;
VK_PROBE(AbsuStabSelectorPrevious);
int32_t AbsuStabRunning = 0;
VK_PROBE(AbsuStabRunning);

namespace {

// Each update moves the position by at most this much. From 0, a run to selector 1's lower preset
// of 4409 takes 134 updates, and the last step is clamped.
constexpr double kStepPerUpdate = 33.0;
constexpr double kPresetTolerance = 35.0;  // no run toward a preset closer than this
constexpr double kFlapsRetracted = 15.5;   // degrees: below it the stabilizer runs to 0
constexpr double kFlapsBelowLanding = 28.5;

// Host variable 328, the flap handle; lookup_var refreshes var_value on each update.
sdk::MODULE_VAR FlapHandleVar = {328, nullptr, 0, 0.0, 0.0};

}  // namespace

// Selector 0 and any unknown value give presets of 0. In that case nothing runs up in bands 15, 28
// or 45, and band 0 still runs down to 0.
StabPresets StabPresetsOf(int32_t selector) {
  switch (selector) {
    case 1:
      return {4409.0, 9056.0};
    case 2:
      return {9056.0, 16384.0};
    default:
      return {0.0, 0.0};
  }
}

// Handle values below 1000 give band 0, 3000..6000 exclusive give 15, 6500..11000 exclusive give
// 28, and above 11500 give 45. A value in a gap keeps the old band, so 2000 stays 0 after 0 and
// stays 15 after 15.
int32_t FlapBandOf(double handle, int32_t band) {
  if (handle < 1000.0) return 0;
  if (handle > 3000.0 && handle < 6000.0) return 15;
  if (handle > 6500.0 && handle < 11000.0) return 28;
  if (handle > 11500.0) return 45;
  return band;
}

// The first matching rule decides. Take selector 1 (low 4409), band 15, flaps 20, position 4500,
// at rest: 4500 > 4444 makes it farAbove, so the result is 4467 with running -1. Because running
// is then -1, farAbove holds while the position is above 4409, so the run ends at 4409 and does
// not stop inside the tolerance.
StabMove StabStep(int32_t band, double flaps, double position, StabPresets presets,
                  bool selectorChanged, int32_t running) {
  const double low = presets.low;
  const bool takeoffOrLanding = band == 15 || band == 28;
  // A run once started goes on to its preset; only a stabilizer at rest within the tolerance of
  // the preset stays where it is.
  const bool farAbove = position > low + kPresetTolerance || (running < 0 && position > low);
  const bool farBelow = position < low - kPresetTolerance || (running > 0 && position < low);
  // A selector change blocks both downward runs but neither upward one.
  if (band == 0 && flaps < kFlapsRetracted && position > 0.0 && !selectorChanged) {
    return {std::max(position - kStepPerUpdate, 0.0), -1};
  }
  if ((band == 0 || takeoffOrLanding) && flaps < kFlapsBelowLanding && farAbove &&
      !selectorChanged) {
    return {std::max(position - kStepPerUpdate, low), -1};
  }
  if (takeoffOrLanding && farBelow) return {std::min(position + kStepPerUpdate, low), 1};
  if (band == 45 && position < presets.high) {
    return {std::min(position + kStepPerUpdate, presets.high), 1};
  }
  return {position, 0};
}

void StabilizerUpdate() {
  // Latched before anything else, so turning the manual switch off again does not restart the
  // automatic run until the handle moves.
  if (SORB_absu_zad_stab_ruchn == 1) AbsuStabManualLatch = 1;
  if (SORB_absu_zad_stab != AbsuStabSelectorPrevious) AbsuStabSelectorChanged = 1;
  AbsuStabSelectorPrevious = SORB_absu_zad_stab;

  const StabPresets presets = StabPresetsOf(SORB_absu_zad_stab);
  AbsuStabPresetLow = presets.low;
  AbsuStabPresetHigh = presets.high;

  frame::host::lookup_var(&FlapHandleVar);
  const double handle = FlapHandleVar.var_value;
  AbsuFlapBand = FlapBandOf(handle, AbsuFlapBand);
  // Moving the handle re-arms the setting after a manual intervention or a selector change.
  if (handle != AbsuFlapHandle) {
    AbsuStabManualLatch = 0;
    AbsuStabSelectorChanged = 0;
  }
  AbsuFlapHandle = handle;

  // Otherwise the position holds and the run resets to 0. A later start is then judged by the
  // tolerance alone.
  if (AbsuStabManualLatch == 0 && SORB_absu_zad_stab_ruchn == 0 && InBus0Powered == 1 &&
      InBus2Powered == 1) {
    const StabMove move = StabStep(AbsuFlapBand, AbsuFlaps, SORB_stab_pos_zad, presets,
                                   AbsuStabSelectorChanged != 0, AbsuStabRunning);
    SORB_stab_pos_zad = move.position;
    AbsuStabRunning = move.running;
  } else {
    AbsuStabRunning = 0;
  }
}

}  // namespace navcomplex
