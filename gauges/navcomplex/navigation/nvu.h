// The navigation computer (NVU): the aircraft's position in the orthodromic system of the current
// route leg, S along the leg (negative before its end point) and Z across it (positive to the
// right), in metres. Two coordinate sets: the working one integrates by dead reckoning from ground
// speed, drift and heading and drives the outputs; the standby one holds the next leg and, within
// 80 km of the working leg's end point, tracks the position converted into the next leg's system.
// At the turn point less the turn anticipation the sets swap roles. A short-range radio fix can
// pull the working set onto the fix; the wind is computed while the Doppler works and the speed
// is formed from the true airspeed and a hand-set wind while it is in memory.
#pragma once

#include <array>
#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// Heading system: TksGpkHeading, TksGa1Heading, TksGa2Heading (degrees, previous tick) and the
// main-gyro selector SORB_tks_pult_potreb (1 gyro unit 1, 0 gyro unit 2). Doppler and air data
// (this tick): DissGroundSpeed (km/h), DissDriftAngle (degrees), DissFailed, DissTestMode,
// DissHoldsTestValues, SvsTrueAirspeed (km/h), SvsPowered, SvsTestMode. Power: InDcPower,
// InBus5Powered. Control panel: SORB_nvu_v51_key_set (power switch), the copies NvuDeadReckoningOn,
// NvuCorrectionSwitch and NvuTurnPreset (-1..5); wind panel: NvuWindSpeedSet (km/h),
// NvuWindDirectionSet (degrees). Short-range navigation: RsbnValid, RsbnAzimuth (degrees),
// RsbnGroundRange (m), the selected channel RsbnChannel and the channel of the beacon received,
// RsbnBeaconChannel, and the count of its channel knobs' steps RsbnKnobSteps. OnGround (0/1). Host
// tokens 336 (simulation rate) and 604 (simulation seconds); the high-resolution counter.

// ---- owned --------------------------------------------------------------------------------------
// The two coordinate sets, saved with the flight: S, Z and the offset pair (m), and the desired
// track angle (degrees, 0..360). In the working set the offset pair is the leg's radio beacon in
// the leg's system; in the standby set it is the working leg's end point in the next leg's system.
extern double SORB_nvu_v52_1_in_dig_s, SORB_nvu_v52_1_in_dig_z;
extern double SORB_nvu_v52_1_in_dig_s_p, SORB_nvu_v52_1_in_dig_z_p;
extern double SORB_nvu_v52_2_in_dig_s, SORB_nvu_v52_2_in_dig_z;
extern double SORB_nvu_v52_2_in_dig_s_p, SORB_nvu_v52_2_in_dig_z_p;
extern double SORB_nvu_v140_zpu_1, SORB_nvu_v140_zpu_2;
// Saved: the working set (0 set 1, 1 set 2), the set-change request (served at the next run), the
// set-change notice for the data-entry panel, the leg-end triggers (armed, turn warning), the
// working S after integration and its value of the previous tick (m), the memory-mode ground
// speed (km/h) and drift (degrees), and the map angle (degrees).
extern int32_t SORB_nvu_rab_kompl;
extern int32_t SORB_nvu_smena_kompl;
extern int32_t SORB_nvu_smena_kompl_virtnav;
extern int32_t SORB_nvu_smen_trig_1;
extern int32_t SORB_nvu_smen_trig_2;
extern double SORB_nvu_rasst_tochki, SORB_nvu_rasst_tochki_old;
extern double SORB_nvu_out_skor_avt, SORB_nvu_out_snos_avt;
extern double SORB_nvu_ugol_karty;
// Saved too: whether the standby set holds a leg put in since the last set change (by the leg
// entry, or keyed by hand well before the change point), without which the leg change waits; and
// whether the working set's offset pair is its own leg's beacon (entered with a leg whose beacon
// flag is 1, or set by hand), without which no radio fix is taken. Both 0 from a set change on.
extern int32_t SORB_nvu_rez_kompl_vvod;
extern int32_t SORB_nvu_rsbn_vvod;
// Saved too: the crew's keying by hand, which the computer cannot know to be over and so never
// takes as over from a pause. The first is the ticks left (0..kNvuKeyingWindowTicks) of the window
// after the last key into the standby set (its offset pair or its track): a leg change due within
// it waits, and once it has run out with no change due the standby set holds the leg keyed. The
// second is a leg change that waits for the crew's word (0/1): it was due while the standby set
// held no leg or while a keying's window ran. Only the manual set change (the preset at -1), an
// entry ("NVU data enter", or automatic entry switched on) or a set change ends that wait; keys
// never do, nor does an entry without a route read since the module loaded. The third is a beacon
// keyed by hand into the working set (its offset pair, the map angle, the receiver's channel)
// while the correction was on (0/1): no radio fix is taken until the crew switches the correction
// on again after it.
extern int32_t SORB_nvu_rez_kompl_okno;
extern int32_t SORB_nvu_smena_zhdet;
extern int32_t SORB_nvu_rsbn_zhdet;
// The window after a key into the standby set: a minute of the computer's ticks (18 a second),
// longer than a crew's pauses between two keys, counted only while the computer is powered and the
// simulation runs, so that neither a power loss nor a pause ends a keying.
inline constexpr int32_t kNvuKeyingWindowTicks = 1080;
// Not saved: the count of the crew's keys into the standby set since the module loaded (it wraps),
// for a word given before them to be told from a keying after it.
extern uint32_t NvuStandbyKeys;
// Not saved: the turn anticipation of this tick (m), the true-airspeed sample and its filter
// (km/h), the track error (degrees), the previous counter reading, the integration step of this
// tick (s), the simulation-rate factor, the simulation-time-running flag and the simulation time
// it was formed from, the standby set's converted targets (m) and whether it tracked them at the
// last tick.
extern double NvuTurnAnticipation;
extern double NvuAirspeedSample, NvuAirspeedFiltered;
extern double NvuTrackError;
extern int64_t NvuCounterPrevious;
extern double NvuStepSeconds;
extern double NvuSimRate;
extern int32_t NvuTimeRunning;
extern double NvuSimTimePrevious;
extern double NvuStandbyTargetS, NvuStandbyTargetZ;
extern int32_t NvuStandbyTracking;
// Not saved either: the receiver's count of channel knob steps last seen (a step is a key of the
// working set's beacon).
extern uint32_t NvuRsbnKnobStepsSeen;
// 1.0 or 0.1, set at initialisation from "nvu_v52_100"; read by the counter panels.
extern double NvuCounterScale;

// Outputs, recomputed every tick: powered and switched on; a speed source available; the ground
// speed (km/h), drift and heading (degrees) used for integration; the working set's desired track
// (degrees) and position (m); the standby set's track and offset pair; the working set's offset
// pair (the beacon); the desired track relative to the main gyro; the set lamps; radio correction
// active (a fix taken at this tick); the wind computed while the Doppler works (km/h, degrees:
// where it blows to, -90..270).
extern int32_t NvuPowered;
extern int32_t NvuSpeedValid;
extern double NvuGroundSpeed, NvuDriftAngle, NvuHeading;
extern double NvuTrackAngle;
extern double NvuCurrentS, NvuCurrentZ;
extern double NvuStandbyTrackAngle, NvuStandbyOffsetS, NvuStandbyOffsetZ;
extern double NvuBeaconS, NvuBeaconZ;
extern double NvuTrackRelGyro;
extern int32_t NvuSet1Lamp, NvuSet2Lamp;
extern int32_t NvuRsbnCorrectionOn;
extern double NvuWindSpeed, NvuWindDirection;

// ---- published ----------------------------------------------------------------------------------
// Nothing by name; the heading system publishes NvuCurrentZ, NvuTrackAngle and the turn warning.

// The desired-track setter of a set: its counter (the track x 1000, truncated) and its drums.
struct TrackCounter {
  int32_t& counter;
  int32_t& digit1;
  int32_t& digit2;
  int32_t& digit3;
  int32_t& digit4;
};
// One coordinate set over its saved globals, with its desired-track setter.
struct CoordinateSet {
  double& s;
  double& z;
  double& offsetS;
  double& offsetZ;
  double& track;
  TrackCounter counter;
};
// The set that works now and the one on standby, by SORB_nvu_rab_kompl (1: set 2 works).
CoordinateSet& NvuWorkingSet();
CoordinateSet& NvuStandbySet();
// Shows a track on the set's desired-track setter; a track whose counter does not fit leaves it.
void NvuSetTrackCounter(CoordinateSet& set, double track);
void NvuSetTrackCounter(TrackCounter& counter, double track);

// A key of the crew by hand (a step of a setter or button, between ticks): into the standby set
// (its offset pair or its track); of the working set's beacon its offset pair (`offsetPair`), the
// map angle or the receiver's channel.
void NvuStandbyKeyed();
void NvuBeaconKeyed(bool offsetPair);
// The correction switch turned on: the crew's word that the beacon it keyed is whole.
void NvuCorrectionSwitchedOn();

// Module initialisation: the counter scale from the shared configuration.
void NvuInit();
// System group, after the Doppler and air data and before short-range navigation.
void NvuUpdate();

// ---- formulas -----------------------------------------------------------------------------------
// The turn anticipation of a preset: preset x 5 km for a preset of 1 or more, else 0 m.
double TurnAnticipationMetres(int32_t preset);
// Heading + drift - desired track, brought into 0..360 by one correction each way.
double TrackError(double heading, double drift, double track);
// The integration step of a counter difference: a step above 1 s (a stall, the first tick after
// loading) counts as 0.055 s.
double IntegrationStep(int64_t counts, int64_t frequency);
// The leg-end triggers for the working S `d` after integration and its previous value `old`; a
// change held back stays due (the warning stays on) until it may be asked for. True when the
// change is due at this tick, asked for or held back.
bool LegEndTriggers(double d, double old, double anticipation, int32_t preset, bool holdChange,
                    int32_t& armed, int32_t& warning, int32_t& changeRequest);
// The working position converted into the standby set's system.
struct SetPosition {
  double s = 0.0;
  double z = 0.0;
};
SetPosition ConvertToStandby(double track, double standbyTrack, double s, double z, double offsetS,
                             double offsetZ);
// A coordinate moved toward its target: by `stride` while more than 500 m away, else onto it.
double MoveToward(double current, double target, double stride);
// The radio fix in the working set's system from the beacon's azimuth and ground range.
SetPosition RadioFix(double azimuth, double mapAngle, double range, double beaconS, double beaconZ);
// The wind while the Doppler works: speed (km/h) and the direction it blows to (degrees).
struct Wind {
  double speed = 0.0;
  double direction = 0.0;
};
Wind WindFromDoppler(double groundSpeed, double drift, double heading, double trueAirspeed);
// Memory mode: ground speed (km/h, 0 below 72) and drift (degrees) from the airspeed and the set
// wind.
struct MemorySpeed {
  double groundSpeed = 0.0;
  double drift = 0.0;
};
MemorySpeed MemoryModeSpeed(double windSpeed, double windDirection, double heading,
                            double trueAirspeed);
// The drums of a desired-track counter: its last three digits, then each higher digit times 100
// (123456 shows 456, 300, 200, 100).
std::array<int32_t, 4> TrackCounterDigits(int32_t counter);
// The counter scale of a configured text: 1.0 when it holds a decimal number within the 32-bit
// integers whose integer part is 1, else 0.1.
double CounterScaleOf(const char* text);

}  // namespace navcomplex
