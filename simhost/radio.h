// Radio stations a scenario declares, and what the simulator hands the receivers from geometry:
// VOR radial, course deviation and to/from; localizer and glide-slope deviations and flags; DME
// slant distance; NDB relative bearing and signal; marker passage. A reading exists only while the
// receiver is tuned to the station (markers need no tuning), the aircraft is within the station's
// range and above the radio horizon between the two.
//
// The earth is a sphere whose meridian is 40,007,000 m round (the scale of token 71); bearings are
// true, with no magnetic variation, as everywhere in the stand-in.
//
// State only: runs with the host's lock held and never calls a module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simhost {

class SimState;

enum class StationKind { kVor, kIls, kDme, kNdb, kMarker };
enum class MarkerKind { kOuter = 1, kMiddle = 2, kInner = 3 };

struct Station {
  StationKind kind = StationKind::kVor;
  std::string ident;
  double frequency = 0.0;  // MHz (VOR, ILS, DME, marker) or kHz (NDB)
  double latitude = 0.0;   // degrees north; for an ILS the localizer antenna
  double longitude = 0.0;  // degrees east
  double elevation = 0.0;  // metres; for an ILS the threshold's, where the glide path starts
  double rangeNm = 0.0;    // 0: the kind's usual range
  // ILS: the localizer's course (degrees true, the direction of the approach), the glide path's
  // angle (degrees) and the threshold, where the glide path meets the runway.
  double course = 0.0;
  double glideAngle = 3.0;
  double thresholdLatitude = 0.0, thresholdLongitude = 0.0;
  MarkerKind marker = MarkerKind::kOuter;
};

// Parses the words after `station`: KIND IDENT FREQ LAT LON ELEV, then for an ILS COURSE ANGLE
// THRESHOLD_LAT THRESHOLD_LON, for a marker outer|middle|inner, and for every kind but the marker
// an optional RANGE in nautical miles. False with a message on a bad declaration.
bool ParseStation(const std::vector<std::string>& words, Station* station, std::string* error);

// ---- geometry (pure functions; angles in degrees, distances in metres) -------------------------
inline constexpr double kEarthRadiusMetres = 40007000.0 / 6.283185307179586;
inline constexpr double kMetresPerNm = 1852.0;

double Wrap360(double degrees);
double Wrap180(double degrees);
// The great-circle distance and the initial true bearing from point 1 to point 2.
double GroundDistance(double lat1, double lon1, double lat2, double lon2);
double BearingTo(double lat1, double lon1, double lat2, double lon2);
// The distance of point P from the great circle through points 1 and 2, positive right of the
// direction from 1 to 2.
double CrossTrackDistance(double lat1, double lon1, double lat2, double lon2, double latP,
                          double lonP);
// The radio horizon between two heights above sea level (metres), in metres.
double RadioHorizon(double height1, double height2);

// What a VOR or localizer gives a NAV receiver.
struct CourseReading {
  double deviation = 0.0;  // needle units, +-127 full scale, positive: the course lies right
  int toFrom = 0;          // 1 TO, 2 FROM
};
// A VOR on course `course` seen on `radial` (the bearing from the station): full scale is 10
// degrees off the course line.
CourseReading VorReading(double radial, double course);
// A localizer of course `course` seen on `radial` from its antenna: full scale is 2.5 degrees.
CourseReading LocalizerReading(double radial, double course);
// The glide-slope deviation, +-119 full scale at 0.7 degrees, positive while the aircraft is above
// the path (the autopilot's glide law pitches down on a positive deviation).
double GlideSlopeDeviation(double elevationAngle, double glideAngle);

// Every tick: fills the receivers' tokens and aircraft variables from the aircraft's position
// (tokens 71, 72 and 73), its heading (token 86) and the stations.
class RadioStations {
 public:
  void Add(const Station& station) { stations_.push_back(station); }
  bool empty() const { return stations_.empty(); }
  void Update(SimState& state) const;

 private:
  std::vector<Station> stations_;
};

}  // namespace simhost
