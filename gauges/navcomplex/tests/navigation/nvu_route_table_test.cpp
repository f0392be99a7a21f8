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
  EXPECT_EQ(t.legs[3].length, 0.0);
  EXPECT_EQ(t.legs[0].length, 0.0);  // never filled
}

TEST(NvuRouteTable, ValuesAreLittleEndianAtTheirOffsets) {
  std::string bytes(4096, '\0');
  // 1.0 is 0x3FF0000000000000: its two high bytes last, at row 2, column 5.
  const std::size_t at = (32 * 2 + 5) * 8;
  bytes[at + 6] = static_cast<char>(0xF0);
  bytes[at + 7] = static_cast<char>(0x3F);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  EXPECT_EQ(RouteFileValue(data, 2, 5), 1.0);
  RouteTable t;
  ASSERT_TRUE(DecodeRouteFile(data, bytes.size(), &t));
  EXPECT_EQ(t.legs[5].length, 1.0);
  EXPECT_EQ(t.pointCount, 0);
}

TEST(NvuRouteTable, ANegativeCountTruncatesTowardZero) {
  RouteFile file(-3.7, 0.0);
  RouteTable t;
  ASSERT_TRUE(DecodeRouteFile(file.data(), 4096, &t));
  EXPECT_EQ(t.pointCount, -3);
}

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
  };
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
  spare.Set(12, 4, nan);
  spare.Set(3, 0, nan);
  RouteTable t;
  EXPECT_TRUE(DecodeRouteFile(spare.data(), 4096, &t));
}

TEST(NvuRouteTable, AShortFileIsRefusedALongerOneReadToItsBlock) {
  RouteFile file(2, 0.0, {{0.0, 10.0}});
  RouteTable t;
  t.pointCount = 7;
  for (std::size_t size : {std::size_t{0}, std::size_t{8}, std::size_t{4095}}) {
    EXPECT_FALSE(DecodeRouteFile(file.data(), size, &t)) << size;
    EXPECT_EQ(t.pointCount, 7);
  }
  std::string longer = file.bytes() + std::string(100, '\xFF');
  EXPECT_TRUE(
      DecodeRouteFile(reinterpret_cast<const unsigned char*>(longer.data()), longer.size(), &t));
  EXPECT_EQ(t.pointCount, 2);
  EXPECT_FALSE(DecodeRouteFile(nullptr, 4096, &t));
}

}  // namespace
}  // namespace navcomplex
