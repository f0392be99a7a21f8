// The widths of a table's columns fitted to the room a page gives them (FitColumns): whole units
// within the room, each column at least its minimum while the minimums fit, the widest narrowed
// first, a table that asks for a width filling it, shares by the minimums when they do not fit.
#include "report/columnwidths.h"

#include <numeric>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace plotwise {
namespace {

struct FitCase {
  std::string name;
  std::vector<double> minimum, natural;
  double room, wanted;
  std::vector<double> widths;
  bool withinMinimums;
};

class FitColumnsTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitColumnsTable, FitsTheRoom) {
  const FitCase& c = GetParam();
  const ColumnFit fit = FitColumns(c.minimum, c.natural, c.room, c.wanted);
  EXPECT_EQ(fit.widths, c.widths);
  EXPECT_EQ(fit.withinMinimums, c.withinMinimums);
  // Whatever the case: whole units, together within the room while each column can have a unit.
  for (const double width : fit.widths) {
    EXPECT_EQ(width, static_cast<double>(static_cast<long>(width)));
  }
  const double sum = std::accumulate(fit.widths.begin(), fit.widths.end(), 0.0);
  if (c.room >= static_cast<double>(c.minimum.size())) {
    EXPECT_LE(sum, c.room);
  }
  if (fit.withinMinimums) {
    for (size_t i = 0; i < fit.widths.size(); ++i) {
      EXPECT_GE(fit.widths[i], c.minimum[i]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitColumnsTable,
    ::testing::Values(
        // The natural widths fit: each its own (rounded up to whole units, as Qt's layout rounds
        // a column's width), the rest of the room left.
        FitCase{"NaturalWidthsFit", {10, 10, 10}, {20.2, 30, 40}, 200, 0, {21, 30, 40}, true},
        // A table that asks for the room's width: the rest shared equally.
        FitCase{
            "TheAskedWidthIsShared", {10, 10, 10}, {20.4, 30, 40}, 100, 100, {24, 33, 43}, true},
        // The share's odd units to the columns that lost most to rounding it.
        FitCase{"OddUnitsOfTheShare", {10, 10, 10}, {20.4, 30.8, 40}, 100, 100, {24, 34, 42}, true},
        // A table asking for less than the room: that much.
        FitCase{"AnAskedWidthBelowTheRoom", {5, 5}, {10, 10}, 100, 40, {20, 20}, true},
        // Too wide: the widest narrowed to one width, the narrow ones keep theirs.
        FitCase{"TheWidestNarrowedFirst", {10, 10, 10}, {20, 100, 80}, 120, 0, {20, 50, 50}, true},
        // Narrowed, but none below its minimum: a column's minimum holds it above the others.
        FitCase{"NoneBelowItsMinimum", {10, 70, 10}, {20, 100, 80}, 120, 0, {20, 70, 30}, true},
        // The minimums exactly fill the room.
        FitCase{"MinimumsFillTheRoom", {30, 40, 50}, {60, 60, 60}, 120, 0, {30, 40, 50}, true},
        // A natural width below its minimum counts as the minimum.
        FitCase{"NaturalBelowMinimum", {30, 40}, {10, 10}, 100, 0, {30, 40}, true},
        // Fractional needs: whole units within the room, the units left given out.
        FitCase{"FractionalNeeds",
                {10.2, 10.2, 10.2},
                {50.5, 50.5, 50.5},
                100.7,
                0,
                {34, 33, 33},
                true},
        // The minimums do not fit: shares in proportion to them.
        FitCase{"MinimumsTooWide", {40, 80, 80}, {50, 90, 90}, 100, 0, {20, 40, 40}, false},
        // So little room that every column gets a unit, past the room.
        FitCase{"NoRoom", {40, 80}, {50, 90}, 1, 0, {1, 1}, false},
        // No columns.
        FitCase{"NoColumns", {}, {}, 100, 0, {}, true}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

// Steps between the natural widths and the minimums (a header's captions wrapped, the rows'
// widest lines): the columns give way to each in turn, narrowed widest-first between the last
// step that does not fit and the first that does, never below a step that fits.
TEST(FitColumnsSteps, TheColumnsGiveWayToEachStepInTurn) {
  struct StepCase {
    const char* name;
    std::vector<std::vector<double>> steps;
    double room;
    std::vector<double> widths;
  };
  const std::vector<double> minimum{10, 10, 10}, natural{100, 100, 20};
  const StepCase cases[] = {
      // The step fits: narrowed from the natural widths towards it, widest first.
      {"FromNaturalTowardsAStepThatFits", {{60, 40, 20}}, 150, {65, 65, 20}},
      // It does not: the step's widths kept as long as they can be, the widest below it first
      // (without the step the first two would both be 45).
      {"BelowAStepThatDoesNotFit", {{60, 40, 20}}, 110, {50, 40, 20}},
      // Two steps: between the two, then between the second and the minimums.
      {"BetweenTwoSteps", {{80, 40, 20}, {30, 30, 20}}, 100, {40, 40, 20}},
      {"BelowTheLastStep", {{80, 40, 20}, {30, 30, 20}}, 70, {25, 25, 20}},
      // A step wider than the one before is taken within it, and one below the minimums at them.
      {"AStepAboveTheNaturalWidths", {{200, 40, 20}}, 150, {90, 40, 20}},
      {"AStepBelowTheMinimums", {{5, 5, 5}}, 110, {45, 45, 20}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ColumnFit fit = FitColumns(minimum, natural, c.room, 0, c.steps);
    EXPECT_EQ(fit.widths, c.widths);
    EXPECT_TRUE(fit.withinMinimums);
  }
}

}  // namespace
}  // namespace plotwise
