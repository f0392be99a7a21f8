/*
 * Simulates the short-range beacon receiver, its two control panels and its range and azimuth
 * indicator. RsbnUpdate reads the aircraft's position, searches the station table for a beacon on
 * the selected channel, works out range and azimuth every tick, smooths them and sets the validity
 * flags. RsbnPultUpdate turns the knobs, or a channel pushed from the route data, into RsbnChannel
 * and times the test buttons. RsbnPpdaUpdate turns the smoothed values and the test states into
 * the counters, drums and needles the indicator draws. The search uses the channel RsbnPultUpdate
 * last set, and the station file is read once after RsbnInit.
 */
#include "navigation/rsbn.h"

#include <array>
#include <cmath>

#include "cockpit_vars.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "navigation/drums.h"
#include "navigation/nvu_route_files.h"
#include "setup.h"
#include "tick_tokens.h"

namespace navcomplex {

// Outputs for other systems: the fix flag, the azimuth in degrees, the slant and ground ranges,
// the channel of the beacon last found and a count of knob steps.
int32_t RsbnValid = 0;
VK_PROBE(RsbnValid);
double RsbnAzimuth = 0.0;
VK_PROBE(RsbnAzimuth);
double RsbnRange = 0.0;
VK_PROBE(RsbnRange);
double RsbnGroundRange = 0.0;
VK_PROBE(RsbnGroundRange);
int32_t RsbnBeaconChannel = 0;
VK_PROBE(RsbnBeaconChannel);
uint32_t RsbnKnobSteps = 0;
VK_PROBE(RsbnKnobSteps);

int32_t SORB_azs_rsbn = 0;
VK_PROBE(SORB_azs_rsbn);
int32_t SORB_azs_rsbn_opozn = 0;
VK_PROBE(SORB_azs_rsbn_opozn);
int8_t SORB_rsbn_pult_per_1_pos = 0;
VK_PROBE(SORB_rsbn_pult_per_1_pos);
int8_t SORB_rsbn_pult_per_2_pos = 0;
VK_PROBE(SORB_rsbn_pult_per_2_pos);
// Rows of four as Search reads them: channel, latitude, longitude, elevation; filled by
// ReadStationTable.
double RsbnStation[kRsbnStations][4] = {};
VK_PROBE(RsbnStation);
int32_t RsbnReload = 0;
VK_PROBE(RsbnReload);
int32_t RsbnPowered = 0;
VK_PROBE(RsbnPowered);
double RsbnAircraftLat = 0.0;
VK_PROBE(RsbnAircraftLat);
double RsbnAircraftLon = 0.0;
VK_PROBE(RsbnAircraftLon);
double RsbnAircraftAlt = 0.0;
VK_PROBE(RsbnAircraftAlt);
int32_t RsbnFound = 0;
VK_PROBE(RsbnFound);
double RsbnBeaconLat = 0.0;
VK_PROBE(RsbnBeaconLat);
double RsbnBeaconLon = 0.0;
VK_PROBE(RsbnBeaconLon);
double RsbnBeaconElev = 0.0;
VK_PROBE(RsbnBeaconElev);
double RsbnHeight = 0.0;
VK_PROBE(RsbnHeight);
double RsbnRawAzimuth = 0.0;
VK_PROBE(RsbnRawAzimuth);
double RsbnRawRange = 0.0;
VK_PROBE(RsbnRawRange);
double RsbnSmoothAzimuth = 0.0;
VK_PROBE(RsbnSmoothAzimuth);
double RsbnSmoothRange = 0.0;
VK_PROBE(RsbnSmoothRange);
int32_t RsbnAzimuthSettle = 0;
VK_PROBE(RsbnAzimuthSettle);
int32_t RsbnRangeSettle = 0;
VK_PROBE(RsbnRangeSettle);
int32_t RsbnAzimuthLos = 0;
VK_PROBE(RsbnAzimuthLos);
int32_t RsbnRangeLos = 0;
VK_PROBE(RsbnRangeLos);
int32_t RsbnAzimuthValid = 0;
VK_PROBE(RsbnAzimuthValid);
int32_t RsbnRangeValid = 0;
VK_PROBE(RsbnRangeValid);
int32_t RsbnChannel = 0;
VK_PROBE(RsbnChannel);
int32_t RsbnTestTimer = 0;
VK_PROBE(RsbnTestTimer);
int32_t RsbnTestAzimuth = 0;
VK_PROBE(RsbnTestAzimuth);
int32_t RsbnTestTens = 0;
VK_PROBE(RsbnTestTens);
int32_t RsbnTestRange = 0;
VK_PROBE(RsbnTestRange);
double RsbnShownAzimuth = 0.0;
VK_PROBE(RsbnShownAzimuth);
int32_t RsbnRangeCounter = 0;
VK_PROBE(RsbnRangeCounter);
int32_t RsbnAzimuthCounter = 0;
VK_PROBE(RsbnAzimuthCounter);
int32_t RsbnPpdaDrum[4] = {};
VK_PROBE(RsbnPpdaDrum);
double RsbnFineNeedle = -90.0;
VK_PROBE(RsbnFineNeedle);
double RsbnCoarseNeedle = -90.0;
VK_PROBE(RsbnCoarseNeedle);
int32_t RsbnRangeMissing = 0;
VK_PROBE(RsbnRangeMissing);
int32_t RsbnAzimuthMissing = 0;
VK_PROBE(RsbnAzimuthMissing);

namespace {

constexpr double kRad = 57.29578;
constexpr double kRadFine = 57.295779;
constexpr char kStationFile[] = "\\gauges\\ZDR_RSBN_CFG\\rsbn_dat.cfg";
constexpr double kSearchKm = 450.0;
constexpr int kSearchTicks = 36;
// Ticks in a row that an error must stay under 0.15 for a value to count as settled.
constexpr int32_t kSettled = 10;
// Ticks a test stays active after the last press.
constexpr int32_t kTestTicks = 16;

// Host tokens: 1 is the tick counter; 71 to 73 are latitude, longitude and altitude.
sdk::MODULE_VAR TickVar = {1, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR LatitudeVar = {71, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR LongitudeVar = {72, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR AltitudeVar = {73, nullptr, 0, 0.0, 0.0};

using frame::SetFinite;

void Search() {
  // In table order, the first row on the selected channel within 450 km wins; later rows are not
  // compared for nearness.
  for (const auto& row : RsbnStation) {
    if (row[0] != RsbnChannel) continue;
    const double delta = LongitudeDelta(RsbnAircraftLon, row[2]);
    // Central angle in degrees x 60 x 1.853 gives km: 3 degrees is 333.5 km, inside the radius.
    const double km = std::fabs(CentralAngleDegrees(RsbnAircraftLat, row[1], delta) * 60.0 * 1.853);
    if (km < kSearchKm) {
      RsbnBeaconLat = row[1];
      RsbnBeaconLon = row[2];
      RsbnBeaconElev = row[3];
      RsbnFound = 1;
      RsbnBeaconChannel = RsbnChannel;
      return;
    }
  }
  // Reached only when no row qualified; the last beacon's coordinates stay, but RsbnUpdate does
  // not read them while RsbnFound is 0.
  RsbnFound = 0;
}

int32_t Settle(int32_t counter, double error) {
  // The counter climbs by one per tick while the error stays inside +-0.15 and stops at 10; any
  // larger error drops it to 0, so validity needs ten calm ticks in a row.
  if (error > -0.15 && error < 0.15) return counter < kSettled ? counter + 1 : kSettled;
  return 0;
}

}  // namespace

// ---- formulas -----------------------------------------------------------------------------------

double LongitudeDelta(double aircraftLon, double stationLon) {
  // Wrapped into -180..180 by one correction: 170 - (-170) = 340 becomes -20.
  double d = aircraftLon - stationLon;
  if (d > 180.0) {
    d -= 360.0;
  } else if (d < -180.0) {
    d += 360.0;
  }
  // A zero difference is replaced by 0.0001, so BeaconAzimuth never divides by sin(0).
  return d == 0.0 ? 0.0001 : d;
}

double CentralAngleDegrees(double aircraftLat, double stationLat, double deltaLon) {
  const double a = aircraftLat / kRad;
  const double s = stationLat / kRad;
  // Spherical law of cosines; the clamp keeps rounding from pushing acos outside -1..1, where it
  // would give NaN for nearly identical points.
  const double c =
      std::cos(deltaLon / kRadFine) * std::cos(a) * std::cos(s) + std::sin(a) * std::sin(s);
  return std::acos(std::fmin(std::fmax(c, -1.0), 1.0)) * kRad;
}

double BeaconAzimuth(double aircraftLat, double stationLat, double deltaLon) {
  // x plays the role of a cotangent, since the angle is taken as atan(1/x); the clamp to +-1e6
  // keeps a tiny sine from blowing it up.
  double x = (std::tan(aircraftLat / kRadFine) * std::cos(stationLat / kRad) -
              std::cos(deltaLon / kRadFine) * std::sin(stationLat / kRad)) /
             std::sin(deltaLon / kRadFine);
  x = std::fmin(std::fmax(x, -1000000.0), 1000000.0);
  double a = std::atan(1.0 / x) * kRadFine;
  // atan covers only -90..90 degrees; when the signs of the longitude difference and x differ, the
  // angle lies in the other half and 180 is added, and a negative result is then wrapped.
  if ((deltaLon < 0.0 && x > 0.0) || (deltaLon > 0.0 && x < 0.0)) a += 180.0;
  if (a < 0.0) {
    a += 360.0;
  } else if (a > 360.0) {
    a -= 360.0;
  }
  return a;
}

bool InLineOfSight(double groundRange, double height) {
  // Ground range in metres against a radio horizon in km x 1000: 40 km at height 0, 230 km at
  // 3,000 and 420 km at 12,000.
  return groundRange < (std::sqrt(height / 12000.0) * 380.0 + 40.0) * 1000.0;
}

double SmoothAzimuthStep(double smoothed, double raw, int32_t los) {
  const double d = raw - smoothed;
  // Within 0.1 degree the smoothed value snaps to raw; otherwise it closes a tenth of the gap each
  // tick, so 100 heading for 110 becomes 101. With los 0 it holds still.
  if (d > -0.1 && d < 0.1) return raw;
  return smoothed + d * 0.1 * los;
}

double SmoothRangeStep(double smoothed, double raw, int32_t los) {
  const double d = raw - smoothed;
  // The step is five per cent of the gap but at least 20 either way: a gap of 1,000 moves 50, a
  // gap of 200 moves 20. Inside 100 the value snaps to raw, and los 0 freezes it.
  double step = d * 0.05;
  if (step > 0.0 && step < 20.0) step = 20.0;
  if (step < 0.0 && step > -20.0) step = -20.0;
  if (d > -100.0 && d < 100.0) return raw;
  return smoothed + step * los;
}

// ---- the receiver -------------------------------------------------------------------------------

void RsbnInit() { RsbnReload = 1; }

void RsbnUpdate() {
  // 1, 2.
  RsbnPowered = SORB_azs_rsbn == 1 && InDcPower != 0 ? 1 : 0;
  TakeTickCounter(TickVar);
  // The getter taken once for the group; an empty slot leaves every value as it was.
  if (const auto lookup = frame::host::LookupService()) {
    lookup(&LatitudeVar);
    lookup(&LongitudeVar);
    lookup(&AltitudeVar);
  }
  // Latitude is scaled by 360 / 40,007,000 and longitude by 360 / 2^48 to get degrees; altitude is
  // taken as it comes.
  SetFinite(RsbnAircraftLat, LatitudeVar.var_value / 40007000.0 * 360.0);
  SetFinite(RsbnAircraftLon, LongitudeVar.var_value / 281474976710656.0 * 360.0);
  SetFinite(RsbnAircraftAlt, AltitudeVar.var_value);
  int64_t tick = 0;
  // When CheckedTrunc refuses the tick value, the search is skipped this tick.
  const bool tickRead = frame::CheckedTrunc(TickVar.var_value, tick);
  // 3, 4. The beacon search every 2 s.
  if (RsbnPowered == 1 && tickRead && tick % kSearchTicks == 0) Search();
  // Losing power drops the beacon at once, not at the next search.
  if (RsbnPowered == 0) RsbnFound = 0;
  // 5. Range and azimuth of the selected beacon, every tick.
  if (RsbnFound == 1) {
    const double delta = LongitudeDelta(RsbnAircraftLon, RsbnBeaconLon);
    const double range =
        std::fabs(CentralAngleDegrees(RsbnAircraftLat, RsbnBeaconLat, delta) * 111120.0);
    const double azimuth = BeaconAzimuth(RsbnAircraftLat, RsbnBeaconLat, delta);
    // Height above the beacon, floored at 0, so an aircraft below the beacon's elevation counts as
    // level with it.
    RsbnHeight = std::fmax(RsbnAircraftAlt - RsbnBeaconElev, 0.0);
    // One line-of-sight result feeds both range and azimuth.
    RsbnAzimuthLos = RsbnRangeLos = InLineOfSight(range, RsbnHeight) ? 1 : 0;
    SetFinite(RsbnRawAzimuth, azimuth);
    SetFinite(RsbnRawRange, range);
  } else {
    // With no beacon the raw values keep their last numbers, and the smoothing below freezes.
    RsbnAzimuthLos = RsbnRangeLos = 0;
  }
  // 6 to 9. Smoothing and settling.
  SetFinite(RsbnSmoothAzimuth,
            SmoothAzimuthStep(RsbnSmoothAzimuth, RsbnRawAzimuth, RsbnAzimuthLos));
  RsbnAzimuthSettle = Settle(RsbnAzimuthSettle, RsbnRawAzimuth - RsbnSmoothAzimuth);
  // Once settled, the flag takes the master switch's value rather than a fixed 1.
  RsbnAzimuthValid = RsbnAzimuthSettle == kSettled ? SORB_azs_rsbn : 0;
  SetFinite(RsbnSmoothRange, SmoothRangeStep(RsbnSmoothRange, RsbnRawRange, RsbnRangeLos));
  RsbnRangeSettle = Settle(RsbnRangeSettle, RsbnRawRange - RsbnSmoothRange);
  RsbnRangeValid = RsbnRangeSettle == kSettled ? SORB_azs_rsbn : 0;
  // 10.
  const double slant = std::sqrt(RsbnHeight * RsbnHeight + RsbnSmoothRange * RsbnSmoothRange);
  // 11. The station file, once.
  if (RsbnReload == 1) {
    // ConfigPath gives the file's full path; RsbnReload is cleared after the call whatever its
    // outcome, so the file is not read again until RsbnInit runs.
    ReadStationTable(ConfigPath(kStationFile), RsbnStation);
    RsbnReload = 0;
  }
  // 12. A fix needs the beacon in line of sight too: a fix that settled before the beacon was
  // lost would otherwise stay valid and pull the computer toward a position left behind.
  RsbnAzimuth = RsbnSmoothAzimuth;
  // Slant range from the height above the beacon and the smoothed ground range.
  RsbnRange = slant;
  RsbnGroundRange = RsbnSmoothRange;
  RsbnRangeMissing = 1 - RsbnRangeLos;
  RsbnAzimuthMissing = 1 - RsbnAzimuthLos;
  // Range validity times azimuth validity times range line of sight; the azimuth line of sight
  // always equals the range one.
  RsbnValid = RsbnRangeValid * RsbnAzimuthValid * (1 - RsbnRangeMissing);
}

void RsbnPultUpdate() {
  // A channel pushed by the route data sets the knobs; only a channel the knobs can show.
  if (SORB_virt_n_rsbn_kanal > 0 && SORB_virt_n_rsbn_kanal <= 49) {
    // For 37, units is 7 and tens is (37 - 7) / 10 = 3; the tens knob stops at 4, so 49 is the
    // highest channel shown. While a channel is pushed, the knobs are set on every call, so a turn
    // by hand lasts only until the next call.
    const int32_t units = SORB_virt_n_rsbn_kanal % 10;
    SORB_rsbn_pult_per_2_pos = static_cast<int8_t>(units);
    SORB_rsbn_pult_per_1_pos = static_cast<int8_t>((SORB_virt_n_rsbn_kanal - units) / 10);
  }
  RsbnChannel = SORB_rsbn_pult_per_1_pos * 10 + SORB_rsbn_pult_per_2_pos;
  // Counts down by one per call; at 0 every test flag clears together, and a held button re-arms
  // the 16 ticks on each repeat.
  if (RsbnTestTimer > 0) --RsbnTestTimer;
  if (RsbnTestTimer < 1) RsbnTestAzimuth = RsbnTestTens = RsbnTestRange = 0;
}

namespace {
// The counter the range drums were last worked from (only RsbnPpdaUpdate writes them).
RowKey RangeDrumsRow;
}  // namespace

void RsbnPpdaUpdate() {
  RsbnShownAzimuth = RsbnAzimuth;
  const bool master = SORB_azs_rsbn == 1;
  int32_t range = RsbnRangeCounter;
  // Range test with the master switch on: 2000. Otherwise the slant range, truncated; a value
  // CheckedTrunc refuses keeps the last counter.
  if (RsbnTestRange == 1 && master) {
    RsbnRangeCounter = 2000;
  } else if (frame::CheckedTrunc(RsbnRange, range)) {
    RsbnRangeCounter = range;
  }
  int32_t azimuth = RsbnAzimuthCounter;
  // Azimuth in thousandths of a degree: 123.456 gives 123456.
  if (frame::CheckedTrunc(RsbnShownAzimuth * 1000.0, azimuth)) RsbnAzimuthCounter = azimuth;
  // The azimuth test sets 94.5 degrees. The tens test then keeps the ten-thousands and sets 1000,
  // so 123456 becomes 121000; with both tests held, 94500 becomes 91000.
  if (RsbnTestAzimuth == 1 && master) RsbnAzimuthCounter = 94500;
  if (RsbnTestTens == 1 && master) RsbnAzimuthCounter = RsbnAzimuthCounter / 10000 * 10000 + 1000;
  // The first four of DrumValues' five values are used.
  if (RangeDrumsRow.Moved(RsbnRangeCounter)) {
    const std::array<int32_t, 5> drums = DrumValues(RsbnRangeCounter);
    for (int k = 0; k < 4; ++k) RsbnPpdaDrum[k] = drums[static_cast<std::size_t>(k)];
  }
  // The counter's last four digits turn the fine needle once round per 10 degrees: 3456 gives
  // 124.4 - 90 = 34.4.
  RsbnFineNeedle = (RsbnAzimuthCounter % 10000) * 0.036 - 90.0;
  // In the azimuth test the coarse needle shows 94.5 whatever the counter; the -90 on both needles
  // offsets their zero.
  RsbnCoarseNeedle = (RsbnTestAzimuth == 1 && master ? 94.5 : RsbnShownAzimuth) - 90.0;
}

// ---- gauges -------------------------------------------------------------------------------------

namespace {

constexpr uint32_t kBmpPpda = 0x2130;
constexpr uint32_t kBmpPpdaDrum = 0x2131;
constexpr uint32_t kBmpPpdaFine = 0x2132;
constexpr uint32_t kBmpPpdaCoarse = 0x2133;
constexpr uint32_t kBmpPult = 0x2134;
constexpr uint32_t kBmpPult2 = 0x2135;
constexpr uint32_t kBmpKnob = 0x2136;
constexpr uint32_t kBmpAzs = 0x2137;
constexpr uint32_t kBmpAzsM = 0x2138;

constexpr uint32_t kImage = sdk::kImageUseTransparency | sdk::kImageUseErase;
constexpr uint32_t kLeftRepeat = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat;

// Reads any probed global by reference for a needle callback.
template <auto& Value>
double ValueOf(sdk::ElementHeader*) {
  return Value;
}
template <int Index>
double PpdaDrum(sdk::ElementHeader*) {
  return RsbnPpdaDrum[Index];
}
// The tens knob, 0..4, spans -150 to -30 degrees; the units knob, 0..9, spans 120 to 390; 30
// degrees a step.
double TensAngle(sdk::ElementHeader*) { return SORB_rsbn_pult_per_1_pos * 30.0 - 150.0; }
double UnitsAngle(sdk::ElementHeader*) { return SORB_rsbn_pult_per_2_pos * 30.0 + 120.0; }

template <int8_t& Knob, int Sign, int Max>
int32_t KnobStep(sdk::PixPoint*, uint32_t) {
  const int8_t before = Knob;
  if (Sign < 0 && Knob > 0) --Knob;
  if (Sign > 0 && Knob < Max) ++Knob;
  // Counted only when the knob actually moved, not for clicks against a stop.
  if (Knob != before) ++RsbnKnobSteps;
  return 1;
}
template <int32_t& Flag>
int32_t TestPress(sdk::PixPoint*, uint32_t) {
  // Sets the flag and restarts the timer; RsbnPultUpdate clears all the flags together when the
  // timer runs out.
  Flag = 1;
  RsbnTestTimer = kTestTicks;
  return 1;
}
template <int32_t& Switch>
int32_t Toggle(sdk::PixPoint*, uint32_t) {
  // Any value other than 1 becomes 1.
  Switch = Switch == 1 ? 0 : 1;
  return 1;
}
template <int32_t& Switch, int OnFrame>
double SwitchFrame(sdk::ElementHeader*) {
  // OnFrame is picture 2 on the plain switch bitmap and picture 1 on the M bitmap, out of three
  // pictures each.
  return Switch == 1 ? OnFrame : 0;
}

frame::ElementDef Pointer(int32_t x, int32_t y, sdk::ElementCallback callback) {
  return {.kind = sdk::kElementNeedle,
          .bitmap = kBmpKnob,
          .x = x,
          .y = y,
          .pivotX = 10,
          .pivotY = 10,
          .flags = kImage | sdk::kImageNoRotation,
          .callback = callback};
}

// Coordinates of one panel variant; both variants drive the same knobs and test flags.
struct PultLayout {
  const char* name;
  uint32_t bitmap;
  int32_t tensX, unitsX, pointerY;
  int32_t knobX[4], knobY, knobW, knobH;
  int32_t testX[3], testY, testSize;
};

// Mouse areas in order: tens down and up, units down and up, then the azimuth, tens and range
// tests, all repeating while the button is held.
frame::GaugeDef PultDef(const PultLayout& l) {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow, sdk::kCursorHand;
  return {
      .name = l.name,
      .sizeMm = 100,
      .elements = {{.kind = sdk::kElementStatic, .bitmap = l.bitmap},
                   Pointer(l.tensX, l.pointerY, frame::Shielded<TensAngle>),
                   Pointer(l.unitsX, l.pointerY, frame::Shielded<UnitsAngle>)},
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(l.knobX[0], l.knobY, l.knobW, l.knobH, kCursorDownArrow,
                                kLeftRepeat,
                                frame::Shielded<KnobStep<SORB_rsbn_pult_per_1_pos, -1, 4>>),
              frame::MouseChild(l.knobX[1], l.knobY, l.knobW, l.knobH, kCursorUpArrow, kLeftRepeat,
                                frame::Shielded<KnobStep<SORB_rsbn_pult_per_1_pos, 1, 4>>),
              frame::MouseChild(l.knobX[2], l.knobY, l.knobW, l.knobH, kCursorDownArrow,
                                kLeftRepeat,
                                frame::Shielded<KnobStep<SORB_rsbn_pult_per_2_pos, -1, 9>>),
              frame::MouseChild(l.knobX[3], l.knobY, l.knobW, l.knobH, kCursorUpArrow, kLeftRepeat,
                                frame::Shielded<KnobStep<SORB_rsbn_pult_per_2_pos, 1, 9>>),
              frame::MouseChild(l.testX[0], l.testY, l.testSize, l.testSize, kCursorHand,
                                kLeftRepeat, frame::Shielded<TestPress<RsbnTestAzimuth>>),
              frame::MouseChild(l.testX[1], l.testY, l.testSize, l.testSize, kCursorHand,
                                kLeftRepeat, frame::Shielded<TestPress<RsbnTestTens>>),
              frame::MouseChild(l.testX[2], l.testY, l.testSize, l.testSize, kCursorHand,
                                kLeftRepeat, frame::Shielded<TestPress<RsbnTestRange>>),
              frame::MouseParentEnd(),
          },
  };
}

// One icon, a tooltip and a click area over the whole w x h of the switch.
frame::GaugeDef SwitchDef(const char* name, uint32_t bitmap, sdk::ElementCallback frameOf,
                          int32_t w, int32_t h, const char* tooltip, sdk::MouseFunction toggle) {
  return {
      .name = name,
      .sizeMm = 15,
      .elements = {{.kind = sdk::kElementIcon,
                    .bitmap = bitmap,
                    .flags = kImage,
                    .callback = frameOf,
                    .pictures = 3}},
      .mouse =
          {
              frame::MouseParent(0, 0, w, h),
              frame::MouseTooltip(tooltip),
              frame::MouseChild(0, 0, w, h, sdk::kCursorHand, sdk::kMouseLeftSingle, toggle),
              frame::MouseParentEnd(),
          },
  };
}

}  // namespace

// From left to right the drums show RsbnPpdaDrum 3, 2, 1 and 0; both needles pivot at 155, 155,
// and the gauge has no mouse table.
sdk::GaugeHeader* RsbnPpdaGauge() {
  static frame::Gauge gauge({
      .name = "RSBN_PPDA",
      .sizeMm = 100,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpPpda},
              {.kind = sdk::kElementMoving,
               .bitmap = kBmpPpdaDrum,
               .x = 99,
               .y = 93,
               .flags = kImage,
               .callback = frame::Shielded<PpdaDrum<3>>},
              {.kind = sdk::kElementMoving,
               .bitmap = kBmpPpdaDrum,
               .x = 127,
               .y = 93,
               .flags = kImage,
               .callback = frame::Shielded<PpdaDrum<2>>},
              {.kind = sdk::kElementMoving,
               .bitmap = kBmpPpdaDrum,
               .x = 155,
               .y = 93,
               .flags = kImage,
               .callback = frame::Shielded<PpdaDrum<1>>},
              {.kind = sdk::kElementMoving,
               .bitmap = kBmpPpdaDrum,
               .x = 183,
               .y = 93,
               .flags = kImage,
               .callback = frame::Shielded<PpdaDrum<0>>},
              {.kind = sdk::kElementNeedle,
               .bitmap = kBmpPpdaFine,
               .x = 155,
               .y = 155,
               .pivotX = 10,
               .pivotY = 10,
               .flags = kImage | sdk::kImageNoRotation,
               .callback = frame::Shielded<ValueOf<RsbnFineNeedle>>},
              {.kind = sdk::kElementNeedle,
               .bitmap = kBmpPpdaCoarse,
               .x = 155,
               .y = 155,
               .pivotX = 10,
               .pivotY = 10,
               .flags = kImage | sdk::kImageNoRotation,
               .callback = frame::Shielded<ValueOf<RsbnCoarseNeedle>>},
          },
      .hasMouseTable = false,
  });
  return gauge.header();
}

sdk::GaugeHeader* RsbnPultGauge() {
  // Same knobs, tests and callbacks as RSBN_Pult_2, with a different bitmap and layout.
  static frame::Gauge gauge(PultDef({.name = "RSBN_Pult",
                                     .bitmap = kBmpPult,
                                     .tensX = 90,
                                     .unitsX = 270,
                                     .pointerY = 160,
                                     .knobX = {43, 92, 224, 272},
                                     .knobY = 120,
                                     .knobW = 45,
                                     .knobH = 70,
                                     .testX = {11, 162, 312},
                                     .testY = 51,
                                     .testSize = 40}));
  return gauge.header();
}

sdk::GaugeHeader* RsbnPult2Gauge() {
  static frame::Gauge gauge(PultDef({.name = "RSBN_Pult_2",
                                     .bitmap = kBmpPult2,
                                     .tensX = 90,
                                     .unitsX = 271,
                                     .pointerY = 216,
                                     .knobX = {34, 95, 215, 275},
                                     .knobY = 166,
                                     .knobW = 50,
                                     .knobH = 100,
                                     .testX = {40, 142, 247},
                                     .testY = 55,
                                     .testSize = 45}));
  return gauge.header();
}

sdk::GaugeHeader* AzsRsbnVklGauge() {
  // The plain and M gauges toggle the same master switch, each with its own bitmap and on-picture.
  static frame::Gauge gauge(SwitchDef("AZS_RSBN_VKL", kBmpAzs,
                                      frame::Shielded<SwitchFrame<SORB_azs_rsbn, 2>>, 30, 65,
                                      "RSBN Master Power", frame::Shielded<Toggle<SORB_azs_rsbn>>));
  return gauge.header();
}

sdk::GaugeHeader* AzsRsbnVklMGauge() {
  static frame::Gauge gauge(SwitchDef("AZS_RSBN_VKL_M", kBmpAzsM,
                                      frame::Shielded<SwitchFrame<SORB_azs_rsbn, 1>>, 40, 75,
                                      "RSBN Master Power", frame::Shielded<Toggle<SORB_azs_rsbn>>));
  return gauge.header();
}

sdk::GaugeHeader* AzsRsbnOpoznGauge() {
  // Identification power switch; in this file only its gauges read or write SORB_azs_rsbn_opozn.
  static frame::Gauge gauge(
      SwitchDef("AZS_RSBN_Opozn", kBmpAzs, frame::Shielded<SwitchFrame<SORB_azs_rsbn_opozn, 2>>, 30,
                65, "RSBN ID System Power", frame::Shielded<Toggle<SORB_azs_rsbn_opozn>>));
  return gauge.header();
}

sdk::GaugeHeader* AzsRsbnOpoznMGauge() {
  static frame::Gauge gauge(
      SwitchDef("AZS_RSBN_Opozn_M", kBmpAzsM, frame::Shielded<SwitchFrame<SORB_azs_rsbn_opozn, 1>>,
                30, 65, "RSBN ID System Power", frame::Shielded<Toggle<SORB_azs_rsbn_opozn>>));
  return gauge.header();
}

}  // namespace navcomplex
