// The widths of a long report's columns on a page (ChooseWidths) and how they lie (LieOf), over
// rows of words laid out by a line breaker of the test's own: every line as written where the
// page holds it; else every word whole, the narrowing taken where it lengthens the rows least;
// the rows' words whole before the captions'; figures whole before names break; a letter of each
// column before the table runs past the page; and a wider page never giving a column less.
#include "report/columnwidths.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace plotwise {
namespace {

// A cell of the sample: its words' widths (a blank between two is a unit wide), a word with a
// digit marked by a negative width; each line a unit tall. Laid out greedily at a width.
struct TestCell {
  int column = 0;
  std::vector<double> words;
};

struct TestRow {
  double weight = 1;
  bool header = false;
  std::vector<TestCell> cells;
};

class TestHeights : public SampleHeights {
 public:
  explicit TestHeights(std::vector<TestRow> rows) : rows_(std::move(rows)) {
    for (const TestRow& row : rows_) {
      std::vector<Cell> cells;
      for (const TestCell& cell : row.cells) cells.push_back({cell.column, 1});
      cells_.push_back(cells);
    }
  }
  int Rows() const override { return static_cast<int>(rows_.size()); }
  double Weight(int row) const override { return rows_[static_cast<size_t>(row)].weight; }
  bool Header(int row) const override { return rows_[static_cast<size_t>(row)].header; }
  const std::vector<Cell>& Cells(int row) const override {
    return cells_[static_cast<size_t>(row)];
  }
  Laid At(int row, int cell, double width) override {
    ++laidOut;
    const auto& words = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(cell)].words;
    Laid laid;
    double line = -1;
    const auto end = [&] {
      if (line < 0) return;
      laid.height += 1;
      laid.need = std::max(laid.need, line);
      line = -1;
    };
    for (double word : words) {
      word = std::abs(word);
      if (line >= 0 && line + 1 + word <= width) {
        line += 1 + word;
        continue;
      }
      end();
      // A word wider than the line breaks between letters (a unit each), a line at a time.
      while (word > width && width >= 1) {
        laid.height += 1;
        laid.need = std::max(laid.need, std::floor(width));
        word -= std::floor(width);
      }
      line = word;
    }
    end();
    if (laid.height == 0) laid.height = 1;
    return laid;
  }
  double Figures(int row, int cell) const override {
    double widest = 0;
    for (const double word :
         rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(cell)].words) {
      if (word < 0) widest = std::max(widest, -word);
    }
    return widest;
  }
  // The sample's rows' height at the widths, each as tall as its tallest cell.
  double Height(const std::vector<double>& widths) {
    double sum = 0;
    for (int r = 0; r < Rows(); ++r) {
      if (Header(r)) continue;
      double tallest = 0;
      for (int c = 0; c < static_cast<int>(rows_[static_cast<size_t>(r)].cells.size()); ++c) {
        const int column = rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)].column;
        tallest = std::max(tallest, At(r, c, widths[static_cast<size_t>(column)]).height);
      }
      sum += Weight(r) * tallest;
    }
    return sum;
  }

  int laidOut = 0;

 private:
  std::vector<TestRow> rows_;
  std::vector<std::vector<Cell>> cells_;
};

double Sum(const std::vector<double>& values) {
  return std::accumulate(values.begin(), values.end(), 0.0);
}

// A route's table in small: a number, a point's name (words of names, a coordinate), two figure
// columns, a beacon column empty but on one row in five, and a header of captions.
// The needs as the measuring gives them, from the rows below.
std::vector<TestRow> RouteRows() {
  std::vector<TestRow> rows;
  TestRow header{1, true, {{0, {4}}, {1, {10}}, {2, {12}}, {3, {14}}, {4, {30}}}};
  rows.push_back(header);
  for (int i = 0; i < 10; ++i) {
    TestRow row{10, false, {}};
    row.cells.push_back({0, {-5}});
    row.cells.push_back(
        {1, i % 2 == 0 ? std::vector<double>{8, 12, -20} : std::vector<double>{16, -20}});
    row.cells.push_back({2, {-10}});
    row.cells.push_back({3, {-12}});
    row.cells.push_back({4, i % 5 == 0 ? std::vector<double>{-18} : std::vector<double>{}});
    rows.push_back(row);
  }
  return rows;
}

ColumnNeeds RouteNeeds() {
  return {
      {3, 4, 2, 2, 3},      // letters
      {5, 20, 10, 12, 18},  // figures
      {5, 20, 10, 12, 18},  // words
      {4, 10, 12, 14, 30},  // captions
      {5, 42, 10, 12, 18},  // natural
  };
}

struct LevelCase {
  std::string name;
  double room, wanted;
  ColumnFit fit;
  ColumnsLie lie;
};

class ChooseWidthsLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ChooseWidthsLevels, TakesTheFirstLevelThatFitsAndSaysHowTheColumnsLie) {
  const LevelCase& c = GetParam();
  TestHeights heights(RouteRows());
  const ColumnNeeds needs = RouteNeeds();
  const ChosenWidths chosen = ChooseWidths(needs, c.room, c.wanted, 100, heights);
  EXPECT_EQ(chosen.fit, c.fit);
  EXPECT_EQ(LieOf(needs, chosen.widths, c.room), c.lie);
  ASSERT_EQ(chosen.widths.size(), 5u);
  for (size_t i = 0; i < chosen.widths.size(); ++i) {
    EXPECT_EQ(chosen.widths[i], std::floor(chosen.widths[i])) << "whole units";
    EXPECT_GE(chosen.widths[i], needs.letters[i]) << "a letter of each column";
  }
  // Within the room, and all of it once lines must wrap; a table asking a width takes it when
  // its words fit it; one asking less than its words takes their width.
  if (c.fit == ColumnFit::kCut) return;
  EXPECT_LE(Sum(chosen.widths), c.room);
  if (c.fit != ColumnFit::kNatural) {
    EXPECT_EQ(Sum(chosen.widths), c.wanted > 0 ? std::max(c.wanted, 81.0) : c.room);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseWidthsLevels,
    ::testing::Values(
        // Every line as written: 5 + 42 + 10 + 12 + 30 (the empty column's caption whole).
        LevelCase{"LinesAsWritten", 120, 0, ColumnFit::kNatural, ColumnsLie::kWhole},
        LevelCase{"LinesAsWrittenInTheWidthAsked", 150, 120, ColumnFit::kNatural,
                  ColumnsLie::kWhole},
        // The name wraps at its blanks; every word whole, the captions' too (5+20+12+14+30 = 81).
        LevelCase{"WordsWhole", 90, 0, ColumnFit::kWordsWhole, ColumnsLie::kWhole},
        // A table asked narrower than its words widens to them, and says nothing.
        LevelCase{"AskedNarrowerThanItsWords", 120, 60, ColumnFit::kWordsWhole, ColumnsLie::kWhole},
        // The rows' words whole (65), not every caption.
        LevelCase{"CaptionsBreak", 75, 0, ColumnFit::kCaptionsBreak, ColumnsLie::kWhole},
        // Names break, figures whole (5 + 20 + 10 + 12 + 18 = 65 is the words' too: the name's
        // widest word is its coordinate): no room for the words, so a figure breaks.
        LevelCase{"FiguresBreak", 50, 0, ColumnFit::kFiguresBreak, ColumnsLie::kWordsBroken},
        // Not a letter of each column (14).
        LevelCase{"Cut", 10, 0, ColumnFit::kCut, ColumnsLie::kCut}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

// Where names and figures differ: names break before figures.
TEST(ChooseWidths, NamesBreakBeforeFigures) {
  std::vector<TestRow> rows;
  for (int i = 0; i < 6; ++i) {
    rows.push_back({1, false, {{0, {30, 28}}, {1, {-25}}, {2, {-25}}}});
  }
  TestHeights heights(rows);
  const ColumnNeeds needs{{2, 2, 2}, {0, 25, 25}, {30, 25, 25}, {0, 0, 0}, {59, 25, 25}};
  const ChosenWidths chosen = ChooseWidths(needs, 70, 0, 100, heights);
  EXPECT_EQ(chosen.fit, ColumnFit::kNamesBreak);
  EXPECT_EQ(chosen.widths, (std::vector<double>{20, 25, 25}));
  EXPECT_EQ(LieOf(needs, chosen.widths, 70), ColumnsLie::kWordsBroken);
}

// Where figures must break, the fewest break: a column whose figures stand on one row in five
// gives way before one whose figures stand on every row, and the names keep the room they can.
TEST(ChooseWidths, TheFewestFiguresBreak) {
  std::vector<TestRow> rows;
  for (int i = 0; i < 10; ++i) {
    rows.push_back({1,
                    false,
                    {{0, {10, 10}},
                     {1, {-20}},
                     {2, i % 5 == 0 ? std::vector<double>{-20} : std::vector<double>{}}}});
  }
  TestHeights heights(rows);
  const ColumnNeeds needs{{2, 2, 2}, {0, 20, 20}, {10, 20, 20}, {0, 0, 0}, {21, 20, 20}};
  const ChosenWidths chosen = ChooseWidths(needs, 38, 0, 100, heights);
  EXPECT_EQ(chosen.fit, ColumnFit::kFiguresBreak);
  EXPECT_EQ(chosen.widths[1], 20) << "the figures on every row whole";
  EXPECT_LT(chosen.widths[2], 20);
  EXPECT_GE(chosen.widths[0], 10) << "the names' words whole";
  EXPECT_EQ(Sum(chosen.widths), 38);
}

// Narrowed from every line as written, a column gives way where it costs the rows least: a name
// that wraps on one row before one that wraps on every row.
TEST(ChooseWidths, NarrowsWhereTheRowsLengthenLeast) {
  std::vector<TestRow> rows;
  for (int i = 0; i < 10; ++i) {
    rows.push_back(
        {1,
         false,
         {{0, {10, 10}}, {1, i == 0 ? std::vector<double>{10, 10} : std::vector<double>{10}}}});
  }
  TestHeights heights(rows);
  const ColumnNeeds needs{{2, 2}, {0, 0}, {10, 10}, {0, 0}, {21, 21}};
  const ChosenWidths chosen = ChooseWidths(needs, 32, 0, 100, heights);
  EXPECT_EQ(chosen.fit, ColumnFit::kWordsWhole);
  EXPECT_EQ(chosen.widths, (std::vector<double>{21, 11}));
  EXPECT_EQ(heights.Height(chosen.widths), 11);
}

// A caption too wide for its column's rows keeps whole while the rows' words keep whole, though
// the names wrap for it: the captions that need least beyond their rows first (the first two);
// the rest of the room to the names.
TEST(ChooseWidths, CaptionsKeepWholeAsFarAsTheRowsWordsAllow) {
  std::vector<TestRow> rows{{1, true, {{0, {8}}, {1, {14}}, {2, {16}}, {3, {30}}}}};
  for (int i = 0; i < 4; ++i) {
    rows.push_back({1, false, {{0, {4, 4, 4}}, {1, {-10}}, {2, {-10}}, {3, {-10}}}});
  }
  TestHeights heights(rows);
  const ColumnNeeds needs{
      {2, 2, 2, 2}, {0, 10, 10, 10}, {4, 10, 10, 10}, {8, 14, 16, 30}, {14, 14, 16, 30}};
  const ChosenWidths chosen = ChooseWidths(needs, 46, 0, 100, heights);
  EXPECT_EQ(chosen.fit, ColumnFit::kCaptionsBreak);
  EXPECT_EQ(chosen.widths, (std::vector<double>{12, 14, 10, 10}));
  EXPECT_EQ(LieOf(needs, chosen.widths, 46), ColumnsLie::kWhole);
}

// A column that lays nothing out still gets a unit; no columns, no widths.
TEST(ChooseWidths, EmptyColumnsAndNone) {
  TestHeights none({});
  EXPECT_TRUE(ChooseWidths({}, 100, 0, 100, none).widths.empty());
  const ColumnNeeds empty{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
  EXPECT_EQ(ChooseWidths(empty, 100, 0, 100, none).widths, (std::vector<double>{1, 1}));
}

// A wider page never gives a column less at the same level, nor the rows more height: the rooms
// from a letter of each column to the route's lines as written, a unit at a time. (Where the
// rows' words are whole and captions break, a unit more keeps another caption whole, though at
// the rows' cost.)
TEST(ChooseWidths, AWiderRoomNeverGivesLess) {
  const ColumnNeeds needs = RouteNeeds();
  std::vector<double> before;
  ColumnFit level = ColumnFit::kCut;
  double height = 0;
  for (double room = 14; room <= 120; room += 1) {
    TestHeights heights(RouteRows());
    const ChosenWidths chosen = ChooseWidths(needs, room, 0, 100, heights);
    const double now = heights.Height(chosen.widths);
    if (!before.empty() && chosen.fit == level && level != ColumnFit::kCaptionsBreak) {
      for (size_t c = 0; c < before.size(); ++c) {
        EXPECT_GE(chosen.widths[c], before[c]) << "room " << room << " column " << c;
      }
      EXPECT_LE(now, height) << "room " << room;
    }
    before = chosen.widths;
    level = chosen.fit;
    height = now;
  }
}

}  // namespace
}  // namespace plotwise
