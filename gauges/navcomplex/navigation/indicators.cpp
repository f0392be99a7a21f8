/*
 * Drives the two HSIs (PNP), the two RMIs (IKU, IKU_2P) and the USH_DB bearing indicator, and
 * builds their gauges. On each run, PnpLeftUpdate and PnpRightUpdate build an Hsi that binds one
 * side's globals by reference and carries that side's inputs by value, then pass it to HsiUpdate.
 * HsiUpdate works out power, heading, flags, bar deviations, the course-arrow target and the
 * angles shown. The gauge callbacks only read those globals, through SideOf. SORB_key_pnp_zk_sel
 * makes one side the master of the set heading; the other side follows the master's course error.
 * IkuUpdate, Iku2pUpdate and UshDbUpdate choose a VOR or ADF bearing for each needle.
 */
#include "navigation/indicators.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "flight/absu_modes.h"
#include "flight/absu_panel.h"
#include "flight/absu_roll.h"
#include "flight/autothrottle_panel.h"
#include "flight/breakers.h"
#include "flight/panel_gauges.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "navigation/ark.h"
#include "navigation/doppler.h"
#include "navigation/drums.h"
#include "navigation/heading.h"
#include "navigation/heading_panels.h"
#include "navigation/kursmp.h"
#include "navigation/nvu.h"
#include "power_feed.h"

namespace navcomplex {

using namespace panels;

// Left HSI state: HsiUpdate writes it through the references in LeftHsi, and the left gauge reads
// it through SideOf<false>.
int32_t PnpLeftPowered = 0;
VK_PROBE(PnpLeftPowered);
double PnpLeftHeading = 0.0;
VK_PROBE(PnpLeftHeading);
double NP = 0.0;
VK_PROBE(NP);
double PnpLeftCourseArrow = 0.0;
VK_PROBE(PnpLeftCourseArrow);
double PnpLeftCourseTarget = 0.0;
VK_PROBE(PnpLeftCourseTarget);
int32_t NPK = 0;
VK_PROBE(NPK);
int32_t NPG = 0;
VK_PROBE(NPG);
int32_t NPKS = 0;
VK_PROBE(NPKS);
double NPKURS = 0.0;
VK_PROBE(NPKURS);
double NPGLISS = 0.0;
VK_PROBE(NPGLISS);
double PnpLeftDrift = 0.0;
VK_PROBE(PnpLeftDrift);
// Left set heading: its knob moves it only while the left side is powered and master; while it is
// the slave, HsiUpdate overwrites it on every run.
double SORB_pnp_l_kurs_zad = 0.0;
VK_PROBE(SORB_pnp_l_kurs_zad);
double SORB_absu_pnp_l_zpu = 0.0;
VK_PROBE(SORB_absu_pnp_l_zpu);
// Left mode, as an HsiMode value; LeftHsi resets it to kModeIls on every run while
// SORB_absu_podg_pos is 1.
int8_t SORB_pnp_l_rezim = 0;
VK_PROBE(SORB_pnp_l_rezim);
// Flipped by the left gauge's click area; while nonzero, the left aux shutter gets kDark instead
// of 0.0.
int32_t PnpLeftToggle = 0;
VK_PROBE(PnpLeftToggle);
double PnpLeftCourseError = 0.0;
VK_PROBE(PnpLeftCourseError);
double PnpLeftHeadingError = 0.0;
VK_PROBE(PnpLeftHeadingError);
double NPZKINDEX = 0.0;
VK_PROBE(NPZKINDEX);
double NPSTRELKA = 0.0;
VK_PROBE(NPSTRELKA);
// Three drum digits written by Drums from SORB_absu_pnp_l_zpu; WorkedFor tells this array apart
// from the others by its address.
int32_t PnpLeftZpuDrums[3] = {};
VK_PROBE(PnpLeftZpuDrums);
// Shown on the aux drums through PnpAuxDrums, which PnpLeftUpdate refreshes and both PNP gauges
// draw.
int32_t PnpAuxCounter = 37;
VK_PROBE(PnpAuxCounter);
int32_t PnpAuxDrums[3] = {};
VK_PROBE(PnpAuxDrums);
// Right HSI state: HsiUpdate writes it through RightHsi's references, and the right gauge reads it
// through SideOf<true>.
int32_t PnpRightPowered = 0;
VK_PROBE(PnpRightPowered);
double PnpRightHeading = 0.0;
VK_PROBE(PnpRightHeading);
double PnpRightCard = 0.0;
VK_PROBE(PnpRightCard);
double PnpRightCourseArrow = 0.0;
VK_PROBE(PnpRightCourseArrow);
double PnpRightCourseTarget = 0.0;
VK_PROBE(PnpRightCourseTarget);
int32_t PnpRightCourseFlag = 0;
VK_PROBE(PnpRightCourseFlag);
int32_t PnpRightGsFlag = 0;
VK_PROBE(PnpRightGsFlag);
int32_t PnpRightKsFlag = 0;
VK_PROBE(PnpRightKsFlag);
double PnpRightCourseDev = 0.0;
VK_PROBE(PnpRightCourseDev);
double PnpRightGsDev = 0.0;
VK_PROBE(PnpRightGsDev);
double PnpRightDrift = 0.0;
VK_PROBE(PnpRightDrift);
double SORB_pnp_p_kurs_zad = 0.0;
VK_PROBE(SORB_pnp_p_kurs_zad);
double SORB_absu_pnp_p_zpu = 0.0;
VK_PROBE(SORB_absu_pnp_p_zpu);
// 5 is what CopilotMode returns for an out-of-range selector. It matches no HsiMode, so no mode
// lamp lights and CourseValid is false until RightHsi first sets the mode.
int8_t PnpRightMode = 5;
VK_PROBE(PnpRightMode);
double PnpRightCourseError = 0.0;
VK_PROBE(PnpRightCourseError);
double PnpRightHeadingError = 0.0;
VK_PROBE(PnpRightHeadingError);
double PnpRightIndexAngle = 0.0;
VK_PROBE(PnpRightIndexAngle);
double PnpRightArrowAngle = 0.0;
VK_PROBE(PnpRightArrowAngle);
int32_t PnpRightZpuDrums[3] = {};
VK_PROBE(PnpRightZpuDrums);
// 1 makes the right HSI the master of the set heading, and 0 the left one; LeftHsi and RightHsi
// turn this into their slave inputs.
int32_t SORB_key_pnp_zk_sel = 0;
VK_PROBE(SORB_key_pnp_zk_sel);
// IKU card and needles; these starting angles stand until IkuUpdate first runs.
double RMI_KURS = 135.0;
VK_PROBE(RMI_KURS);
double RMI_STRELKA1 = 30.0;
VK_PROBE(RMI_STRELKA1);
double RMI_STRELKA2 = 99.0;
VK_PROBE(RMI_STRELKA2);
int32_t SORB_iku_left_key = 0;
VK_PROBE(SORB_iku_left_key);
int32_t SORB_iku_right_key = 0;
VK_PROBE(SORB_iku_right_key);
double Iku2pCard = 135.0;
VK_PROBE(Iku2pCard);
double Iku2pNeedle1 = 30.0;
VK_PROBE(Iku2pNeedle1);
double Iku2pNeedle2 = 99.0;
VK_PROBE(Iku2pNeedle2);
int32_t SORB_iku_2p_left_key = 0;
VK_PROBE(SORB_iku_2p_left_key);
int32_t SORB_iku_2p_right_key = 0;
VK_PROBE(SORB_iku_2p_right_key);
// USH_DB card angle, changed only by UshDbKnob; no update function writes it.
double UshDbCardSet = 0.0;
VK_PROBE(UshDbCardSet);
double UshDbNeedle1 = 0.0;
VK_PROBE(UshDbNeedle1);
double UshDbNeedle2 = 0.0;
VK_PROBE(UshDbNeedle2);

// Moves a drawn angle toward its target. For angle 100 and target 110, it returns 102.5 when
// powered is 1 and 100 when powered is 0. For target 103 it returns 103, because differences of 4
// or less snap, even when unpowered.
double SlewToward(double angle, double target, int32_t powered) {
  // If the difference is not finite, it keeps the angle while the angle is finite, and takes the
  // target otherwise, so one NaN does not spread into the card.
  if (!std::isfinite(target - angle)) return std::isfinite(angle) ? angle : target;
  const double d = Wrap180(target - angle);
  const double s = d > 0.0 ? 1.0 : -1.0;
  if (s * d <= 4.0) return target;
  // The powered factor scales the 2.5 step, so with powered at 0 the angle holds.
  return angle + s * 2.5 * powered;
}

// Turns the copilot's selector into an HsiMode: 0 gives 5 (no mode), 1 kModeNvu, 2 kModeVor1, 3
// kModeVor2, 4 kModeIls. Any other selector also gives 5.
int8_t CopilotMode(int selector) {
  constexpr int8_t kModes[] = {5, 3, 1, 2, 0};
  return selector >= 0 && selector <= 4 ? kModes[selector] : 5;
}

// Steps a knob angle and wraps it once, so deltas must stay under 360. For example, 359.5 + 1
// gives 0.5 and 0 - 0.5 gives 359.5. Exactly 360 is kept as 360.
double KnobAngleStep(double angle, double delta) {
  double next = angle + delta;
  if (next < 0.0) next += 360.0;
  if (next > 360.0) next -= 360.0;
  return next;
}

namespace {

// The HSI's modes: what the course arrow and the bars show.
enum HsiMode : int {
  kModeIls = 0,   // NAV 1 on a localizer: course deviation and glideslope
  kModeVor1 = 1,  // NAV 1 on a VOR
  kModeVor2 = 2,  // NAV 2 on a VOR
  kModeNvu = 3,   // the navigation computer, or the add-on's satellite receiver
  kModeHold = 4,  // none: the course arrow holds its angle
};

// One HSI: its own state and the inputs that differ between the two sides.
struct Hsi {
  // The references point at one side's globals, so HsiUpdate writes through a const Hsi straight
  // into them. LeftHsi and RightHsi build each Hsi fresh for a single call.
  int32_t& powered;
  double& heading;
  double& card;
  double& arrow;
  double& target;
  int32_t& courseFlag;
  int32_t& gsFlag;
  int32_t& ksFlag;
  double& courseDev;
  double& gsDev;
  double& drift;
  double& setHeading;
  double& zpu;
  double& courseError;
  double& headingError;
  double& indexAngle;
  double& arrowAngle;
  int32_t (&zpuDrums)[3];
  // Inputs.
  int32_t powerSwitch;
  double gyroHeading;
  double correctedHeading;
  // 1 selects gyroHeading; any other value selects correctedHeading.
  int32_t gmkMode;
  // An HsiMode value, or 5 from CopilotMode. Mode 5 fails CourseValid and lights no lamp, but it
  // is not kModeHold, so the arrow still gets a target.
  int mode;
  int32_t gyroFailed;
  bool glideNeedsReceiver1;  // the copilot's glideslope also needs receiver 1's breaker
  bool slave;                // the other HSI's set heading is the master
  // Copied when the Hsi is built, so it is the other side's course error from that side's latest
  // run.
  double masterCourseError;  // the other HSI's course error
};

// The rows only Drums writes.
RowKey LeftZpuWorked;
RowKey RightZpuWorked;
RowKey AuxWorked;

// Picks the row by the array's address; any array other than the two ZPU arrays shares AuxWorked.
RowKey& WorkedFor(const int32_t (&drums)[3]) {
  if (&drums == &PnpLeftZpuDrums) return LeftZpuWorked;
  if (&drums == &PnpRightZpuDrums) return RightZpuWorked;
  return AuxWorked;
}

// Splits a value into drum digits. It scales by 100 and truncates, so 123.45 becomes about 12345,
// then copies the first three of DrumValues' five entries. If CheckedTrunc refuses the scaled
// value, the drums keep their old digits.
void Drums(double value, int32_t (&drums)[3]) {
  int64_t v = 0;
  if (!frame::CheckedTrunc(value * 100.0, v)) return;
  if (!WorkedFor(drums).Moved(v)) return;
  const std::array<int32_t, 5> d = DrumValues(v);
  std::copy(d.begin(), d.begin() + 3, drums);
}

// A course is valid only when the tuned receiver fits the mode: a localizer for ILS, a VOR for
// VOR1 and VOR2. NVU mode needs a valid NVU speed or K58SelGot. Hold and mode 5 are never valid.
bool CourseValid(int mode) {
  switch (mode) {
    case kModeIls:
      return Nav1SignalValid == 1 && Nav1IsLocalizer == 1;
    case kModeVor1:
      return Nav1SignalValid == 1 && Nav1IsLocalizer == 0;
    case kModeVor2:
      return Nav2SignalValid == 1 && Nav2IsLocalizer == 0;
    case kModeNvu:
      return NvuSpeedValid == 1 || K58SelGot == 1;
    default:
      return false;
  }
}

// Bar deviation. Receiver modes scale the token by 0.51 only when the signal type fits the mode
// and the receiver's breaker is on. In NVU mode, NvuCurrentZ 2000 gives -10; with K58GpsSource 2,
// GPS_N1_LBU 1000 gives -9.26.
double CourseDeviation(int mode) {
  if (mode == kModeIls && Nav1IsLocalizer == 1 && SORB_azs_kurs_mp1 == 1) return Nav1Token * 0.51;
  if (mode == kModeVor1 && Nav1IsLocalizer == 0 && SORB_azs_kurs_mp1 == 1) return Nav1Token * 0.51;
  if (mode == kModeVor2 && Nav2IsLocalizer == 0 && SORB_azs_kurs_mp2 == 1) return Nav2Token * 0.51;
  if (mode == kModeNvu) {
    return K58GpsSource == 2 ? -GPS_N1_LBU * 0.005 * 1.852 : -NvuCurrentZ * 0.005;
  }
  return 0.0;
}

// Runs once per tick for one side: power, heading and drift first; then drums and the slewed card
// and arrow; then flags, deviations and the new arrow target; last the errors, the slaved set
// heading and the angles drawn.
void HsiUpdate(const Hsi& h) {
  // The side is powered only when BusPower times its gyro unit's power switch equals 1.
  h.powered = BusPower * h.powerSwitch == 1 ? 1 : 0;
  // Unpowered, the heading keeps its last value, so the card stops where it stood.
  if (h.powered == 1) h.heading = h.gmkMode == 1 ? h.gyroHeading : h.correctedHeading;
  // A failed Doppler leaves the drift needle at its last angle.
  if (DissFailed == 0) h.drift = DissDriftAngle;
  Drums(h.zpu, h.zpuDrums);
  // The arrow chases the target left by the previous run, because the target is only computed
  // further down.
  h.card = SlewToward(h.card, h.heading, h.powered);
  h.arrow = SlewToward(h.arrow, h.target, h.powered);

  const bool powered = h.powered == 1;
  // A flag value of 1 shows the flag: the course flag whenever the side is unpowered or its course
  // is invalid, the glideslope flag outside ILS or without Nav1Token44Flag.
  h.courseFlag = powered && CourseValid(h.mode) ? 0 : 1;
  h.gsFlag = h.mode == kModeIls && Nav1Token44Flag == 1 && powered ? 0 : 1;
  // The gyro-failure flag follows the unit alone and still shows when the side is unpowered.
  h.ksFlag = h.gyroFailed == 1 ? 1 : 0;
  h.courseDev = powered ? CourseDeviation(h.mode) : 0.0;
  // Only the right side sets glideNeedsReceiver1, so only its glideslope bar also needs receiver
  // 1's breaker.
  const bool glide = !h.glideNeedsReceiver1 || SORB_azs_kurs_mp1 == 1;
  h.gsDev = h.mode == kModeIls && powered && glide ? Nav1GlideToken : 0.0;

  // NVU mode with the NVU powered or K58SelGot tracks the NVU or GPS course. NVU mode without
  // either falls to the next branch, like the receiver modes and mode 5. Hold, or no power, keeps
  // the old target.
  if (powered && h.mode == kModeNvu && (NvuPowered == 1 || K58SelGot == 1)) {
    h.target = K58GpsSource == 2 ? Wrap360(HostMagneticHeading - GPS_N1_PU_DELTA)
                                 : h.heading + NvuTrackRelGyro;
  } else if (powered && h.mode != kModeHold) {
    h.target = h.heading - AbsuHsiDeviation;
  }

  // The course error is measured from the drawn card, not the heading, so it lags while the card
  // slews.
  h.courseError = Wrap180(h.card - h.setHeading);
  h.headingError = Wrap180(h.heading - h.zpu);
  // The slave's set heading follows the master's error. For example, heading 90 with a master
  // course error of 10 gives 80. This happens even when unpowered.
  if (h.slave) h.setHeading = Wrap360(h.heading - h.masterCourseError);

  // What the elements show: the set-heading index and the arrow on the card; an unpowered
  // index keeps its angle.
  if (powered) {
    // The slave's index uses the master's error directly, giving the same index position on both
    // HSIs.
    h.indexAngle = Wrap360(h.slave ? -h.masterCourseError : h.setHeading - h.card);
  }
  // The arrow angle is drawn relative to the card, so the course arrow turns with the card.
  h.arrowAngle = Wrap360(h.arrow - h.card);
}

Hsi LeftHsi() {
  // Writing the saved mode means the left side stays on ILS after SORB_absu_podg_pos drops back,
  // until something else changes it.
  if (SORB_absu_podg_pos == 1) SORB_pnp_l_rezim = kModeIls;
  return {PnpLeftPowered,
          PnpLeftHeading,
          NP,
          PnpLeftCourseArrow,
          PnpLeftCourseTarget,
          NPK,
          NPG,
          NPKS,
          NPKURS,
          NPGLISS,
          PnpLeftDrift,
          SORB_pnp_l_kurs_zad,
          SORB_absu_pnp_l_zpu,
          PnpLeftCourseError,
          PnpLeftHeadingError,
          NPZKINDEX,
          NPSTRELKA,
          PnpLeftZpuDrums,
          TksGa1PowerSwitch,
          TksGa1Heading,
          TksMk1Heading,
          PnpLeftGmkMode,
          SORB_pnp_l_rezim,
          TksGa1Failed,
          false,
          SORB_key_pnp_zk_sel == 1,
          PnpRightCourseError};
}

Hsi RightHsi() {
  // The copilot's mode is rebuilt from SORB_pnp_p_perekl on every run; NavButton only writes the
  // selector.
  PnpRightMode = CopilotMode(SORB_pnp_p_perekl);
  return {PnpRightPowered,
          PnpRightHeading,
          PnpRightCard,
          PnpRightCourseArrow,
          PnpRightCourseTarget,
          PnpRightCourseFlag,
          PnpRightGsFlag,
          PnpRightKsFlag,
          PnpRightCourseDev,
          PnpRightGsDev,
          PnpRightDrift,
          SORB_pnp_p_kurs_zad,
          SORB_absu_pnp_p_zpu,
          PnpRightCourseError,
          PnpRightHeadingError,
          PnpRightIndexAngle,
          PnpRightArrowAngle,
          PnpRightZpuDrums,
          TksGa2PowerSwitch,
          TksGa2Heading,
          TksMk2Heading,
          PnpRightGmkMode,
          PnpRightMode,
          TksGa2Failed,
          true,
          SORB_key_pnp_zk_sel == 0,
          PnpLeftCourseError};
}

// A bearing needle: the VOR bearing while its receiver has a VOR signal, the ADF needle on ADF,
// else where it stood.
double BearingNeedle(double needle, int32_t vorKey, int32_t signalValid, int8_t localizer,
                     double vorBearing, double adfNeedle) {
  // A VOR key with a VOR signal gives the VOR bearing, and key 0 gives the ADF needle. A VOR key
  // without a VOR signal, or any other key value, leaves the needle where it stood.
  if (vorKey == 1 && signalValid == 1 && localizer == 0) return vorBearing;
  if (vorKey == 0) return adfNeedle;
  return needle;
}

}  // namespace

void PnpLeftUpdate() {
  HsiUpdate(LeftHsi());
  // The aux drums ride on the left update; PnpAuxCounter converts to double, so a counter of 37
  // becomes 3700 before truncation.
  Drums(PnpAuxCounter, PnpAuxDrums);
}

void PnpRightUpdate() { HsiUpdate(RightHsi()); }

void IkuUpdate() {
  // The IKU card follows corrected heading 2, and the IKU_2P card follows corrected heading 1.
  RMI_KURS = TksMk2Heading;
  RMI_STRELKA1 = BearingNeedle(RMI_STRELKA1, SORB_iku_left_key, Nav1SignalValid, Nav1IsLocalizer,
                               Nav1VorBearing, Adf1Needle);
  RMI_STRELKA2 = BearingNeedle(RMI_STRELKA2, SORB_iku_right_key, Nav2SignalValid, Nav2IsLocalizer,
                               Nav2VorBearing, Adf2Needle);
}

void Iku2pUpdate() {
  Iku2pCard = TksMk1Heading;
  Iku2pNeedle1 = BearingNeedle(Iku2pNeedle1, SORB_iku_2p_left_key, Nav1SignalValid, Nav1IsLocalizer,
                               Nav1VorBearing, Adf1Needle);
  Iku2pNeedle2 = BearingNeedle(Iku2pNeedle2, SORB_iku_2p_right_key, Nav2SignalValid,
                               Nav2IsLocalizer, Nav2VorBearing, Adf2Needle);
}

void UshDbUpdate() {
  // The USH_DB needles take their VOR/ADF choice from the breaker values SORB_azs_ark_vor_1 and
  // _2, not from keys of their own.
  UshDbNeedle1 = BearingNeedle(UshDbNeedle1, SORB_azs_ark_vor_1, Nav1SignalValid, Nav1IsLocalizer,
                               Nav1VorBearing, Adf1Needle);
  UshDbNeedle2 = BearingNeedle(UshDbNeedle2, SORB_azs_ark_vor_2, Nav2SignalValid, Nav2IsLocalizer,
                               Nav2VorBearing, Adf2Needle);
}

// ---- gauges -------------------------------------------------------------------------------------

namespace {

// Bitmap ids for the gauges below; some elements use a base plus an offset, such as kBmpFlag + 2
// or kBmpCard + 0x20.
constexpr uint32_t kBmpPnp = 0x2340;
constexpr uint32_t kBmpLight = 0x2341;
constexpr uint32_t kBmpArrow = 0x2342;
constexpr uint32_t kBmpToFrom = 0x2343;
constexpr uint32_t kBmpBar = 0x2344;
constexpr uint32_t kBmpGlide = 0x2345;
constexpr uint32_t kBmpFlag = 0x2346;
constexpr uint32_t kBmpCard = 0x2347;
constexpr uint32_t kBmpIndex = 0x2348;
constexpr uint32_t kBmpDrift = 0x2349;
constexpr uint32_t kBmpDrum = 0x234A;
constexpr uint32_t kBmpShutter = 0x234B;
constexpr uint32_t kBmpModeLamp = 0x234C;
constexpr uint32_t kBmpTop = 0x234D;
constexpr uint32_t kBmpKey = 0x234E;
constexpr uint32_t kBmpIku = 0x234F;
constexpr uint32_t kBmpIkuKnob = 0x2350;
constexpr uint32_t kBmpIkuLabel = 0x2351;
constexpr uint32_t kBmpIkuNeedle = 0x2352;
constexpr uint32_t kBmpUshDb = 0x2353;

constexpr int32_t kServicePreUpdate = 6;  // the panel service called before the gauge draws

// A sprite that turns by the angle its callback returns, used for the cards.
frame::ElementDef Card(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback rotation) {
  return {.kind = sdk::kElementSprite,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .flags = kImage,
          .callbackAngle = rotation};
}
frame::ElementDef Drum(int32_t x, int32_t y, sdk::ElementCallback callback) {
  return MovingDrum(kBmpDrum, x, y, callback);
}

// ---- "PNP_Left", "PNP_right"

// The side's values the elements and knobs use.
struct Side {
  // The one side's display values and knob targets, bound by reference so that callbacks and knobs
  // read and write the globals HsiUpdate uses.
  int32_t& powered;
  double& card;
  double& arrowAngle;
  double& indexAngle;
  double& courseDev;
  double& gsDev;
  int32_t& courseFlag;
  int32_t& gsFlag;
  int32_t& ksFlag;
  double& drift;
  double& setHeading;
  double& zpu;
  int32_t (&zpuDrums)[3];
};
// Chosen at compile time; the left side binds its globals under their existing names (NP,
// NPSTRELKA, NPK and so on).
template <bool Right>
Side SideOf() {
  if constexpr (Right) {
    return {PnpRightPowered,   PnpRightCard,  PnpRightArrowAngle,  PnpRightIndexAngle,
            PnpRightCourseDev, PnpRightGsDev, PnpRightCourseFlag,  PnpRightGsFlag,
            PnpRightKsFlag,    PnpRightDrift, SORB_pnp_p_kurs_zad, SORB_absu_pnp_p_zpu,
            PnpRightZpuDrums};
  } else {
    return {PnpLeftPowered,
            NP,
            NPSTRELKA,
            NPZKINDEX,
            NPKURS,
            NPGLISS,
            NPK,
            NPG,
            NPKS,
            PnpLeftDrift,
            SORB_pnp_l_kurs_zad,
            SORB_absu_pnp_l_zpu,
            PnpLeftZpuDrums};
  }
}
template <bool Right>
int ModeOf() {
  return Right ? PnpRightMode : SORB_pnp_l_rezim;
}
// The right side is master when SORB_key_pnp_zk_sel is 1, and the left when it is 0; this matches
// the slave inputs built in LeftHsi and RightHsi.
template <bool Right>
bool Master() {
  return SORB_key_pnp_zk_sel == (Right ? 1 : 0);
}

template <bool Right>
double ArrowAngle(sdk::ElementHeader*) {
  return SideOf<Right>().arrowAngle;
}
// The -90 here, and the ±90 in ToFromArrow, give the second arrow and the TO/FROM arrows their
// angles relative to arrowAngle.
template <bool Right>
double SecondArrow(sdk::ElementHeader*) {
  return SideOf<Right>().arrowAngle - 90.0;
}
template <bool Right, int Offset>
double ToFromArrow(sdk::ElementHeader*) {
  return SideOf<Right>().arrowAngle + Offset;
}
// The clamps keep the bars inside the instrument: ±60 for the course bar and ±119 for the
// glideslope bar.
template <bool Right>
double BarOffset(sdk::ElementHeader*) {
  return std::clamp(SideOf<Right>().courseDev, -60.0, 60.0);
}
template <bool Right>
double GlideOffset(sdk::ElementHeader*) {
  return std::clamp(SideOf<Right>().gsDev, -119.0, 119.0);
}
// Each flag icon gets 0.0 while its flag is 1 and kDark otherwise.
template <bool Right>
double CourseFlag(sdk::ElementHeader*) {
  return SideOf<Right>().courseFlag == 1 ? 0.0 : kDark;
}
template <bool Right>
double GlideFlag(sdk::ElementHeader*) {
  return SideOf<Right>().gsFlag == 1 ? 0.0 : kDark;
}
template <bool Right>
double KsFlag(sdk::ElementHeader*) {
  return SideOf<Right>().ksFlag == 1 ? 0.0 : kDark;
}
template <bool Right>
double CardAngle(sdk::ElementHeader*) {
  return SideOf<Right>().card;
}
template <bool Right>
double IndexAngle(sdk::ElementHeader*) {
  return SideOf<Right>().indexAngle;
}
// The index is drawn twice: once at its angle and once 90 less, wrapped into 0..360.
template <bool Right>
double IndexAngle90(sdk::ElementHeader*) {
  return Wrap360(SideOf<Right>().indexAngle - 90.0);
}
// A drift of 25 is clamped to 20 and drawn at -70.
template <bool Right>
double DriftNeedle(sdk::ElementHeader*) {
  return std::clamp(SideOf<Right>().drift, -20.0, 20.0) - 90.0;
}
template <bool Right, int Index>
double ZpuDrum(sdk::ElementHeader*) {
  return SideOf<Right>().zpuDrums[Index];
}
// The right side's aux shutter always gets 0.0, because only the left gauge has the toggle.
template <bool Right>
double AuxShutter(sdk::ElementHeader*) {
  return Right || PnpLeftToggle == 0 ? 0.0 : kDark;
}
// Gets kDark only while the ABSU is powered, SORB_absu_pult_perekl is not at this side's position
// (0 for the right, 2 for the left) and SORB_stu_kren_rezim is not 4; otherwise it gets 0.0.
template <bool Right>
double ZpuShutter(sdk::ElementHeader*) {
  const bool ownSelected = SORB_absu_pult_perekl == (Right ? 0 : 2);
  const bool open = AbsuPowered == 1 && !ownSelected && SORB_stu_kren_rezim != 4;
  return open ? kDark : 0.0;
}
// Mode lamps: 0; 1 or 2; 3; 4.
template <bool Right, int Lamp>
double ModeLamp(sdk::ElementHeader*) {
  // Lamp 1 lights for mode 1 or 2, and each other lamp only for its own mode. Mode 5, or an
  // unpowered side, lights none.
  const int mode = ModeOf<Right>();
  const bool lit = Lamp == 1 ? (mode == 1 || mode == 2) : mode == Lamp;
  return SideOf<Right>().powered == 1 && lit ? 0.0 : kDark;
}

// Filled in by the gauge factories; until then, PnpGaugeCallback returns without touching any
// element.
frame::Gauge* PnpGauges[2] = {};
// Positions in PnpDef's element list of the kBmpToFrom and kBmpToFrom + 1 needles; reordering that
// list breaks the TO/FROM hiding.
constexpr std::size_t kToArrow = 3;
constexpr std::size_t kFromArrow = 4;

// The TO (1) or FROM (2) indication of the receiver the mode follows.
bool ToFromShown(int mode, int32_t powered, int32_t value) {
  // Only VOR1 or VOR2 on a powered side can show TO or FROM, and only while that receiver is not
  // on a localizer.
  if (powered != 1) return false;
  if (mode == kModeVor1) return Nav1Token43 == value && Nav1IsLocalizer == 0;
  if (mode == kModeVor2) return Nav2Token52 == value && Nav2IsLocalizer == 0;
  return false;
}

template <bool Right>
void PnpGaugeCallback(sdk::GaugeHeader*, int32_t serviceId, uintptr_t) {
  // On each pre-update service the arrows are hidden or shown again, so the TO/FROM state follows
  // the receiver on every frame.
  frame::Gauge* gauge = PnpGauges[Right ? 1 : 0];
  if (serviceId != kServicePreUpdate || gauge == nullptr) return;
  const int32_t powered = SideOf<Right>().powered;
  frame::SetHidden(gauge->element(kToArrow), !ToFromShown(ModeOf<Right>(), powered, 1));
  frame::SetHidden(gauge->element(kFromArrow), !ToFromShown(ModeOf<Right>(), powered, 2));
}

// Only the powered master's knob works, since the slave's set heading is overwritten on each run.
// The right button steps 3, otherwise the step is 0.5.
template <bool Right, int Sign>
int32_t SetHeadingKnob(sdk::PixPoint*, uint32_t flags) {
  const Side s = SideOf<Right>();
  if (s.powered == 1 && Master<Right>()) {
    s.setHeading = KnobAngleStep(s.setHeading, Sign * (RightButton(flags) ? 3.0 : 0.5));
  }
  return 1;
}
// The ZPU knob needs the ABSU powered and works on either side. The right button steps 5,
// otherwise the step is 1.
template <bool Right, int Sign>
int32_t ZpuKnob(sdk::PixPoint*, uint32_t flags) {
  const Side s = SideOf<Right>();
  if (AbsuPowered == 1) s.zpu = KnobAngleStep(s.zpu, Sign * (RightButton(flags) ? 5.0 : 1.0));
  return 1;
}
// Writes the copilot's selector; RightHsi turns it into a mode through CopilotMode on its next
// run.
template <int8_t Selector>
int32_t NavButton(sdk::PixPoint*, uint32_t) {
  SORB_pnp_p_perekl = Selector;
  return 1;
}

template <bool Right>
frame::GaugeDef PnpDef(const char* name) {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow, sdk::kCursorHand;
  // The course bar both slides by the deviation and turns with the course arrow, through its two
  // callbacks.
  frame::ElementDef bar = {.kind = sdk::kElementSprite,
                           .bitmap = kBmpBar,
                           .x = 175,
                           .y = 175,
                           .flags = kImage,
                           .callback = frame::Shielded<BarOffset<Right>>,
                           .callbackAngle = frame::Shielded<ArrowAngle<Right>>};
  frame::GaugeDef def =
      {
          .name = name,
          .sizeMm = 150,
          .elements =
              {
                  {.kind = sdk::kElementStatic, .bitmap = kBmpPnp},
                  Icon(kBmpLight, 0, 0, frame::Shielded<Zero>, 1),
                  KnobNeedle(kBmpArrow, 175, 175, frame::Shielded<ArrowAngle<Right>>),
                  KnobNeedle(kBmpToFrom, 175, 175, frame::Shielded<ToFromArrow<Right, -90>>),
                  KnobNeedle(kBmpToFrom + 1, 175, 175, frame::Shielded<ToFromArrow<Right, 90>>),
                  bar,
                  {.kind = sdk::kElementMoving,
                   .bitmap = kBmpGlide,
                   .x = 300,
                   .y = 175,
                   .flags = kImage,
                   .callback = frame::Shielded<GlideOffset<Right>>},
                  Icon(kBmpFlag, 120, 200, frame::Shielded<CourseFlag<Right>>, 1),
                  Icon(kBmpFlag + 1, 280, 120, frame::Shielded<GlideFlag<Right>>, 1),
                  Card(kBmpCard, 175, 175, frame::Shielded<CardAngle<Right>>),
                  KnobNeedle(kBmpIndex, 175, 175, frame::Shielded<IndexAngle90<Right>>),
                  KnobNeedle(kBmpIndex + 1, 175, 175, frame::Shielded<IndexAngle<Right>>),
                  KnobNeedle(kBmpArrow + 1, 175, 175, frame::Shielded<SecondArrow<Right>>),
                  KnobNeedle(kBmpDrift, 175, 175, frame::Shielded<DriftNeedle<Right>>),
                  Drum(250, 20, frame::Shielded<ZpuDrum<Right, 0>>),
                  Drum(230, 20, frame::Shielded<ZpuDrum<Right, 1>>),
                  Drum(210, 20, frame::Shielded<ZpuDrum<Right, 2>>),
                  Drum(70, 20, frame::Shielded<ItemOf<PnpAuxDrums, 0>>),
                  Drum(50, 20, frame::Shielded<ItemOf<PnpAuxDrums, 1>>),
                  Drum(30, 20, frame::Shielded<ItemOf<PnpAuxDrums, 2>>),
                  Icon(kBmpShutter, 25, 15, frame::Shielded<AuxShutter<Right>>, 1),
                  Icon(kBmpShutter, 205, 15, frame::Shielded<ZpuShutter<Right>>, 1),
                  Icon(kBmpModeLamp, 60, 320, frame::Shielded<ModeLamp<Right, 0>>, 1, kLit),
                  Icon(kBmpModeLamp + 1, 90, 320, frame::Shielded<ModeLamp<Right, 1>>, 1, kLit),
                  Icon(kBmpModeLamp + 2, 240, 320, frame::Shielded<ModeLamp<Right, 3>>, 1, kLit),
                  Icon(kBmpModeLamp + 3, 270, 320, frame::Shielded<ModeLamp<Right, 4>>, 1, kLit),
                  Icon(kBmpFlag + 2, 60, 120, frame::Shielded<KsFlag<Right>>, 1),
                  Icon(kBmpTop, 0, 0, frame::Shielded<Zero>, 1),
              },
          .mouse =
              {
                  frame::MouseParent(),
                  frame::MouseChild(0, 295, 28, 58, kCursorDownArrow, kBothRepeat,
                                    frame::Shielded<SetHeadingKnob<Right, -1>>),
                  frame::MouseChild(30, 295, 28, 58, kCursorUpArrow, kBothRepeat,
                                    frame::Shielded<SetHeadingKnob<Right, 1>>),
                  frame::MouseChild(296, 295, 28, 58, kCursorDownArrow, kBothRepeat,
                                    frame::Shielded<ZpuKnob<Right, -1>>),
                  frame::MouseChild(326, 295, 28, 58, kCursorUpArrow, kBothRepeat,
                                    frame::Shielded<ZpuKnob<Right, 1>>),
              },
          .callback = frame::Shielded<PnpGaugeCallback<Right>>,
      };
  // The right gauge gets the five mode buttons. Selectors 4, 2, 3, 1 and 0 become ILS, VOR1, VOR2,
  // NVU and no mode.
  if constexpr (Right) {
    const uint32_t left = sdk::kMouseLeftSingle;
    def.mouse.push_back(
        frame::MouseChild(105, 325, 25, 25, kCursorHand, left, frame::Shielded<NavButton<4>>));
    def.mouse.push_back(
        frame::MouseChild(134, 325, 18, 25, kCursorDownArrow, left, frame::Shielded<NavButton<2>>));
    def.mouse.push_back(
        frame::MouseChild(152, 325, 18, 25, kCursorUpArrow, left, frame::Shielded<NavButton<3>>));
    def.mouse.push_back(
        frame::MouseChild(178, 325, 25, 25, kCursorHand, left, frame::Shielded<NavButton<1>>));
    def.mouse.push_back(
        frame::MouseChild(210, 325, 40, 25, kCursorHand, left, frame::Shielded<NavButton<0>>));
  } else {
    // The left gauge instead gets the PnpLeftToggle area over the aux drums.
    def.mouse.push_back(frame::MouseChild(19, 13, 50, 30, sdk::kCursorNone, sdk::kMouseLeftSingle,
                                          frame::Shielded<Toggle<PnpLeftToggle>>));
  }
  // The closing entry goes in after the side-specific areas, so that they stay inside the parent
  // area.
  def.mouse.push_back(frame::MouseParentEnd());
  return def;
}

// ---- "Key_PNP_ZK_Sel"

double ZkSelFrame(sdk::ElementHeader*) { return SORB_key_pnp_zk_sel == 1 ? 2 : 0; }

// ---- "IKU", "IKU_2P"

template <int32_t& Key, int Vor, int Adf>
double KeyValue(sdk::ElementHeader*) {
  // The value for a key of 1, and the other value for any other key; it sets the key knob angles
  // and label frames.
  return Key == 1 ? Vor : Adf;
}
template <double& Value>
double NeedleOf(sdk::ElementHeader*) {
  // The needles are drawn 90 below the stored bearing.
  return Value - 90.0;
}

// One template for both RMIs, so each gauge binds its own card, needles and keys at compile time.
template <double& CardValue, double& Needle1, double& Needle2, int32_t& LeftKey, int32_t& RightKey>
frame::GaugeDef IkuDef(const char* name) {
  return {
      .name = name,
      .sizeMm = 100,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpIku},
              Icon(kBmpLight, 0, 0, frame::Shielded<Zero>, 1),
              Card(kBmpCard + 0x20, 150, 150, frame::Shielded<ValueOf<CardValue>>),
              KnobNeedle(kBmpIkuKnob, 53, 284, frame::Shielded<KeyValue<LeftKey, 45, -45>>),
              KnobNeedle(kBmpIkuKnob, 253, 284, frame::Shielded<KeyValue<RightKey, 135, -135>>),
              Icon(kBmpIkuLabel, 95, 314, frame::Shielded<KeyValue<LeftKey, 2, 0>>, 4),
              Icon(kBmpIkuLabel, 165, 314, frame::Shielded<KeyValue<RightKey, 3, 1>>, 4),
              KnobNeedle(kBmpIkuNeedle + 1, 150, 150, frame::Shielded<NeedleOf<Needle2>>),
              KnobNeedle(kBmpIkuNeedle, 150, 150, frame::Shielded<NeedleOf<Needle1>>),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(15, 260, 70, 45, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Toggle<LeftKey>>),
              frame::MouseChild(220, 260, 70, 45, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Toggle<RightKey>>),
              frame::MouseParentEnd(),
          },
  };
}

// ---- "USH_DB"

template <int Sign>
int32_t UshDbKnob(sdk::PixPoint*, uint32_t) {
  // Each call steps the card by one in the given direction, repeating while the left button is
  // held.
  UshDbCardSet += Sign;
  return 1;
}

}  // namespace

sdk::GaugeHeader* PnpLeftGauge() {
  // Each gauge is built once, on the first call; later calls return the same header.
  static frame::Gauge gauge(PnpDef<false>("PNP_Left"));
  // Recorded on every call, so that PnpGaugeCallback can reach the TO/FROM elements.
  PnpGauges[0] = &gauge;
  return gauge.header();
}

sdk::GaugeHeader* PnpRightGauge() {
  static frame::Gauge gauge(PnpDef<true>("PNP_right"));
  PnpGauges[1] = &gauge;
  return gauge.header();
}

sdk::GaugeHeader* KeyPnpZkSelGauge() {
  static frame::Gauge gauge({
      .name = "Key_PNP_ZK_Sel",
      .sizeMm = 33,
      .elements = {Icon(kBmpKey, 0, 0, frame::Shielded<ZkSelFrame>, 3)},
      .mouse =
          {
              frame::MouseParent(0, 0, 65, 30),
              frame::MouseTooltip("Heading Source Selector (left/right HSI)"),
              frame::MouseChild(0, 0, 65, 30, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Toggle<SORB_key_pnp_zk_sel>>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

sdk::GaugeHeader* IkuGauge() {
  static frame::Gauge gauge(
      IkuDef<RMI_KURS, RMI_STRELKA1, RMI_STRELKA2, SORB_iku_left_key, SORB_iku_right_key>("IKU"));
  return gauge.header();
}

sdk::GaugeHeader* Iku2pGauge() {
  static frame::Gauge gauge(
      IkuDef<Iku2pCard, Iku2pNeedle1, Iku2pNeedle2, SORB_iku_2p_left_key, SORB_iku_2p_right_key>(
          "IKU_2P"));
  return gauge.header();
}

sdk::GaugeHeader* UshDbGauge() {
  static frame::Gauge gauge({
      .name = "USH_DB",
      .sizeMm = 160,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpUshDb},
              Icon(kBmpLight, 0, 0, frame::Shielded<Zero>, 1),
              Card(kBmpCard + 0x21, 180, 180, frame::Shielded<ValueOf<UshDbCardSet>>),
              KnobNeedle(kBmpIkuNeedle, 180, 180, frame::Shielded<NeedleOf<UshDbNeedle1>>),
              KnobNeedle(kBmpIkuNeedle + 1, 180, 180, frame::Shielded<NeedleOf<UshDbNeedle2>>),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(213, 17, 20, 45, sdk::kCursorDownArrow, kLeftRepeat,
                                frame::Shielded<UshDbKnob<-1>>),
              frame::MouseChild(236, 17, 20, 45, sdk::kCursorUpArrow, kLeftRepeat,
                                frame::Shielded<UshDbKnob<1>>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

}  // namespace navcomplex
