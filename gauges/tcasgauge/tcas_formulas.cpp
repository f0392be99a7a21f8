#include "tcas_formulas.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <numbers>

#include "frame/convert.h"

namespace tcasgauge {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The time-to-rate and miss terms: a rate change (ft/min) flown at 9.81 g m/s2, in s.
double RateChangeSeconds(double rateChangeFpm, double g) {
  return rateChangeFpm / (9.81 * g) / 197.0 / 2.0;
}

// One row of the sensitivity table: both conditions hold strictly inside their bounds.
struct SensitivityRow {
  double radioLo, radioHi;
  double pressureLo, pressureHi;
  Sensitivity values;
};

// The rows in the order they are tried; the first whose condition holds is taken. The figures are
// those of the sensitivity-level table of TCAS II version 7 (RTCA DO-185B; ICAO Annex 10, Volume
// IV): RA and TA tau, DMOD, ALIM and the TA and RA altitude thresholds of levels 2 to 7. Where the
// standard gives TA a DMOD of its own, the TA range test here uses DMOD x 1.18.
constexpr SensitivityRow kSensitivityRows[] = {
    {-kInfinity, 380, -kInfinity, kInfinity, {2, -1, 20, 0, 300, 850, 600}},
    {380, 500, -kInfinity, kInfinity, {2, -1, 20, 0, 300, 850, 600}},
    {500, 1000, -kInfinity, kInfinity, {2, -1, 20, 0, 300, 850, 600}},
    {1000, 1100, -kInfinity, kInfinity, {3, 15, 25, 0.2, 300, 850, 600}},
    {1100, 1450, -kInfinity, kInfinity, {3, 15, 25, 0.2, 300, 850, 600}},
    {1450, kInfinity, -kInfinity, 2350, {3, 15, 25, 0.2, 300, 850, 600}},
    {-kInfinity, kInfinity, 2350, 5000, {4, 20, 30, 0.35, 300, 850, 600}},
    {-kInfinity, kInfinity, 5000, 10000, {5, 25, 40, 0.55, 350, 850, 600}},
    {-kInfinity, kInfinity, 10000, 20000, {6, 30, 45, 0.8, 400, 850, 600}},
    {-kInfinity, kInfinity, 20000, 42000, {7, 35, 48, 1.1, 600, 850, 700}},
    {-kInfinity, kInfinity, 42000, kInfinity, {7, 35, 48, 1.1, 700, 1200, 800}},
};

void Accumulate(SenseChoice& choice, const BandResult& r) {
  choice.above = choice.above || r.above;
  choice.below = choice.below || r.below;
}

void Take(SenseChoice& choice, int32_t sense, const BandResult& r) {
  choice.found = true;
  choice.sense = sense;
  choice.crossing = r.crossing[0];
  choice.chosen = r;
}

// Between an upward and a downward sense, each tried only when allowed: the one that resolves, or
// by the tie rules when both do. False when neither resolves.
bool ChooseBetween(SenseChoice& choice, int32_t up, bool upAllowed, int32_t down, bool downAllowed,
                   const Threat (&threats)[kThreatCount], double ownVsFpm, double alimFt,
                   double delayS, double g) {
  BandResult upResult, downResult;
  if (upAllowed) {
    upResult = TcasBandResolves(up, threats, ownVsFpm, alimFt, delayS, g);
    Accumulate(choice, upResult);
  }
  if (downAllowed) {
    downResult = TcasBandResolves(down, threats, ownVsFpm, alimFt, delayS, g);
    Accumulate(choice, downResult);
  }
  const bool upResolves = upAllowed && upResult.resolves;
  const bool downResolves = downAllowed && downResult.resolves;
  if (!upResolves && !downResolves) return false;
  bool takeUp = upResolves;
  if (upResolves && downResolves) {
    if (upResult.crossing[0] != downResult.crossing[0]) {
      takeUp = !upResult.crossing[0];
    } else {
      const int upCrossings = upResult.crossing[1] + upResult.crossing[2];
      const int downCrossings = downResult.crossing[1] + downResult.crossing[2];
      if (upCrossings != downCrossings) {
        takeUp = upCrossings < downCrossings;
      } else {
        takeUp = std::fabs(downResult.miss[0]) <= std::fabs(upResult.miss[0]);
      }
    }
  }
  if (takeUp) {
    Take(choice, up, upResult);
  } else {
    Take(choice, down, downResult);
  }
  return true;
}

}  // namespace

double LatitudeFromToken(double value) { return value / 4.0007e7 * 360.0; }

double LongitudeFromToken(double value) { return value * 360.0 / 281474976710656.0; }  // 2^48

double TcasBearing(double ownLat, double ownLon, double targetLat, double targetLon) {
  double dLon = Wrap180(targetLon - ownLon);
  if (dLon == 0.0) dLon = 0.0001;
  const double latO = ownLat * kRadiansPerDegree;
  const double latT = targetLat * kRadiansPerDegree;
  const double dLonR = dLon * kRadiansPerDegree;
  double t = (std::tan(latT) * std::cos(latO) - std::sin(latO) * std::cos(dLonR)) / std::sin(dLonR);
  t = std::clamp(t, -1000000.0, 1000000.0);
  // atan(1 / t), with a zero t giving +-90 degrees by its sign; a zero carries its sign too (due
  // west along the equator t is -0).
  double course = t == 0.0 ? std::copysign(90.0, t) : std::atan(1.0 / t) / kRadiansPerDegree;
  if (std::signbit(dLon) != std::signbit(t)) course += 180.0;
  return Wrap360(course);
}

double TcasDistance(double ownLat, double ownLon, double targetLat, double targetLon) {
  const double latO = ownLat * kRadiansPerDegree;
  const double latT = targetLat * kRadiansPerDegree;
  const double dLon = (targetLon - ownLon) * kRadiansPerDegree;
  // Rounding can carry the cosine of a tiny angle past 1, where arccos has no value.
  const double c =
      std::sin(latO) * std::sin(latT) + std::cos(latO) * std::cos(latT) * std::cos(dLon);
  return std::acos(std::clamp(c, -1.0, 1.0)) / kRadiansPerDegree * 60.0;
}

static_assert(std::endian::native == std::endian::little, "the masks count bytes from the low end");

TagKey TagKeyOf(const char* tag) {
  const std::size_t end = strnlen(tag, 11);  // the terminator's place
  char bytes[12] = {};
  std::memcpy(bytes, tag, end);
  TagKey key{};
  std::memcpy(&key.lo, bytes, sizeof key.lo);
  std::memcpy(&key.hi, bytes + 8, sizeof key.hi);
  key.loMask = end >= 7 ? ~uint64_t{0} : (uint64_t{1} << (8 * (end + 1))) - 1;
  key.hiMask = end < 8 ? 0u : end >= 11 ? ~uint32_t{0} : (uint32_t{1} << (8 * (end - 7))) - 1;
  key.lo &= key.loMask;
  key.hi &= key.hiMask;
  return key;
}

OwnPosition OwnPositionAt(double lat, double lon) {
  const double latO = lat * kRadiansPerDegree;
  return {lat, lon, std::sin(latO), std::cos(latO)};
}

double TcasBearing(const OwnPosition& own, double targetLat, double targetLon) {
  return TcasBearingByTan(own, TargetLatitudeTan(targetLat), targetLon);
}

double TcasDistance(const OwnPosition& own, double targetLat, double targetLon) {
  const double latT = targetLat * kRadiansPerDegree;
  const double dLon = (targetLon - own.lon) * kRadiansPerDegree;
  const double c = own.sinLat * std::sin(latT) + own.cosLat * std::cos(latT) * std::cos(dLon);
  return std::acos(std::clamp(c, -1.0, 1.0)) / kRadiansPerDegree * 60.0;
}

bool SensitivityFor(double radioAltFt, double pressureAltFt, Sensitivity& out) {
  for (const SensitivityRow& row : kSensitivityRows) {
    if (row.radioLo < radioAltFt && radioAltFt < row.radioHi && row.pressureLo < pressureAltFt &&
        pressureAltFt < row.pressureHi) {
      out = row.values;
      return true;
    }
  }
  return false;
}

bool SenseBand(int32_t sense, double& lo, double& hi) {
  switch (sense) {
    case kSenseLimitVs:
      lo = -196, hi = 196;
      return true;
    case kSenseDontDescend:
      lo = 0, hi = 196;
      return true;
    case kSenseDontClimb:
      lo = -196, hi = 0;
      return true;
    case kSenseClimb:
      lo = 1476, hi = 1968;
      return true;
    case kSenseIncreaseClimb:
      lo = 2461, hi = 2953;
      return true;
    case kSenseDescend:
      lo = -1968, hi = -1476;
      return true;
    case kSenseIncreaseDescent:
      lo = -2953, hi = -2461;
      return true;
    default:
      return false;
  }
}

BandResult TcasBandResolves(int32_t sense, const Threat (&threats)[kThreatCount], double ownVsFpm,
                            double alimFt, double delayS, double g) {
  BandResult r;
  double lo = 0.0, hi = 0.0;
  if (!SenseBand(sense, lo, hi)) return r;
  if (lo < ownVsFpm && ownVsFpm < hi) {
    r.timeToRate = 0.0;
  } else {
    r.timeToRate = std::max(std::min(10.0, std::fabs(RateChangeSeconds(lo - ownVsFpm, g)) + delayS),
                            delayS + std::fabs(RateChangeSeconds(hi - ownVsFpm, g)));
  }
  r.resolves = true;
  for (int i = 0; i < kThreatCount; ++i) {
    const Threat& threat = threats[i];
    if (!threat.active) continue;
    const double tau = threat.rangeTau;
    // The rate reached at either edge of the band, each with and without the pilot's delay; the
    // least separation of the four is the one the advisory can count on. The delay adds to the
    // time the rate change takes, whichever way the rate changes.
    const struct {
      double rate;
      bool delayed;
    } candidates[] = {{lo, false}, {hi, false}, {lo, true}, {hi, true}};
    double best = 0.0;
    bool first = true;
    for (const auto& c : candidates) {
      const double change = RateChangeSeconds(c.rate - ownVsFpm, g);
      const double t = c.delayed ? delayS + std::fabs(change) : std::fabs(change);
      const double miss = (threat.vsFpm * tau - (tau - t) * c.rate) / 60.0 + threat.relAltFt;
      if (first || std::fabs(miss) < std::fabs(best)) best = miss;
      first = false;
    }
    r.miss[i] = best;
    r.crossing[i] = std::fabs(threat.relAltFt) > 65.0 && threat.relAltFt * best < 0.0;
    if (best > 0.0) r.above = true;
    if (best < 0.0) r.below = true;
    if (!(std::fabs(best) > alimFt)) r.resolves = false;
  }
  return r;
}

bool TcasCurrentResolves(const Threat (&threats)[kThreatCount], double ownVsFpm, double alimFt) {
  for (const Threat& threat : threats) {
    if (!threat.active) continue;
    const double miss = (threat.vsFpm - ownVsFpm) * threat.rangeTau / 60.0 + threat.relAltFt;
    if (!(std::fabs(miss) > alimFt)) return false;
  }
  return true;
}

int32_t TcasBandCompliance(int32_t sense, double ownVsFpm) {
  double lo = 0.0, hi = 0.0;
  if (!SenseBand(sense, lo, hi)) return 0;
  if (lo < ownVsFpm && ownVsFpm < hi) return 0;
  return ownVsFpm < lo ? -1 : 1;
}

SenseChoice TcasChooseSense(const Threat (&threats)[kThreatCount], double ownVsFpm, double alimFt,
                            double delayS, double g, const SenseLimits& limits) {
  SenseChoice choice;
  const BandResult limit = TcasBandResolves(kSenseLimitVs, threats, ownVsFpm, alimFt, delayS, g);
  Accumulate(choice, limit);
  if (limit.resolves) {
    Take(choice, kSenseLimitVs, limit);
    return choice;
  }
  if (ChooseBetween(choice, kSenseClimb, limits.climbAllowed, kSenseDescend,
                    !limits.descendInhibited, threats, ownVsFpm, alimFt, delayS, g)) {
    return choice;
  }
  ChooseBetween(choice, kSenseIncreaseClimb, limits.climbAllowed, kSenseIncreaseDescent,
                !limits.increaseDescentInhibited, threats, ownVsFpm, alimFt, delayS, g);
  return choice;
}

int32_t VoiceForNewSense(int32_t sense, bool crossing) {
  if (sense == kSenseLimitVs) return kVoiceMonitorSpeed;
  if (sense == kSenseNone) return kNoVoice;
  if (sense > 0) return crossing ? kVoiceClimbCrossing : kVoiceClimb;
  return crossing ? kVoiceDescendCrossing : kVoiceDescend;
}

int32_t VoiceForSenseChange(int32_t previous, int32_t next, bool crossing) {
  if (next == previous) return kNoVoice;
  const bool previousUp = previous >= kSenseDontDescend && previous <= kSenseIncreaseClimb;
  const bool previousDown = previous >= kSenseIncreaseDescent && previous <= kSenseDontClimb;
  // After the speed limit, or when no sense was flown yet, a climb or descend starts afresh.
  const bool previousLevel = previous == kSenseLimitVs || previous == kSenseNone;
  if (next == kSenseLimitVs) return kVoiceMonitorSpeed;
  if (next == kSenseClimb || next == kSenseIncreaseClimb) {
    if (previousDown) return kVoiceClimbNow;
    if (next == kSenseClimb && previous == kSenseDontDescend) return kVoiceIncreaseClimb;
    if (previousLevel) return crossing ? kVoiceClimbCrossing : kVoiceClimb;
    return kNoVoice;
  }
  if (next == kSenseDescend || next == kSenseIncreaseDescent) {
    if (previousUp) return kVoiceDescendNow;
    if (next == kSenseDescend && previous == kSenseDontClimb) return kVoiceIncreaseDescent;
    if (previousLevel) return crossing ? kVoiceDescendCrossing : kVoiceDescend;
    return kNoVoice;
  }
  return kNoVoice;
}

int32_t RaIndication(bool powered, bool test, bool raPresent, int32_t sense, bool above,
                     bool below) {
  if (!powered) return -1;
  if (test) return 8;
  if (!raPresent) return 0;
  switch (sense) {
    case kSenseIncreaseDescent:
      return 6;
    case kSenseDescend:
      return 5;
    case kSenseDontClimb:
      return 7;
    case kSenseLimitVs:
      if (above && !below) return 10;
      if (below && !above) return 9;
      return 1;
    case kSenseDontDescend:
      return 4;
    case kSenseClimb:
      return 2;
    case kSenseIncreaseClimb:
      return 3;
    default:
      return 0;
  }
}

bool FlightLevelOf(double pressureAltFt, int32_t& out) {
  int64_t whole = 0;
  if (!frame::CheckedTrunc(pressureAltFt, whole)) return false;
  const int64_t level = whole / 100 + (whole % 100 > 50 ? 1 : 0);
  if (level < std::numeric_limits<int32_t>::min() || level > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  out = static_cast<int32_t>(level);
  return true;
}

bool ReportsNoAltitude(const char* atcId, int32_t noAlt, int32_t k) {
  if (noAlt != 1 || k <= 0 || atcId == nullptr || atcId[0] == '\0') return false;
  // The rest of the id read as a decimal number: blanks, a sign, then digits up to the first
  // other character; no digits reads 0.
  const char* p = atcId + 1;
  while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t number = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // A number too long for any id divides by nothing.
    if (number > std::numeric_limits<int64_t>::max() / 10 - 9) return false;
    number = number * 10 + (*p - '0');
  }
  if (negative) number = -number;
  return number != 0 && number % k == 0;
}

}  // namespace tcasgauge
