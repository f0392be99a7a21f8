#include "navigation/nvu_route_table.h"

#include <cmath>
#include <cstring>

#include "frame/convert.h"

namespace navcomplex {

double RouteFileValue(const unsigned char* bytes, int row, int column) {
  const unsigned char* p = bytes + (static_cast<std::size_t>(row) * kRouteColumns + column) * 8;
  // Little-endian whatever the machine: the low byte first.
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool DecodeRouteFile(const unsigned char* bytes, std::size_t size, RouteTable* table) {
  if (bytes == nullptr || table == nullptr || size < kRouteFileBytes) return false;
  RouteTable t;
  bool whole = true;
  auto real = [&](int row, int column) {
    const double v = RouteFileValue(bytes, row, column);
    if (!std::isfinite(v)) whole = false;
    return v;
  };
  auto integer = [&](int row, int column) {
    int32_t n = 0;
    if (!frame::CheckedTrunc(RouteFileValue(bytes, row, column), n)) whole = false;
    return n;
  };
  t.pointCount = integer(0, 0);
  t.fork = real(0, 1);
  for (int j = 1; j <= kRouteLegs; ++j) {
    RouteLeg& leg = t.legs[j];
    leg.startZ = real(1, j);
    leg.length = real(2, j);
    leg.track = real(3, j);
    leg.beaconZ = real(4, j);
    leg.beaconS = real(5, j);
    leg.beaconMapAngle = real(6, j);
    leg.beaconFlag = integer(7, j);
    leg.turnAnticipation = integer(8, j);
    leg.spare = real(9, j);
    leg.beaconChannel = integer(10, j);
  }
  if (!whole) return false;
  *table = t;
  return true;
}

}  // namespace navcomplex
