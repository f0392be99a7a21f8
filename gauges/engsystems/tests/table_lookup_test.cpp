// Piecewise-linear curves, read forward and inversely.
#include "table_lookup.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engsystems
