// The navigation computer's coordinate counters: the drums of set 1 and set 2 (S, Z and the
// offset pair of each, signed, in kilometres with a tenths digit or whole kilometres by the
// counter scale) and the extra counter, which shows one quantity picked with the counter selector.
#pragma once

#include <array>
#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// Navigation computer: the sets' S, Z and offset pairs (m), NvuCounterScale (1.0 or 0.1),
// NvuPowered, NvuSet1Lamp, NvuSet2Lamp, NvuBeaconS/Z, NvuStandbyOffsetS/Z, NvuCurrentS/Z (m).
// Control panel: SORB_nvu_v52_d_on (drums shown), NvuV51SelectorCopy (-4..4, the panel's copy of
// the counter selector SORB_nvu_v51_per_left).

// ---- owned --------------------------------------------------------------------------------------
// Each set panel's eight counters in the order Z+, Z-, S+, S-, offset Z+, offset Z-, offset S+,
// offset S- (signed split with the counter scale), their four drums each (lowest first, rolling),
// the shutters over each counter (1 shown: over a negative counter while its positive twin is
// above 100 and the other way round), and the working and standby lamps (0/1).
inline constexpr int kSetCounters = 8;
extern int32_t NvuV52Pult1Counter[kSetCounters];
extern int32_t NvuV52Pult1Drum[kSetCounters][4];
extern int32_t NvuV52Pult1Shutter[kSetCounters];
extern int32_t NvuV52Pult1WorkLamp, NvuV52Pult1StandbyLamp;
extern int32_t NvuV52Pult2Counter[kSetCounters];
extern int32_t NvuV52Pult2Drum[kSetCounters][4];
extern int32_t NvuV52Pult2Shutter[kSetCounters];
extern int32_t NvuV52Pult2WorkLamp, NvuV52Pult2StandbyLamp;
// The extra counter: the source lamp frame (0..6), the value shown (m, truncated), the positive
// and negative counters (m), their five drums, and the shutters over the negative [0] and the
// positive [1] drums (1 shown).
extern int32_t NvuV52DopSource;
extern int32_t NvuV52DopValue;
extern int32_t NvuV52DopCounter[2];
extern int32_t NvuV52DopDrum[2][5];
extern int32_t NvuV52DopShutter[2];

// ---- published: nothing.

// Gauge group, once a tick each.
void NvuV52Pult1Update();
void NvuV52Pult2Update();
void NvuV52DopPultUpdate();

// The extra counter's source lamp frame and value (m) for a selector position; false for a
// position outside -4..4.
struct ExtraCounterSource {
  int32_t lamp = 0;
  double value = 0.0;
};
ExtraCounterSource ExtraCounterSourceOf(int32_t selector);

sdk::GaugeHeader* NvuV52Pult1Gauge();
sdk::GaugeHeader* NvuV52Pult2Gauge();
sdk::GaugeHeader* NvuV52DopPultGauge();

}  // namespace navcomplex
