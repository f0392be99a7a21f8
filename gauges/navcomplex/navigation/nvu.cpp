#include "navigation/nvu.h"

#include <cmath>
#include <cstdlib>

#include "cockpit_vars.h"
#include "flight/absu.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/state_key.h"
#include "input/button_commands.h"
#include "navigation/air_data.h"
#include "navigation/doppler.h"
#include "navigation/heading.h"
#include "navigation/heading_panels.h"
#include "navigation/nvu_panels.h"
#include "navigation/rsbn.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "setup.h"
#include "tick_tokens.h"

namespace navcomplex {

double SORB_nvu_v52_1_in_dig_s = 0.0;
VK_PROBE(SORB_nvu_v52_1_in_dig_s);
double SORB_nvu_v52_1_in_dig_z = 0.0;
VK_PROBE(SORB_nvu_v52_1_in_dig_z);
double SORB_nvu_v52_1_in_dig_s_p = 0.0;
VK_PROBE(SORB_nvu_v52_1_in_dig_s_p);
double SORB_nvu_v52_1_in_dig_z_p = 0.0;
VK_PROBE(SORB_nvu_v52_1_in_dig_z_p);
double SORB_nvu_v52_2_in_dig_s = 0.0;
VK_PROBE(SORB_nvu_v52_2_in_dig_s);
double SORB_nvu_v52_2_in_dig_z = 0.0;
VK_PROBE(SORB_nvu_v52_2_in_dig_z);
double SORB_nvu_v52_2_in_dig_s_p = 0.0;
VK_PROBE(SORB_nvu_v52_2_in_dig_s_p);
double SORB_nvu_v52_2_in_dig_z_p = 0.0;
VK_PROBE(SORB_nvu_v52_2_in_dig_z_p);
double SORB_nvu_v140_zpu_1 = 0.0;
VK_PROBE(SORB_nvu_v140_zpu_1);
double SORB_nvu_v140_zpu_2 = 0.0;
VK_PROBE(SORB_nvu_v140_zpu_2);

int32_t SORB_nvu_rab_kompl = 0;
VK_PROBE(SORB_nvu_rab_kompl);
int32_t SORB_nvu_smena_kompl = 0;
VK_PROBE(SORB_nvu_smena_kompl);
int32_t SORB_nvu_smena_kompl_virtnav = 0;
VK_PROBE(SORB_nvu_smena_kompl_virtnav);
int32_t SORB_nvu_smen_trig_1 = 0;
VK_PROBE(SORB_nvu_smen_trig_1);
int32_t SORB_nvu_smen_trig_2 = 0;
VK_PROBE(SORB_nvu_smen_trig_2);
double SORB_nvu_rasst_tochki = 0.0;
VK_PROBE(SORB_nvu_rasst_tochki);
double SORB_nvu_rasst_tochki_old = 0.0;
VK_PROBE(SORB_nvu_rasst_tochki_old);
double SORB_nvu_out_skor_avt = 0.0;
VK_PROBE(SORB_nvu_out_skor_avt);
double SORB_nvu_out_snos_avt = 0.0;
VK_PROBE(SORB_nvu_out_snos_avt);
double SORB_nvu_ugol_karty = 0.0;
VK_PROBE(SORB_nvu_ugol_karty);
// 1 at module load: before the first entry, a flight's sets count as entered (as they do for a
// restored flight saved without these flags).
int32_t SORB_nvu_rez_kompl_vvod = 1;
VK_PROBE(SORB_nvu_rez_kompl_vvod);
int32_t SORB_nvu_rsbn_vvod = 1;
VK_PROBE(SORB_nvu_rsbn_vvod);
int32_t SORB_nvu_rez_kompl_okno = 0;
VK_PROBE(SORB_nvu_rez_kompl_okno);
int32_t SORB_nvu_smena_zhdet = 0;
VK_PROBE(SORB_nvu_smena_zhdet);
int32_t SORB_nvu_rsbn_zhdet = 0;
VK_PROBE(SORB_nvu_rsbn_zhdet);
uint32_t NvuStandbyKeys = 0;
VK_PROBE(NvuStandbyKeys);

double NvuTurnAnticipation = 0.0;
VK_PROBE(NvuTurnAnticipation);
double NvuAirspeedSample = 0.0;
VK_PROBE(NvuAirspeedSample);
double NvuAirspeedFiltered = 0.0;
VK_PROBE(NvuAirspeedFiltered);
double NvuTrackError = 0.0;
VK_PROBE(NvuTrackError);
int64_t NvuCounterPrevious = 0;
VK_PROBE(NvuCounterPrevious);
double NvuStepSeconds = 0.0;
VK_PROBE(NvuStepSeconds);
double NvuSimRate = 1.0;
VK_PROBE(NvuSimRate);
int32_t NvuTimeRunning = 1;
VK_PROBE(NvuTimeRunning);
double NvuSimTimePrevious = 0.0;
VK_PROBE(NvuSimTimePrevious);
double NvuStandbyTargetS = 0.0;
VK_PROBE(NvuStandbyTargetS);
double NvuStandbyTargetZ = 0.0;
VK_PROBE(NvuStandbyTargetZ);
int32_t NvuStandbyTracking = 0;
VK_PROBE(NvuStandbyTracking);
uint32_t NvuRsbnKnobStepsSeen = 0;
VK_PROBE(NvuRsbnKnobStepsSeen);
double NvuCounterScale = 0.1;
VK_PROBE(NvuCounterScale);

int32_t NvuPowered = 0;
VK_PROBE(NvuPowered);
int32_t NvuSpeedValid = 0;
VK_PROBE(NvuSpeedValid);
double NvuGroundSpeed = 0.0;
VK_PROBE(NvuGroundSpeed);
double NvuDriftAngle = 0.0;
VK_PROBE(NvuDriftAngle);
double NvuHeading = 0.0;
VK_PROBE(NvuHeading);
double NvuTrackAngle = 0.0;
VK_PROBE(NvuTrackAngle);
double NvuCurrentS = 0.0;
VK_PROBE(NvuCurrentS);
double NvuCurrentZ = 0.0;
VK_PROBE(NvuCurrentZ);
double NvuStandbyTrackAngle = 0.0;
VK_PROBE(NvuStandbyTrackAngle);
double NvuStandbyOffsetS = 0.0;
VK_PROBE(NvuStandbyOffsetS);
double NvuStandbyOffsetZ = 0.0;
VK_PROBE(NvuStandbyOffsetZ);
double NvuBeaconS = 0.0;
VK_PROBE(NvuBeaconS);
double NvuBeaconZ = 0.0;
VK_PROBE(NvuBeaconZ);
double NvuTrackRelGyro = 0.0;
VK_PROBE(NvuTrackRelGyro);
int32_t NvuSet1Lamp = 0;
VK_PROBE(NvuSet1Lamp);
int32_t NvuSet2Lamp = 0;
VK_PROBE(NvuSet2Lamp);
int32_t NvuRsbnCorrectionOn = 0;
VK_PROBE(NvuRsbnCorrectionOn);
double NvuWindSpeed = 0.0;
VK_PROBE(NvuWindSpeed);
double NvuWindDirection = 0.0;
VK_PROBE(NvuWindDirection);

namespace {

constexpr double kDegIntegration = 57.29578;  // degrees per radian: integration, sets, radio fix
constexpr double kDegWind = 57.3;             // ... and the wind and memory-mode speed
constexpr double kKmhToMs = 3.6;
constexpr double kStallStepSeconds = 0.055;    // a step above 1 s counts as this
constexpr double kTrackingStride = 300.0;      // m per tick the standby set moves
constexpr double kCorrectionStride = 150.0;    // m per tick the radio fix moves the working set
constexpr double kCloseEnough = 500.0;         // m within which a coordinate jumps onto its target
constexpr double kTrackingRange = -80000.0;    // working S from which the standby set tracks
constexpr double kWarningMargin = 2000.0;      // m before the anticipation point: turn warning
constexpr double kAirspeedFilterGain = 0.005;  // per tick
constexpr double kMemorySpeedMinimum = 72.0;   // km/h below which the memory speed is 0
constexpr char kConfigFile[] = "\\gauges\\Vk730m_cfg\\vk730_gau.cfg";

sdk::MODULE_VAR SimRateVar = {336, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR SimTimeVar = {604, nullptr, 0, 0.0, 0.0};

CoordinateSet Set1{SORB_nvu_v52_1_in_dig_s,
                   SORB_nvu_v52_1_in_dig_z,
                   SORB_nvu_v52_1_in_dig_s_p,
                   SORB_nvu_v52_1_in_dig_z_p,
                   SORB_nvu_v140_zpu_1,
                   {NvuZpu1Counter, NvuZpu1Digit1, NvuZpu1Digit2, NvuZpu1Digit3, NvuZpu1Digit4}};
CoordinateSet Set2{SORB_nvu_v52_2_in_dig_s,
                   SORB_nvu_v52_2_in_dig_z,
                   SORB_nvu_v52_2_in_dig_s_p,
                   SORB_nvu_v52_2_in_dig_z_p,
                   SORB_nvu_v140_zpu_2,
                   {NvuZpu2Counter, NvuZpu2Digit1, NvuZpu2Digit2, NvuZpu2Digit3, NvuZpu2Digit4}};

using frame::SetFinite;

}  // namespace

// ---- formulas -----------------------------------------------------------------------------------

double TurnAnticipationMetres(int32_t preset) { return preset >= 1 ? preset * 5000.0 : 0.0; }

double TrackError(double heading, double drift, double track) {
  double error = heading + drift - track;
  if (error > 360.0) error -= 360.0;
  if (error < 0.0) error += 360.0;
  return error;
}

double IntegrationStep(int64_t counts, int64_t frequency) {
  const double step = static_cast<double>(counts) / static_cast<double>(frequency);
  // Written so that a step that is not a number counts as a stall too.
  return step <= 1.0 ? step : kStallStepSeconds;
}

bool LegEndTriggers(double d, double old, double anticipation, int32_t preset, bool holdChange,
                    int32_t& armed, int32_t& warning, int32_t& changeRequest) {
  if (d + anticipation + kWarningMargin < 0.0) {
    armed = 1;
    warning = 0;
  }
  if (old < d && d + anticipation + kWarningMargin > 0.0 && armed == 1 && warning == 0 &&
      preset > 0) {
    armed = 0;
    warning = 1;
  }
  const bool due = old < d && d + anticipation > 0.0 && warning == 1 && preset > 0;
  if (due && !holdChange) {
    warning = 0;
    changeRequest = 1;
  }
  return due;
}

SetPosition ConvertToStandby(double track, double standbyTrack, double s, double z, double offsetS,
                             double offsetZ) {
  const double delta = (standbyTrack - track) / kDegIntegration;
  return {std::cos(delta) * s + std::sin(delta) * z + offsetS,
          std::cos(delta) * z - std::sin(delta) * s + offsetZ};
}

double MoveToward(double current, double target, double stride) {
  const double e = target - current;
  if (e > kCloseEnough) return current + stride;
  if (e < -kCloseEnough) return current - stride;
  return target;
}

SetPosition RadioFix(double azimuth, double mapAngle, double range, double beaconS,
                     double beaconZ) {
  const double beta = (azimuth - mapAngle) / kDegIntegration;
  return {std::cos(beta) * range + beaconS, std::sin(beta) * range + beaconZ};
}

Wind WindFromDoppler(double groundSpeed, double drift, double heading, double trueAirspeed) {
  const double wx = groundSpeed * std::sin((heading + drift) / kDegWind) -
                    trueAirspeed * std::sin(heading / kDegWind);
  const double wy = groundSpeed * std::cos((heading + drift) / kDegWind) -
                    trueAirspeed * std::cos(heading / kDegWind);
  Wind w;
  w.speed = std::sqrt(wx * wx + wy * wy);
  w.direction = w.speed > 1.0 ? std::asin(wx / w.speed) * kDegWind : 0.0;
  if (wy < 0.0) w.direction = 180.0 - w.direction;
  return w;
}

MemorySpeed MemoryModeSpeed(double windSpeed, double windDirection, double heading,
                            double trueAirspeed) {
  const double gamma = (windDirection - heading) / kDegWind;
  const double vx = std::cos(gamma) * windSpeed + trueAirspeed;
  const double vy = std::sin(gamma) * windSpeed;
  MemorySpeed m;
  m.groundSpeed = std::sqrt(vx * vx + vy * vy);
  if (m.groundSpeed < kMemorySpeedMinimum) m.groundSpeed = 0.0;
  m.drift = m.groundSpeed > 1.0 ? std::asin(vy / m.groundSpeed) * kDegWind : 0.0;
  return m;
}

std::array<int32_t, 4> TrackCounterDigits(int32_t counter) {
  return {counter % 1000, (counter % 10000 - counter % 1000) / 10,
          (counter % 100000 - counter % 10000) / 100,
          (counter % 1000000 - counter % 100000) / 1000};
}

double CounterScaleOf(const char* text) {
  // Any number a 32-bit integer holds, truncated; a text that is no number, or one beyond that,
  // takes the default 0.
  constexpr frame::KeyRange kScaleKey = frame::KeyRange::Finite(-2147483648.0, 2147483647.0);
  const double value = frame::ReadConfigNumber(text, kScaleKey, 0.0);
  return std::trunc(value) == 1.0 ? 1.0 : 0.1;
}

// ---- the system ---------------------------------------------------------------------------------

CoordinateSet& NvuWorkingSet() { return SORB_nvu_rab_kompl == 1 ? Set2 : Set1; }
CoordinateSet& NvuStandbySet() { return SORB_nvu_rab_kompl == 1 ? Set1 : Set2; }

void NvuSetTrackCounter(CoordinateSet& set, double track) {
  NvuSetTrackCounter(set.counter, track);
}

void NvuSetTrackCounter(TrackCounter& c, double track) {
  int32_t counter = c.counter;
  if (!frame::CheckedTrunc(track * 1000.0, counter)) return;
  const std::array<int32_t, 4> digits = TrackCounterDigits(counter);
  c.counter = counter;
  c.digit1 = digits[0];
  c.digit2 = digits[1];
  c.digit3 = digits[2];
  c.digit4 = digits[3];
}

void NvuStandbyKeyed() {
  SORB_nvu_rez_kompl_okno = kNvuKeyingWindowTicks;
  ++NvuStandbyKeys;
}

void NvuBeaconKeyed(bool offsetPair) {
  // Keyed with the correction off, the beacon gives fixes once the crew switches it on; keyed with
  // it on, once the crew switches it off and on again.
  if (SORB_nvu_v51_key_korr == 1) SORB_nvu_rsbn_zhdet = 1;
  // A pair keyed by hand is the working leg's own beacon, also on a leg whose route has none.
  if (offsetPair) SORB_nvu_rsbn_vvod = 1;
}

void NvuCorrectionSwitchedOn() {
  SORB_nvu_rsbn_zhdet = 0;
  // Channel knob steps made before the word are part of the keying it ends, also those the
  // computer has not run since.
  NvuRsbnKnobStepsSeen = RsbnKnobSteps;
}

void NvuInit() {
  char text[17] = {};
  platform::GetProfileString("system", "nvu_v52_100", "0", text, sizeof text,
                             ConfigPath(kConfigFile));
  NvuCounterScale = CounterScaleOf(text);
}

void NvuUpdate() {
  // 1, 2.
  JoyNvuSchislCommand();  // the joystick's dead-reckoning command, before the computer reads it
  NvuTurnAnticipation = TurnAnticipationMetres(NvuTurnPreset);
  NvuAirspeedSample = SvsTrueAirspeed;
  // 3. Against the previous tick's desired track, not normalised.
  if (SORB_tks_pult_potreb == 1) NvuTrackRelGyro = NvuTrackAngle - TksGa1Heading;
  if (SORB_tks_pult_potreb == 0) NvuTrackRelGyro = NvuTrackAngle - TksGa2Heading;
  // 4, 5. The Doppler's speed and drift while it delivers, else the memory values of the
  // previous tick.
  NvuHeading = TksGpkHeading;
  if (DissFailed == 0) {
    NvuGroundSpeed = DissGroundSpeed;
    NvuDriftAngle = DissDriftAngle;
  } else {
    NvuGroundSpeed = SORB_nvu_out_skor_avt;
    NvuDriftAngle = SORB_nvu_out_snos_avt;
  }
  // 6, 7.
  NvuPowered = InDcPower != 0 && InBus5Powered != 0 && SORB_nvu_v51_key_set == 1 ? 1 : 0;
  NvuSpeedValid = NvuPowered == 1 && (DissFailed == 0 || SvsPowered == 1) ? 1 : 0;
  // 8, 9. A set change asked for at the previous tick (leg end or control panel). The set that
  // takes over starts from the position converted into its system at that tick when it was
  // tracking it: after a short leg the next leg's data may have come too late for the 300 m a
  // tick to catch up (a caught-up set holds exactly that position already). The new leg's end is
  // armed at once: a leg that starts within its own turn-warning distance (a short leg after a
  // sharp turn) would otherwise never be armed, never warn and never change. The new standby set
  // still holds the leg just left, and the new working set's offset pair is the standby end point
  // it held, not a beacon of its own, until the next entry. The change a crew's word was awaited
  // for has come, and a keying by hand ends: its set has changed roles.
  if (SORB_nvu_smena_kompl == 1) {
    SORB_nvu_rab_kompl = SORB_nvu_rab_kompl == 0 ? 1 : 0;
    SORB_nvu_smena_kompl = 0;
    SORB_nvu_smena_kompl_virtnav = 1;
    SORB_nvu_rez_kompl_vvod = 0;
    SORB_nvu_rsbn_vvod = 0;
    SORB_nvu_rez_kompl_okno = 0;
    SORB_nvu_smena_zhdet = 0;
    SORB_nvu_rsbn_zhdet = 0;
    if (NvuStandbyTracking == 1) {
      NvuWorkingSet().s = NvuStandbyTargetS;
      NvuWorkingSet().z = NvuStandbyTargetZ;
    }
    SORB_nvu_smen_trig_1 = 1;
    SORB_nvu_smen_trig_2 = 0;
  }
  NvuSet2Lamp = SORB_nvu_rab_kompl == 1 ? 1 : 0;
  NvuSet1Lamp = 1 - NvuSet2Lamp;
  // A next leg keyed by hand into the standby set is a leg once a minute has passed since its
  // last key with no change due: keyed that long before the change point, it is the leg the crew
  // meant. A change due within that minute waits for the crew's word instead. The minute counts
  // the ticks in which the crew could have keyed and the aircraft moved on: powered, and the
  // simulation running (the flag of the previous tick, as the integration takes it). A step of
  // the receiver's channel knobs is a key of the working set's beacon (a channel the route data
  // pushes is not).
  if (SORB_nvu_rez_kompl_okno > 0 && NvuPowered == 1 && NvuTimeRunning == 1 &&
      --SORB_nvu_rez_kompl_okno == 0 && SORB_nvu_smena_zhdet == 0) {
    SORB_nvu_rez_kompl_vvod = 1;
  }
  if (RsbnKnobSteps != NvuRsbnKnobStepsSeen) {
    NvuRsbnKnobStepsSeen = RsbnKnobSteps;
    NvuBeaconKeyed(false);
  }
  // 10. A token that cannot be read leaves the last rate in use.
  frame::host::lookup_var(&SimRateVar);
  SetFinite(NvuSimRate, SimRateVar.var_value);
  const uint64_t frequency = platform::CounterFrequency();
  const uint64_t counter = platform::QueryCounter();
  // 11.
  if (NvuSpeedValid == 1) NvuTrackError = TrackError(NvuHeading, NvuDriftAngle, NvuTrackAngle);
  // 12 to 14. The counts are signed 64-bit, as the system's counter gives them.
  NvuStepSeconds = IntegrationStep(static_cast<int64_t>(counter) - NvuCounterPrevious,
                                   static_cast<int64_t>(frequency));
  CoordinateSet& working = NvuWorkingSet();
  CoordinateSet& standby = NvuStandbySet();
  if (NvuSpeedValid == 1 && NvuDeadReckoningOn == 1) {
    const double travelled =
        NvuGroundSpeed / kKmhToMs * NvuStepSeconds * NvuSimRate * NvuTimeRunning;
    SetFinite(working.s, working.s + std::cos(NvuTrackError / kDegIntegration) * travelled);
    SetFinite(working.z, working.z + std::sin(NvuTrackError / kDegIntegration) * travelled);
  }
  NvuCounterPrevious = static_cast<int64_t>(counter);
  // 15, 16. The leg-end triggers; a change asked for here is served at the next tick. The next
  // change waits, its warning on and the working leg's S running on past its change point, until
  // the standby set holds a leg put in since the last change (however late the crew enters it):
  // a swap before that would go back to the leg just left. A change due within a minute of a key
  // by hand into the standby set waits too: the crew may still be keying. Either wait is for the
  // crew's word, however long the crew keys on: the manual set change, or an entry. The change
  // also waits while the data-entry panel has not yet taken the notice of the last change: with
  // automatic entry the next leg's number and data come together only then.
  SORB_nvu_rasst_tochki = working.s;
  const bool standbyUnsure = SORB_nvu_rez_kompl_vvod == 0 || SORB_nvu_rez_kompl_okno > 0;
  const bool holdChange =
      standbyUnsure || SORB_nvu_smena_zhdet == 1 || SORB_nvu_smena_kompl_virtnav == 1;
  const bool due = LegEndTriggers(SORB_nvu_rasst_tochki, SORB_nvu_rasst_tochki_old,
                                  NvuTurnAnticipation, NvuTurnPreset, holdChange,
                                  SORB_nvu_smen_trig_1, SORB_nvu_smen_trig_2, SORB_nvu_smena_kompl);
  if (due && standbyUnsure) SORB_nvu_smena_zhdet = 1;
  SORB_nvu_rasst_tochki_old = SORB_nvu_rasst_tochki;
  // 17.
  NvuTrackAngle = working.track;
  NvuCurrentS = working.s;
  NvuCurrentZ = working.z;
  NvuStandbyTrackAngle = standby.track;
  NvuStandbyOffsetS = standby.offsetS;
  NvuStandbyOffsetZ = standby.offsetZ;
  NvuBeaconS = working.offsetS;
  NvuBeaconZ = working.offsetZ;
  // 18, 19. Within 80 km of the end point the standby set follows the converted position.
  const SetPosition target = ConvertToStandby(NvuTrackAngle, NvuStandbyTrackAngle, NvuCurrentS,
                                              NvuCurrentZ, NvuStandbyOffsetS, NvuStandbyOffsetZ);
  SetFinite(NvuStandbyTargetS, target.s);
  SetFinite(NvuStandbyTargetZ, target.z);
  NvuStandbyTracking = 0;
  if (NvuCurrentS > kTrackingRange && NvuSpeedValid == 1 && NvuDeadReckoningOn == 1) {
    SetFinite(standby.s, MoveToward(standby.s, target.s, kTrackingStride));
    SetFinite(standby.z, MoveToward(standby.z, target.z, kTrackingStride));
    NvuStandbyTracking = 1;
  }
  // 20. The radio fix needs neither a speed nor dead reckoning. It is laid off with the ground
  // range: the slant range of the receiver's displays would put it too far from the beacon by
  // the height (1.6 km with the beacon 30 km abeam at 10,000 m). It is taken only while the
  // working set's offset pair is its own leg's beacon and the receiver gives the beacon of the
  // channel it is tuned to: after a set change the pair is the end point the set held on standby
  // while the receiver still gives the last leg's beacon, a leg without a beacon keeps the pair of
  // another, and once the new leg's beacon is entered the receiver goes on giving the old beacon
  // until its next search on the new channel (up to two seconds). A beacon keyed by hand with the
  // correction on gives fixes only once the crew has switched the correction on again after the
  // keying: not from a half-keyed pair, nor from the beacon of the channel left. The lamp shows
  // the correction only while fixes are taken.
  const bool fixTaken = NvuCorrectionSwitch * RsbnValid * NvuPowered == 1 &&
                        SORB_nvu_rsbn_vvod == 1 && RsbnBeaconChannel == RsbnChannel &&
                        SORB_nvu_rsbn_zhdet == 0;
  NvuRsbnCorrectionOn = fixTaken ? 1 : 0;
  if (fixTaken) {
    const SetPosition fix =
        RadioFix(RsbnAzimuth, SORB_nvu_ugol_karty, RsbnGroundRange, NvuBeaconS, NvuBeaconZ);
    SetFinite(working.s, MoveToward(NvuCurrentS, fix.s, kCorrectionStride));
    SetFinite(working.z, MoveToward(NvuCurrentZ, fix.z, kCorrectionStride));
  }
  // 21.
  SetFinite(NvuAirspeedFiltered,
            NvuAirspeedFiltered + (NvuAirspeedSample - NvuAirspeedFiltered) * kAirspeedFilterGain);
  // 22. The wind, while the Doppler works; never from the test values it may still hold on the
  // tick its switch leaves test.
  if (NvuSpeedValid == 1 && DissFailed == 0 && DissTestMode == 0 && DissHoldsTestValues == 0) {
    const Wind w =
        WindFromDoppler(DissGroundSpeed, DissDriftAngle, NvuHeading, NvuAirspeedFiltered);
    SetFinite(NvuWindSpeed, w.speed);
    SetFinite(NvuWindDirection, w.direction);
  }
  // 23. Memory mode: speed and drift from the airspeed and the set wind; none on the ground.
  if (NvuSpeedValid == 1 && DissFailed == 1 && SvsTestMode == 0) {
    const MemorySpeed m =
        MemoryModeSpeed(NvuWindSpeedSet, NvuWindDirectionSet, NvuHeading, NvuAirspeedFiltered);
    SetFinite(SORB_nvu_out_skor_avt, m.groundSpeed);
    SetFinite(SORB_nvu_out_snos_avt, m.drift);
    if (OnGround == 1) {
      SORB_nvu_out_skor_avt = 0.0;
      SORB_nvu_out_snos_avt = 0.0;
    }
  }
  // 24. The next tick integrates only when simulation time moved during this one.
  TakeSimSeconds(SimTimeVar);
  NvuTimeRunning = SimTimeVar.var_value == NvuSimTimePrevious ? 0 : 1;
  NvuSimTimePrevious = SimTimeVar.var_value;
}

}  // namespace navcomplex
