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
  // The course from its sine and cosine parts: exact along a meridian and on legs of a few
  // metres, where a tangent of the longitude difference has nothing to divide by.
  const double delta = LongitudeDifference(lon1, lon2);
  const double east = std::sin(delta) * std::cos(lat2);
  const double north =
      std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(delta);
  const double course = std::atan2(east, north) * kDegreesPerRadian;
  // Due north is written 360, as a course of 0 to 360 that is never 0 for a real leg.
  return course <= 0 ? course + 360 : course;
}

double ConvergenceAngle(double lat1, double lon1, double lat2, double lon2) {
  if (lat1 == lat2 && lon1 == lon2) return 0;
  // The great circle's course at point 2 less its course at point 1, in -180..180. It is the sum
  // of sine of latitude times change of longitude along the leg, the heading system's meridian
  // convergence: eastwards positive north of the equator, negative south of it.
  const double arrival = InitialCourse(lat2, lon2, lat1, lon1) + 180;
  double turn = std::fmod(arrival - InitialCourse(lat1, lon1, lat2, lon2), 360.0);
  if (turn > 180) turn -= 360;
  if (turn <= -180) turn += 360;
  return turn;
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
  // Whole turns removed in one step, with the results of adding or subtracting 360 until in
  // range: a negative multiple of 360 gives 0, a positive one 360.
  if (degrees < 0) {
    const double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360 : 0.0;
  }
  if (degrees > 360) {
    const double r = std::fmod(degrees, 360.0);
    return r == 0 ? 360.0 : r;
  }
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
