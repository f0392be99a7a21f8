/*
 * Tests how TLoadModel, built from SmallLayout, changes under seat clicks, hold, tank and
 * equipment setters, and quick fills, with SumPayload reading the totals. The expected numbers
 * imply 81 kg per occupied seat, so a full ten-seat cabin sums to 810. The setters report false
 * for an index outside the layout and then change nothing.
 */
#include "load_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "balance.h"
#include "layout.h"
#include "layout_text.h"

namespace loadsheet {
namespace {

// Uses EXPECT rather than ASSERT because the helper returns a value. On failure it hands back an
// empty model, so the calling test fails on its own checks instead of dereferencing a null layout.
TLoadModel SmallModel() {
  LayoutResult result = ReadLayout(IniFile::FromText(testing::SmallLayout()), nullptr);
  EXPECT_TRUE(result.layout) << result.error;
  return result.layout ? result.layout->model : TLoadModel();
}

// Hands out a fixed sequence, then repeats it.
RandomSource Sequence(std::vector<int> values) {
  // Mutable because next advances on each call. With ten values, the eleventh call returns
  // values[0] again.
  return [values = std::move(values), next = size_t{0}]() mutable {
    return values[next++ % values.size()];
  };
}

TEST(LoadsheetLoadModel, LeftClickTogglesASeatAndItsRowMass) {
  TLoadModel model = SmallModel();
  ASSERT_TRUE(model.SeatMouseDown(1, 2, SeatButton::kLeft));
  EXPECT_TRUE(model.rows[1].seats[2].occupied);
  EXPECT_EQ(model.rows[1].mass, 81);
  EXPECT_EQ(model.OccupiedSeats(), 1);
  EXPECT_EQ(SumPayload(model).commercialLoad, 81);
  ASSERT_TRUE(model.SeatMouseDown(1, 2, SeatButton::kLeft));
  EXPECT_FALSE(model.rows[1].seats[2].occupied);
  EXPECT_EQ(model.rows[1].mass, 0);
  EXPECT_EQ(model.OccupiedSeats(), 0);
}

TEST(LoadsheetLoadModel, RightClickFillsOrEmptiesTheRow) {
  TLoadModel model = SmallModel();
  model.SeatMouseDown(1, 0, SeatButton::kLeft);
  model.SeatMouseDown(1, 1, SeatButton::kLeft);
  model.SeatMouseDown(1, 2, SeatButton::kLeft);
  // An empty seat in a half-full row fills the rest of the row.
  model.SeatMouseDown(1, 4, SeatButton::kRight);
  // Three occupied seats (243 kg) plus the three filled by the right click give 6 × 81 = 486; the
  // other row stays at 0.
  EXPECT_EQ(model.rows[1].mass, 486);
  EXPECT_EQ(model.OccupiedSeats(), 6);
  EXPECT_EQ(model.rows[0].mass, 0);
  // An occupied one empties the whole row.
  model.SeatMouseDown(1, 0, SeatButton::kLeft);
  model.SeatMouseDown(1, 3, SeatButton::kRight);
  EXPECT_EQ(model.rows[1].mass, 0);
  EXPECT_EQ(model.OccupiedSeats(), 0);
}

TEST(LoadsheetLoadModel, IndexesOutsideTheLayoutChangeNothing) {
  TLoadModel model = SmallModel();
  // Row 2 does not exist (rows 0 and 1 only); seat 4 and seat 6 are one past the four- and
  // six-seat rows.
  for (auto [row, seat] : {std::pair{-1, 0}, {2, 0}, {0, 4}, {0, -1}, {1, 6}}) {
    EXPECT_FALSE(model.SeatMouseDown(row, seat, SeatButton::kRight)) << row << "," << seat;
  }
  // Hold 7 and equipment 3 are one past the last of seven holds and three items.
  EXPECT_FALSE(model.SetHoldMass(7, 100));
  EXPECT_FALSE(model.SetTankMass(-1, 100));
  EXPECT_FALSE(model.SetEquipmentChecked(3, true));
  EXPECT_EQ(model.OccupiedSeats(), 0);
  EXPECT_EQ(SumPayload(model).commercialLoad, 0);
}

TEST(LoadsheetLoadModel, QuickFillsUseTheGeneratorSeatBySeat) {
  TLoadModel model = SmallModel();
  // Full and empty need no generator, so nullptr is passed.
  model.ApplyQuickFill(QuickFill::kFull, nullptr);
  EXPECT_EQ(model.OccupiedSeats(), 10);
  EXPECT_EQ(SumPayload(model).commercialLoad, 810);
  model.ApplyQuickFill(QuickFill::kEmpty, nullptr);
  EXPECT_EQ(model.OccupiedSeats(), 0);

  // Draws for the ten seats, row by row: 4, 1, 2, 3, 8, 5, 6, 7, 12, 9.
  const std::vector<int> draws = {4, 1, 2, 3, 8, 5, 6, 7, 12, 9};
  struct Case {
    QuickFill fill;
    std::vector<bool> occupied;
  };
  // The expected seats follow the draws: a quarter fill keeps seats whose draw is a multiple of 4
  // (4, 8, 12); a half fill keeps even draws; a three-quarter fill keeps the rest.
  const Case cases[] = {
      {QuickFill::kQuarter, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0}},
      {QuickFill::kHalf, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0}},
      {QuickFill::kThreeQuarters, {0, 1, 1, 1, 0, 1, 1, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    model.ApplyQuickFill(QuickFill::kFull, nullptr);  // a quick fill starts from an empty cabin
    model.ApplyQuickFill(c.fill, Sequence(draws));
    std::vector<bool> occupied;
    int mass = 0;
    for (const TSeatRow& row : model.rows) {
      for (const TSeat& seat : row.seats) occupied.push_back(seat.occupied);
      mass += row.mass;
    }
    EXPECT_EQ(occupied, c.occupied);
    // Each row's mass must match its occupied seats at 81 kg apiece.
    EXPECT_EQ(mass, model.OccupiedSeats() * 81);
  }
}

TEST(LoadsheetLoadModel, DisabledEquipmentKeepsItsCheckState) {
  TLoadModel model = SmallModel();
  // Item 0 is disabled, so unchecking it is refused and it stays checked. Item 2 is enabled, so
  // checking it adds its 150 kg to the 240 and 280 already checked.
  EXPECT_FALSE(model.SetEquipmentChecked(0, false));
  EXPECT_TRUE(model.equipment[0].checked);
  EXPECT_TRUE(model.SetEquipmentChecked(2, true));
  EXPECT_EQ(SumPayload(model).equipmentMass, 240 + 280 + 150);
}

TEST(LoadsheetLoadModel, HoldsAndTanksTakeTheirMasses) {
  TLoadModel model = SmallModel();
  ASSERT_TRUE(model.SetHoldMass(0, 1000));
  ASSERT_TRUE(model.SetHoldMass(6, 300));
  ASSERT_TRUE(model.SetTankMass(5, 5425));
  // Only the two hold masses, 1000 + 300, count as commercial load; the 5425 kg in tank 5 does
  // not.
  EXPECT_EQ(SumPayload(model).commercialLoad, 1300);
  EXPECT_EQ(model.tanks[5].mass, 5425);
}

}  // namespace
}  // namespace loadsheet
