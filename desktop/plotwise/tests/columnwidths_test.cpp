// The widths of a long report's columns on a page (ChooseWidths) and how they lie (LieOf), over
// rows of words laid out by a line breaker of the test's own: every line as written where the
// page holds it; else every word of the rows whole where the page holds them, else every figure
// whole, and only then figures broken; within that the narrowing taken where it adds the fewest
// pages, the header counted on every page; no column narrower than the widest piece laid on a
// line of it (a line's last glyph standing out by less than a pixel is none); and a wider page
// never giving a worse report.
#include "report/columnwidths.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ostream>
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
  // The rows (by weight) with a figure broken between letters at the widths, and with any word so.
  std::pair<double, double> BrokenRows(const std::vector<double>& widths) const {
    double figures = 0, words = 0;
    for (const TestRow& row : rows_) {
      if (row.header) continue;
      bool figure = false, word = false;
      for (const TestCell& cell : row.cells) {
        for (const double w : cell.words) {
          if (std::abs(w) <= widths[static_cast<size_t>(cell.column)]) continue;
          word = true;
          figure = figure || w < 0;
        }
      }
      figures += figure ? row.weight : 0;
      words += word ? row.weight : 0;
    }
    return {figures, words};
  }

  int laidOut = 0;

 private:
  std::vector<TestRow> rows_;
  std::vector<std::vector<Cell>> cells_;
};

double Sum(const std::vector<double>& values) {
  return std::accumulate(values.begin(), values.end(), 0.0);
}

// A route's table in small: a number, a point's name (words of names, a long name's word on two
// rows in ten, a coordinate), two figure columns, a beacon column empty but on one row in five,
// and a header of captions.
std::vector<TestRow> RouteRows() {
  std::vector<TestRow> rows;
  TestRow header{1, true, {{0, {4}}, {1, {10}}, {2, {12}}, {3, {14}}, {4, {30}}}};
  rows.push_back(header);
  for (int i = 0; i < 10; ++i) {
    TestRow row{10, false, {}};
    row.cells.push_back({0, {-5}});
    row.cells.push_back({1, i == 3 || i == 7 ? std::vector<double>{25, -20}
                            : i % 2 == 0     ? std::vector<double>{8, 12, -20}
                                             : std::vector<double>{16, -20}});
    row.cells.push_back({2, {-10}});
    row.cells.push_back({3, {-12}});
    row.cells.push_back({4, i % 5 == 0 ? std::vector<double>{-18} : std::vector<double>{}});
    rows.push_back(row);
  }
  return rows;
}

// The needs as the measuring gives them, from the rows above: every figure whole needs 65 units,
// every word 70, the captions too 86, every line as written 107.
ColumnNeeds RouteNeeds() {
  return {
      {3, 4, 2, 2, 3},      // letters
      {5, 20, 10, 12, 18},  // figures
      {5, 25, 10, 12, 18},  // words
      {4, 10, 12, 14, 30},  // captions
      {5, 46, 10, 12, 18},  // natural
  };
}

struct LevelCase {
  std::string name;
  double room, wanted;
  ColumnFit fit;
  ColumnsLie lie;
  double total;  // the widths' sum, once lines must wrap
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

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
  // What the class keeps whole, whole: the rows' words where the room holds them, else their
  // figures.
  const auto [figureRows, wordRows] = heights.BrokenRows(chosen.widths);
  if (c.room >= 70) {
    EXPECT_EQ(wordRows, 0);
  }
  if (c.room >= 65) {
    EXPECT_EQ(figureRows, 0);
  }
  if (c.fit == ColumnFit::kCut) return;
  EXPECT_LE(Sum(chosen.widths), c.room);
  if (c.fit != ColumnFit::kNatural) {
    EXPECT_EQ(Sum(chosen.widths), c.total);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseWidthsLevels,
    ::testing::Values(
        // Every line as written: 5 + 46 + 12 + 14 + 30 (the empty column's caption whole).
        LevelCase{"LinesAsWritten", 120, 0, ColumnFit::kNatural, ColumnsLie::kWhole, 107},
        LevelCase{"LinesAsWrittenInTheWidthAsked", 150, 120, ColumnFit::kNatural,
                  ColumnsLie::kWhole, 120},
        // A table asked narrower than its words and captions widens to their width where the room
        // holds them, as a browser's does, and says nothing (a caption breaks there, which gives
        // fewer pages than the names wrapped on every row); where the room holds its rows' words
        // but not its captions, it takes the room, and its words stay whole; where the room holds
        // only its figures, those stay whole.
        LevelCase{"AskedNarrowerThanItsWords", 120, 60, ColumnFit::kCaptionsBreak,
                  ColumnsLie::kWhole, 86},
        LevelCase{"AskedNarrowerWhereTheRoomHoldsItsWords", 80, 60, ColumnFit::kCaptionsBreak,
                  ColumnsLie::kWhole, 80},
        LevelCase{"AskedNarrowerWhereTheRoomHoldsItsFigures", 67, 50, ColumnFit::kNamesBreak,
                  ColumnsLie::kWordsBroken, 67},
        // The beacon's caption breaks, a line more of the header on each page, before the names
        // wrap on every row.
        LevelCase{"ACaptionBreaksBeforeTheNamesWrap", 90, 0, ColumnFit::kCaptionsBreak,
                  ColumnsLie::kWhole, 90},
        // The room holds every word of the rows: the names wrap at their blanks on every row
        // rather than the beacon's figure, on one row in five, breaking.
        LevelCase{"NamesWrapBeforeARareFigureBreaks", 75, 0, ColumnFit::kCaptionsBreak,
                  ColumnsLie::kWhole, 75},
        // The room holds every figure but not the long names' words: those break.
        LevelCase{"NamesBreakWhereTheFiguresFit", 67, 0, ColumnFit::kNamesBreak,
                  ColumnsLie::kWordsBroken, 67},
        LevelCase{"FiguresBreak", 50, 0, ColumnFit::kFiguresBreak, ColumnsLie::kWordsBroken, 50},
        // Not a letter of each column (14).
        LevelCase{"Cut", 10, 0, ColumnFit::kCut, ColumnsLie::kCut, 0}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

// A caption breaks, a line more of the header on each page, before a name wraps on every row:
// the pages decide for the header. A figure on one row in ten stays whole where the page holds
// every word, though the names then wrap on every row.
TEST(ChooseWidths, CaptionsBreakForFewerPagesButNoWordOfTheRows) {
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
    EXPECT_EQ(chosen.widths, (std::vector<double>{11, 20}));
    EXPECT_EQ(chosen.fit, ColumnFit::kWordsWhole);
    EXPECT_EQ(LieOf(needs, chosen.widths, 31), ColumnsLie::kWhole);
    EXPECT_EQ(heights.Height(chosen.widths), 20);
  }
}

// Where the room holds every caption whole too, a caption breaks only where that gives fewer
// pages. Here, a step at a time, breaking the figure's caption costs least, but the names must
// wrap on every row all the same: the captions whole give as many rows' lines and a header of one
// line, and are taken.
TEST(ChooseWidths, CaptionsStayWholeWhereBreakingThemSavesNothing) {
  std::vector<TestRow> rows{{1, true, {{0, {2}}, {1, {20}}, {2, {2}}}}};
  for (int i = 0; i < 10; ++i) {
    rows.push_back({1, false, {{0, {10, 10}}, {1, {-10}}, {2, {6, 6}}}});
  }
  TestHeights heights(rows);
  const ColumnNeeds needs{{2, 2, 2}, {0, 10, 0}, {10, 10, 6}, {2, 20, 2}, {21, 20, 13}};
  const ChosenWidths chosen = ChooseWidths(needs, 40, 0, 100, heights);
  EXPECT_EQ(chosen.fit, ColumnFit::kWordsWhole);
  EXPECT_EQ(Sum(chosen.widths), 40);
  EXPECT_EQ(heights.Height(chosen.widths, true), 1) << "the header on one line";
  EXPECT_EQ(heights.Height(chosen.widths), 20);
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

// A wider page never gives a worse report: never more rows with a figure broken; with as many,
// never more with a word broken; with as many of both, never more pages (a page begun is a page).
// The rooms from a letter of each column to the route's lines as written, a unit at a time, on
// pages of 30 and of 100 lines, and a table asked 60 units wide.
TEST(ChooseWidths, AWiderRoomNeverGivesAWorseReport) {
  const ColumnNeeds needs = RouteNeeds();
  for (const double wanted : {0.0, 60.0}) {
    for (const double pageHeight : {30.0, 100.0}) {
      double figures = 0, words = 0, pages = 0;
      for (double room = 14; room <= 120; room += 1) {
        TestHeights heights(RouteRows());
        const ChosenWidths chosen = ChooseWidths(needs, room, wanted, pageHeight, heights);
        const auto [figureRows, wordRows] = heights.BrokenRows(chosen.widths);
        const double now = std::ceil(heights.Pages(chosen.widths, pageHeight) - 1e-3);
        if (room > 14) {
          const std::string at = "room " + std::to_string(room) + ", page " +
                                 std::to_string(pageHeight) + ", asked " + std::to_string(wanted);
          EXPECT_LE(figureRows, figures) << at;
          if (figureRows == figures) {
            EXPECT_LE(wordRows, words) << at;
          }
          if (figureRows == figures && wordRows == words) {
            EXPECT_LE(now, pages) << at;
          }
        }
        figures = figureRows;
        words = wordRows;
        pages = now;
      }
    }
  }
}

}  // namespace
}  // namespace plotwise
