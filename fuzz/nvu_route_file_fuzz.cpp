// The navigation computer's route file as the navigation complex decodes it when the crew reads
// a file on "VirtNav": 4,096 bytes of little-endian doubles. The decoder never reads past the
// bytes it is given (they are copied into a block of exactly their size), refuses whatever is not
// a whole route file without touching the tables, and takes what it accepts from the file as it
// stands: doubles as they are, counts and flags truncated toward zero, each within its range.
#include <cmath>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "navigation/nvu_route_table.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);
  navcomplex::RouteTable before;
  before.pointCount = -77;
  before.fork = 1.25;
  before.legs[3].length = 42.0;
  navcomplex::RouteTable table = before;
  const bool read = navcomplex::DecodeRouteFile(bytes.data(), bytes.size(), &table);
  if (!read) {
    fuzz::Require(
        table.pointCount == -77 && SameBits(table.fork, 1.25) && table.legs[3].length == 42.0,
        "a refused file changed the tables");
    return 0;
  }
  fuzz::Require(size >= navcomplex::kRouteFileBytes, "a short file was read");
  auto value = [&](int row, int column) {
    return navcomplex::RouteFileValue(bytes.data(), row, column);
  };
  fuzz::Require(table.pointCount == std::trunc(value(0, 0)), "the point count is not the file's");
  fuzz::Require(SameBits(table.fork, value(0, 1)), "the fork is not the file's");
  fuzz::Require(table.pointCount >= 0, "a negative point count");
  fuzz::Require(std::fabs(table.fork) <= navcomplex::kRouteForkLimit, "a fork out of range");
  for (int j = 1; j <= navcomplex::kRouteLegs; ++j) {
    const navcomplex::RouteLeg& l = table.legs[j];
    const double reals[] = {l.startZ,  l.length,         l.track, l.beaconZ,
                            l.beaconS, l.beaconMapAngle, l.spare};
    const int rows[] = {1, 2, 3, 4, 5, 6, 9};
    for (int i = 0; i < 7; ++i) {
      fuzz::Require(SameBits(reals[i], value(rows[i], j)), "a leg value is not the file's");
      fuzz::Require(std::isfinite(reals[i]), "a leg value that is not finite");
      fuzz::Require(std::fabs(reals[i]) <= navcomplex::kRouteMaxKm, "a leg value out of range");
    }
    fuzz::Require(l.length >= 0.0 && l.track >= 0.0 && l.track <= 360.0,
                  "a length or track out of range");
    fuzz::Require(l.beaconFlag == 0 || l.beaconFlag == 1, "a beacon flag neither 0 nor 1");
    fuzz::Require(l.turnAnticipation / 5 >= navcomplex::kTurnPresetMin &&
                      l.turnAnticipation / 5 <= navcomplex::kTurnPresetMax,
                  "an anticipation off the turn-preset selector");
    fuzz::Require(l.beaconChannel >= 0 && l.beaconChannel <= navcomplex::kRouteChannelMax,
                  "a channel out of range");
    fuzz::Require(l.beaconFlag == std::trunc(value(7, j)), "the beacon flag is not the file's");
    fuzz::Require(l.turnAnticipation == std::trunc(value(8, j)),
                  "the anticipation is not the file's");
    fuzz::Require(l.beaconChannel == std::trunc(value(10, j)), "the channel is not the file's");
  }
  const navcomplex::RouteLeg& zero = table.legs[0];
  fuzz::Require(zero.startZ == 0.0 && zero.length == 0.0 && zero.track == 0.0 &&
                    zero.beaconFlag == 0 && zero.turnAnticipation == 0 && zero.beaconChannel == 0,
                "leg 0 was filled");
  return 0;
}
