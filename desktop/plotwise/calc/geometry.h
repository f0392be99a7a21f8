// Spherical geometry of the route calculation. Positions in radians (north and east positive),
// courses and angles in degrees; the sphere's minute of arc is 1.852 km.
#pragma once

namespace plotwise {

inline constexpr double kKmPerMinuteOfArc = 1.852;
// lon2 - lon1 taken the short way round, in (-pi, pi]: a route across the 180th meridian is
// east or west by where it really goes, not by the sign of the longitudes.
double LongitudeDifference(double lon1, double lon2);

double GreatCircleDistanceKm(double lat1, double lon1, double lat2, double lon2);
// True course at point 1 towards point 2, above 0 up to 360 (due north is 360); 0 for equal
// points.
double InitialCourse(double lat1, double lon1, double lat2, double lon2);
// The meridian convergence between the points: how far the great circle's course turns from
// point 1 to point 2, in -180..180, positive to larger courses. Eastwards it is positive north of
// the equator and negative south of it, as the heading system's convergence (sine of latitude
// times change of longitude).
double ConvergenceAngle(double lat1, double lon1, double lat2, double lon2);
// The fork between two points: convergence less the change in magnetic variation.
double RouteFork(double lat1, double lon1, double lat2, double lon2, double var1, double var2);

// Above 360 subtract 360 once, then below 0 add 360 once.
double Normalize360Once(double degrees);
// Into 0..360 as adding or subtracting 360 until in range would (0 and 360 both possible), in
// one step for any finite value.
double Normalize360(double degrees);

// Turn-anticipation distance in km for the turn between a leg's track referred to the departure
// and the next leg's track referred to the destination: 5 up to 40 degrees, 10 up to 70, else 15.
int TurnAnticipationKm(double ozmpuV, double ozmpuNextP);

}  // namespace plotwise
