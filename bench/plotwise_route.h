// A 32-point (31-leg) route for the route calculator's benchmarks: from Moscow eastwards to
// Vladivostok, zigzagging, the magnetic variation turning from east to west on the way, with a
// correction beacon on every other leg.
#pragma once

#include <QString>
#include <cmath>
#include <optional>
#include <vector>

#include "calc/routecalc.h"
#include "data/coords.h"

namespace bench {

inline constexpr int kRoutePoints = 32;

struct BenchPoint {
  double latDegrees, lonDegrees, variation;
};

inline BenchPoint RoutePoint(int i) {
  const double t = static_cast<double>(i) / (kRoutePoints - 1);
  return {55.97 - 12.5 * t + ((i % 2) != 0 ? 0.4 : -0.4), 37.41 + 94.7 * t, 11.0 - 21.0 * t};
}

// The beacon of the leg from point i, or none: half a degree north-east of the leg's end.
inline std::optional<BenchPoint> LegBeacon(int i) {
  if (i % 2 != 0) return std::nullopt;
  const BenchPoint b = RoutePoint(i + 1);
  return BenchPoint{b.latDegrees + 0.5, b.lonDegrees + 0.5, 30.0 + i};
}

// A coordinate text: "N55*58.20", "E037*24.60".
inline QString CoordText(double degrees, bool latitude) {
  const char hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
  const long hundredths = std::lround(std::fabs(degrees) * 6000.0);  // of a minute
  const long whole = hundredths / 6000;
  const double minutes = static_cast<double>(hundredths % 6000) / 100.0;
  return QString::asprintf(latitude ? "%c%02ld*%05.2f" : "%c%03ld*%05.2f", hemisphere, whole,
                           minutes);
}

}  // namespace bench
