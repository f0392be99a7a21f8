// Route files for the tests, laid out as the route calculator writes them: 16 rows of 32
// little-endian doubles, row r and column c at byte (32 x r + c) x 8.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace navcomplex::testing {

struct TestLeg {
  double startZ = 0.0;   // km
  double length = 0.0;   // km
  double track = 0.0;    // degrees
  double beaconZ = 0.0;  // km
  double beaconS = 0.0;  // km
  double mapAngle = 0.0;
  double beaconFlag = 0.0;
  double turn = 0.0;  // km
  double spare = 0.0;
  double channel = 0.0;
};

class RouteFile {
 public:
  RouteFile(double points, double fork, const std::vector<TestLeg>& legs = {})
      : bytes_(4096, '\0') {
    Set(0, 0, points);
    Set(0, 1, fork);
    for (std::size_t i = 0; i < legs.size() && i < 31; ++i) {
      const int c = static_cast<int>(i) + 1;
      const TestLeg& l = legs[i];
      const double rows[] = {l.startZ,   l.length,     l.track, l.beaconZ, l.beaconS,
                             l.mapAngle, l.beaconFlag, l.turn,  l.spare,   l.channel};
      for (int r = 1; r <= 10; ++r) Set(r, c, rows[r - 1]);
    }
  }

  void Set(int row, int column, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) {
      bytes_[static_cast<std::size_t>((32 * row + column) * 8 + i)] =
          static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
  }

  const std::string& bytes() const { return bytes_; }
  const unsigned char* data() const {
    return reinterpret_cast<const unsigned char*>(bytes_.data());
  }

 private:
  std::string bytes_;
};

}  // namespace navcomplex::testing
