// Spherical geometry of the route calculation. Positions in radians (north and east positive),
// courses and angles in degrees; the sphere's minute of arc is 1.852 km.
#pragma once

namespace plotwise {

inline constexpr double kKmPerMinuteOfArc = 1.852;
// Stands in for a longitude difference of exactly 0 in the cosecant and cotangent (about -0.6
// seconds of arc), so that neither divides by zero.
inline constexpr double kZeroLongitudeDifference = -2.90888E-6;

// lon2 - lon1 taken the short way round, in (-pi, pi]: a route across the 180th meridian is
// east or west by where it really goes, not by the sign of the longitudes.
double LongitudeDifference(double lon1, double lon2);

double GreatCircleDistanceKm(double lat1, double lon1, double lat2, double lon2);
// True course at point 1 towards point 2, 0 to 360; 0 for equal points.
double InitialCourse(double lat1, double lon1, double lat2, double lon2);
// Difference between the course at 1 towards 2 and the reverse course at 2, signed by the
// direction: negative when point 2 is not east of point 1 (same meridian counts as west).
double ConvergenceAngle(double lat1, double lon1, double lat2, double lon2);
// The fork between two points: convergence less the change in magnetic variation.
double RouteFork(double lat1, double lon1, double lat2, double lon2, double var1, double var2);

// Above 360 subtract 360 once, then below 0 add 360 once.
double Normalize360Once(double degrees);
// Into 0..360 (0 and 360 both possible).
double Normalize360(double degrees);

// Turn-anticipation distance in km for the turn between a leg's track referred to the departure
// and the next leg's track referred to the destination: 5 up to 40 degrees, 10 up to 70, else 15.
int TurnAnticipationKm(double ozmpuV, double ozmpuNextP);

}  // namespace plotwise
