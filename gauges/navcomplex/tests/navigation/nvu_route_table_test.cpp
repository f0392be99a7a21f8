// The route file's bytes as the module decodes them.
#include "navigation/nvu_route_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "route_file.h"

namespace navcomplex {
namespace {

using testing::RouteFile;
using testing::TestLeg;

// RouteFile lays out a 4096-byte block: row 0 holds the point count and the fork, and each listed
// leg fills one column from column 1 on, down rows 1 to 10 in the order checked below: start Z,
// length, track, beacon Z, beacon S, map angle, flag, anticipation, spare, channel.
TEST(NvuRouteTable, DecodesTheRowsOfEachLeg) {
  RouteFile file(3, -2.5,
                 {{0.5, 120.0, 45.5, 1.5, -2.5, 33.0, 1.0, 15.0, 9.0, 35.9},
                  {-0.5, 80.0, 300.25, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
  RouteTable t;
  ASSERT_TRUE(DecodeRouteFile(file.data(), file.bytes().size(), &t));
  EXPECT_EQ(t.pointCount, 3);
  EXPECT_EQ(t.fork, -2.5);
  const RouteLeg& l1 = t.legs[1];
  EXPECT_EQ(l1.startZ, 0.5);
  EXPECT_EQ(l1.length, 120.0);
  EXPECT_EQ(l1.track, 45.5);
  EXPECT_EQ(l1.beaconZ, 1.5);
  EXPECT_EQ(l1.beaconS, -2.5);
  EXPECT_EQ(l1.beaconMapAngle, 33.0);
  EXPECT_EQ(l1.beaconFlag, 1);
  EXPECT_EQ(l1.turnAnticipation, 15);
  EXPECT_EQ(l1.spare, 9.0);
  EXPECT_EQ(l1.beaconChannel, 35);  // truncated toward zero
  EXPECT_EQ(t.legs[2].track, 300.25);
  // Only two legs were given, so leg 3's cells stay zero even though the count says 3.
  EXPECT_EQ(t.legs[3].length, 0.0);
  EXPECT_EQ(t.legs[0].length, 0.0);  // never filled
}

TEST(NvuRouteTable, ValuesAreLittleEndianAtTheirOffsets) {
  // The block is 16 rows of 32 eight-byte values, and row r, column c starts at byte (32 * r + c)
  // * 8. For row 2, column 5 that is (64 + 5) * 8 = 552, so the high bytes sit at 558 and 559.
  std::string bytes(4096, '\0');
  // 1.0 is 0x3FF0000000000000: its two high bytes last, at row 2, column 5.
  const std::size_t at = (32 * 2 + 5) * 8;
  bytes[at + 6] = static_cast<char>(0xF0);
  bytes[at + 7] = static_cast<char>(0x3F);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  EXPECT_EQ(RouteFileValue(data, 2, 5), 1.0);
  RouteTable t;
  ASSERT_TRUE(DecodeRouteFile(data, bytes.size(), &t));
  // Row 2 is the length row and column 5 is leg 5. It is decoded although the count is 0, so the
  // count does not limit which legs are filled.
  EXPECT_EQ(t.legs[5].length, 1.0);
  EXPECT_EQ(t.pointCount, 0);
}

TEST(NvuRouteTable, TheCountTruncatesTowardZeroAndANegativeOneIsRefused) {
  RouteTable t;
  // -0.7 truncates to a count of 0 and is taken.
  RouteFile file(-0.7, 0.0);
  ASSERT_TRUE(DecodeRouteFile(file.data(), 4096, &t));
  EXPECT_EQ(t.pointCount, 0);
  // -1.0 truncates to -1, which is refused.
  file.Set(0, 0, -1.0);
  EXPECT_FALSE(DecodeRouteFile(file.data(), 4096, &t));
  EXPECT_EQ(t.pointCount, 0);
}

// Every value at the ends of what the route calculator can write is taken.
TEST(NvuRouteTable, ValuesAtTheEndsOfTheirRangesAreTaken) {
  // Each case puts one value at the edge of its range into a file that is otherwise valid. Column
  // 2 is the second given leg, and row 0 holds the count and fork.
  const struct {
    const char* what;
    int row, column;
    double value;
  } cases[] = {
      {"a fork of -180", 0, 1, -180.0},
      {"a fork of 180", 0, 1, 180.0},
      {"a start Z of -20001.6 km", 1, 2, -20001.6},
      {"a length of 20001.6 km", 2, 2, 20001.6},
      {"a track of 0", 3, 2, 0.0},
      {"a track of 360", 3, 2, 360.0},
      {"a beacon Z of 20001.6 km", 4, 2, 20001.6},
      {"a beacon S of -20001.6 km", 5, 2, -20001.6},
      {"a map angle of -720", 6, 2, -720.0},
      {"a map angle of 720", 6, 2, 720.0},
      {"an anticipation of 29.9 km (preset 5)", 8, 2, 29.9},
      {"an anticipation of -9.9 km (preset -1)", 8, 2, -9.9},
      {"a channel of 99.9", 10, 2, 99.9},
  };
  for (const auto& c : cases) {
    RouteFile file(3, 1.0, {{0.0, 10.0}, {0.0, 20.0}});
    file.Set(c.row, c.column, c.value);
    RouteTable t;
    EXPECT_TRUE(DecodeRouteFile(file.data(), 4096, &t)) << c.what;
  }
}

// The accepted ends are a fork within ±180, Z and S within ±20001.6, a length of 0 to 20001.6, a
// track of 0 to 360, a map angle within ±720, a flag of 0 or 1, an anticipation above -10 and
// below 30, and a channel of 0 up to but not including 100.
TEST(NvuRouteTable, WhatIsNotAWholeRouteFileIsRefusedAndChangesNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    int row, column;
    double value;
  } cases[] = {
      {"a count beyond an integer", 0, 0, 3e9},
      {"a count not a number", 0, 0, nan},
      {"a fork not finite", 0, 1, inf},
      {"a length not a number", 2, 7, nan},
      {"a channel beyond an integer", 10, 31, -3e9},
      {"a flag not finite", 7, 1, -inf},
      {"a fork beyond 180", 0, 1, 180.05},
      {"a start Z beyond half the globe", 1, 1, 1e306},
      {"a length beyond half the globe", 2, 1, 20001.7},
      {"a negative length", 2, 1, -0.1},
      {"a track of 1e300", 3, 1, 1e300},
      {"a track below 0", 3, 1, -0.1},
      {"a track above 360", 3, 1, 360.1},
      {"a beacon Z beyond half the globe", 4, 1, -20001.7},
      {"a beacon S beyond half the globe", 5, 1, 1e10},
      {"a map angle beyond 720", 6, 1, 720.5},
      {"a beacon flag of 2", 7, 1, 2.0},
      {"a beacon flag of -1", 7, 1, -1.0},
      {"an anticipation past preset 5", 8, 1, 30.0},
      {"an anticipation past preset -1", 8, 1, -10.0},
      {"a huge anticipation", 8, 1, 1e9},
      {"a spare value of 1e300", 9, 1, 1e300},
      {"a channel of 100", 10, 1, 100.0},
      {"a negative channel", 10, 1, -1.0},
  };
  // Values that differ from a decoded file show whether a refused file wrote anything partway.
  RouteTable before;
  before.pointCount = 5;
  before.legs[1].length = 42.0;
  for (const auto& c : cases) {
    RouteFile file(3, 1.0, {{0.0, 10.0}});
    file.Set(c.row, c.column, c.value);
    RouteTable t = before;
    EXPECT_FALSE(DecodeRouteFile(file.data(), 4096, &t)) << c.what;
    EXPECT_EQ(t.pointCount, 5) << c.what;
    EXPECT_EQ(t.legs[1].length, 42.0) << c.what;
  }
  // Rows 11 to 15 and column 0 of the leg rows are not read.
  RouteFile spare(3, 1.0);
  // Rows 11 to 15 are beyond the ten leg rows, so a NaN there does not refuse the file.
  spare.Set(12, 4, nan);
  spare.Set(3, 0, nan);
  RouteTable t;
  EXPECT_TRUE(DecodeRouteFile(spare.data(), 4096, &t));
}

TEST(NvuRouteTable, AShortFileIsRefusedALongerOneReadToItsBlock) {
  RouteFile file(2, 0.0, {{0.0, 10.0}});
  RouteTable t;
  t.pointCount = 7;
  // 4095 is one byte short of the block, and a short size is refused without touching the table.
  for (std::size_t size : {std::size_t{0}, std::size_t{8}, std::size_t{4095}}) {
    EXPECT_FALSE(DecodeRouteFile(file.data(), size, &t)) << size;
    EXPECT_EQ(t.pointCount, 7);
  }
  // Bytes past the first 4096 are ignored. The count of 2 shows that the block itself was decoded.
  std::string longer = file.bytes() + std::string(100, '\xFF');
  EXPECT_TRUE(
      DecodeRouteFile(reinterpret_cast<const unsigned char*>(longer.data()), longer.size(), &t));
  EXPECT_EQ(t.pointCount, 2);
  // A null buffer is refused even when the size claims a full block.
  EXPECT_FALSE(DecodeRouteFile(nullptr, 4096, &t));
}

}  // namespace
}  // namespace navcomplex
