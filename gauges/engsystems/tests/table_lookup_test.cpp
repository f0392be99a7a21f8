// Piecewise-linear curves, read forward and inversely.
#include "table_lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace engsystems {
namespace {

// The APU's unloaded exhaust temperature by outside air temperature: rows every 5 degrees.
constexpr double kApuEgt[][2] = {
    {-50, 355}, {-45, 360}, {-40, 365}, {-35, 370}, {-30, 375}, {-25, 380}, {-20, 380},
    {-15, 390}, {-10, 395}, {-5, 400},  {0, 405},   {5, 410},   {10, 415},  {15, 420},
    {20, 425},  {25, 430},  {30, 435},  {35, 440},  {40, 445},  {45, 450},  {50, 460}};
constexpr int kApuEgtRows = 21;

TEST(TableLookup, RowsEndsAndLinesBetween) {
  const struct {
    double x;
    int extrapolate;
    double y;
  } cases[] = {
      {-50, 0, 355},   {50, 0, 460},   {-17.5, 0, 385},   {-20, 0, 380},
      {-22.5, 0, 380}, {47.5, 0, 455}, {-49.9, 0, 355.1}, {0, 0, 405},
      {-60, 0, 355},   {60, 0, 460},   {-60, 1, 345},     {60, 1, 480},
      {-50, 1, 355},   {50, 1, 460},   {12.5, 1, 417.5},  {-5, 0, 400},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TableLookup(kApuEgt, kApuEgtRows, c.x, c.extrapolate), c.y) << c.x;
  }
}

// Two rows of one x: the row's own y where a line would divide by nothing.
TEST(TableLookup, EqualNeighboursGiveTheRowsY) {
  constexpr double kStep[][2] = {{0, 0}, {10, 100}, {10, 200}, {20, 300}};
  EXPECT_DOUBLE_EQ(TableLookup(kStep, 4, 10, 0), 100);
  EXPECT_DOUBLE_EQ(TableLookup(kStep, 4, 5, 0), 50);
  EXPECT_DOUBLE_EQ(TableLookup(kStep, 4, 15, 0), 250);
  constexpr double kFlatEnds[][2] = {{0, 7}, {0, 9}, {5, 11}, {5, 13}};
  EXPECT_DOUBLE_EQ(TableLookup(kFlatEnds, 4, -1, 1), 7);
  EXPECT_DOUBLE_EQ(TableLookup(kFlatEnds, 4, 6, 1), 13);
  EXPECT_DOUBLE_EQ(TableLookup(kFlatEnds, 4, 2.5, 1), 10);
  constexpr double kOnePoint[][2] = {{3, 4}, {3, 4}};
  EXPECT_DOUBLE_EQ(TableLookup(kOnePoint, 2, 3, 1), 4);
  EXPECT_DOUBLE_EQ(TableLookup(kOnePoint, 2, 9, 1), 4);
}

TEST(TableLookupInverse, ReadsADescendingColumn) {
  constexpr double kFalling[][2] = {{0, 100}, {10, 80}, {20, 40}, {30, 0}};
  const struct {
    double y;
    int extrapolate;
    double x;
  } cases[] = {
      {100, 0, 0}, {120, 0, 0}, {120, 1, -10}, {90, 0, 5},   {80, 0, 10},  {60, 0, 15},
      {40, 0, 20}, {20, 0, 25}, {0, 0, 30},    {-20, 0, 30}, {-20, 1, 35},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TableLookupInverse(kFalling, 4, c.y, c.extrapolate), c.x) << c.y;
  }
  // A row at y moves the search past it: the last row of that y answers.
  constexpr double kFlat[][2] = {{0, 100}, {10, 50}, {20, 50}, {30, 0}};
  EXPECT_DOUBLE_EQ(TableLookupInverse(kFlat, 4, 50, 0), 20);
  constexpr double kFlatEnds[][2] = {{0, 5}, {1, 5}};
  EXPECT_DOUBLE_EQ(TableLookupInverse(kFlatEnds, 2, 9, 1), 0);
  EXPECT_DOUBLE_EQ(TableLookupInverse(kFlatEnds, 2, 1, 1), 1);
}

// The same bits: a NaN answer equals a NaN answer, and +0 differs from -0.
bool SameBits(double a, double b) {
  uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// The remembered rows never change an answer: every x of a walk (rows exactly, a hair either side
// of them, the ends and past them, infinities, NaN), read in order, in reverse and jumping about,
// with every remembered row the walk leaves and with stale or impossible rows, equals the search.
TEST(TableLookupFrom, AnswersAsTheSearchWhateverRowItRemembers) {
  constexpr double kStep[][2] = {{0, 0}, {10, 100}, {10, 200}, {20, 300}, {25, -0.0}};
  constexpr double kLone[][2] = {{3, 4}};
  const struct {
    const double (*table)[2];
    int count;
  } tables[] = {{kApuEgt, kApuEgtRows}, {kStep, 5}, {kLone, 1}, {kApuEgt, 2}};
  const double inf = std::numeric_limits<double>::infinity();
  for (const auto& t : tables) {
    std::vector<double> xs = {-inf, inf, std::nan(""), -1e300, 1e300};
    for (int r = 0; r < t.count; ++r) {
      const double x = t.table[r][0];
      for (double v : {x, std::nextafter(x, -inf), std::nextafter(x, inf), x - 0.5, x + 0.5}) {
        xs.push_back(v);
      }
    }
    std::vector<double> walk = xs;
    walk.insert(walk.end(), xs.rbegin(), xs.rend());
    for (std::size_t k = 0; k < xs.size(); ++k) walk.push_back(xs[(k * 7) % xs.size()]);
    for (int extrapolate : {0, 1}) {
      for (int start : {-1, 0, 1, t.count - 2, t.count - 1, t.count, 1000}) {
        int segment = start;
        for (double x : walk) {
          const double expected = TableLookup(t.table, t.count, x, extrapolate);
          EXPECT_TRUE(
              SameBits(TableLookupFrom(t.table, t.count, x, extrapolate, segment), expected))
              << "x " << x << " start " << start << " rows " << t.count;
          // Any row the walk left behind, read again at each x.
          for (int stale = -1; stale <= t.count; ++stale) {
            int s = stale;
            EXPECT_TRUE(SameBits(TableLookupFrom(t.table, t.count, x, extrapolate, s), expected))
                << "x " << x << " stale " << stale;
          }
        }
      }
    }
  }
  int segment = 0;
  EXPECT_EQ(TableLookupFrom(nullptr, 3, 1.0, 0, segment), 0.0);
}

TEST(TableLookupFrom, RemembersTheRowsAroundAnInteriorX) {
  int segment = -1;
  EXPECT_DOUBLE_EQ(TableLookupFrom(kApuEgt, kApuEgtRows, -17.5, 0, segment), 385);
  EXPECT_EQ(segment, 6);
  EXPECT_DOUBLE_EQ(TableLookupFrom(kApuEgt, kApuEgtRows, -16.0, 0, segment), 388);
  EXPECT_EQ(segment, 6);
  EXPECT_DOUBLE_EQ(TableLookupFrom(kApuEgt, kApuEgtRows, 47.5, 0, segment), 455);
  EXPECT_EQ(segment, 19);
}

TEST(AscendingRows, HoldsForRowsThatNeverDescend) {
  constexpr double kFlatStep[][2] = {{0, 1}, {0, 2}, {1, 3}};
  constexpr double kBack[][2] = {{0, 1}, {2, 2}, {1, 3}};
  constexpr double kNan[][2] = {{0, 1}, {std::numeric_limits<double>::quiet_NaN(), 2}};
  static_assert(AscendingRows(kApuEgt));
  static_assert(AscendingRows(kFlatStep));
  static_assert(!AscendingRows(kBack));
  static_assert(!AscendingRows(kNan));
}

}  // namespace
}  // namespace engsystems
