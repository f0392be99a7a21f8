// Independent values for the route geometry, from GeographicLib's geodesics on a sphere whose
// minute of arc is 1.852 km (flattening 0, so its geodesics are the great circles).
#pragma once

#include <GeographicLib/Geodesic.hpp>
#include <cmath>

namespace plotwise::testing {

inline constexpr double kSphereRadiusM = 1852.0 * 60 * 180 / 3.14159265358979323846;

struct Inverse {
  double km;
  double course1;  // forward azimuth at point 1, 0..360
  double course2;  // forward azimuth at point 2, 0..360
};

inline double To360(double degrees) {
  double x = std::fmod(degrees, 360.0);
  if (x < 0) x += 360;
  return x;
}

// Smallest signed difference a - b of two directions, in -180..180.
inline double AngleDiff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

inline Inverse OracleInverse(double lat1, double lon1, double lat2, double lon2) {
  static const GeographicLib::Geodesic sphere(kSphereRadiusM, 0);
  double s12 = 0, azi1 = 0, azi2 = 0;
  sphere.Inverse(lat1, lon1, lat2, lon2, s12, azi1, azi2);
  return {s12 / 1000, To360(azi1), To360(azi2)};
}

// The change of a great circle's course from point 1 to point 2, positive when it turns right
// (to larger courses).
inline double OracleTurn(double lat1, double lon1, double lat2, double lon2) {
  const Inverse inv = OracleInverse(lat1, lon1, lat2, lon2);
  return AngleDiff(inv.course2, inv.course1);
}

}  // namespace plotwise::testing
