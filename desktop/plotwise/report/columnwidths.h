// The widths of a long report's table columns on a page, chosen by what they break first and by
// the pages they give second: every word of the rows whole where the page holds them, else every
// figure and coordinate whole, and within that the fewest pages, the header counted on every page
// it stands on. The one place that decides the widths, and reads from them how the columns lie.
#pragma once

#include <vector>

namespace plotwise {

// What a table's columns need, each in the units of the columns' width (a cell's paddings and
// margins included), from every row's cells and from the header's captions. A cell spanning
// columns shares its needs among them.
struct ColumnNeeds {
  // The widest piece Qt puts on a line of every cell: a letter, a picture, a line that cannot
  // wrap (Qt would widen a narrower column to hold it, or lay the rest of the cell out past it).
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
  // The width its widest word needs whole.
  virtual double Words(int row, int cell) const = 0;
};

// How far the chosen widths give way to the page, read from the widths: from none to a table
// that runs past it.
enum class ColumnFit {
  kNatural,        // every line as written, the table as wide as it asks
  kWordsWhole,     // lines wrap at their blanks; every word whole, the captions' too
  kCaptionsBreak,  // the rows' words whole; some caption words break
  kNamesBreak,     // figures and coordinates whole; words of names break
  kFiguresBreak,   // figures break too
  kCut,            // some column narrower than the widest piece Qt puts on a line of it, or the
                   // columns wider than the room: the table runs past the page
};

struct ChosenWidths {
  std::vector<double> widths;  // whole units
  ColumnFit fit = ColumnFit::kNatural;
};

// The columns' widths within `room` (what the page leaves them beside the table's borders and
// spacing). `wanted` is the width the table asks its columns to take together (0: none).
// `pageHeight` is the height a page gives the rows, against which a taller header costs the rows'
// room on every page.
// - When every line fits as written, each column has its widest line, and a table that asks a
//   width shares the rest of it evenly.
// - Else what may break decides first: where the room holds every word of the rows whole (figures,
//   coordinates, row numbers and the words of names), none breaks; else, where it holds every
//   figure and coordinate whole, those stay whole and words of names break; only where it does
//   not hold even those do figures break. A figure split over two lines is misread, which no page
//   saved pays for.
// - Each of these classes has one path, independent of the room: the columns narrowed from their
//   widest lines, a step at a time, none below what the class keeps whole: first what changes no
//   line; then a unit off the column whose cells' new lines add the fewest pages (the sample's
//   rows' heights over what a page leaves beside the header) for the room the step makes (the
//   unit and what the column then gives without changing a line again). Of steps that add as
//   many, the one that breaks no word, else a caption's word, else a name's, before a figure's or
//   a coordinate's; then the column with the most room above its least. A caption's word breaks
//   where that gives fewer pages (a line of the header on every page); where the room holds every
//   caption whole too, the path that keeps them whole is taken where it gives no more pages.
// - The first class whose path comes within the room takes it, at the room (a table asked
//   narrower stops at the width it asks, but not below its words and captions where the room
//   holds them, as a browser's table does). So a wider page never gives a worse report: never
//   more rows with a broken figure; with as many, never more with a broken word; with as many of
//   both, never more pages.
// - No column is narrowed below the widest piece Qt puts on a line of it at the width (a step that
//   lays a cell out a pixel or more wider than its column is not taken; less is the overhang of a
//   line's last glyph): where the room cannot give that, the columns stay wider than the room and
//   the table is cut.
ChosenWidths ChooseWidths(const ColumnNeeds& needs, double room, double wanted, double pageHeight,
                          SampleHeights& heights);

// The width columns [column, column + span) have together (of those the widths give).
double SpanWidth(const std::vector<double>& widths, int column, int span);

// How the columns lie at the widths within the room, read from the widths themselves.
enum class ColumnsLie {
  kWhole,        // every word of the rows within its column
  kWordsBroken,  // some row's word wider than its column: it breaks between letters
  kCut,          // some column narrower than the widest piece Qt puts on a line of it, or the
                 // columns wider than the room: the table runs past the page
};
ColumnsLie LieOf(const ColumnNeeds& needs, const std::vector<double>& widths, double room);

}  // namespace plotwise
