// The formulas of the threat logic, as plain functions over their arguments: positions on the
// sphere, closure and the two taus, the sensitivity table, the vertical-rate bands of the
// resolution advisories with their predicted misses, the voice that a change of sense calls for,
// the vertical-speed display's advisory indication, and the rule that picks AI aircraft which
// report no altitude.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL tcasgauge {

inline constexpr double kFeetPerMetre = 3.28084;
inline constexpr double kKnotsPerFootPerSecond = 1.09728 / 1.852;
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// Ranges and vertical taus are held within these limits (s); the upper one means no threat.
inline constexpr double kTauMin = -100.0;
inline constexpr double kTauMax = 550.0;

// ---- geometry ----------------------------------------------------------------------------------

// The simulator's own latitude and longitude tokens (71, 72) in degrees.
double LatitudeFromToken(double value);
double LongitudeFromToken(double value);

// Wrap360's general rule, which gives an angle already within 0..360 back as it is.
inline double WrapAnyTo360(double degrees) {
  // Within one turn either way fmod gives the angle itself: the library call is left for the rest.
  double d = std::fabs(degrees) < 360.0 ? degrees : std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  return d >= 360.0 ? 0.0 : d;
}
// An angle in degrees brought into 0..360 (360 itself reads 0), and into -180..180.
inline double Wrap360(double degrees) {
  // An angle already within 0..360 is itself; one less than a turn below 0 takes the general
  // rule's steps for it (fmod leaves it as it is); the rest take the general rule.
  if (degrees >= 0.0 && degrees < 360.0) return degrees;
  if (degrees < 0.0 && degrees > -360.0) {
    const double d = degrees + 360.0;
    return d >= 360.0 ? 0.0 : d;
  }
  return WrapAnyTo360(degrees);
}
inline double Wrap180(double degrees) {
  // An angle within 0..180 is itself (the wrap leaves it, and it is not beyond 180); one less than
  // a turn below 0 takes the general rule's steps for it.
  if (degrees >= 0.0 && degrees <= 180.0) return degrees;
  double d;
  if (degrees < 0.0 && degrees > -360.0) {
    d = degrees + 360.0;
    if (d >= 360.0) d = 0.0;
  } else {
    d = WrapAnyTo360(degrees);
  }
  if (d > 180.0) d -= 360.0;
  return d;
}
// True course in degrees 0..360 from the own position to the target's (degrees of latitude and
// longitude).
double TcasBearing(double ownLat, double ownLon, double targetLat, double targetLon);
// Great-circle distance in nautical miles (one minute of arc each).
double TcasDistance(double ownLat, double ownLon, double targetLat, double targetLon);

// The own position (degrees) with the sine and cosine of its latitude, worked out once a tick for
// every target; the two below give the same values as the ones above from the same position.
struct OwnPosition {
  double lat, lon;
  double sinLat, cosLat;
};
OwnPosition OwnPositionAt(double lat, double lon);
double TcasBearing(const OwnPosition& own, double targetLat, double targetLon);
double TcasDistance(const OwnPosition& own, double targetLat, double targetLon);

// The tangent of a target's latitude (degrees) that the bearing takes: a target that keeps its
// latitude keeps it, so it is worked out again only when the latitude changes.
inline double TargetLatitudeTan(double targetLat) {
  return std::tan(targetLat * kRadiansPerDegree);
}
// TcasBearing from the own position with the target latitude's tangent given (TargetLatitudeTan):
// the same value as TcasBearing(own, targetLat, targetLon).
inline double TcasBearingByTan(const OwnPosition& own, double tanTargetLat, double targetLon) {
  double dLon = Wrap180(targetLon - own.lon);
  if (dLon == 0.0) dLon = 0.0001;
  const double dLonR = dLon * kRadiansPerDegree;
  double t = (tanTargetLat * own.cosLat - own.sinLat * std::cos(dLonR)) / std::sin(dLonR);
  t = std::clamp(t, -1000000.0, 1000000.0);
  // atan(1 / t), with a zero t giving +-90 degrees by its sign; a zero carries its sign too (due
  // west along the equator t is -0).
  double course = t == 0.0 ? std::copysign(90.0, t) : std::atan(1.0 / t) / kRadiansPerDegree;
  if (std::signbit(dLon) != std::signbit(t)) course += 180.0;
  return Wrap360(course);
}

// A slot's tag (11 characters at most, zero-terminated within 12 bytes) as the two words of its
// 12 bytes, each under a mask that ends at the terminator: a 12-byte text compares equal to the
// tag, as strcmp tells, exactly when its bytes agree with the tag's up to and including that
// terminator, which the masked words test at once.
struct TagKey {
  uint64_t lo, loMask;
  uint32_t hi, hiMask;
};
// `tag` is read up to its terminator or 11 characters, whichever comes first.
TagKey TagKeyOf(const char* tag);
inline bool TagMatches(const char (&text)[12], const TagKey& key) {
  uint64_t lo;
  uint32_t hi;
  std::memcpy(&lo, text, sizeof lo);
  std::memcpy(&hi, text + 8, sizeof hi);
  return ((lo & key.loMask) == key.lo) & ((hi & key.hiMask) == key.hi);
}

// Closing speed in kt: the own ground speed along the line of sight (relative bearing from the own
// heading) less the intruder's along the same line (its heading against the true bearing).
inline double ClosureKt(double ownGsKt, double relBearingDeg, double intruderGsKt,
                        double intruderHeadingDeg, double trueBearingDeg) {
  return ownGsKt * std::cos(relBearingDeg * kRadiansPerDegree) -
         intruderGsKt * std::cos((intruderHeadingDeg - trueBearingDeg) * kRadiansPerDegree);
}
// Seconds to the closest approach in range: distance (nm) over closure (kt), held within
// kTauMin..kTauMax; no closure is no threat (kTauMax).
inline double RangeTau(double distanceNm, double closureKt) {
  if (closureKt == 0.0) return kTauMax;
  const double tau = distanceNm / closureKt * 3600.0;
  if (std::isnan(tau)) return kTauMax;
  return std::clamp(tau, kTauMin, kTauMax);
}
// Seconds until the vertical separation closes: relative altitude (ft, intruder above when
// positive) over the difference of the vertical speeds (ft/min), held within kTauMin..kTauMax; no
// difference is no threat (kTauMax).
inline double VerticalTau(double relAltFt, double ownVsFpm, double intruderVsFpm) {
  // Above: it closes while the own aircraft climbs faster; below: while it descends faster.
  const double closing = relAltFt > 0.0 ? ownVsFpm - intruderVsFpm : intruderVsFpm - ownVsFpm;
  if (closing == 0.0) return kTauMax;
  const double tau = (relAltFt > 0.0 ? relAltFt : -relAltFt) / closing * 60.0;
  if (std::isnan(tau)) return kTauMax;
  return std::clamp(tau, kTauMin, kTauMax);
}

// ---- classes -----------------------------------------------------------------------------------

// What the classification of a tracked slot takes besides the slot: the sensitivity level's taus
// (s), DMOD (nm; the TA test uses DMOD x 1.18) and thresholds (ft), and what the mode and the
// advisory state allow.
struct ClassLimits {
  double taTau, raTau;
  double dmod, dmodTa;
  double zthrTa, zthrRa;
  bool taRaMode;    // the effective mode is TA/RA (7)
  bool raAllowed;   // level 3 or above, TA/RA, fewer than three RAs on the last tick
  bool taAllowed;   // TA only or TA/RA (mode 6 or above)
};
// Intruders below this pressure altitude (ft) never become a threat.
inline constexpr double kClassFloorFt = 380.0;
// The next class of a tracked slot (0 other, 1 proximate, 2 TA, 3 RA) from its class, its range and
// vertical taus (s), distance (nm), height (ft, the relative altitude's size), pressure altitude
// (ft) and whether it reports its altitude. A running RA ends on a diverging range outside DMOD or
// ZTHR RA, or outside TA/RA; a TA falls back to proximate on a range diverging outside DMOD x 1.18
// or a vertical one outside ZTHR TA; distant traffic (beyond 6 nm or 1200 ft) that is no near
// threat is other traffic; then a slot that meets the RA tests becomes an RA, else one that meets
// the TA tests a TA.
inline int32_t NextClass(int32_t c, double rangeTau, double vertTau, double distance, double height,
                         double altitudeFt, bool reportsAltitude, const ClassLimits& l) {
  if (altitudeFt < kClassFloorFt) return 0;
  if (c == 3 && (!l.taRaMode || (rangeTau < -5.0 && !(height < l.zthrRa)) ||
                 (rangeTau < -1.0 && !(distance < l.dmod)))) {
    c = 2;
  }
  if (c == 2 && ((rangeTau < -15.0 && !(distance < l.dmodTa)) ||
                 (vertTau < -10.0 && !(height < l.zthrTa)))) {
    c = 1;
  }
  if ((distance > 6.0 || height > 1200.0) &&
      (vertTau > 60.0 || rangeTau > 60.0 || rangeTau < -1.0)) {
    c = 0;
  }
  if (l.raAllowed && c < 3 && reportsAltitude &&
      ((l.raTau > rangeTau && rangeTau > 1.0) || distance < l.dmod) &&
      ((l.raTau > vertTau && vertTau > 1.0) || height < l.zthrRa)) {
    return 3;
  }
  if (l.taAllowed && c < 2 && ((l.taTau > rangeTau && rangeTau > 1.0) || distance < l.dmodTa) &&
      ((l.taTau > vertTau && vertTau > 1.0) || height < l.zthrTa)) {
    return 2;
  }
  return c;
}

// ---- sensitivity -------------------------------------------------------------------------------

struct Sensitivity {
  int32_t level = 0;
  double raTau = 0.0;   // s; -1 where the level gives no resolution advisory
  double taTau = 0.0;   // s
  double dmod = 0.0;    // nm
  double alim = 0.0;    // ft
  double zthrTa = 0.0;  // ft
  double zthrRa = 0.0;  // ft
};

// The parameters for the radio altitude and pressure altitude (ft): the first row of the table
// whose condition holds. False when none does (a value exactly on a bound, or not finite): the
// caller keeps its parameters.
bool SensitivityFor(double radioAltFt, double pressureAltFt, Sensitivity& out);

// ---- senses and their bands --------------------------------------------------------------------

inline constexpr int32_t kSenseNone = 10;
inline constexpr int32_t kSenseLimitVs = 0;
inline constexpr int32_t kSenseDontDescend = 1;
inline constexpr int32_t kSenseDontClimb = -1;
inline constexpr int32_t kSenseClimb = 2;
inline constexpr int32_t kSenseDescend = -2;
inline constexpr int32_t kSenseIncreaseClimb = 3;
inline constexpr int32_t kSenseIncreaseDescent = -3;

// The vertical-rate band of a sense (ft/min); false for a value that is no sense with a band.
bool SenseBand(int32_t sense, double& lo, double& hi);

inline constexpr int kThreatCount = 3;

// A selected threat as the advisory logic sees it.
struct Threat {
  bool active = false;
  double relAltFt = 0.0;  // intruder - own
  double vsFpm = 0.0;     // the intruder's
  double rangeTau = 0.0;  // s
};

struct BandResult {
  bool resolves = false;
  double timeToRate = 0.0;         // s to reach the band from the own vertical speed
  double miss[kThreatCount] = {};  // ft, predicted relative altitude at the closest approach
  bool crossing[kThreatCount] = {};
  bool above = false;  // some predicted miss leaves the intruder above the own aircraft
  bool below = false;
};

// Whether flying the sense's band, reached after a pilot delay (s) at an acceleration of g
// (fractions of 9.81 m/s2), leaves every active threat more than ALIM (ft) away at its closest
// approach. For a value that is no sense with a band nothing resolves.
BandResult TcasBandResolves(int32_t sense, const Threat (&threats)[kThreatCount], double ownVsFpm,
                            double alimFt, double delayS, double g);
// Whether keeping the own vertical speed resolves every active threat.
bool TcasCurrentResolves(const Threat (&threats)[kThreatCount], double ownVsFpm, double alimFt);
// 0 when the own vertical speed lies inside the sense's band, -1 below it, 1 otherwise.
int32_t TcasBandCompliance(int32_t sense, double ownVsFpm);

struct SenseChoice {
  bool found = false;
  int32_t sense = kSenseNone;
  bool crossing = false;  // the chosen sense crosses the first threat
  BandResult chosen;      // the chosen band's evaluation
  bool above = false;     // the above and below flags of every band evaluated
  bool below = false;
};

// Limits on the senses the choice may take.
struct SenseLimits {
  bool climbAllowed = true;       // pressure altitude below 38000 ft
  bool descendInhibited = false;  // low radio altitude
  bool increaseDescentInhibited = false;
};

// The sense to fly: the speed limit when it resolves, else climb or descend, else increase climb
// or increase descent; between two that resolve the one that does not cross the first threat,
// then the one with fewer crossings of threats 2 and 3, then the larger first-threat miss (climb
// on a tie). found is false when nothing resolves.
SenseChoice TcasChooseSense(const Threat (&threats)[kThreatCount], double ownVsFpm, double alimFt,
                            double delayS, double g, const SenseLimits& limits);

// ---- voices and indications --------------------------------------------------------------------

// The voices, by their index in the sound table.
enum Voice : int32_t {
  kVoiceAdjust = 0,
  kVoiceClear = 1,
  kVoiceClimb = 2,
  kVoiceClimbCrossing = 3,
  kVoiceClimbNow = 4,
  kVoiceDescend = 5,
  kVoiceDescendCrossing = 6,
  kVoiceDescendNow = 7,
  kVoiceIncreaseClimb = 8,
  kVoiceIncreaseDescent = 9,
  kVoiceMaintain = 10,
  kVoiceMaintainCrossing = 11,
  kVoiceMonitorSpeed = 12,
  kVoiceTcasFail = 13,
  kVoiceTcasOk = 14,
  kVoiceTraffic = 15,
  kVoiceCount = 16,
};
inline constexpr int32_t kNoVoice = -1;

// The voice of a first advisory: the speed limit, climb or descend (their crossing forms).
int32_t VoiceForNewSense(int32_t sense, bool crossing);
// The voice of a changed sense on a continuing advisory, or kNoVoice.
int32_t VoiceForSenseChange(int32_t previous, int32_t next, bool crossing);

// What the vertical-speed display shows of the advisory (-1 to 10).
int32_t RaIndication(bool powered, bool test, bool raPresent, int32_t sense, bool above,
                     bool below);

// The own flight level of a pressure altitude (ft): hundreds of feet, rounded up above 50; false
// (out untouched) for a value that is no integer.
bool FlightLevelOf(double pressureAltFt, int32_t& out);

// The AI aircraft treated as reporting no altitude: with the rule on (noAlt 1), those whose ATC id
// without its first character reads as a number that is a non-zero multiple of k. A divisor of 0
// or less picks none. The id is a zero-terminated text.
bool ReportsNoAltitude(const char* atcId, int32_t noAlt, int32_t k);

}  // namespace tcasgauge
