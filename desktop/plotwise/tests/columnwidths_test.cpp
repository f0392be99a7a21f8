// The widths of a long report's columns on a page (ChooseWidths) and how they lie (LieOf), over
// rows of words laid out by a line breaker of the test's own: every line as written where the
// page holds it; else the narrowing taken where it adds the fewest pages, the header counted on
// every page, whatever words it breaks; of steps alike, names break before figures; no column
// narrower than the widest piece laid on a line of it; and a wider page never giving more pages.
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
// digit marked by a negative width; each line a unit tall. Laid out greedily at a width; a word
// wider than the line breaks between letters, into pieces no narrower than `piece` (as Qt lays
// out a piece it cannot break, wider than the line). Its widest line stands out by `overhang`
// beyond its words (as the last glyph of a line in italics does).
struct TestCell {
  int column = 0;
  std::vector<double> words;
  double piece = 1;
  double overhang = 0;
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
    const TestCell& laidOut = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(cell)];
    const auto& words = laidOut.words;
    const double piece = std::max(std::floor(width), laidOut.piece);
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
      while (word > width && piece >= 1 && word > piece) {
        laid.height += 1;
        laid.need = std::max(laid.need, piece);
        word -= piece;
      }
      line = word;
    }
    end();
    if (laid.height == 0) laid.height = 1;
    if (laid.need > 0) laid.need += laidOut.overhang;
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
  double Words(int row, int cell) const override {
    double widest = 0;
    for (const double word :
         rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(cell)].words) {
      widest = std::max(widest, std::abs(word));
    }
    return widest;
  }
  // The sample's rows' height at the widths, each as tall as its tallest cell (the header's
  // when `header`).
  double Height(const std::vector<double>& widths, bool header = false) {
    double sum = 0;
    for (int r = 0; r < Rows(); ++r) {
      if (Header(r) != header) continue;
      double tallest = 0;
      for (int c = 0; c < static_cast<int>(rows_[static_cast<size_t>(r)].cells.size()); ++c) {
        const int column = rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)].column;
        tallest = std::max(tallest, At(r, c, widths[static_cast<size_t>(column)]).height);
      }
      sum += Weight(r) * tallest;
    }
    return sum;
  }
  // The pages the rows take at the widths, each page `pageHeight` tall with the header on it.
  double Pages(const std::vector<double>& widths, double pageHeight) {
    return Height(widths) / (pageHeight - Height(widths, true));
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

TEST_P(ChooseWidthsLevels, NarrowsToTheRoomAndSaysHowTheColumnsLie) {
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
        // A table asked narrower than its words (5 + 20 + 12 + 14 + 30 = 81, the captions' too)
        // widens to them, and says nothing.
        LevelCase{"AskedNarrowerThanItsWords", 120, 60, ColumnFit::kWordsWhole, ColumnsLie::kWhole},
        // The beacon's caption breaks, a line more of the header on each page, before the name
        // wraps on every row.
        LevelCase{"ACaptionBreaksBeforeTheNamesWrap", 90, 0, ColumnFit::kCaptionsBreak,
                  ColumnsLie::kWhole},
        // The beacon's figure, on one row in five, breaks before the name wraps on every row.
        LevelCase{"ARareFigureBreaksBeforeTheNamesWrap", 75, 0, ColumnFit::kFiguresBreak,
                  ColumnsLie::kWordsBroken},
        LevelCase{"FiguresBreak", 50, 0, ColumnFit::kFiguresBreak, ColumnsLie::kWordsBroken},
        // Not a letter of each column (14).
        LevelCase{"Cut", 10, 0, ColumnFit::kCut, ColumnsLie::kCut}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

// The pages come first: a caption breaks, a line more of the header on each page, before a name
// wraps on every row; a figure on one row in ten breaks before a name wraps on every row.
TEST(ChooseWidths, FewerPagesBeforeWholeWords) {
  {
    std::vector<TestRow> rows{{1, true, {{0, {6}}, {1, {20}}}}};
    for (int i = 0; i < 10; ++i) rows.push_back({10, false, {{0, {10, 10}}, {1, {-10}}}});
    TestHeights heights(rows);
    const ColumnNeeds needs{{2, 2}, {0, 10}, {10, 10}, {6, 20}, {21, 20}};
    const ChosenWidths chosen = ChooseWidths(needs, 31, 0, 100, heights);
    EXPECT_EQ(chosen.widths, (std::vector<double>{21, 10}));
    EXPECT_EQ(chosen.fit, ColumnFit::kCaptionsBreak);
    EXPECT_EQ(LieOf(needs, chosen.widths, 31), ColumnsLie::kWhole);
  }
  {
    std::vector<TestRow> rows;
    for (int i = 0; i < 10; ++i) {
      rows.push_back({1, false, {{0, {10, 10}}, {1, {i == 0 ? -20.0 : -5.0}}}});
    }
    TestHeights heights(rows);
    const ColumnNeeds needs{{2, 2}, {0, 20}, {10, 20}, {0, 0}, {21, 20}};
    const ChosenWidths chosen = ChooseWidths(needs, 31, 0, 100, heights);
    EXPECT_EQ(chosen.widths, (std::vector<double>{21, 10}));
    EXPECT_EQ(chosen.fit, ColumnFit::kFiguresBreak);
    EXPECT_EQ(heights.Height(chosen.widths), 11);
  }
}

// Where breaking a name and breaking a figure add as many lines, the name breaks, and then gives
// what more it can at no cost before the figure breaks.
TEST(ChooseWidths, NamesBreakBeforeFiguresWhereThePagesAreAlike) {
  std::vector<TestRow> rows;
  for (int i = 0; i < 6; ++i) rows.push_back({1, false, {{0, {12}}, {1, {-12}}}});
  TestHeights heights(rows);
  const ColumnNeeds needs{{2, 2}, {0, 12}, {12, 12}, {0, 0}, {12, 12}};
  const ChosenWidths chosen = ChooseWidths(needs, 20, 0, 100, heights);
  EXPECT_EQ(chosen.widths, (std::vector<double>{8, 12}));
  EXPECT_EQ(chosen.fit, ColumnFit::kNamesBreak);
  EXPECT_EQ(LieOf(needs, chosen.widths, 20), ColumnsLie::kWordsBroken);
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

// A figure wider than the whole room, on one row in ten, breaks within its column: its need is
// not dropped, nor does it leave its column a letter, and the names keep the room that keeps
// every other row to a line.
TEST(ChooseWidths, AFigureWiderThanTheRoomBreaksWithinItsColumn) {
  std::vector<TestRow> rows;
  for (int i = 0; i < 10; ++i) {
    rows.push_back({1, false, {{0, {i == 0 ? -200.0 : -5.0}}, {1, {10, 10, 10}}}});
  }
  TestHeights heights(rows);
  const ColumnNeeds needs{{2, 2}, {200, 0}, {200, 10}, {0, 0}, {200, 32}};
  const ChosenWidths chosen = ChooseWidths(needs, 60, 0, 100, heights);
  EXPECT_EQ(chosen.widths, (std::vector<double>{28, 32}));
  EXPECT_EQ(chosen.fit, ColumnFit::kFiguresBreak);
  EXPECT_EQ(heights.Height(chosen.widths), 8 + 9);
}

// No column narrower than the widest piece its cells' layout puts on a line (14 units, though
// its letters are 2): where the room gives it, the other column gives way; where it cannot, the
// columns stay at their least and the table is cut.
TEST(ChooseWidths, NoColumnNarrowerThanTheWidestPieceOnALine) {
  std::vector<TestRow> rows;
  for (int i = 0; i < 4; ++i) {
    TestRow row{1, false, {{0, {30}}, {1, {40}}}};
    row.cells[0].piece = 14;
    rows.push_back(row);
  }
  const ColumnNeeds needs{{2, 2}, {0, 0}, {30, 40}, {0, 0}, {30, 40}};
  {
    TestHeights heights(rows);
    const ChosenWidths chosen = ChooseWidths(needs, 24, 0, 100, heights);
    EXPECT_GE(chosen.widths[0], 14);
    EXPECT_EQ(Sum(chosen.widths), 24);
    EXPECT_EQ(chosen.fit, ColumnFit::kNamesBreak);
  }
  {
    TestHeights heights(rows);
    const ChosenWidths chosen = ChooseWidths(needs, 12, 0, 100, heights);
    EXPECT_EQ(chosen.widths, (std::vector<double>{14, 2})) << "the widest piece, and a letter";
    EXPECT_EQ(chosen.fit, ColumnFit::kCut);
    EXPECT_EQ(LieOf(needs, chosen.widths, 12), ColumnsLie::kCut);
  }
}

// A line whose last glyph stands out by less than a pixel past its column (0.72 here) lies
// within it: the remark's column narrows as far as its words, and the table is not cut. A piece
// a whole pixel wider than its column is one (NoColumnNarrowerThanTheWidestPieceOnALine).
TEST(ChooseWidths, ASubPixelOverhangIsNoPiece) {
  std::vector<TestRow> rows;
  for (int i = 0; i < 4; ++i) {
    TestRow row{1, false, {{0, {10, 10, 10, 10}}, {1, {20}}}};
    row.cells[0].overhang = 0.72;
    rows.push_back(row);
  }
  TestHeights heights(rows);
  const ColumnNeeds needs{{2, 2}, {0, 0}, {10, 20}, {0, 0}, {43.72, 20}};
  const ChosenWidths chosen = ChooseWidths(needs, 41, 0, 100, heights);
  EXPECT_EQ(chosen.widths, (std::vector<double>{21, 20}));
  EXPECT_EQ(chosen.fit, ColumnFit::kWordsWhole);
  EXPECT_EQ(LieOf(needs, chosen.widths, 41), ColumnsLie::kWhole);
}

// A column that lays nothing out still gets a unit; no columns, no widths.
TEST(ChooseWidths, EmptyColumnsAndNone) {
  TestHeights none({});
  EXPECT_TRUE(ChooseWidths({}, 100, 0, 100, none).widths.empty());
  const ColumnNeeds empty{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
  EXPECT_EQ(ChooseWidths(empty, 100, 0, 100, none).widths, (std::vector<double>{1, 1}));
}

// A wider page never gives a column less, nor the pages more: the rooms from a letter of each
// column to the route's lines as written, a unit at a time, on pages of 30 and of 100 lines.
TEST(ChooseWidths, AWiderRoomNeverGivesMorePages) {
  const ColumnNeeds needs = RouteNeeds();
  for (const double pageHeight : {30.0, 100.0}) {
    std::vector<double> before;
    double pages = 0;
    for (double room = 14; room <= 120; room += 1) {
      TestHeights heights(RouteRows());
      const ChosenWidths chosen = ChooseWidths(needs, room, 0, pageHeight, heights);
      const double now = heights.Pages(chosen.widths, pageHeight);
      if (!before.empty()) {
        for (size_t c = 0; c < before.size(); ++c) {
          EXPECT_GE(chosen.widths[c], before[c]) << "room " << room << " column " << c;
        }
        EXPECT_LE(now, pages + 1e-9) << "room " << room;
      }
      before = chosen.widths;
      pages = now;
    }
  }
}

}  // namespace
}  // namespace plotwise
