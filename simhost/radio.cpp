/*
 * Simulates radio navigation receivers from stations that ParseStation reads out of words. Each
 * Update reads the aircraft's position, altitude and heading from tokens. It then serves both NAV
 * receivers, ADF 1 and 2, and the marker receiver. Each of these scans every station and keeps
 * those tuned, within range and within the radio horizon. The results (deviations, flags,
 * bearings, DME distance, ADF signal, marker) go into tokens and aircraft variables. The
 * great-circle and needle helpers are pure functions shared by these updates. Where several tuned
 * stations qualify, the last in the list sets the values, except for markers, where the nearest
 * wins.
 */
#include "radio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "state.h"

namespace simhost {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kRadiansPerDegree = kPi / 180.0;

// Usual ranges, nautical miles.
constexpr double kVorRangeNm = 130.0;
// RangeOf uses these usual ranges only for a station that gives no range of its own.
constexpr double kLocalizerRangeNm = 18.0;
// This is the half-width of localizer coverage around the approach side. Outside it the receiver
// shows no localizer.
constexpr double kLocalizerSectorDegrees = 35.0;  // either side of the course
constexpr double kGlideSlopeRangeNm = 10.0;
// This is the half-width, measured at the threshold, within which the glide slope is received.
constexpr double kGlideSlopeSectorDegrees = 8.0;
constexpr double kDmeRangeNm = 199.0;
constexpr double kNdbRangeNm = 75.0;
// A marker's fan: a cone of this half angle above the beacon.
constexpr double kMarkerConeDegrees = 40.0;

// Needle scales: full scale +-127 (course) and +-119 (glide slope).
constexpr double kCourseFullScale = 127.0;
// These set full-scale deflection. A VOR 5 degrees off gives 63.5, a localizer 1.25 degrees off
// gives 63.5, and 0.35 degrees above the glide path gives 59.5.
constexpr double kVorFullScaleDegrees = 10.0;
constexpr double kLocalizerFullScaleDegrees = 2.5;
constexpr double kGlideFullScale = 119.0;
constexpr double kGlideFullScaleDegrees = 0.7;

// Token 42 / 51: bit 1 says the receiver is tuned to a localizer.
constexpr double kCodeLocalizer = 2.0;

// The tokens of one NAV receiver.
struct NavTokens {
  // The fields are the token numbers used for each reading.
  uint32_t frequency, course, deviation, code, toFrom, glideFlag, radial, bearing, dme;
  uint32_t glideDeviation;  // 0: the receiver has no glide-slope token
};
// The second receiver's glideDeviation is 0, so UpdateNav never writes a glide needle for it.
constexpr NavTokens kNav[2] = {
    {24, 45, 40, 42, 43, 44, 25, 550, 31, 41},
    {27, 54, 50, 51, 52, 53, 28, 59, 35, 0},
};

// The whole word must be consumed and the result finite, so "12.5x" and "inf" are refused.
bool ParseNumber(const std::string& word, double* out) {
  if (word.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  if (end == nullptr || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// A NAV frequency token: four BCD digits of the MHz above 100 (0x1050: 110.50 MHz).
double NavMegahertz(double token) {
  // The clamp keeps the conversion defined for negative or huge tokens. Nibbles 0xA to 0xF are not
  // rejected and count as 10 to 15.
  const auto bcd = static_cast<uint32_t>(std::clamp(token, 0.0, 65535.0));
  int digits = 0;
  for (int shift = 12; shift >= 0; shift -= 4) digits = digits * 10 + static_cast<int>(bcd >> shift & 0xF);
  return 100.0 + digits / 100.0;
}

// An ADF's frequency in kHz from aircraft variables 480 (H x 256 + tens x 16 + U) and 481
// (T x 256 + tenths).
double AdfKilohertz(double word, double extension) {
  // Example: word 0x0345 and extension 0x0105 give 1000 + 300 + 40 + 5 + 0.5 = 1345.5 kHz.
  const auto f = static_cast<uint32_t>(std::clamp(word, 0.0, 65535.0));
  const auto e = static_cast<uint32_t>(std::clamp(extension, 0.0, 65535.0));
  return (e >> 8) * 1000.0 + (f >> 8 & 0xF) * 100.0 + (f >> 4 & 0xF) * 10.0 + (f & 0xF) +
         (e & 0xFF) / 10.0;
}

struct Aircraft {
  double latitude, longitude, altitude;  // degrees, degrees, metres
  double heading;                        // degrees true
};

struct Geometry {
  double ground;  // metres
  double slant;   // metres
  double radial;  // degrees: the bearing from the station to the aircraft
  double bearing;  // degrees: the bearing from the aircraft to the station
  bool visible;    // above the radio horizon
};

// The slant range combines ground distance and the height difference. Visibility uses the radio
// horizon of the aircraft's altitude and the station's elevation, both in metres.
Geometry Measure(const Aircraft& a, double lat, double lon, double elevation) {
  Geometry g;
  g.ground = GroundDistance(lat, lon, a.latitude, a.longitude);
  const double rise = a.altitude - elevation;
  g.slant = std::sqrt(g.ground * g.ground + rise * rise);
  g.radial = BearingTo(lat, lon, a.latitude, a.longitude);
  g.bearing = BearingTo(a.latitude, a.longitude, lat, lon);
  g.visible = g.ground <= RadioHorizon(a.altitude, elevation);
  return g;
}

// A range of 0 or less means the station gave none. The result is in metres.
double RangeOf(const Station& s, double usual) {
  return (s.rangeNm > 0.0 ? s.rangeNm : usual) * kMetresPerNm;
}

bool Tuned(const Station& s, StationKind kind, double frequency) {
  // The 0.004 MHz tolerance absorbs rounding of two-decimal frequencies: 110.50 matches a station
  // at 110.502 but not one at 110.505.
  return s.kind == kind && std::fabs(s.frequency - frequency) < 0.004;
}

void UpdateNav(SimState& state, const std::vector<Station>& stations, const Aircraft& a,
               const NavTokens& t) {
  const double frequency = NavMegahertz(state.Token(t.frequency));
  // With no station received, deviation, flags and code are written as 0 and dme as -1. bearing
  // starts from its token.
  double deviation = 0.0, glide = 0.0, code = 0.0, toFrom = 0.0, glideFlag = 0.0;
  double radial = state.Token(t.radial), bearing = state.Token(t.bearing), dme = -1.0;
  for (const Station& s : stations) {
    if (Tuned(s, StationKind::kVor, frequency)) {
      const Geometry g = Measure(a, s.latitude, s.longitude, s.elevation);
      if (!g.visible || g.ground > RangeOf(s, kVorRangeNm)) continue;
      const CourseReading r = VorReading(g.radial, state.Token(t.course));
      deviation = r.deviation;
      toFrom = r.toFrom;
      radial = g.radial;
      // Station bearing minus heading gives the relative bearing: a station at 90 degrees true
      // with a heading of 120 gives 330.
      bearing = Wrap360(g.bearing - a.heading);
    } else if (Tuned(s, StationKind::kIls, frequency)) {
      const Geometry g = Measure(a, s.latitude, s.longitude, s.elevation);
      // The aircraft is on the approach side when its radial is the course plus 180. With course
      // 270 and the aircraft due east (radial 90), offCourse is 0.
      const double offCourse = Wrap180(g.radial - (s.course + 180.0));
      if (!g.visible || g.ground > RangeOf(s, kLocalizerRangeNm) ||
          std::fabs(offCourse) > kLocalizerSectorDegrees) {
        continue;
      }
      deviation = LocalizerReading(g.radial, s.course).deviation;
      toFrom = 1.0;
      code = kCodeLocalizer;
      radial = g.radial;
      bearing = Wrap360(g.bearing - a.heading);
      // The glide path rises from the threshold.
      const Geometry p = Measure(a, s.thresholdLatitude, s.thresholdLongitude, s.elevation);
      const double pathSide = Wrap180(p.radial - (s.course + 180.0));
      // Requiring more than 1 m of ground distance leaves out the point right above the threshold,
      // where the angle nears 90 degrees.
      if (p.ground <= kGlideSlopeRangeNm * kMetresPerNm && p.ground > 1.0 &&
          std::fabs(pathSide) <= kGlideSlopeSectorDegrees) {
        // Example: 300 m above the threshold at 5730 m out gives about 3.0 degrees, which is a
        // centred needle on a 3-degree path.
        const double angle = std::atan2(a.altitude - s.elevation, p.ground) / kRadiansPerDegree;
        glide = GlideSlopeDeviation(angle, s.glideAngle);
        glideFlag = 1.0;
      }
    } else if (Tuned(s, StationKind::kDme, frequency)) {
      const Geometry g = Measure(a, s.latitude, s.longitude, s.elevation);
      if (!g.visible || g.ground > RangeOf(s, kDmeRangeNm)) continue;
      // DME shows the slant range in nautical miles, not the ground distance.
      dme = g.slant / kMetresPerNm;
    }
  }
  // Every token is written on each update, so losing a station clears the needles and flags
  // instead of freezing them.
  state.SetToken(t.deviation, deviation);
  state.SetToken(t.code, code);
  state.SetToken(t.toFrom, toFrom);
  state.SetToken(t.glideFlag, glideFlag);
  if (t.glideDeviation != 0) state.SetToken(t.glideDeviation, glide);
  // A signed 16-bit angle: half a turn is 32768.
  state.SetToken(t.radial, std::round(Wrap180(radial) / 180.0 * 32768.0));
  state.SetToken(t.bearing, bearing);
  state.SetToken(t.dme, dme);
}

void UpdateAdf(SimState& state, const std::vector<Station>& stations, const Aircraft& a,
               uint32_t index) {
  const double frequency = AdfKilohertz(state.AircraftVar(480, index), state.AircraftVar(481, index));
  double signal = 0.0;
  double relative = state.AircraftVar(486, index);
  for (const Station& s : stations) {
    // A station counts as tuned within 0.04 kHz of the ADF frequency.
    if (s.kind != StationKind::kNdb || std::fabs(s.frequency - frequency) > 0.04) continue;
    const Geometry g = Measure(a, s.latitude, s.longitude, s.elevation);
    const double range = RangeOf(s, kNdbRangeNm);
    if (!g.visible || g.ground > range) continue;
    // Above 1 the needle shows the station; the signal fades to 1 at the edge of the range.
    signal = 1.0 + 99.0 * (1.0 - g.ground / range);
    // Aircraft variable 486 is written in radians, so the relative bearing is converted from
    // degrees.
    relative = Wrap360(g.bearing - a.heading) * kRadiansPerDegree;
  }
  state.SetAircraftVar(485, index, signal);
  state.SetAircraftVarUnits(485, index, state.UnitsCode("number"));
  state.SetAircraftVar(486, index, relative);
  state.SetAircraftVarUnits(486, index, state.UnitsCode("radian"));
}

void UpdateMarker(SimState& state, const std::vector<Station>& stations, const Aircraft& a) {
  double marker = 0.0;
  double nearest = 0.0;
  // tan 40 degrees is about 0.839: at 1000 m above a beacon the aircraft hears it within about 839
  // m horizontally.
  const double cone = std::tan(kMarkerConeDegrees * kRadiansPerDegree);
  for (const Station& s : stations) {
    if (s.kind != StationKind::kMarker) continue;
    const Geometry g = Measure(a, s.latitude, s.longitude, s.elevation);
    const double above = a.altitude - s.elevation;
    if (above <= 0.0 || g.ground > above * cone) continue;
    // Among beacons whose cone holds the aircraft, the nearest sets token 354. With none, 0 is
    // written.
    if (marker == 0.0 || g.ground < nearest) {
      marker = static_cast<double>(s.marker);
      nearest = g.ground;
    }
  }
  state.SetToken(354, marker);
}

}  // namespace

double Wrap360(double degrees) {
  // fmod keeps the sign, so negative angles are lifted: -30 becomes 330, and 720 becomes 0.
  degrees = std::fmod(degrees, 360.0);
  return degrees < 0.0 ? degrees + 360.0 : degrees;
}

double Wrap180(double degrees) {
  degrees = Wrap360(degrees);
  // The result lies in (-180, 180]: 190 becomes -170, and 180 stays 180.
  return degrees > 180.0 ? degrees - 360.0 : degrees;
}

double GroundDistance(double lat1, double lon1, double lat2, double lon2) {
  const double p1 = lat1 * kRadiansPerDegree, p2 = lat2 * kRadiansPerDegree;
  const double dp = p2 - p1, dl = (lon2 - lon1) * kRadiansPerDegree;
  const double h = std::sin(dp / 2) * std::sin(dp / 2) +
                   std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
  // This is the haversine formula. The min keeps rounding from handing asin a value above 1.
  return 2.0 * kEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

double BearingTo(double lat1, double lon1, double lat2, double lon2) {
  const double p1 = lat1 * kRadiansPerDegree, p2 = lat2 * kRadiansPerDegree;
  const double dl = (lon2 - lon1) * kRadiansPerDegree;
  const double y = std::sin(dl) * std::cos(p2);
  const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
  // This is the initial great-circle bearing from the first point to the second, clockwise from
  // north, in [0, 360).
  return Wrap360(std::atan2(y, x) / kRadiansPerDegree);
}

double CrossTrackDistance(double lat1, double lon1, double lat2, double lon2, double latP,
                          double lonP) {
  const double angular = GroundDistance(lat1, lon1, latP, lonP) / kEarthRadiusMetres;
  // off is positive when P lies clockwise of the track seen from point 1, so the distance is
  // positive to the right of the track.
  const double off = (BearingTo(lat1, lon1, latP, lonP) - BearingTo(lat1, lon1, lat2, lon2)) *
                     kRadiansPerDegree;
  const double s = std::clamp(std::sin(angular) * std::sin(off), -1.0, 1.0);
  return std::asin(s) * kEarthRadiusMetres;
}

double RadioHorizon(double height1, double height2) {
  // 4.12 km per square root of a metre of height, for each end (standard refraction).
  return 4120.0 * (std::sqrt(std::max(0.0, height1)) + std::sqrt(std::max(0.0, height2)));
}

CourseReading VorReading(double radial, double course) {
  CourseReading r;
  const double off = Wrap180(radial - course);
  double error;
  // Example with course 090: radial 095 gives FROM (2) and -63.5. Radial 265 gives TO (1), since
  // Wrap180(265 - 90 - 180) = -5, which also gives -63.5.
  if (std::fabs(off) <= 90.0) {
    // Outbound on the course: a radial clockwise of it lies to the right, the course to the left.
    r.toFrom = 2;
    error = -off;
  } else {
    // Inbound: a radial clockwise of the reciprocal lies left of the course.
    r.toFrom = 1;
    error = Wrap180(radial - course - 180.0);
  }
  r.deviation =
      std::clamp(error / kVorFullScaleDegrees * kCourseFullScale, -kCourseFullScale, kCourseFullScale);
  return r;
}

CourseReading LocalizerReading(double radial, double course) {
  CourseReading r;
  r.toFrom = 1;
  // Example with course 270: radial 91 gives Wrap180(-359) = 1 degree, which is 50.8.
  const double error = Wrap180(radial - course - 180.0);
  r.deviation = std::clamp(error / kLocalizerFullScaleDegrees * kCourseFullScale,
                           -kCourseFullScale, kCourseFullScale);
  return r;
}

double GlideSlopeDeviation(double elevationAngle, double glideAngle) {
  // The result is positive when the aircraft is above the glide path.
  return std::clamp((elevationAngle - glideAngle) / kGlideFullScaleDegrees * kGlideFullScale,
                    -kGlideFullScale, kGlideFullScale);
}

bool ParseStation(const std::vector<std::string>& w, Station* s, std::string* error) {
  const auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  // The words are: kind, ident, frequency, latitude, longitude, elevation. An ILS adds course,
  // angle and threshold latitude and longitude. A marker adds outer, middle or inner. Any kind but
  // a marker may end with a range in nautical miles.
  if (w.size() < 6) return fail("station KIND IDENT FREQ LAT LON ELEV ...");
  const std::string& kind = w[0];
  if (kind == "vor") {
    s->kind = StationKind::kVor;
  } else if (kind == "ils") {
    s->kind = StationKind::kIls;
  } else if (kind == "dme") {
    s->kind = StationKind::kDme;
  } else if (kind == "ndb") {
    s->kind = StationKind::kNdb;
  } else if (kind == "marker") {
    s->kind = StationKind::kMarker;
  } else {
    return fail("station kind vor, ils, dme, ndb or marker, not " + kind);
  }
  s->ident = w[1];
  if (!ParseNumber(w[2], &s->frequency) || !ParseNumber(w[3], &s->latitude) ||
      !ParseNumber(w[4], &s->longitude) || !ParseNumber(w[5], &s->elevation)) {
    return fail("station " + w[1] + ": FREQ LAT LON ELEV must be numbers");
  }
  if (std::fabs(s->latitude) > 89.0 || std::fabs(s->longitude) > 180.0) {
    return fail("station " + w[1] + ": latitude within 89 and longitude within 180 degrees");
  }
  std::size_t next = 6;
  if (s->kind == StationKind::kIls) {
    if (w.size() < 10 || !ParseNumber(w[6], &s->course) || !ParseNumber(w[7], &s->glideAngle) ||
        !ParseNumber(w[8], &s->thresholdLatitude) || !ParseNumber(w[9], &s->thresholdLongitude)) {
      return fail("station ils " + w[1] + ": COURSE ANGLE THRESHOLD_LAT THRESHOLD_LON after ELEV");
    }
    if (s->glideAngle <= 0.0 || s->glideAngle >= 10.0) {
      return fail("station ils " + w[1] + ": a glide-path angle above 0 and below 10 degrees");
    }
    next = 10;
  } else if (s->kind == StationKind::kMarker) {
    if (w.size() < 7) return fail("station marker " + w[1] + ": outer, middle or inner after ELEV");
    if (w[6] == "outer") {
      s->marker = MarkerKind::kOuter;
    } else if (w[6] == "middle") {
      s->marker = MarkerKind::kMiddle;
    } else if (w[6] == "inner") {
      s->marker = MarkerKind::kInner;
    } else {
      return fail("station marker " + w[1] + ": outer, middle or inner, not " + w[6]);
    }
    next = 7;
  }
  // A marker takes no range, so a word after its kind counts as one too many.
  if (next < w.size() && s->kind != StationKind::kMarker) {
    if (!ParseNumber(w[next], &s->rangeNm) || s->rangeNm <= 0.0) {
      return fail("station " + w[1] + ": RANGE must be a number of nautical miles above 0");
    }
    ++next;
  }
  if (next != w.size()) return fail("station " + w[1] + ": too many words");
  return true;
}

void RadioStations::Update(SimState& state) const {
  // With no stations nothing is written, and every token keeps its value.
  if (stations_.empty()) return;
  Aircraft a;
  // Latitude and longitude tokens are scaled to degrees. Altitude is used as metres and heading as
  // degrees true.
  a.latitude = state.Token(71) / 40007000.0 * 360.0;
  a.longitude = state.Token(72) / 281474976710656.0 * 360.0;
  a.altitude = state.Token(73);
  a.heading = state.Token(86);
  // NAV 1 and NAV 2 are served first, then ADF 1 and 2, then the marker receiver.
  for (const NavTokens& t : kNav) UpdateNav(state, stations_, a, t);
  UpdateAdf(state, stations_, a, 1);
  UpdateAdf(state, stations_, a, 2);
  UpdateMarker(state, stations_, a);
}

}  // namespace simhost
