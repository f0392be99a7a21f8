/*
 * Turns the 4,096 bytes of a route file into a RouteTable: RouteFileValue reads one little-endian
 * double by row and column, and DecodeRouteFile reads rows 0 to 10, checks each value against its
 * range and hands the table over only when every value passed.
 */
#include "navigation/nvu_route_table.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "frame/convert.h"

namespace navcomplex {

double RouteFileValue(const unsigned char* bytes, int row, int column) {
  // Row 1, column 3 starts at byte (32 + 3) x 8 = 280.
  const unsigned char* p = bytes + (static_cast<std::size_t>(row) * kRouteColumns + column) * 8;
  // Little-endian whatever the machine: the low byte first.
  uint64_t bits = 0;
  // Going from p[7] down, each shift moves the earlier bytes up, so p[0] ends as the lowest byte.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool DecodeRouteFile(const unsigned char* bytes, std::size_t size, RouteTable* table) {
  if (bytes == nullptr || table == nullptr || size < kRouteFileBytes) return false;
  // Decoded into a local table so a refused file leaves *table as it was; legs[0] keeps its zeros.
  RouteTable t;
  bool whole = true;
  // Comparisons that a NaN fails, so a value that is no number is outside every range.
  auto real = [&](int row, int column, double low, double high) {
    const double v = RouteFileValue(bytes, row, column);
    // A failure only clears `whole` and reading goes on, so every value is checked before the
    // single verdict at the end.
    if (!(v >= low && v <= high)) whole = false;
    return v;
  };
  auto integer = [&](int row, int column, int32_t low, int32_t high) {
    int32_t n = 0;
    if (!frame::CheckedTrunc(RouteFileValue(bytes, row, column), n) || n < low || n > high) {
      whole = false;
    }
    return n;
  };
  constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
  // The anticipation's preset truncates km / 5 toward zero: -9..29 km stay on the selector.
  constexpr int32_t kTurnMinKm = kTurnPresetMin * 5 - 4;
  constexpr int32_t kTurnMaxKm = kTurnPresetMax * 5 + 4;
  t.pointCount = integer(0, 0, 0, kIntMax);
  t.fork = real(0, 1, -kRouteForkLimit, kRouteForkLimit);
  for (int j = 1; j <= kRouteLegs; ++j) {
    RouteLeg& leg = t.legs[j];
    leg.startZ = real(1, j, -kRouteMaxKm, kRouteMaxKm);
    leg.length = real(2, j, 0.0, kRouteMaxKm);
    leg.track = real(3, j, 0.0, 360.0);
    leg.beaconZ = real(4, j, -kRouteMaxKm, kRouteMaxKm);
    leg.beaconS = real(5, j, -kRouteMaxKm, kRouteMaxKm);
    leg.beaconMapAngle = real(6, j, -kRouteMapAngleLimit, kRouteMapAngleLimit);
    leg.beaconFlag = integer(7, j, 0, 1);
    leg.turnAnticipation = integer(8, j, kTurnMinKm, kTurnMaxKm);
    leg.spare = real(9, j, -kRouteMaxKm, kRouteMaxKm);
    leg.beaconChannel = integer(10, j, 0, kRouteChannelMax);
  }
  if (!whole) return false;
  *table = t;
  return true;
}

}  // namespace navcomplex
