// The widths of a long report's table columns on a page, chosen by what the pages get: every word
// of the rows whole where the page holds them, else figures and coordinates whole before names
// break, and within that the rows as short as the widths make them (the fewest pages). The one
// place that decides the widths, and reads from them how the columns lie.
#pragma once

#include <vector>

namespace plotwise {

// What a table's columns need, each in the units of the columns' width (a cell's paddings and
// margins included), from every row's cells and from the header's captions. A cell spanning
// columns shares its needs among them.
struct ColumnNeeds {
  // A letter of every cell (Qt would widen a narrower column to hold it).
  std::vector<double> letters;
  // Every figure and coordinate whole (a word with a digit in it), and every line that cannot
  // wrap.
  std::vector<double> figures;
  // Every word of the rows whole (a line that never wraps, given leave to wrap, wraps at its
  // blanks).
  std::vector<double> words;
  // Every word of the header's captions whole.
  std::vector<double> captions;
  // Every line of the rows and the captions as written.
  std::vector<double> natural;
};

// The heights of some rows' cells at their columns' widths, as their layout gives them: the
// rows the widths are chosen for, weighted by how many of the report's rows each stands for; a
// row of the table's header counts on every page.
class SampleHeights {
 public:
  struct Cell {
    int column = 0, span = 1;
  };
  // A cell laid out at a width of its columns together: its height (its paddings included) and
  // the least width that lays it out the same (its widest line with what is beside it).
  struct Laid {
    double height = 0;
    double need = 0;
  };

  virtual ~SampleHeights() = default;
  virtual int Rows() const = 0;
  virtual double Weight(int row) const = 0;
  virtual bool Header(int row) const = 0;
  virtual const std::vector<Cell>& Cells(int row) const = 0;
  virtual Laid At(int row, int cell, double width) = 0;
  // The width its widest figure or coordinate needs whole (0: it has none); of a header's
  // caption, its widest word.
  virtual double Figures(int row, int cell) const = 0;
};

// How far the columns give way to the page, from none to a table that runs past it.
enum class ColumnFit {
  kNatural,        // every line as written, the table as wide as it asks
  kWordsWhole,     // lines wrap at their blanks; every word whole, the captions' too
  kCaptionsBreak,  // the rows' words whole; some caption words break
  kNamesBreak,     // figures and coordinates whole; words of names break
  kFiguresBreak,   // every column at least a letter; figures break too
  kCut,            // not even a letter of each column: the table runs past the page
};

struct ChosenWidths {
  std::vector<double> widths;  // whole units
  ColumnFit fit = ColumnFit::kNatural;
};

// The columns' widths within `room` (what the page leaves them beside the table's borders and
// spacing). `wanted` is the width the table asks its columns to take together (0: none); a table
// asked narrower than its words takes their width, as a browser's does. `pageHeight` is the height
// a page gives the rows, against which a taller header costs the rows' room on every page.
// - When every line fits as written, each column has its widest line, and a table that asks a
//   width shares the rest of it evenly.
// - Else, within the first of these that fits, the columns are narrowed from their widest lines
//   to the width by what costs the sample's rows least: first what changes no line; then, a step
//   at a time, a unit off the column whose new lines add the fewest pages for the room the step
//   makes (the unit and what the column then gives without changing a line again), each piece
//   of a broken word costing more than the one before (a figure's in lines of its row, a
//   caption's in lines of the header on every page), so that words break into few pieces each
//   rather than one into many. The levels: every word of the rows and captions whole; the rows'
//   words whole and as many captions' words whole as the room allows (those that need least
//   first: a caption breaks only where keeping it whole would break a word of the rows); figures
//   whole; a letter of each column.
// - Not even that: each column a letter wide, the table past the room.
// A wider room never gives a column less width at the same level.
ChosenWidths ChooseWidths(const ColumnNeeds& needs, double room, double wanted, double pageHeight,
                          SampleHeights& heights);

// The width columns [column, column + span) have together (of those the widths give).
double SpanWidth(const std::vector<double>& widths, int column, int span);

// How the columns lie at the widths within the room, read from the widths themselves.
enum class ColumnsLie {
  kWhole,        // every word of the rows within its column
  kWordsBroken,  // some row's word wider than its column: it breaks between letters
  kCut,          // some column narrower than a letter of its cells, or the columns wider than
                 // the room: the table runs past the page
};
ColumnsLie LieOf(const ColumnNeeds& needs, const std::vector<double>& widths, double room);

}  // namespace plotwise
