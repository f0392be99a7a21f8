// The cells of a long report's rows as Qt reads and lays them out, measured without a document for
// each row: a document of thousands of rows takes seconds to read and lay out, while Qt's text
// layout lays out the text of a cell in a few microseconds.
//
// Rows filled from one template differ in their values: their markup is otherwise the same (or
// one of a few, where a value fills an attribute). A row's markup with each text between its tags
// set apart (its blanks around it kept) is its form; rows of one form give Qt the same cells,
// blocks and formats, and only the texts differ. Qt reads each form once, with marks in place of
// its texts (a probe), and from the blocks it makes of it each row's blocks are made again: each
// mark replaced by the row's text, decoded as Qt's HTML reader decodes it (every entity as Qt
// reads it, a run of blanks as Qt makes it in that cell: one space, or one no-break space where
// the cell never wraps, or the blanks as written in a cell that keeps them). A comment (or another
// "<!" declaration) within a row's text is part of its form: Qt reads it, and the blanks it drops
// after it, in the probe as in the row. A text that Qt would read otherwise (blanks at its ends,
// an entity that reads as a line break, control characters, line breaks where a style may keep
// them) makes its row one of its own, which Qt reads whole. Attributes that style nothing (an id
// or a class the style sheet never names, a title, where a link leads) are left out of a form, so
// that rows numbered by their id share one.
//
// Each block is then laid out by Qt's text layout (QTextLayout) as the table's layout lays out a
// block of a cell: its text, its formats and font, its text option (never wrapping for a cell of
// "white-space: nowrap", else wrapping at words or, where a word is longer than the line,
// anywhere), lines with their leading, each line as wide as the cell's room. A block with a
// picture or an indent is laid out in a small document of its own (Qt's document layout sizes
// the picture), and a cell holding a table or a list is measured in Qt's layout of its row.
#pragma once

#include <QChar>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QTextDocument;
class QTextTable;

namespace plotwise {

// The names a report's style sheets use (its <style> elements' text): a row's id or class that
// none of them names styles nothing.
class StyleNames {
 public:
  // The style sheets of the head (the markup before the rows).
  explicit StyleNames(const QString& head);
  // Whether a class or id of that name may be styled.
  bool Styles(QStringView name) const;
  // Whether every attribute is to be kept (a selector by attribute, or no reading of the head).
  bool KeepAll() const { return keepAll_; }
  // Whether a style of the head may keep line breaks ("white-space: pre-line").
  bool KeepsLineBreaks() const { return keepsLineBreaks_; }

 private:
  QString text_;
  bool keepAll_ = false;
  bool keepsLineBreaks_ = false;
};

// A row's markup as read for its form: the form (its markup with the mark kSlot in place of each
// text between its tags, the blanks around the text kept, and the attributes that style nothing
// left out) and where each text lies in the markup. `ownForm` when Qt must read the row itself: a
// text Qt reads otherwise than the form's marks, an element whose text is no text (a style
// sheet, a script), or markup the form cannot hold.
struct ScannedRow {
  QString form;
  std::vector<std::pair<qsizetype, qsizetype>> texts;  // start, length in the row's markup
  bool ownForm = false;
  int tableRows = 0;  // the table rows it opens: its <tr> tags outside a table of its own
};

inline constexpr QChar kSlot = QChar(0x0001);

ScannedRow ScanRow(const QString& row, const StyleNames& names);

// A row's markup with a mark in place of each text of the form: text k becomes the private-use
// characters 0xE000 + 2k and 0xE001 + 2k with two blanks between them, from which the probe tells
// how Qt reads blanks in that text: one space or no-break space (a run collapsed), or both kept.
QString ProbeMarkup(const QString& form);

// The text a row gives in place of a probe's mark, as Qt's HTML reader reads it: every entity
// decoded as Qt decodes it, each run of blanks made one `blank` (what Qt made of the mark's), or
// with `keepBlanks` (a cell that keeps its blanks, as "white-space: pre" does) each space kept.
// A line break is a blank here (the caller keeps rows where a style may keep line breaks to
// Qt). False when Qt would read the text otherwise than so: blanks at its ends, an entity that
// reads as a line break, control or private-use characters, markup.
bool DecodeText(QStringView raw, QChar blank, QString& out, bool keepBlanks = false);

// A block of a cell as Qt reads a form's probe: its pieces of text, each literal or a row's text,
// with its format.
struct BlockRecipe {
  // Told apart from every other recipe read, for what a layout keeps of it.
  uint64_t id = 0;
  struct Piece {
    QString literal;          // when text < 0
    int text = -1;            // the row's text in the form's order
    QChar blank;              // a blank of the row's text as Qt reads it there
    int format = 0;           // into formats
    bool keepBlanks = false;  // each of its blanks kept (else a run of them is one blank)
  };
  std::vector<Piece> pieces;
  std::vector<QTextCharFormat> formats;
  QTextCharFormat charFormat;  // the block's own: its font
  QTextBlockFormat blockFormat;
  bool nowrap = false;       // its lines never wrap ("white-space: nowrap")
  bool ownDocument = false;  // laid out in a document of its own (a picture, an indent)
  // What its cell's columns have beside its lines (paddings, margins, an indent), and beside the
  // block's room in a document of its own (the cell's paddings).
  double around = 0, padding = 0;
  int indentWidth = 40;  // the probe document's indent width
};

// A cell of a row as Qt reads its form, with its blocks as written and as they read when the cell
// is given "white-space: normal" (wrapped).
struct CellRecipe {
  int tableRow = 0, place = 0, column = 0, span = 1;
  // It holds a table or a list of its own: Qt's layout of its row measures it (its natural width
  // is `opaqueNeed`), and its lines do not change with its width.
  bool opaque = false;
  double opaqueNeed = 0;
  // Given white-space: normal, its lines wrap: a cell that never wraps can be wrapped.
  bool wrappable = false;
  double verticalPadding = 0;  // its top and bottom paddings
  std::vector<BlockRecipe> written, wrapped;
};

// The cells of a form (or of one row read whole), in the table's order.
struct RowRecipe {
  std::vector<CellRecipe> cells;
  int tableRows = 1;
  int columns = 0;
};

// Reads the cells of the table rows [first, first + count) of a table Qt has read and laid out in
// open columns (each openWidth wide), the marks of texts read as such. False when the rows are not
// such as the pages can take: a cell spanning rows, or a mark of a text not found once in a cell.
bool ReadRecipe(QTextDocument& document, QTextTable* table, int first, int count, double openWidth,
                int texts, RowRecipe& recipe);
// Adds what the cells read when wrapped (a probe of the same rows, each cell given white-space:
// normal); a cell whose blocks do not match stays unwrappable.
void ReadWrapped(QTextTable* table, int first, int texts, RowRecipe& recipe);

// Whether a cell keeps its lines from wrapping at its blanks as written (white-space: nowrap on
// it, or no-break spaces where its wrapped form has blanks).
bool KeepsLines(const CellRecipe& cell);

// A block's text with its formats, as Qt lays it out, and each format's among the recipe's.
struct BlockText {
  QString text;
  QList<QTextLayout::FormatRange> formats;
  std::vector<int> recipeFormats;
};

using TextPlaces = std::vector<std::pair<qsizetype, qsizetype>>;

// A block of a row's cell from the recipe and the row's texts (their places in its markup).
bool BuildBlock(const BlockRecipe& recipe, const QString& row, const TextPlaces& texts,
                BlockText& out);

// A shape (of a block's lines, a cell's, a row's) is a 64-bit FNV-1a hash: it starts from
// kShapeBasis, and each value is folded into it.
inline constexpr uint64_t kShapeBasis = 1469598103934665603ull;
void Fold(uint64_t& hash, uint64_t value);

// Whether a text has a digit in it: a word that has is a figure or a coordinate.
bool HasDigit(QStringView text);

// A line as laid out: what it needs of its room, its height as the table's layout stacks it.
struct BlockLines {
  double need = 0;    // the widest line's natural width with what its columns have beside it
  double height = 0;  // its lines' heights (each rounded up, its leading included)
  int lines = 0;
  uint64_t shape = 0;  // its lines' count and heights, for telling rows of one height apart
};

// What a cell's blocks tell of it, in the units of its columns' width together.
struct CellNeeds {
  double natural = 0;  // its widest line as written (a cell that never wraps keeps its lines)
  double words = 0;    // its widest word where it wraps (a cell that never wraps, given
                       // white-space: normal); its line when it cannot wrap
  double figures = 0;  // its widest word with a digit in it (a figure, a coordinate)
  double letter = 0;   // its widest letter
  double height = 0;   // its lines as written
  uint64_t shape = 0;
};

// What a long report keeps of a row's cell once measured.
struct CellFact {
  float natural = 0;   // its widest line as written, in its columns' units
  float figures = 0;   // its widest figure or coordinate (a word with a digit), 0 when none; of a
                       // caption, its widest word
  float words = 0;     // its widest word where it wraps (its line, where it cannot)
  float height = 0;    // its lines as written, with its paddings
  uint64_t shape = 0;  // its lines' count and heights as written
  quint16 column = 0;
  quint8 span = 1, tableRow = 0, place = 0;
  bool opaque = false;
  bool nowrap = false;     // a block of it never wraps
  bool wrappable = false;  // given white-space: normal, it wraps
};

// Whether a cell's lines are wider than `width` of its columns: it is laid out at that width
// (wrapped, where it never wraps).
inline bool Narrower(const CellFact& fact, double width) {
  return !fact.opaque && fact.natural > width + 1e-3;
}

// Whether a cell at `width` of its columns has other lines than as written: it is narrower than
// them, and wraps (as written, or given white-space: normal).
inline bool LinesChangeAt(const CellFact& fact, double width) {
  return Narrower(fact, width) && !(fact.nowrap && !fact.wrappable);
}

// Whether a cell that never wraps is given white-space: normal at `width` of its columns: it is
// narrower than its lines, and wraps so.
inline bool WrappedAt(const CellFact& fact, double width) {
  return fact.nowrap && fact.wrappable && Narrower(fact, width);
}

// Lays out blocks of cells, as the table's layout does, keeping by the recipe's id what it works
// out of each recipe (its fonts, the lines and words of the texts met last, its letters).
class CellLayout {
 public:
  CellLayout();
  ~CellLayout();
  CellLayout(const CellLayout&) = delete;
  CellLayout& operator=(const CellLayout&) = delete;

  // The block's lines in a cell whose columns are `width` wide together (kOpen: as wide as its
  // lines).
  BlockLines Lines(const BlockRecipe& recipe, const BlockText& text, double width);
  // The blocks' lines as written (as Lines at kOpen gives them), laid out together where they
  // allow.
  void OpenLines(const std::vector<const BlockRecipe*>& recipes,
                 const std::vector<const BlockText*>& texts, std::vector<BlockLines>& out);
  // Its widest word (a word on each line) and widest word with a digit.
  void Words(const BlockRecipe& recipe, const BlockText& text, double& words, double& figures);
  // The widest letter of the recipe's texts so far, of those in this block's formats, or of a
  // block with a picture in a document of its own, its widest piece: a column needs its cells'
  // widest.
  double Letter(const BlockRecipe& recipe, const BlockText& text);
  // Forgets what it keeps of the recipes it has seen (of rows read whole, once they are done).
  void Forget();

  static constexpr double kOpen = 1.0e6;

 private:
  struct Owned;
  Owned& Own(const BlockRecipe& recipe);
  // The block's lines at the width laid out by Qt's text layout (Lines keeps what it gives).
  BlockLines LaidLines(Owned& owned, const BlockRecipe& recipe, const BlockText& text,
                       double width);
  void Remember(Owned& owned, const QString& text, const BlockLines& lines);
  void BlockWords(const BlockRecipe& recipe, const BlockText& text, double& words, double& figures);
  // The font a format lays out as, among fonts_ (-1: it lays out more than its font); of a
  // block, when all its formats lay out as one font alone (a layout of that font without
  // formats lays it out alike, and looks its font up once).
  int FontOf(const QTextCharFormat& format);
  int PlainFont(const Owned& owned, const BlockText& text) const;
  std::vector<QFont> fonts_;
  QTextDocument& Scratch(const BlockRecipe& recipe, const BlockText& text,
                         QTextOption::WrapMode wrap);
  std::unique_ptr<QTextDocument> scratch_;
  std::unordered_map<uint64_t, std::unique_ptr<Owned>> owned_;
};

}  // namespace plotwise
