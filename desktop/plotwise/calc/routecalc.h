// The route calculation: turns a route's points into the per-leg values the navigation computer,
// the report and the exports use, and stores them in the route database; and the beacon offsets
// of a runway threshold.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "data/routedb.h"
#include "main/language.h"

namespace plotwise {

struct GeoPoint {
  double lat = 0;  // radians
  double lon = 0;  // radians
};

// A correction beacon: position and orientation angle in degrees.
struct CorrectionBeacon {
  GeoPoint position;
  double angle = 0;
};

// A route point as the calculation needs it: position and magnetic variation (degrees, east
// positive).
struct RoutePointInput {
  GeoPoint position;
  double variation = 0;
};

// The values of one leg from point A to point B, unrounded.
struct LegValues {
  double s = 0;       // length in km
  double ipu = 0;     // true course at A
  double mpu = 0;     // magnetic course at A
  double pv = 0;      // fork from the departure point to A
  double pp = 0;      // pv less the route's fork
  double ozmpuV = 0;  // track angle referred to the departure meridian, rounded to 0.1
  double ozmpuP = 0;  // track angle referred to the destination meridian, rounded to 0.1
  // With a correction beacon M:
  double sm = 0;   // along-track coordinate of M relative to B, km
  double zm = 0;   // cross-track coordinate of M relative to B, km
  double ukm = 0;  // map angle of M
  double am = 0;   // bearing of B from M
  double dm = 0;   // distance from M to B, km
};

double RouteForkOf(const RoutePointInput& departure, const RoutePointInput& destination);
LegValues ComputeLeg(const RoutePointInput& departure, double fork, const RoutePointInput& a,
                     const GeoPoint& b, const std::optional<CorrectionBeacon>& beacon);

struct CalcOutcome {
  bool ok = false;
  bool cancelled = false;  // progress asked to stop
  QString error;           // the message to show; empty when the failure shows none
};

// Calculates and stores every leg of the route, then its distance, fork and calculated flag,
// then the turn-anticipation distances, all in one transaction: a failure or a cancel leaves the
// route as it was. progress(done, total) is called after each leg is stored and returns false to
// cancel.
CalcOutcome CalculateRoute(const RouteDb& db, const Language& language, qint64 route,
                           const std::function<bool(int, int)>& progress = {});

// A runway threshold's beacon offsets.
struct RunwayOffsets {
  double izpu = 0;  // true course of the runway, unrounded
  double sm = 0;    // along the runway, km, rounded to 0.1
  double zm = 0;    // across the runway, km, rounded to 0.1
};
RunwayOffsets ComputeRunwayOffsets(const GeoPoint& threshold, double magneticCourse,
                                   double variation, const CorrectionBeacon& beacon);

// Whether the runway's threshold and the airport's beacon are complete enough for the offsets.
bool RunwayReadyForOffsets(const RouteDb& db, const Language& language, qint64 runway,
                           QString* error);

enum class RunwayOffsetsResult { kBeaconNotFound, kStored, kSaveFailed };
// Computes the offsets of the runway from the beacon and stores them in its row.
RunwayOffsetsResult RunwayBeaconOffsets(const RouteDb& db, const Language& language, qint64 runway,
                                        qint64 beacon, QString* error);

}  // namespace plotwise
