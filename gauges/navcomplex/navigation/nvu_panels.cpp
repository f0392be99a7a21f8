/*
 * Connects the navigation computer's control panels to its state: the selector and correction
 * panel, the two track setters, the wind and variation panel, the map angle knob, the plotter and
 * the annunciator lamps. The per-tick update functions copy panel controls into the computer's
 * inputs and turn computed values into counters, drums, lamps and pen positions. Mouse callbacks
 * step the same globals between ticks within fixed limits, so a click shows on the counters only
 * after the next update. The gauge builders at the end bind each element and click area to these
 * callbacks, each through frame::Shielded.
 */
#include "nvu_panels.h"

#include <cmath>
#include <string>
#include <vector>

#include "flight/absu_modes.h"
#include "flight/annunciators.h"
#include "flight/breakers.h"
#include "flight/panel_gauges.h"
#include "frame/convert.h"
#include "frame/exchanger_slots.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "module.h"
#include "navigation/doppler.h"
#include "navigation/drums.h"
#include "navigation/heading.h"
#include "navigation/nvu.h"

namespace navcomplex {

// Computer inputs written only by the panel updates below: the switches and preset by
// NvuV51PultUpdate, the wind setters by NvuV57PultUpdate, and the pen position NVU_V52_Z/S by
// Ip3PultUpdate; the NvuZpu counters and digits are bound into Setter1 and Setter2.
int32_t NvuDeadReckoningOn = 0;
VK_PROBE(NvuDeadReckoningOn);
int32_t NvuCorrectionSwitch = 0;
VK_PROBE(NvuCorrectionSwitch);
int8_t NvuTurnPreset = 0;
VK_PROBE(NvuTurnPreset);
double NvuWindSpeedSet = 0.0;
VK_PROBE(NvuWindSpeedSet);
double NvuWindDirectionSet = 0.0;
VK_PROBE(NvuWindDirectionSet);
double NVU_V52_Z = 0.0;
VK_PROBE(NVU_V52_Z);
double NVU_V52_S = 0.0;
VK_PROBE(NVU_V52_S);
int32_t NvuZpu1Counter = 0;
VK_PROBE(NvuZpu1Counter);
int32_t NvuZpu1Digit1 = 0;
VK_PROBE(NvuZpu1Digit1);
int32_t NvuZpu1Digit2 = 0;
VK_PROBE(NvuZpu1Digit2);
int32_t NvuZpu1Digit3 = 0;
VK_PROBE(NvuZpu1Digit3);
int32_t NvuZpu1Digit4 = 0;
VK_PROBE(NvuZpu1Digit4);
int32_t NvuZpu2Counter = 0;
VK_PROBE(NvuZpu2Counter);
int32_t NvuZpu2Digit1 = 0;
VK_PROBE(NvuZpu2Digit1);
int32_t NvuZpu2Digit2 = 0;
VK_PROBE(NvuZpu2Digit2);
int32_t NvuZpu2Digit3 = 0;
VK_PROBE(NvuZpu2Digit3);
int32_t NvuZpu2Digit4 = 0;
VK_PROBE(NvuZpu2Digit4);

// Panel controls: switches hold 0/1, the selector stays in -4..4 and the preset in -1..5 through
// their mouse handlers; SORB_nvu_smena_trig is the arm flag for a manual set change.
int32_t SORB_nvu_v51_key_set = 0;
VK_PROBE(SORB_nvu_v51_key_set);
int32_t SORB_nvu_v51_key_scisl = 0;
VK_PROBE(SORB_nvu_v51_key_scisl);
int32_t SORB_nvu_v51_key_korr = 0;
VK_PROBE(SORB_nvu_v51_key_korr);
int8_t SORB_nvu_v51_per_left = 0;
VK_PROBE(SORB_nvu_v51_per_left);
int8_t SORB_nvu_v51_per_lbu = 0;
VK_PROBE(SORB_nvu_v51_per_lbu);
int32_t SORB_nvu_smena_trig = 0;
VK_PROBE(SORB_nvu_smena_trig);
int32_t SORB_nvu_v52_d_on = 0;
VK_PROBE(SORB_nvu_v52_d_on);
int32_t Ip3PowerSwitch = 0;
VK_PROBE(Ip3PowerSwitch);
int32_t Ip3ScaleSwitch = 0;
VK_PROBE(Ip3ScaleSwitch);
int8_t NvuV51SelectorCopy = 0;
VK_PROBE(NvuV51SelectorCopy);
int32_t NvuV51SpeedLamp = 0;
VK_PROBE(NvuV51SpeedLamp);
int32_t NvuV51CorrectionLamp = 0;
VK_PROBE(NvuV51CorrectionLamp);

// Wind and variation panel state: the variation in degrees moves in 0.5 steps within -99..99, the
// wind speed is clamped to 0..300, and counters and drums are rebuilt from these by
// NvuV57PultUpdate.
double NvuV57WindSpeed = 0.0;
VK_PROBE(NvuV57WindSpeed);
double NvuV57WindDirection = 0.0;
VK_PROBE(NvuV57WindDirection);
double NvuV57Variation = 0.0;
VK_PROBE(NvuV57Variation);
int32_t NvuV57VariationCounter[2] = {};
VK_PROBE(NvuV57VariationCounter);
int32_t NvuV57VariationDrum[2][2] = {};
VK_PROBE(NvuV57VariationDrum);
int32_t NvuV57DirectionCounter = 0;
VK_PROBE(NvuV57DirectionCounter);
int32_t NvuV57SpeedCounter = 0;
VK_PROBE(NvuV57SpeedCounter);
int32_t NvuV57DirectionDrum[3] = {};
VK_PROBE(NvuV57DirectionDrum);
int32_t NvuV57SpeedDrum[3] = {};
VK_PROBE(NvuV57SpeedDrum);
int32_t NvuV57Shutter[2] = {};
VK_PROBE(NvuV57Shutter);
// Plotter limits start at the scale-off values; ScaleToggle rewrites all three together, so they
// must not be set one by one elsewhere.
double Ip3LateralLimit = 37.5;
VK_PROBE(Ip3LateralLimit);
double Ip3AlongMin = -75.0;
VK_PROBE(Ip3AlongMin);
double Ip3AlongMax = 75.0;
VK_PROBE(Ip3AlongMax);
double Ip3ShiftAcross = 0.0;
VK_PROBE(Ip3ShiftAcross);
double Ip3ShiftAlong = 0.0;
VK_PROBE(Ip3ShiftAlong);
// Grows by 91 at each working set change seen by Ip3PultUpdate; Ip3Across keeps the clamped
// unscaled pen for ShiftAcross's room check.
double Ip3AlongOffset = 0.0;
VK_PROBE(Ip3AlongOffset);
double Ip3Across = 0.0;
VK_PROBE(Ip3Across);
int32_t Ip3LastWorkingSet = 0;
VK_PROBE(Ip3LastWorkingSet);
int32_t Ip3EdgeLamp = 0;
VK_PROBE(Ip3EdgeLamp);
int32_t NvuTablo1Lamp[6] = {};
VK_PROBE(NvuTablo1Lamp);
int32_t NvuTablo1bLamp[6] = {};
VK_PROBE(NvuTablo1bLamp);
int32_t NvuTabloSnsLamp = 0;
VK_PROBE(NvuTabloSnsLamp);

// ---- formulas -----------------------------------------------------------------------------------

double StepAngle(double angle, double step, bool zeroWraps) {
  // One wrap only, which holds because every step used is at most 10. Example: 359.9 + 0.2 = 360.1
  // becomes 0.1; 0.1 - 0.1 = 0.0 becomes 360.0 when zeroWraps is set and stays 0.0 otherwise;
  // exactly 360.0 is kept.
  double a = angle + step;
  if (a < 0.0 || (zeroWraps && a <= 0.0)) {
    a += 360.0;
  } else if (a > 360.0) {
    a -= 360.0;
  }
  return a;
}

// Maps the selector to the coordinate a correction click changes, with its small and large steps:
// plus or minus 4 the working Z, plus or minus 3 the working S, -2 and -1 the working offsets, 1
// and 2 the standby offsets. Selector 0 and anything else give an empty target with a null value,
// which Correction checks before writing.
CorrectionTarget CorrectionTargetOf(int32_t selector) {
  CoordinateSet& working = NvuWorkingSet();
  CoordinateSet& standby = NvuStandbySet();
  switch (selector) {
    case 4:
    case -4:
      return {&working.z, 10.0, 1000.0};
    case 3:
    case -3:
      return {&working.s, 25.0, 2000.0};
    case -2:
      return {&working.offsetZ, 10.0, 1000.0};
    case -1:
      return {&working.offsetS, 25.0, 2000.0};
    case 1:
      return {&standby.offsetS, 25.0, 2000.0};
    case 2:
      return {&standby.offsetZ, 10.0, 1000.0};
    default:
      return {};
  }
}

PenPosition PlotterPen(double z, double s, double shiftAcross, double lateralLimit, double alongMin,
                       double alongMax, bool scaleOn) {
  PenPosition pen;
  double across = z / 1000.0 + shiftAcross;
  double along = s / 1000.0;
  if (across >= lateralLimit) {
    across = lateralLimit;
    pen.edge = true;
  } else if (across <= -lateralLimit) {
    across = -lateralLimit;
    pen.edge = true;
  }
  along = std::fmin(std::fmax(along, alongMin), alongMax);
  pen.across = across;
  pen.shownAcross = scaleOn ? across / 4.0 : across;
  pen.shownAlong = scaleOn ? along / 4.0 : along;
  return pen;
}

// ---- the panels -----------------------------------------------------------------------------

void NvuV51PultUpdate() {
  // Each step here runs every tick, so the computer sees a switch or knob change only at the next
  // update.
  NvuV51SpeedLamp = NvuSpeedValid;
  // The preset at 0 arms a manual set change; turned on to -1 with a speed source it requests one
  // change, served by the computer at its next run. The knob must return to 0 before the next.
  if (SORB_nvu_v51_per_lbu == 0) {
    SORB_nvu_smena_trig = 1;
  } else if (SORB_nvu_v51_per_lbu == -1 && SORB_nvu_smena_trig == 1 && NvuSpeedValid == 1) {
    // Clearing the arm flag in the same step stops a knob held at -1 from requesting a change on
    // every tick.
    SORB_nvu_smena_kompl = 1;
    SORB_nvu_smena_trig = 0;
  }
  NvuDeadReckoningOn = SORB_nvu_v51_key_scisl;
  NvuCorrectionSwitch = SORB_nvu_v51_key_korr;
  // The selector copy is what the extra counter reads to pick its quantity.
  NvuV51SelectorCopy = SORB_nvu_v51_per_left;
  NvuTurnPreset = SORB_nvu_v51_per_lbu;
  NvuV51CorrectionLamp = NvuRsbnCorrectionOn;
}

namespace {

// A counter and its drums from a value x 100 through the checked conversion.
template <std::size_t N>
void HundredthsDrums(double value, int32_t& counter, int32_t (&drums)[N], RowKey& key) {
  // The counter keeps its old value when CheckedTrunc fails, and the drums are rewritten only when
  // Moved reports true for the new counter; only the first N of the five drum values are used.
  int32_t c = 0;
  if (!frame::CheckedTrunc(value, c)) return;
  counter = c;
  if (!key.Moved(c)) return;
  const std::array<int32_t, 5> all = DrumValues(c);
  for (std::size_t k = 0; k < N; ++k) drums[k] = all[k];
}

// The rows only NvuV57PultUpdate writes.
RowKey V57VariationRows[2];
// One key per counter, so a change in one counter cannot hide a change in another from its own
// drum update.
RowKey V57DirectionRow;
RowKey V57SpeedRow;

}  // namespace

// While the Doppler is working and speed is valid, the setters follow the computed wind and click
// steps are ignored; otherwise the setters hold, and only in memory mode can the crew step them.
// Either way, the setter values become the computer's wind inputs.
void NvuV57PultUpdate() {
  // While the Doppler delivers, the setters follow the computed wind.
  if (DissFailed == 0 && NvuSpeedValid == 1) {
    NvuV57WindDirection = NvuWindDirection;
    NvuV57WindSpeed = NvuWindSpeed;
  }
  NvuWindDirectionSet = NvuV57WindDirection;
  NvuWindSpeedSet = NvuV57WindSpeed;
  // Starting from the current counters means a counter that SplitSigned leaves unwritten keeps its
  // previous value.
  int32_t positive = NvuV57VariationCounter[0], negative = NvuV57VariationCounter[1];
  SplitSigned(NvuV57Variation, 100.0, positive, negative);
  NvuV57VariationCounter[0] = positive;
  NvuV57VariationCounter[1] = negative;
  // The variation counters drive only their two lowest drums each.
  for (int side = 0; side < 2; ++side) {
    if (!V57VariationRows[side].Moved(NvuV57VariationCounter[side])) continue;
    const std::array<int32_t, 5> drums = DrumValues(NvuV57VariationCounter[side]);
    NvuV57VariationDrum[side][0] = drums[0];
    NvuV57VariationDrum[side][1] = drums[1];
  }
  int32_t direction = 0;
  // True wind direction in hundredths of a degree, wrapped once into 0..36000. Example: 350.0 +
  // 15.5 gives 36550, then 550, shown as 5.50; -5.0 gives -500, then 35500. One wrap suffices with
  // variation within 99 and direction within 0..360.
  if (frame::CheckedTrunc((NvuV57WindDirection + NvuV57Variation) * 100.0, direction)) {
    if (direction > 36000) direction -= 36000;
    if (direction < 0) direction += 36000;
    HundredthsDrums(direction, NvuV57DirectionCounter, NvuV57DirectionDrum, V57DirectionRow);
  }
  // Speed in hundredths, for example 120.4 gives a counter of 12040.
  HundredthsDrums(NvuV57WindSpeed * 100.0, NvuV57SpeedCounter, NvuV57SpeedDrum, V57SpeedRow);
  // Shutter 0 sits over the negative drums and covers them once the positive counter reaches 101;
  // shutter 1 covers the positive drums in the same way, as placed in NvuV57PultGauge.
  NvuV57Shutter[0] = NvuV57VariationCounter[0] >= 101 ? 1 : 0;
  NvuV57Shutter[1] = NvuV57VariationCounter[1] >= 101 ? 1 : 0;
}

namespace {

// The six lamp conditions, in the order b, c, d, e, f, g; b, d and e light only in the lamp test.
void TabloLamps(int32_t (&lamps)[6]) {
  // Each lamp needs bus power; the lamp test lights all six. With flags at 0 or 1, the products
  // equal 1 only when both flags are 1, and the preset product is -1 only with the preset at -1
  // and the computer powered.
  const bool powered = BusPower == 1;
  const bool test = VK730_KONTR_LAMP == 1;
  const bool turn = SORB_nvu_smen_trig_2 * NvuSpeedValid == 1 || NvuTurnPreset * NvuPowered == -1;
  const bool conditions[6] = {false, NvuRsbnCorrectionOn == 1,     false,
                              false, DissFailed * NvuPowered == 1, turn};
  for (int i = 0; i < 6; ++i) lamps[i] = powered && (conditions[i] || test) ? 1 : 0;
}

}  // namespace

// The same six conditions feed both annunciator panels; only the b variant adds the SNS lamp and
// the turn lamp's publishing.
void NvuTablo1Update() { TabloLamps(NvuTablo1Lamp); }

void NvuTablo1bUpdate() {
  TabloLamps(NvuTablo1bLamp);
  // The SNS lamp lights with the roll mode at 4 and the source at 2, or in the lamp test, always
  // under bus power.
  const bool sns = SORB_ap_kren_rezim == 4 && K58GpsSource == 2;
  NvuTabloSnsLamp = BusPower == 1 && (sns || VK730_KONTR_LAMP == 1) ? 1 : 0;
}

// Off or unpowered, only the edge lamp is cleared; the pen output holds its last position. A set
// change is checked only while powered, so several changes while off count as at most one step of
// 91, or none if the set is back where it started. Since the last set starts at 0, the first
// powered run with a nonzero working set also adds 91.
void Ip3PultUpdate() {
  if (!(Ip3PowerSwitch == 1 && NvuPowered == 1)) {
    Ip3EdgeLamp = 0;
    return;
  }
  if (SORB_nvu_rab_kompl != Ip3LastWorkingSet) {
    Ip3AlongOffset += 91.0;
    Ip3LastWorkingSet = SORB_nvu_rab_kompl;
  }
  const CoordinateSet& working = NvuWorkingSet();
  const PenPosition pen = PlotterPen(working.z, working.s, Ip3ShiftAcross, Ip3LateralLimit,
                                     Ip3AlongMin, Ip3AlongMax, Ip3ScaleSwitch == 1);
  Ip3Across = pen.across;
  Ip3EdgeLamp = pen.edge ? 1 : 0;
  // The along shift and offset are added after scaling, while the across shift was added before
  // clamping and scaling.
  NVU_V52_S = pen.shownAlong + Ip3AlongOffset + Ip3ShiftAlong;
  NVU_V52_Z = pen.shownAcross;
}

// ---- gauges -------------------------------------------------------------------------------------

namespace {

// Bitmap resource ids; lamp bitmaps of the annunciator gauges are taken as offsets from their base
// ids.
constexpr uint32_t kBmpV51 = 0x2110;
constexpr uint32_t kBmpV51Lamp = 0x2111;
constexpr uint32_t kBmpV51Switch = 0x2112;
constexpr uint32_t kBmpV51Knob = 0x2113;
constexpr uint32_t kBmpV140 = 0x2114;
constexpr uint32_t kBmpV140Drum = 0x2115;
constexpr uint32_t kBmpV140Lamp = 0x2116;
constexpr uint32_t kBmpV57 = 0x2117;
constexpr uint32_t kBmpV57Drum = 0x2118;
constexpr uint32_t kBmpV57Shutter = 0x2119;
constexpr uint32_t kBmpUgolKarty = 0x211A;
constexpr uint32_t kBmpUgolKartyCoarse = 0x211B;
constexpr uint32_t kBmpUgolKartyFine = 0x211C;
constexpr uint32_t kBmpIp3 = 0x211D;
constexpr uint32_t kBmpIp3Switch = 0x211E;
constexpr uint32_t kBmpIp3EdgeLamp = 0x211F;
constexpr uint32_t kBmpTablo1 = 0x2120;
constexpr uint32_t kBmpTablo1Lamp = 0x2121;
constexpr uint32_t kBmpTabloSingle = 0x2122;

using namespace panels;

// A drum of the variation counters (side 0 positive, 1 negative); a subobject is not a template
// argument every compiler takes.
template <int Side, int Index>
double VariationDrum(sdk::ElementHeader*) {
  return NvuV57VariationDrum[Side][Index];
}
// Lamps and shutters are drawn (0.0) while their flag is 1 and not drawn at all otherwise.
double Shown(bool on) { return on ? 0.0 : kDark; }
// Works for any object compared to 1, so it fits the int32_t lamp flags given by reference.
template <auto& Flag>
double ShownIf(sdk::ElementHeader*) {
  return Shown(Flag == 1);
}
template <auto& Flags, int Index>
double ShownIfItem(sdk::ElementHeader*) {
  return Shown(Flags[Index] == 1);
}

// Lamps and shutters are both single-image icons, told apart only by the kLit argument.
frame::ElementDef Lamp(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback callback) {
  return Icon(bitmap, x, y, callback, 1, kLit);
}
frame::ElementDef Shutter(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback callback) {
  return Icon(bitmap, x, y, callback, 1);
}
// A two-position switch: image 0 off, 1 on.
frame::ElementDef Switch(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback callback) {
  return Icon(bitmap, x, y, callback, 2);
}
// Both knobs on the selector panel share one needle bitmap and differ only in position and angle
// callback.
frame::ElementDef Knob(int32_t x, int32_t y, sdk::ElementCallback callback) {
  return KnobNeedle(kBmpV51Knob, x, y, callback);
}

// ---- "NVU_V51_Pult"

double SelectorAngle(sdk::ElementHeader*) { return SORB_nvu_v51_per_left * 30.0 - 90.0; }
// Thirty degrees per position like the selector, with -1 turned 15 degrees further: -1 gives -195,
// 0 gives -150, 5 gives 0; the selector gives -210 at -4, -90 at 0 and 30 at 4.
double PresetAngle(sdk::ElementHeader*) {
  return SORB_nvu_v51_per_lbu * 30.0 - 150.0 - (SORB_nvu_v51_per_lbu == -1 ? 15.0 : 0.0);
}

// The selector and preset handlers clamp to their ranges and always return 1, so a click at an end
// stop does nothing.
int32_t SelectorDown(sdk::PixPoint*, uint32_t) {
  if (SORB_nvu_v51_per_left > -4) --SORB_nvu_v51_per_left;
  return 1;
}
int32_t SelectorUp(sdk::PixPoint*, uint32_t) {
  if (SORB_nvu_v51_per_left < 4) ++SORB_nvu_v51_per_left;
  return 1;
}
int32_t PresetDown(sdk::PixPoint*, uint32_t) {
  if (SORB_nvu_v51_per_lbu > -1) --SORB_nvu_v51_per_lbu;
  return 1;
}
int32_t PresetUp(sdk::PixPoint*, uint32_t) {
  if (SORB_nvu_v51_per_lbu < 5) ++SORB_nvu_v51_per_lbu;
  return 1;
}
// The correction switch; turned on, it is the crew's word that a beacon keyed by hand is whole.
int32_t CorrectionSwitch(sdk::PixPoint* point, uint32_t flags) {
  // The toggle comes first so the check sees the new position; NvuCorrectionSwitchedOn is called
  // only on the change to on.
  Toggle<SORB_nvu_v51_key_korr>(point, flags);
  if (SORB_nvu_v51_key_korr == 1) NvuCorrectionSwitchedOn();
  return 1;
}
// Without power or with an empty target, nothing changes. Left click steps small, right click
// large. Example: selector 3 with a right click up adds 2000 to the working S; selector -4 with a
// left click down takes 10 off the working Z. Only positions 1, 2, -1 and -2 report a keyed pair;
// plus or minus 3 and 4 report nothing.
template <int Sign>
int32_t Correction(sdk::PixPoint*, uint32_t flags) {
  if (NvuPowered != 1) return 1;
  const CorrectionTarget target = CorrectionTargetOf(SORB_nvu_v51_per_left);
  if (target.value == nullptr) return 1;
  *target.value += Sign * (RightButton(flags) ? target.largeStep : target.smallStep);
  // A pair keyed in by hand is the crew's: the standby set's end point of the next leg, or the
  // working set's own beacon.
  if (SORB_nvu_v51_per_left == 1 || SORB_nvu_v51_per_left == 2) NvuStandbyKeyed();
  // The beacon is reported keyed with true here, while MapStep reports it with false.
  if (SORB_nvu_v51_per_left == -1 || SORB_nvu_v51_per_left == -2) NvuBeaconKeyed(true);
  return 1;
}

// ---- "NVU_V140_Pult"

TrackCounter Setter1{NvuZpu1Counter, NvuZpu1Digit1, NvuZpu1Digit2, NvuZpu1Digit3, NvuZpu1Digit4};
// Each setter binds a counter and its four digits, so NvuSetTrackCounter writes them and TrackDrum
// reads the same counter.
TrackCounter Setter2{NvuZpu2Counter, NvuZpu2Digit1, NvuZpu2Digit2, NvuZpu2Digit3, NvuZpu2Digit4};

// Unpowered clicks do nothing. Steps are 0.1 or 10 degrees; stepping down treats zero as 360, so
// 0.1 down gives 360.0 and 355 up by 10 gives 5. The standby report is made only when the stepped
// variable is the very object of the standby set's track.
template <int Set, int Sign>
int32_t TrackStep(sdk::PixPoint*, uint32_t flags) {
  if (NvuPowered != 1) return 1;
  double& track = Set == 1 ? SORB_nvu_v140_zpu_1 : SORB_nvu_v140_zpu_2;
  track = StepAngle(track, Sign * (RightButton(flags) ? 10.0 : 0.1), Sign < 0);
  NvuSetTrackCounter(Set == 1 ? Setter1 : Setter2, track);
  // The standby set's track set by hand: the crew puts in the next leg.
  if (&track == &NvuStandbySet().track) NvuStandbyKeyed();
  return 1;
}
// The track drums roll with the tenths drum.
template <int32_t& Counter, int Drum>
double TrackDrum(sdk::ElementHeader*) {
  // Drums are computed from the counter on every draw, with no row key; the gauge places drum 3
  // leftmost.
  return DrumValues(Counter)[Drum];
}
// Set lamps stay dark without power, whatever the computer's lamp flags say.
double Set1Lamp(sdk::ElementHeader*) { return Shown(NvuSet1Lamp == 1 && NvuPowered == 1); }
double Set2Lamp(sdk::ElementHeader*) { return Shown(NvuSet2Lamp == 1 && NvuPowered == 1); }

// ---- "NVU_V57_Pult"

int32_t VariationDown(sdk::PixPoint*, uint32_t) {
  // Bounds are checked before the step, so from 0 in 0.5 steps the variation stays on the grid
  // between -99.0 and 99.0; these handlers need no power.
  if (NvuV57Variation > -99.0) NvuV57Variation -= 0.5;
  return 1;
}
int32_t VariationUp(sdk::PixPoint*, uint32_t) {
  if (NvuV57Variation < 99.0) NvuV57Variation += 0.5;
  return 1;
}
// With the Doppler working but speed invalid, the setters neither follow the computed wind nor
// take clicks.
bool MemoryMode() { return NvuPowered == 1 && DissFailed == 1; }
template <int Sign>
int32_t WindSpeedStep(sdk::PixPoint*, uint32_t flags) {
  // The clamp runs on every click, even when memory mode blocks the step.
  if (MemoryMode()) NvuV57WindSpeed += Sign * (RightButton(flags) ? 10.0 : 0.2);
  if (NvuV57WindSpeed < 0.0) NvuV57WindSpeed = 0.0;
  if (NvuV57WindSpeed > 300.0) NvuV57WindSpeed = 300.0;
  return 1;
}
template <int Sign>
int32_t WindDirectionStep(sdk::PixPoint*, uint32_t flags) {
  // Outside memory mode the step is 0, but StepAngle still runs and brings an out-of-range value
  // back into range.
  const double step = MemoryMode() ? Sign * (RightButton(flags) ? 10.0 : 0.2) : 0.0;
  NvuV57WindDirection = StepAngle(NvuV57WindDirection, step, false);
  return 1;
}

// ---- "UgolKarty"

double MapCoarse(sdk::ElementHeader*) { return SORB_nvu_ugol_karty; }
// The fine needle turns 36 times faster: 10 degrees of map angle is one full turn.
double MapFine(sdk::ElementHeader*) { return SORB_nvu_ugol_karty * 36.0; }
// The map angle belongs to the working leg's beacon: set by hand, it is a key of that beacon.
template <int Sign>
int32_t MapStep(sdk::PixPoint*, uint32_t flags) {
  // Steps of 0.1 or 5 degrees with no power check; every click, even at a wrap, reports the beacon
  // keyed.
  SORB_nvu_ugol_karty =
      StepAngle(SORB_nvu_ugol_karty, Sign * (RightButton(flags) ? 5.0 : 0.1), false);
  NvuBeaconKeyed(false);
  return 1;
}

// ---- "IP3_Pult"

double ScaleFrame(sdk::ElementHeader*) { return Ip3ScaleSwitch == 1 ? 2.0 : 0.0; }
// Both switches use frames 0 and 2 of a three-image icon: the scale switch shows 2 when on, the
// power switch shows 2 when off.
double PowerFrame(sdk::ElementHeader*) { return Ip3PowerSwitch == 1 ? 0.0 : 2.0; }
// Scale on widens across to plus or minus 150 and along to -950..0; after the quarter scale in
// PlotterPen this shows as plus or minus 37.5 and -237.5..0. The shifts are left as they are.
int32_t ScaleToggle(sdk::PixPoint*, uint32_t) {
  Ip3ScaleSwitch = Ip3ScaleSwitch == 1 ? 0 : 1;
  Ip3LateralLimit = Ip3ScaleSwitch == 1 ? 150.0 : 37.5;
  Ip3AlongMin = Ip3ScaleSwitch == 1 ? -950.0 : -75.0;
  Ip3AlongMax = Ip3ScaleSwitch == 1 ? 0.0 : 75.0;
  return 1;
}
// Same condition as the gate in Ip3PultUpdate, so shifts are taken only while the pen is being
// driven.
bool PlotterActive() { return Ip3PowerSwitch == 1 && NvuPowered == 1; }
template <int Sign>
int32_t ShiftAcross(sdk::PixPoint*, uint32_t flags) {
  if (!PlotterActive()) return 1;
  // Room is judged from the last clamped Ip3Across, so once the pen is at an edge, further shifts
  // toward it are refused.
  const bool room = Sign < 0 ? Ip3Across > -Ip3LateralLimit : Ip3Across < Ip3LateralLimit;
  if (room) Ip3ShiftAcross += Sign * (RightButton(flags) ? 2.0 : 0.5);
  return 1;
}
template <int Sign>
int32_t ShiftAlong(sdk::PixPoint*, uint32_t flags) {
  // The along shift has no limit and is applied after scaling in Ip3PultUpdate.
  if (PlotterActive()) Ip3ShiftAlong += Sign * (RightButton(flags) ? 2.0 : 0.5);
  return 1;
}

// ---- annunciators

// The turn lamp also tells the exchanger whether it is lit, whenever it is drawn.
double TurnLamp(sdk::ElementHeader*) {
  // Publishing from the draw callback means the exchanger slot is refreshed only while this gauge
  // is drawn.
  const int32_t lit = NvuTablo1bLamp[5];
  Exchanger.PublishSlot(frame::xchg::XchgNvuTabloLamp, lit == 1 ? 1.0 : 0.0);
  return Shown(lit == 1);
}

// Each Index gets its own static gauge built on the first call, so the name and callback of that
// first call are kept; every Index here is used by one builder only. The lamp bitmap is
// kBmpTabloSingle + 1 + Index.
template <int Index>
sdk::GaugeHeader* SingleLamp(const char* name, sdk::ElementCallback callback) {
  static frame::Gauge gauge({
      .name = name,
      .sizeMm = 40,
      .elements = {{.kind = sdk::kElementStatic, .bitmap = kBmpTabloSingle},
                   Lamp(kBmpTabloSingle + 1 + Index, 0, 0, callback)},
      .hasMouseTable = false,
  });
  return gauge.header();
}

}  // namespace

// The static gauge is built on the first call and the same header is returned after that. Selector
// and preset areas split into down and up halves; correction buttons repeat for both mouse
// buttons, left for the small step and right for the large.
sdk::GaugeHeader* NvuV51PultGauge() {
  static frame::Gauge gauge(
      {
          .name = "NVU_V51_Pult",
          .sizeMm = 132,
          .elements =
              {
                  {.kind = sdk::kElementStatic, .bitmap = kBmpV51},
                  Lamp(kBmpV51Lamp, 41, 188, frame::Shielded<ShownIf<NvuV51SpeedLamp>>),
                  Lamp(kBmpV51Lamp, 108, 188, frame::Shielded<ShownIf<NvuV51CorrectionLamp>>),
                  Switch(kBmpV51Switch, 206, 151, frame::Shielded<ValueOf<SORB_nvu_v51_key_set>>),
                  Switch(kBmpV51Switch, 272, 151, frame::Shielded<ValueOf<SORB_nvu_v51_key_scisl>>),
                  Switch(kBmpV51Switch, 338, 151, frame::Shielded<ValueOf<SORB_nvu_v51_key_korr>>),
                  Knob(99, 105, frame::Shielded<SelectorAngle>),
                  Knob(279, 86, frame::Shielded<PresetAngle>),
              },
          .mouse =
              frame::InGaugePixels({
                  frame::MouseParent(),
                  frame::MouseParent(56, 72, 85, 60),
                  frame::MouseTooltip("NVU Counter Selector"),
                  frame::MouseChild(56, 72, 40, 60, sdk::kCursorDownArrow, kLeftRepeat,
                                    frame::Shielded<SelectorDown>),
                  frame::MouseChild(102, 72, 39, 60, sdk::kCursorUpArrow, kLeftRepeat,
                                    frame::Shielded<SelectorUp>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(236, 56, 85, 60),
                  frame::MouseTooltip("Turn Anticipation Preset"),
                  frame::MouseChild(236, 56, 40, 60, sdk::kCursorDownArrow, kLeftRepeat,
                                    frame::Shielded<PresetDown>),
                  frame::MouseChild(281, 56, 40, 60, sdk::kCursorUpArrow, kLeftRepeat,
                                    frame::Shielded<PresetUp>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(190, 160, 40, 50),
                  frame::MouseTooltip("NVU Power Switch"),
                  frame::MouseChild(190, 160, 40, 50, sdk::kCursorHand, kSingle,
                                    frame::Shielded<Toggle<SORB_nvu_v51_key_set>>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(256, 160, 40, 50),
                  // Held in the Windows-1251 code page: the simulator shows tooltips as 8-bit text.
                  frame::MouseTooltip("\xCD\xC2\xD3 auto countering"),
                  frame::MouseChild(256, 160, 40, 50, sdk::kCursorHand, kSingle,
                                    frame::Shielded<Toggle<SORB_nvu_v51_key_scisl>>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(322, 160, 40, 50),
                  frame::MouseTooltip("NVU Correction Mode"),
                  frame::MouseChild(322, 160, 40, 50, sdk::kCursorHand, kSingle,
                                    frame::Shielded<CorrectionSwitch>),
                  frame::MouseParentEnd(),
                  frame::MouseChild(91, 250, 60, 40, sdk::kCursorDownArrow, kBothRepeat,
                                    frame::Shielded<Correction<-1>>),
                  frame::MouseChild(229, 250, 60, 40, sdk::kCursorUpArrow, kBothRepeat,
                                    frame::Shielded<Correction<1>>),
                  frame::MouseParentEnd(),
              }),
      });
  return gauge.header();
}

// Drums run from 3 on the left to 0 on the right for each setter; the click areas have no
// tooltips.
sdk::GaugeHeader* NvuV140PultGauge() {
  static frame::Gauge gauge(
      {
          .name = "NVU_V140_Pult",
          .sizeMm = 132,
          .elements =
              {
                  {.kind = sdk::kElementStatic, .bitmap = kBmpV140},
                  MovingDrum(kBmpV140Drum, 128, 80, frame::Shielded<TrackDrum<NvuZpu1Counter, 3>>),
                  MovingDrum(kBmpV140Drum, 166, 80, frame::Shielded<TrackDrum<NvuZpu1Counter, 2>>),
                  MovingDrum(kBmpV140Drum, 206, 80, frame::Shielded<TrackDrum<NvuZpu1Counter, 1>>),
                  MovingDrum(kBmpV140Drum, 239, 80, frame::Shielded<TrackDrum<NvuZpu1Counter, 0>>),
                  Lamp(kBmpV140Lamp, 36, 74, frame::Shielded<Set1Lamp>),
                  MovingDrum(kBmpV140Drum, 128, 225, frame::Shielded<TrackDrum<NvuZpu2Counter, 3>>),
                  MovingDrum(kBmpV140Drum, 166, 225, frame::Shielded<TrackDrum<NvuZpu2Counter, 2>>),
                  MovingDrum(kBmpV140Drum, 206, 225, frame::Shielded<TrackDrum<NvuZpu2Counter, 1>>),
                  MovingDrum(kBmpV140Drum, 239, 225, frame::Shielded<TrackDrum<NvuZpu2Counter, 0>>),
                  Lamp(kBmpV140Lamp, 36, 219, frame::Shielded<Set2Lamp>),
              },
          .mouse =
              {
                  frame::MouseParent(),
                  frame::MouseChild(101, 151, 60, 40, sdk::kCursorDownArrow, kBothRepeat,
                                    frame::Shielded<TrackStep<1, -1>>),
                  frame::MouseChild(240, 151, 60, 40, sdk::kCursorUpArrow, kBothRepeat,
                                    frame::Shielded<TrackStep<1, 1>>),
                  frame::MouseChild(101, 295, 60, 40, sdk::kCursorDownArrow, kBothRepeat,
                                    frame::Shielded<TrackStep<2, -1>>),
                  frame::MouseChild(240, 295, 60, 40, sdk::kCursorUpArrow, kBothRepeat,
                                    frame::Shielded<TrackStep<2, 1>>),
                  frame::MouseParentEnd(),
              },
      });
  return gauge.header();
}

// Direction and speed drums run from 2 to 0 left to right; the negative variation drums sit left
// of the positive ones, under shutter 0, with the positive ones under shutter 1. Variation buttons
// repeat for the left button only.
sdk::GaugeHeader* NvuV57PultGauge() {
  static frame::Gauge gauge(
      {
          .name = "NVU_V57_Pult",
          .sizeMm = 200,
          .elements =
              {
                  {.kind = sdk::kElementStatic, .bitmap = kBmpV57},
                  MovingDrum(kBmpV57Drum, 100, 23, frame::Shielded<ItemOf<NvuV57DirectionDrum, 2>>),
                  MovingDrum(kBmpV57Drum, 130, 23, frame::Shielded<ItemOf<NvuV57DirectionDrum, 1>>),
                  MovingDrum(kBmpV57Drum, 160, 23, frame::Shielded<ItemOf<NvuV57DirectionDrum, 0>>),
                  MovingDrum(kBmpV57Drum, 420, 23, frame::Shielded<ItemOf<NvuV57SpeedDrum, 2>>),
                  MovingDrum(kBmpV57Drum, 450, 23, frame::Shielded<ItemOf<NvuV57SpeedDrum, 1>>),
                  MovingDrum(kBmpV57Drum, 480, 23, frame::Shielded<ItemOf<NvuV57SpeedDrum, 0>>),
                  MovingDrum(kBmpV57Drum, 315, 23, frame::Shielded<VariationDrum<0, 1>>),
                  MovingDrum(kBmpV57Drum, 345, 23, frame::Shielded<VariationDrum<0, 0>>),
                  MovingDrum(kBmpV57Drum, 235, 23, frame::Shielded<VariationDrum<1, 1>>),
                  MovingDrum(kBmpV57Drum, 265, 23, frame::Shielded<VariationDrum<1, 0>>),
                  Shutter(kBmpV57Shutter, 234, 28, frame::Shielded<ShownIfItem<NvuV57Shutter, 0>>),
                  Shutter(kBmpV57Shutter, 304, 28, frame::Shielded<ShownIfItem<NvuV57Shutter, 1>>),
              },
          .mouse =
              {
                  frame::MouseParent(),
                  frame::MouseChild(269, 82, 30, 60, sdk::kCursorDownArrow, kLeftRepeat,
                                    frame::Shielded<VariationDown>),
                  frame::MouseChild(301, 82, 30, 60, sdk::kCursorUpArrow, kLeftRepeat,
                                    frame::Shielded<VariationUp>),
                  frame::MouseChild(356, 97, 50, 40, sdk::kCursorDownArrow, kBothRepeat,
                                    frame::Shielded<WindSpeedStep<-1>>),
                  frame::MouseChild(495, 97, 50, 40, sdk::kCursorUpArrow, kBothRepeat,
                                    frame::Shielded<WindSpeedStep<1>>),
                  frame::MouseChild(48, 97, 50, 40, sdk::kCursorDownArrow, kBothRepeat,
                                    frame::Shielded<WindDirectionStep<-1>>),
                  frame::MouseChild(186, 97, 50, 40, sdk::kCursorUpArrow, kBothRepeat,
                                    frame::Shielded<WindDirectionStep<1>>),
                  frame::MouseParentEnd(),
              },
      });
  return gauge.header();
}

// Coarse and fine needles share one position and pivot, so they overlay.
sdk::GaugeHeader* UgolKartyGauge() {
  static frame::Gauge gauge({
      .name = "UgolKarty",
      .sizeMm = 100,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpUgolKarty},
              KnobNeedle(kBmpUgolKartyCoarse, 60, 20, frame::Shielded<MapCoarse>, 60, 60),
              KnobNeedle(kBmpUgolKartyFine, 60, 20, frame::Shielded<MapFine>, 60, 60),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(88, 215, 55, 70, sdk::kCursorDownArrow, kBothRepeat,
                                frame::Shielded<MapStep<-1>>),
              frame::MouseChild(150, 215, 55, 70, sdk::kCursorUpArrow, kBothRepeat,
                                frame::Shielded<MapStep<1>>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

// Switch frames come from ScaleFrame and PowerFrame; all four shift buttons repeat for both mouse
// buttons.
sdk::GaugeHeader* Ip3PultGauge() {
  static frame::Gauge gauge({
      .name = "IP3_Pult",
      .sizeMm = 570,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpIp3},
              Icon(kBmpIp3Switch, 15, 27, frame::Shielded<ScaleFrame>, 3),
              Icon(kBmpIp3Switch, 393, 27, frame::Shielded<PowerFrame>, 3),
              Lamp(kBmpIp3EdgeLamp, 365, 38, frame::Shielded<ShownIf<Ip3EdgeLamp>>),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(15, 27, 65, 30, sdk::kCursorHand, kSingle,
                                frame::Shielded<ScaleToggle>),
              frame::MouseChild(393, 27, 65, 30, sdk::kCursorHand, kSingle,
                                frame::Shielded<Toggle<Ip3PowerSwitch>>),
              frame::MouseChild(115, 25, 35, 35, sdk::kCursorHand, kBothRepeat,
                                frame::Shielded<ShiftAcross<-1>>),
              frame::MouseChild(160, 25, 35, 35, sdk::kCursorHand, kBothRepeat,
                                frame::Shielded<ShiftAcross<1>>),
              frame::MouseChild(212, 25, 35, 35, sdk::kCursorHand, kBothRepeat,
                                frame::Shielded<ShiftAlong<-1>>),
              frame::MouseChild(295, 25, 35, 35, sdk::kCursorHand, kBothRepeat,
                                frame::Shielded<ShiftAlong<1>>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

// Six lamps 75 pixels apart, each with its own bitmap at an offset from kBmpTablo1Lamp.
sdk::GaugeHeader* NvuTablo1Gauge() {
  static frame::Gauge gauge({
      .name = "NVU_Tablo_1",
      .sizeMm = 240,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpTablo1},
              Lamp(kBmpTablo1Lamp, 0, 0, frame::Shielded<ShownIfItem<NvuTablo1Lamp, 0>>),
              Lamp(kBmpTablo1Lamp + 1, 75, 0, frame::Shielded<ShownIfItem<NvuTablo1Lamp, 1>>),
              Lamp(kBmpTablo1Lamp + 2, 150, 0, frame::Shielded<ShownIfItem<NvuTablo1Lamp, 2>>),
              Lamp(kBmpTablo1Lamp + 3, 225, 0, frame::Shielded<ShownIfItem<NvuTablo1Lamp, 3>>),
              Lamp(kBmpTablo1Lamp + 4, 300, 0, frame::Shielded<ShownIfItem<NvuTablo1Lamp, 4>>),
              Lamp(kBmpTablo1Lamp + 5, 375, 0, frame::Shielded<ShownIfItem<NvuTablo1Lamp, 5>>),
          },
      .hasMouseTable = false,
  });
  return gauge.header();
}

// The b through f lamps read NvuTablo1bLamp directly; g goes through TurnLamp so that it also
// publishes, and the SNS lamp reads its own flag.
sdk::GaugeHeader* NvuTablo1bGauge() {
  return SingleLamp<0>("NVU_Tablo_1_b", frame::Shielded<ShownIfItem<NvuTablo1bLamp, 0>>);
}
sdk::GaugeHeader* NvuTablo1cGauge() {
  return SingleLamp<1>("NVU_Tablo_1_c", frame::Shielded<ShownIfItem<NvuTablo1bLamp, 1>>);
}
sdk::GaugeHeader* NvuTablo1dGauge() {
  return SingleLamp<2>("NVU_Tablo_1_d", frame::Shielded<ShownIfItem<NvuTablo1bLamp, 2>>);
}
sdk::GaugeHeader* NvuTablo1eGauge() {
  return SingleLamp<3>("NVU_Tablo_1_e", frame::Shielded<ShownIfItem<NvuTablo1bLamp, 3>>);
}
sdk::GaugeHeader* NvuTablo1fGauge() {
  return SingleLamp<4>("NVU_Tablo_1_f", frame::Shielded<ShownIfItem<NvuTablo1bLamp, 4>>);
}
sdk::GaugeHeader* NvuTablo1gGauge() {
  return SingleLamp<5>("NVU_Tablo_1_g", frame::Shielded<TurnLamp>);
}
sdk::GaugeHeader* NvuTabloSnsGauge() {
  return SingleLamp<6>("NVU_Tablo_SNS", frame::Shielded<ShownIf<NvuTabloSnsLamp>>);
}

}  // namespace navcomplex
