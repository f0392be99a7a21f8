// Automatic stabilizer setting: the stabilizer follows the flap handle to a preset position for
// take-off and landing and back to zero when the flaps are retracted, unless the crew has taken it
// over manually or changed the preset selector since the handle last moved.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// AbsuFlaps (autopilot frame, token 907, degrees); InBus0Powered, InBus2Powered (cockpit
// variables, previous tick); host token 328 (the flap handle, 0..16383).

// ---- owned; the SORB_ values are saved with the flight under their own names ----------------
extern double SORB_stab_pos_zad;   // stabilizer position 0..16384, sent by the secondary callback
extern int8_t SORB_absu_zad_stab;  // preset selector 0..2
extern int32_t SORB_absu_zad_stab_ruchn;  // manual stabilizer control on (guarded switch)

// Working state, not saved.
extern double AbsuStabPresetLow;         // the selector's lower preset, 0..16384
extern double AbsuStabPresetHigh;        // the selector's upper preset
extern int32_t AbsuFlapBand;             // 0, 15, 28 or 45
extern double AbsuFlapHandle;            // token 328 of the previous update
extern int32_t AbsuStabManualLatch;      // the manual control was used since the handle moved
extern int32_t AbsuStabSelectorChanged;  // the selector moved since the handle moved
extern int8_t AbsuStabSelectorPrevious;  // the selector of the previous update
extern int32_t AbsuStabRunning;          // the run of the previous update: 1 up, -1 down, 0 at rest

// ---- published: SORB_stab_pos_zad as key event 0x100AA (module's secondary callback).

// Block 11 of the autopilot's update.
void StabilizerUpdate();

// ---- formulas --------------------------------------------------------------------------------
struct StabPresets {
  double low;
  double high;
};
// The presets of selector 0, 1, 2; any other value gives those of 0.
StabPresets StabPresetsOf(int32_t selector);
// The flap band of a handle value; in the gaps between the bands the band is kept.
int32_t FlapBandOf(double handle, int32_t band);
// One update's stabilizer position from the band, the actual flaps (degrees), the position, the
// presets, whether the selector changed since the handle last moved and the run of the previous
// update; the position moves by 33 per update.
struct StabMove {
  double position;
  int32_t running;  // 1 up, -1 down, 0 at rest
};
StabMove StabStep(int32_t band, double flaps, double position, StabPresets presets,
                  bool selectorChanged, int32_t running);

}  // namespace navcomplex
