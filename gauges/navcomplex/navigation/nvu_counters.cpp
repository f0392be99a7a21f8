/*
 * Drives the navigation computer's three counter panels: two set panels that show each coordinate
 * set's Z, S and offset pair on paired positive and negative drum counters, with shutters and work
 * and standby lamps, and an extra counter that shows one value picked by a selector. Each tick,
 * the update functions turn the navigation globals into counter, drum and shutter globals. The
 * gauge functions build their elements once, and each element's callback reads one of those
 * globals, so what is drawn is whatever the last update wrote. The extra counter's panel also
 * takes mouse clicks for its power toggle and its selector, and its gauge callback hides its drums
 * and layers while that toggle is off.
 */
#include "navigation/nvu_counters.h"

#include <array>
#include <bit>
#include <utility>
#include <vector>

#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "navigation/drums.h"
#include "navigation/nvu.h"
#include "navigation/nvu_panels.h"

namespace navcomplex {

// Set panel 1's globals: its counters (positive at 2v and negative at 2v+1, for v = Z, S, offset
// Z, offset S), four drum values and a shutter flag per counter, and its two lamps. Panel 2 below
// mirrors them.
int32_t NvuV52Pult1Counter[kSetCounters] = {};
VK_PROBE(NvuV52Pult1Counter);
int32_t NvuV52Pult1Drum[kSetCounters][4] = {};
VK_PROBE(NvuV52Pult1Drum);
int32_t NvuV52Pult1Shutter[kSetCounters] = {};
VK_PROBE(NvuV52Pult1Shutter);
int32_t NvuV52Pult1WorkLamp = 0;
VK_PROBE(NvuV52Pult1WorkLamp);
int32_t NvuV52Pult1StandbyLamp = 0;
VK_PROBE(NvuV52Pult1StandbyLamp);
int32_t NvuV52Pult2Counter[kSetCounters] = {};
VK_PROBE(NvuV52Pult2Counter);
int32_t NvuV52Pult2Drum[kSetCounters][4] = {};
VK_PROBE(NvuV52Pult2Drum);
int32_t NvuV52Pult2Shutter[kSetCounters] = {};
VK_PROBE(NvuV52Pult2Shutter);
int32_t NvuV52Pult2WorkLamp = 0;
VK_PROBE(NvuV52Pult2WorkLamp);
int32_t NvuV52Pult2StandbyLamp = 0;
VK_PROBE(NvuV52Pult2StandbyLamp);
// The extra counter: the source lamp picture (0 for none, 1..6 from ExtraCounterSourceOf), the
// whole value last taken, its positive and negative counters with five drums each, and one shutter
// flag per side.
int32_t NvuV52DopSource = 0;
VK_PROBE(NvuV52DopSource);
int32_t NvuV52DopValue = 0;
VK_PROBE(NvuV52DopValue);
int32_t NvuV52DopCounter[2] = {};
VK_PROBE(NvuV52DopCounter);
int32_t NvuV52DopDrum[2][5] = {};
VK_PROBE(NvuV52DopDrum);
int32_t NvuV52DopShutter[2] = {};
VK_PROBE(NvuV52DopShutter);

namespace {

// One set panel over its globals.
struct SetPanel {
  int32_t (&counter)[kSetCounters];
  int32_t (&drum)[kSetCounters][4];
  int32_t (&shutter)[kSetCounters];
  int32_t& workLamp;
  int32_t& standbyLamp;
  // The bits of each value (Z, S and the offset pair) and of the scale its two counters, drums
  // and shutters were last worked from: the same bits give the same counters (a refused product
  // leaves them as they were again), so a value standing still costs a comparison a tick.
  std::array<uint64_t, 4> workedBits{};
  uint64_t workedScaleBits = 0;
  bool worked = false;
};

// The panels start with worked false, so the first update works all four values whatever their
// bits are.
SetPanel Panel1{NvuV52Pult1Counter, NvuV52Pult1Drum, NvuV52Pult1Shutter, NvuV52Pult1WorkLamp,
                NvuV52Pult1StandbyLamp};
SetPanel Panel2{NvuV52Pult2Counter, NvuV52Pult2Drum, NvuV52Pult2Shutter, NvuV52Pult2WorkLamp,
                NvuV52Pult2StandbyLamp};

// The set's S, Z and offset pair as the panel's globals hold them.
struct SetValues {
  double z, s, offsetZ, offsetS;
};

// The counters the extra counter's two rows of drums were last worked from (only
// NvuV52DopPultUpdate writes them).
RowKey DopRows[2];

// Builds only the lamps on every call; the counters are rebuilt only for values whose bits
// changed, so callers may run it every tick.
void UpdateSetPanel(SetPanel& panel, const SetValues& set, int32_t setLamp) {
  // A lamp of 1 lights the work lamp and any other value lights the standby lamp; neither is lit
  // while NvuPowered is not 1.
  panel.workLamp = setLamp == 1 && NvuPowered == 1 ? 1 : 0;
  panel.standbyLamp = setLamp != 1 && NvuPowered == 1 ? 1 : 0;
  const double values[] = {set.z, set.s, set.offsetZ, set.offsetS};
  const uint64_t scaleBits = std::bit_cast<uint64_t>(NvuCounterScale);
  // A new scale reworks every value, because the same value gives other counters at another scale.
  const bool all = !panel.worked || scaleBits != panel.workedScaleBits;
  panel.worked = true;
  panel.workedScaleBits = scaleBits;
  for (int v = 0; v < 4; ++v) {
    const uint64_t bits = std::bit_cast<uint64_t>(values[v]);
    if (!all && bits == panel.workedBits[static_cast<std::size_t>(v)]) continue;
    panel.workedBits[static_cast<std::size_t>(v)] = bits;
    int32_t& positive = panel.counter[2 * v];
    int32_t& negative = panel.counter[2 * v + 1];
    SplitSigned(values[v], NvuCounterScale, positive, negative);
    for (int side = 0; side < 2; ++side) {
      // DrumValues yields five drums, but a set panel counter shows only the lowest four.
      const std::array<int32_t, 5> drums = DrumValues(panel.counter[2 * v + side]);
      for (int k = 0; k < 4; ++k) panel.drum[2 * v + side][k] = drums[static_cast<std::size_t>(k)];
    }
    // The shutter over a side's drums covers it while the other side counts.
    panel.shutter[2 * v] = negative > 100 ? 1 : 0;
    // For example, a negative counter of 250 shows the shutter over the positive side; a side is
    // left open only while the other side's counter is 100 or below.
    panel.shutter[2 * v + 1] = positive > 100 ? 1 : 0;
  }
}

// ---- gauges -------------------------------------------------------------------------------------

constexpr uint32_t kBmpV52Pult = 0x2100;
constexpr uint32_t kBmpV52Drum = 0x2101;
constexpr uint32_t kBmpV52Shutter = 0x2102;
constexpr uint32_t kBmpV52WorkLamp = 0x2103;
constexpr uint32_t kBmpV52StandbyLamp = 0x2104;
constexpr uint32_t kBmpV52DopPult = 0x2105;
constexpr uint32_t kBmpV52DopLit = 0x2106;
constexpr uint32_t kBmpV52DopSourceLamp = 0x2107;
constexpr uint32_t kBmpV52DopBase = 0x2108;

constexpr uint32_t kImageFlags = sdk::kImageUseTransparency | sdk::kImageUseErase;

// These templates bind each element callback to one global at compile time, because a callback
// receives only its element header.
template <auto& Drums, int Counter, int Drum>
double DrumAt(sdk::ElementHeader*) {
  return Drums[Counter][Drum];
}
template <auto& Value>
double ScalarOf(sdk::ElementHeader*) {
  return Value;
}
// Lamps and shutters are drawn (0.0) while their flag is 1 and not drawn at all (-1.0) otherwise.
template <auto& Flag>
double ShownIf(sdk::ElementHeader*) {
  return Flag == 1 ? 0.0 : -1.0;
}
template <auto& Flags, int Index>
double ShownIfItem(sdk::ElementHeader*) {
  return Flags[Index] == 1 ? 0.0 : -1.0;
}

frame::ElementDef Drum(int32_t x, int32_t y, sdk::ElementCallback callback) {
  return {.kind = sdk::kElementMoving,
          .bitmap = kBmpV52Drum,
          .x = x,
          .y = y,
          .flags = kImageFlags,
          .callback = callback};
}
frame::ElementDef Shutter(int32_t x, int32_t y, sdk::ElementCallback callback) {
  return {.kind = sdk::kElementIcon,
          .bitmap = kBmpV52Shutter,
          .x = x,
          .y = y,
          .flags = kImageFlags,
          .callback = callback,
          .pictures = 1};
}

// A set panel's drums: four counters a row, each drawn highest drum first from its x.
template <auto& Drums, auto& Shutters, int First>
void AddRow(std::vector<frame::ElementDef>& elements, int32_t y) {
  // Z negative, Z positive, S negative, S positive: counters First+1, First, First+3, First+2.
  constexpr int32_t kGroupX[] = {17, 107, 207, 297};
  // Each counter's four drums sit 20 px apart with the highest drum (index 3) leftmost, and its
  // shutter is drawn at the counter's x, 5 px below the row.
  auto add = [&]<int Counter>(int32_t x) {
    elements.push_back(Drum(x, y, frame::Shielded<DrumAt<Drums, Counter, 3>>));
    elements.push_back(Drum(x + 20, y, frame::Shielded<DrumAt<Drums, Counter, 2>>));
    elements.push_back(Drum(x + 40, y, frame::Shielded<DrumAt<Drums, Counter, 1>>));
    elements.push_back(Drum(x + 60, y, frame::Shielded<DrumAt<Drums, Counter, 0>>));
    elements.push_back(Shutter(x, y + 5, frame::Shielded<ShownIfItem<Shutters, Counter>>));
  };
  add.template operator()<First + 1>(kGroupX[0]);
  add.template operator()<First>(kGroupX[1]);
  add.template operator()<First + 3>(kGroupX[2]);
  add.template operator()<First + 2>(kGroupX[3]);
}

template <auto& Drums, auto& Shutters, auto& WorkLamp, auto& StandbyLamp>
std::vector<frame::ElementDef> SetPanelElements() {
  std::vector<frame::ElementDef> elements{{.kind = sdk::kElementStatic, .bitmap = kBmpV52Pult}};
  // The row at y 52 shows counters 0..3 (Z and S), and the row at y 190 shows counters 4..7 (the
  // offset pair).
  AddRow<Drums, Shutters, 0>(elements, 52);
  AddRow<Drums, Shutters, 4>(elements, 190);
  elements.push_back({.kind = sdk::kElementIcon,
                      .bitmap = kBmpV52WorkLamp,
                      .x = 117,
                      .y = 132,
                      .flags = kImageFlags | sdk::kImageUseBright,
                      .callback = frame::Shielded<ShownIf<WorkLamp>>,
                      .pictures = 1});
  elements.push_back({.kind = sdk::kElementIcon,
                      .bitmap = kBmpV52StandbyLamp,
                      .x = 142,
                      .y = 246,
                      .flags = kImageFlags | sdk::kImageUseBright,
                      .callback = frame::Shielded<ShownIf<StandbyLamp>>,
                      .pictures = 1});
  return elements;
}

int32_t DopToggle(sdk::PixPoint*, uint32_t) {
  // Any value other than 1 becomes 1, so a stray value is treated as off.
  SORB_nvu_v52_d_on = SORB_nvu_v52_d_on == 1 ? 0 : 1;
  return 1;
}
int32_t DopSelectorUp(sdk::PixPoint*, uint32_t) {
  // The selector stays within -4..4, the range ExtraCounterSourceOf maps.
  if (SORB_nvu_v51_per_left < 4) ++SORB_nvu_v51_per_left;
  return 1;
}
int32_t DopSelectorDown(sdk::PixPoint*, uint32_t) {
  if (SORB_nvu_v51_per_left > -4) --SORB_nvu_v51_per_left;
  return 1;
}

// The extra counter's thirteen elements below its base: background, lit layer, the negative drums
// and their shutter, the positive drums.
constexpr std::size_t kDopSwitchedElements = 13;
// The panel service called before the gauge updates.
constexpr int32_t kServicePreUpdate = 6;
frame::Gauge* DopGauge = nullptr;

// Only indices 1..13 are hidden or shown; the base at index 0 stays drawn, and the element count
// bounds the loop if the list is shorter.
void DopGaugeCallback(sdk::GaugeHeader*, int32_t serviceId, uintptr_t) {
  if (serviceId != kServicePreUpdate || DopGauge == nullptr) return;
  for (std::size_t i = 1; i <= kDopSwitchedElements && i < DopGauge->elementCount(); ++i) {
    frame::SetHidden(DopGauge->element(i), SORB_nvu_v52_d_on != 1);
  }
}

}  // namespace

// Maps the selector to a lamp picture and a value. Both 3 and -3 give the working S, and both 4
// and -4 give the working Z; for example, 2 gives lamp 6 with NvuStandbyOffsetZ. Any other
// selector, 0 included, gives lamp 0, which shutters both sides.
ExtraCounterSource ExtraCounterSourceOf(int32_t selector) {
  switch (selector) {
    case -1:
      return {2, NvuBeaconS};
    case -2:
      return {5, NvuBeaconZ};
    case 1:
      return {3, NvuStandbyOffsetS};
    case 2:
      return {6, NvuStandbyOffsetZ};
    case 3:
    case -3:
      return {1, NvuCurrentS};
    case 4:
    case -4:
      return {4, NvuCurrentZ};
    default:
      return {0, 0.0};
  }
}

void NvuV52Pult1Update() {
  UpdateSetPanel(Panel1,
                 {SORB_nvu_v52_1_in_dig_z, SORB_nvu_v52_1_in_dig_s, SORB_nvu_v52_1_in_dig_z_p,
                  SORB_nvu_v52_1_in_dig_s_p},
                 NvuSet1Lamp);
}

void NvuV52Pult2Update() {
  UpdateSetPanel(Panel2,
                 {SORB_nvu_v52_2_in_dig_z, SORB_nvu_v52_2_in_dig_s, SORB_nvu_v52_2_in_dig_z_p,
                  SORB_nvu_v52_2_in_dig_s_p},
                 NvuSet2Lamp);
}

void NvuV52DopPultUpdate() {
  // While unpowered, the source and value stay as last taken, so the counter holds its reading.
  if (NvuPowered == 1) {
    const ExtraCounterSource source = ExtraCounterSourceOf(NvuV51SelectorCopy);
    int32_t value = 0;
    // A value beyond the integer range leaves the counter as it was.
    if (frame::CheckedTrunc(source.value, value)) {
      NvuV52DopSource = source.lamp;
      NvuV52DopValue = value;
    }
  }
  // Scale 1.0: the counters are worked from the truncated value as it stands, with no panel scale
  // applied.
  SplitSigned(NvuV52DopValue, 1.0, NvuV52DopCounter[0], NvuV52DopCounter[1]);
  for (int side = 0; side < 2; ++side) {
    // A side's five drums are rewritten only when its RowKey reports that its counter moved.
    if (!DopRows[side].Moved(NvuV52DopCounter[side])) continue;
    const std::array<int32_t, 5> drums = DrumValues(NvuV52DopCounter[side]);
    for (int k = 0; k < 5; ++k) NvuV52DopDrum[side][k] = drums[static_cast<std::size_t>(k)];
  }
  // Shutter 0 is drawn over the negative drums and follows counter 0, and shutter 1 over the
  // positive drums follows counter 1. Each stays open only while a source is selected and the
  // opposite counter is below 101.
  const bool selected = NvuV52DopSource != 0;
  NvuV52DopShutter[0] = NvuV52DopCounter[0] < 101 && selected ? 0 : 1;
  NvuV52DopShutter[1] = NvuV52DopCounter[1] < 101 && selected ? 0 : 1;
}

sdk::GaugeHeader* NvuV52Pult1Gauge() {
  // The static gauge is built on the first call only, and later calls return the same header.
  static frame::Gauge gauge({
      .name = "NVU_V52_1_Pult",
      .sizeMm = 132,
      .elements = SetPanelElements<NvuV52Pult1Drum, NvuV52Pult1Shutter, NvuV52Pult1WorkLamp,
                                   NvuV52Pult1StandbyLamp>(),
      .hasMouseTable = false,
  });
  return gauge.header();
}

sdk::GaugeHeader* NvuV52Pult2Gauge() {
  static frame::Gauge gauge({
      .name = "NVU_V52_2_Pult",
      .sizeMm = 132,
      .elements = SetPanelElements<NvuV52Pult2Drum, NvuV52Pult2Shutter, NvuV52Pult2WorkLamp,
                                   NvuV52Pult2StandbyLamp>(),
      .hasMouseTable = false,
  });
  return gauge.header();
}

sdk::GaugeHeader* NvuV52DopPultGauge() {
  // This order fixes the indices DopGaugeCallback uses: 0 base, 1 panel, 2 lit layer, 3..7
  // negative drums, 8 their shutter, 9..13 positive drums, 14 their shutter, 15 source lamp.
  std::vector<frame::ElementDef> elements{{.kind = sdk::kElementStatic, .bitmap = kBmpV52DopBase},
                                          {.kind = sdk::kElementStatic, .bitmap = kBmpV52DopPult},
                                          {.kind = sdk::kElementStatic,
                                           .bitmap = kBmpV52DopLit,
                                           .flags = kImageFlags | sdk::kImageUseBright}};
  constexpr int32_t kNegativeX[] = {17, 37, 57, 77, 97};
  constexpr int32_t kPositiveX[] = {127, 147, 167, 187, 207};
  // The negative drums read row 1, with the highest drum (4) leftmost; the positive drums below
  // read row 0 the same way.
  elements.push_back(Drum(kNegativeX[0], 9, frame::Shielded<DrumAt<NvuV52DopDrum, 1, 4>>));
  elements.push_back(Drum(kNegativeX[1], 9, frame::Shielded<DrumAt<NvuV52DopDrum, 1, 3>>));
  elements.push_back(Drum(kNegativeX[2], 9, frame::Shielded<DrumAt<NvuV52DopDrum, 1, 2>>));
  elements.push_back(Drum(kNegativeX[3], 9, frame::Shielded<DrumAt<NvuV52DopDrum, 1, 1>>));
  elements.push_back(Drum(kNegativeX[4], 9, frame::Shielded<DrumAt<NvuV52DopDrum, 1, 0>>));
  elements.push_back(Shutter(kNegativeX[0], 14, frame::Shielded<ShownIfItem<NvuV52DopShutter, 0>>));
  elements.push_back(Drum(kPositiveX[0], 9, frame::Shielded<DrumAt<NvuV52DopDrum, 0, 4>>));
  elements.push_back(Drum(kPositiveX[1], 9, frame::Shielded<DrumAt<NvuV52DopDrum, 0, 3>>));
  elements.push_back(Drum(kPositiveX[2], 9, frame::Shielded<DrumAt<NvuV52DopDrum, 0, 2>>));
  elements.push_back(Drum(kPositiveX[3], 9, frame::Shielded<DrumAt<NvuV52DopDrum, 0, 1>>));
  elements.push_back(Drum(kPositiveX[4], 9, frame::Shielded<DrumAt<NvuV52DopDrum, 0, 0>>));
  elements.push_back(Shutter(kPositiveX[0], 14, frame::Shielded<ShownIfItem<NvuV52DopShutter, 1>>));
  // Seven pictures cover the source values 0..6, and ScalarOf hands the value over as the picture
  // index.
  elements.push_back({.kind = sdk::kElementIcon,
                      .bitmap = kBmpV52DopSourceLamp,
                      .x = 85,
                      .y = 55,
                      .flags = kImageFlags | sdk::kImageUseBright,
                      .callback = frame::Shielded<ScalarOf<NvuV52DopSource>>,
                      .pictures = 7});
  // Later calls rebuild the element list, but the static gauge keeps the one from the first call.
  static frame::Gauge gauge({
      .name = "NVU_V52_Dop_Pult",
      .sizeMm = 85,
      .elements = std::move(elements),
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(74, 27, 90, 45, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<DopToggle>),
              frame::MouseChild(172, 67, 66, 26, sdk::kCursorUpArrow, sdk::kMouseLeftSingle,
                                frame::Shielded<DopSelectorUp>),
              frame::MouseChild(5, 67, 66, 26, sdk::kCursorDownArrow, sdk::kMouseLeftSingle,
                                frame::Shielded<DopSelectorDown>),
              frame::MouseParentEnd(),
          },
      .callback = frame::Shielded<DopGaugeCallback>,
  });
  // The callback returns early while DopGauge is null, so it touches elements only after the gauge
  // exists; each call points it at the same static gauge.
  DopGauge = &gauge;
  return gauge.header();
}

}  // namespace navcomplex
