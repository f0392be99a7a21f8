#include "calc/geometry.h"

#include <algorithm>
#include <cmath>

#include "data/coords.h"

namespace plotwise {
namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

double GreatCircleDistanceKm(double lat1, double lon1, double lat2, double lon2) {
  // The cosine of the central angle can stray past +-1 by rounding; atan2 stays exact at 0, 90
  // and 180 degrees where an arccos built from a tangent would divide by zero or go NaN.
  const double c = std::clamp(
      std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(lon2 - lon1),
      -1.0, 1.0);
  const double angle = std::atan2(std::sqrt(1 - c * c), c);
  return angle * kDegreesPerRadian * 60 * kKmPerMinuteOfArc;
}

double LongitudeDifference(double lon1, double lon2) {
  double delta = lon2 - lon1;
  if (delta > kPi) delta -= 2 * kPi;
  if (delta <= -kPi) delta += 2 * kPi;
  return delta;
}

double InitialCourse(double lat1, double lon1, double lat2, double lon2) {
  if (lat1 == lat2 && lon1 == lon2) return 0;
  const bool westward = LongitudeDifference(lon1, lon2) <= 0;
  double delta = LongitudeDifference(lon1, lon2);
  if (delta == 0) delta = kZeroLongitudeDifference;
  const double sinDelta = std::sin(delta);
  const double d =
      std::tan(lat2) * std::cos(lat1) / sinDelta - std::sin(lat1) * std::cos(delta) / sinDelta;
  // arctan(1 / D) for D = 0 is 90 degrees; its sign does not matter after the quadrant choice.
  double l = d == 0 ? 90.0 : std::atan(1 / d) * kDegreesPerRadian;
  if (!std::isfinite(l)) return 0;
  while (l < 0) l += 360;
  while (l > 360) l -= 360;
  if (westward) return l >= 180 ? l : l + 180;
  return l > 180 ? l - 180 : l;
}

double ConvergenceAngle(double lat1, double lon1, double lat2, double lon2) {
  if (lat1 == lat2 && lon1 == lon2) return 0;
  const double e = std::fabs(
      std::fabs(InitialCourse(lat1, lon1, lat2, lon2) - InitialCourse(lat2, lon2, lat1, lon1)) -
      180);
  return LongitudeDifference(lon1, lon2) <= 0 ? -e : e;
}

double RouteFork(double lat1, double lon1, double lat2, double lon2, double var1, double var2) {
  return ConvergenceAngle(lat1, lon1, lat2, lon2) - (var2 - var1);
}

double Normalize360Once(double degrees) {
  if (degrees > 360) degrees -= 360;
  if (degrees < 0) degrees += 360;
  return degrees;
}

double Normalize360(double degrees) {
  if (!std::isfinite(degrees)) return degrees;
  while (degrees < 0) degrees = 360 - std::fabs(degrees);
  while (degrees > 360) degrees -= 360;
  return degrees;
}

int TurnAnticipationKm(double ozmpuV, double ozmpuNextP) {
  double f = R(std::fabs(ozmpuV - ozmpuNextP));
  if (f > 180) f = 360 - f;
  if (f <= 40) return 5;
  if (f <= 70) return 10;
  return 15;
}

}  // namespace plotwise
