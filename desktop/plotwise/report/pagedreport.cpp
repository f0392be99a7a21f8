#include "report/pagedreport.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextLength>
#include <QTextOption>
#include <QTextTable>
#include <QTextTableFormat>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "report/columnwidths.h"
#include "report/htmlscan.h"
#include "report/rowcells.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace plotwise {
namespace {

void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) tables << table;
    CollectTables(child, tables);
  }
}

// The table `index` (in document order, nested ones after their parent) of a document.
QTextTable* TableOf(QTextDocument& document, int index) {
  QList<QTextTable*> tables;
  CollectTables(document.rootFrame(), tables);
  return index >= 0 && index < tables.size() ? tables[index] : nullptr;
}

// Where the body and the rows' table open in the head: the end of the body's opening tag, and
// the start of the last table the head opens and leaves open (the table the rows belong to). -1
// for either the head lacks.
std::pair<qsizetype, qsizetype> HeadPlaces(const QString& head) {
  qsizetype bodyEnd = -1;
  std::vector<qsizetype> open;  // the tables open, innermost last
  HtmlScan scan(head);
  while (const std::optional<HtmlTag> tag = scan.Next()) {
    if (tag->name == u"body" && !tag->endTag && tag->closed && bodyEnd < 0) bodyEnd = tag->end;
    if (tag->name != u"table" || bodyEnd < 0) continue;
    if (!tag->endTag) {
      open.push_back(tag->start);
    } else if (!open.empty()) {
      open.pop_back();
    }
  }
  return {bodyEnd, open.empty() ? qsizetype{-1} : open.back()};
}

// An element that never holds text (HTML's void elements).
bool VoidElement(QStringView name) {
  static constexpr std::u16string_view kVoid[] = {u"area",   u"base",  u"br",    u"col",  u"embed",
                                                  u"hr",     u"img",   u"input", u"link", u"meta",
                                                  u"source", u"track", u"wbr"};
  return std::find(std::begin(kVoid), std::end(kVoid),
                   std::u16string_view(reinterpret_cast<const char16_t*>(name.utf16()),
                                       static_cast<size_t>(name.size()))) != std::end(kVoid);
}

// The start tags of the cells given of a table's rows, and of the elements within those cells
// that hold text, as HtmlScan reads the markup: from the table's opening tag at tableStart, or
// (tableStart -1) in markup that is some of a table's rows. A cell before any <tr> is in the first
// row.
std::vector<qsizetype> CellTags(const QString& html, qsizetype tableStart,
                                const std::vector<std::pair<int, int>>& cells) {
  std::vector<qsizetype> starts;
  if (cells.empty()) return starts;
  HtmlScan scan(html, HtmlScan::Mode::kDocument, std::max<qsizetype>(0, tableStart));
  int depth = tableStart < 0 ? 1 : 0;  // the tables open; the rows' own is 1
  int row = -1, place = -1;
  bool inside = false;  // within a cell given
  while (const std::optional<HtmlTag> tag = scan.Next()) {
    const bool cell = tag->name == u"td" || tag->name == u"th";
    if (depth == 1 && (cell || tag->name == u"tr")) {
      inside = false;
      if (tag->endTag) continue;
      if (tag->name == u"tr") {
        ++row;
        place = -1;
        continue;
      }
      row = std::max(row, 0);
      ++place;
      inside = std::find(cells.begin(), cells.end(), std::pair{row, place}) != cells.end();
      if (inside) starts.push_back(tag->start);
      continue;
    }
    if (tag->name == u"table") {
      if (tag->endTag) {
        if (--depth == 0) break;  // the rows' table closed
      } else {
        ++depth;
      }
    }
    // The cell's elements that hold text, each of which may keep its lines by a style of its
    // own; not an element that holds none (a line break given a style of white-space is no
    // longer a line break to Qt).
    if (inside && !tag->endTag && !VoidElement(tag->name)) starts.push_back(tag->start);
  }
  return starts;
}

// The markup with the cells given wrapping their lines (white-space: normal, over what their
// styles say, on the cell and on everything within it).
QString WithCellsWrapping(const QString& html, qsizetype tableStart,
                          const std::vector<std::pair<int, int>>& cells) {
  return WithNormalWhiteSpace(html, CellTags(html, tableStart, cells));
}

// The continuation without the rows' table's header rows: cut where the table's first row (or
// row group) opens.
QString WithoutHeaderRows(const QString& continuation) {
  const qsizetype tableStart = HeadPlaces(continuation).second;
  if (tableStart < 0) return continuation;
  HtmlScan scan(continuation, HtmlScan::Mode::kDocument, tableStart);
  int depth = 0;  // the tables open; the rows' own is 1
  while (const std::optional<HtmlTag> tag = scan.Next()) {
    if (tag->name == u"table") {
      depth += tag->endTag ? -1 : 1;
      continue;
    }
    if (depth == 1 && !tag->endTag &&
        (tag->name == u"tr" || tag->name == u"thead" || tag->name == u"tbody" ||
         tag->name == u"tfoot" || tag->name == u"td" || tag->name == u"th")) {
      return continuation.left(tag->start);
    }
  }
  return continuation;
}

// Draws the document's page as QTextDocument::print does.
void DrawDocumentPage(QPainter* painter, QTextDocument& document, int page) {
  const QSizeF size = document.pageSize();
  const QRectF view(0, (page - 1) * size.height(), size.width(), size.height());
  painter->save();
  painter->translate(0, -view.top());
  painter->setClipRect(view);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = view;
  context.palette.setColor(QPalette::Text, Qt::black);
  document.documentLayout()->draw(painter, context);
  painter->restore();
}

// Gives the table `tableIndex` of the document the column widths (as many as it has columns).
void WithWidths(QTextDocument& document, int tableIndex, const std::vector<double>& widths) {
  if (widths.empty()) return;
  QTextTable* table = TableOf(document, tableIndex);
  if (table == nullptr || table->columns() > static_cast<int>(widths.size())) return;
  QTextTableFormat format = table->format();
  QList<QTextLength> constraints;
  for (int column = 0; column < table->columns(); ++column) {
    constraints << QTextLength(QTextLength::FixedLength, widths[static_cast<size_t>(column)]);
  }
  format.setColumnWidthConstraints(constraints);
  table->setFormat(format);
}

// The markup laid out on the pages, the table `tableIndex` given the widths; on a new page, when
// `newPage`.
std::unique_ptr<QTextDocument> LaidOut(const QString& html, const QPageLayout& layout,
                                       int tableIndex, const std::vector<double>& widths,
                                       bool newPage = false, bool noHeader = false) {
  auto document = MakeReportDocument(html, layout);
  WithWidths(*document, tableIndex, widths);
  if (QTextTable* table = newPage || noHeader ? TableOf(*document, tableIndex) : nullptr) {
    QTextTableFormat format = table->format();
    if (newPage) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (noHeader) format.setHeaderRowCount(0);
    table->setFormat(format);
  }
  document->pageCount();  // lays it out
  return document;
}

// A document that measures: the markup on one endless page, its lines wrapped at their words only
// when `words` (as the pages wrap them while every word fits its line), else as the pages wrap
// them. Not laid out yet.
std::unique_ptr<QTextDocument> Measuring(const QString& html, bool words) {
  auto document = std::make_unique<QTextDocument>();
  if (words) {
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document->setDefaultTextOption(option);
  }
  document->setHtml(html);
  document->setDocumentMargin(0);
  return document;
}

// Lays a measuring document out `width` wide.
void LayOut(QTextDocument& document, double width) {
  document.setTextWidth(width);
  document.documentLayout()->documentSize();
}

// Where a laid-out table's rows lie: a row's top, where its cells' texts start less their top
// padding (the row's tallest cell, or any aligned to its top, lies right at the row's top); and
// the bottom of some rows, where their cells' texts end with their bottom padding (the tallest
// cell, or any aligned to the bottom, ends right at the rows' bottom). A row Qt splits at a page's
// foot ends on the next page. The paddings of a cell are its own or the table's, read once for
// each format of cells.
class RowPlaces {
 public:
  RowPlaces(QTextDocument& document, QTextTable* table)
      : layout_(document.documentLayout()),
        table_(table),
        padding_(table->format().cellPadding()) {}

  double Top(int row) {
    double top = std::numeric_limits<double>::max();
    for (int column = 0; column < table_->columns(); ++column) {
      const QTextTableCell cell = table_->cellAt(row, column);
      if (cell.row() != row || cell.column() != column) continue;
      top = std::min(top, layout_->blockBoundingRect(cell.begin().currentBlock()).top() -
                              Paddings(cell).first);
    }
    return top;
  }

  // The bottom of the table's rows [row, end).
  double Bottom(int row, int end) {
    double bottom = std::numeric_limits<double>::lowest();
    for (; row < end; ++row) {
      for (int column = 0; column < table_->columns(); ++column) {
        const QTextTableCell cell = table_->cellAt(row, column);
        if (cell.row() != row || cell.column() != column) continue;
        bottom = std::max(bottom,
                          layout_->blockBoundingRect(cell.lastCursorPosition().block()).bottom() +
                              Paddings(cell).second);
      }
    }
    return bottom;
  }

 private:
  // A cell's top and bottom paddings.
  std::pair<double, double> Paddings(const QTextTableCell& cell) {
    const int index = cell.tableCellFormatIndex();
    const auto known = paddings_.find(index);
    if (known != paddings_.end()) return known->second;
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    const std::pair<double, double> paddings{
        format.hasProperty(QTextFormat::TableCellTopPadding) ? format.topPadding() : padding_,
        format.hasProperty(QTextFormat::TableCellBottomPadding) ? format.bottomPadding()
                                                                : padding_};
    paddings_.emplace(index, paddings);
    return paddings;
  }

  QAbstractTextDocumentLayout* layout_;
  QTextTable* table_;
  double padding_;
  std::map<int, std::pair<double, double>> paddings_;
};

// Runs job(0) ... job(count - 1) in turn, with one cell layout for them all (what it keeps of
// the forms serves every row), telling the progress after each; told() saying false cancels, and
// the result is false. The jobs run on the calling thread: Qt's text layout looks its fonts up
// under locks that every thread shares, so that threads of their own would cost the machine more
// processor time than they saved the user.
bool RunJobs(int count, const std::function<void(int, CellLayout&)>& job,
             const std::function<bool()>& told) {
  CellLayout cells;
  for (int k = 0; k < count; ++k) {
    job(k, cells);
    if (!told()) return false;
  }
  return true;
}

// The rows a measuring job takes: few enough that progress and Cancel answer at once.
constexpr int kBatchRows = 50;
// Page documents kept for drawing again (the pages on the screen and a few around them).
constexpr size_t kCachedDocuments = 6;
// What a page's room may be exceeded by and still hold (rounding of Qt's fixed point).
constexpr double kTiny = 0.01;
// The rows the widths are chosen for: every row of a report up to this many, else about this many
// spread over it (each standing for its share of the rows) and those with the widest lines.
constexpr int kSampleRows = 500;
// A column's width in the documents that lay the rows out for their needs: far wider than any
// page, so that no line wraps. Qt's layout counts in fixed point up to about 3.3e7 units: a table
// of very many columns gets less each.
constexpr double kOpenColumn = 16384;
constexpr double kLayoutReach = 2.0e7;
// The forms probed whatever rows they serve; of more, those of a single row are read with it. And
// the forms probed between two reports of progress.
constexpr size_t kProbedForms = 64;
constexpr size_t kProbesPerStep = 25;
// How many times the widths are chosen again when Qt's layout of the rows shows a column wider
// than given (a letter wider than its cells' measure).
constexpr int kMostRefits = 2;

double OpenWidth(int columns) { return std::min(kOpenColumn, kLayoutReach / (columns + 2)); }

// Lays a document out in open columns.
void LayOutOpen(QTextDocument& document, QTextTable* table) {
  const double open = OpenWidth(table->columns());
  WithWidths(document, 0, std::vector<double>(static_cast<size_t>(table->columns()), open));
  LayOut(document, open * (table->columns() + 2));
}

// Whether a text may hold a place where Qt breaks a line within it: anything but letters of the
// Latin and Cyrillic alphabets, digits and the few signs of figures and coordinates, between
// which Qt's line breaking finds no break.
bool MayBreak(QStringView text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x0500 && c.isLetterOrNumber()) continue;
    if (c == u'.' || c == u',' || c == u'*' || c == u':' || c == u'%' || c == QChar(0xb0)) continue;
    return true;
  }
  return false;
}

// The cells of a recipe by their places, for wrapping them all.
std::vector<std::pair<int, int>> AllPlaces(const RowRecipe& recipe) {
  std::vector<std::pair<int, int>> places;
  for (const CellRecipe& cell : recipe.cells) places.emplace_back(cell.tableRow, cell.place);
  return places;
}

}  // namespace

// The state of one pagination, handed from step to step.
struct PagedReport::Pagination {
  Pagination(int rowCount, const Progress& told) : rows(rowCount), progress(told) {}

  const int rows;
  const Progress& progress;
  // The steps of the work (each batch of rows measured, the heads measured) and those done.
  int total = 0;
  int done = 0;
  // Tells the progress of one step more, short of the end; false to cancel.
  bool Step() {
    ++done;
    return !progress || progress(std::min(done, total - 1), total);
  }

  int headerRows = 0;  // the rows' table's rows before the block's
  int columns = 0;
  // What the rows' table has beside its columns (borders, spacing, padding, margins), and the
  // width the template asks of it.
  double around = 0;
  QTextLength asked;
  RowRecipe header;  // the header rows' cells, and their facts
  std::vector<CellFact> headerFacts;
  // The forms of the rows as Qt read their probes; each row's form (-1: read whole by Qt), its
  // texts in its markup, the table rows it makes and its cells as measured.
  std::vector<RowRecipe> forms;
  // Of a form that Qt reads otherwise as the first row under the header (a style such as
  // "thead + tr td" sets it apart), that reading: a row can stand there, on any page, and its
  // cells there need their room too. Empty (no cells) where the form reads alike there.
  std::vector<RowRecipe> firstForms;
  std::vector<int> formOf;
  std::vector<std::vector<std::pair<qsizetype, qsizetype>>> texts;
  std::vector<int> tableRows;
  std::vector<std::vector<CellFact>> facts;
  ColumnNeeds needs;
  bool whole = false;  // the rows are not such as pages can take: the report laid out whole
  // Each row's height as laid out: from its top to the next row's top.
  std::vector<double> pitch;
  // Qt's widths of columns that it made wider than given.
  std::vector<double> wider;
  CellPlaces headerWrapped;  // the header's cells given white-space: normal
};

namespace {

// Needs of a cell folded into its columns' (shared evenly where it spans columns).
void AddNeeds(ColumnNeeds& needs, int column, int span, double natural, double words,
              double figures, double letter, bool caption) {
  for (int c = column; c < column + span; ++c) {
    if (c < 0 || c >= static_cast<int>(needs.natural.size())) continue;
    const size_t at = static_cast<size_t>(c);
    needs.natural[at] = std::max(needs.natural[at], natural / span);
    needs.letters[at] = std::max(needs.letters[at], letter / span);
    if (caption) {
      // A caption's words may break before the rows', but not its letters: Qt would widen the
      // column to hold one.
      needs.captions[at] = std::max(needs.captions[at], words / span);
      continue;
    }
    needs.words[at] = std::max(needs.words[at], words / span);
    needs.figures[at] = std::max(needs.figures[at], figures / span);
  }
}

ColumnNeeds NoNeeds(int columns) {
  const std::vector<double> none(static_cast<size_t>(columns), 0.0);
  return {none, none, none, none, none};
}

// Whether two readings of a form make the same cells: the same blocks, formats and paddings. A
// format's object (a picture's, numbered by the document in order) is no part of how it looks.
bool ReadAlike(const RowRecipe& a, const RowRecipe& b) {
  const auto sameFormats = [](const std::vector<QTextCharFormat>& x,
                              const std::vector<QTextCharFormat>& y) {
    if (x.size() != y.size()) return false;
    for (size_t k = 0; k < x.size(); ++k) {
      QTextCharFormat one = x[k], other = y[k];
      one.clearProperty(QTextFormat::ObjectIndex);
      other.clearProperty(QTextFormat::ObjectIndex);
      if (one != other) return false;
    }
    return true;
  };
  const auto sameBlocks = [&](const std::vector<BlockRecipe>& x,
                              const std::vector<BlockRecipe>& y) {
    if (x.size() != y.size()) return false;
    for (size_t k = 0; k < x.size(); ++k) {
      const BlockRecipe& one = x[k];
      const BlockRecipe& other = y[k];
      if (!sameFormats(one.formats, other.formats) || one.charFormat != other.charFormat ||
          one.blockFormat != other.blockFormat || one.nowrap != other.nowrap ||
          one.ownDocument != other.ownDocument || one.around != other.around ||
          one.padding != other.padding || one.pieces.size() != other.pieces.size()) {
        return false;
      }
    }
    return true;
  };
  if (a.cells.size() != b.cells.size()) return false;
  for (size_t c = 0; c < a.cells.size(); ++c) {
    const CellRecipe& one = a.cells[c];
    const CellRecipe& other = b.cells[c];
    if (one.column != other.column || one.span != other.span ||
        one.verticalPadding != other.verticalPadding || !sameBlocks(one.written, other.written)) {
      return false;
    }
  }
  return true;
}

// A row's cells measured from its recipe: each cell's facts, its needs into `needs` (the header's
// as captions). False when the row's texts do not make its blocks.
bool MeasureCells(const RowRecipe& recipe, const QString& row, const TextPlaces& texts,
                  CellLayout& cells, bool caption, std::vector<CellFact>* facts,
                  ColumnNeeds& needs) {
  // Every block as written, built and laid out together first.
  std::vector<BlockText> written;
  std::vector<const BlockRecipe*> blocks;
  for (const CellRecipe& cell : recipe.cells) {
    if (cell.opaque) continue;
    for (const BlockRecipe& block : cell.written) blocks.push_back(&block);
  }
  written.resize(blocks.size());
  std::vector<const BlockText*> built(blocks.size());
  for (size_t b = 0; b < blocks.size(); ++b) {
    if (!BuildBlock(*blocks[b], row, texts, written[b])) return false;
    built[b] = &written[b];
  }
  std::vector<BlockLines> lines;
  cells.OpenLines(blocks, built, lines);
  size_t next = 0;  // the cell's first block among them
  BlockText wrapped;
  for (const CellRecipe& cell : recipe.cells) {
    CellFact fact;
    fact.column = static_cast<quint16>(cell.column);
    fact.span = static_cast<quint8>(std::min(cell.span, 255));
    fact.tableRow = static_cast<quint8>(std::min(cell.tableRow, 255));
    fact.place = static_cast<quint8>(std::min(cell.place, 255));
    fact.opaque = cell.opaque;
    fact.nowrap = KeepsLines(cell);
    fact.wrappable = cell.wrappable;
    double natural = 0, height = cell.verticalPadding, words = 0, figures = 0, letter = 0;
    uint64_t shape = kShapeBasis;
    if (cell.opaque) {
      natural = words = figures = letter = cell.opaqueNeed;
      Fold(shape, static_cast<uint64_t>(std::llround(cell.opaqueNeed * 64)));
    } else {
      const size_t first = next;
      next += cell.written.size();
      for (size_t b = first; b < next; ++b) {
        natural = std::max(natural, lines[b].need);
        height += lines[b].height;
        Fold(shape, lines[b].shape);
      }
      // Its words where it wraps: a cell that never wraps as it reads given white-space: normal;
      // one that cannot wrap, its lines.
      const bool nowrap = fact.nowrap;
      if (nowrap && !cell.wrappable) {
        words = figures = letter = natural;
      } else {
        const auto& wraps = nowrap ? cell.wrapped : cell.written;
        for (size_t b = 0; b < wraps.size(); ++b) {
          const BlockRecipe& block = wraps[b];
          if (nowrap && !BuildBlock(block, row, texts, wrapped)) return false;
          const BlockText& text = nowrap ? wrapped : written[first + b];
          if (block.ownDocument || MayBreak(text.text)) {
            cells.Words(block, text, words, figures);
          } else {
            // A run of letters and figures, which no line breaks within: the line itself (as
            // written, when wrapping changed nothing of it).
            const bool same = !nowrap || (first + b < next && text.text == written[first + b].text);
            const double line =
                same ? lines[first + b].need : cells.Lines(block, text, CellLayout::kOpen).need;
            words = std::max(words, line);
            if (HasDigit(text.text)) figures = std::max(figures, line);
          }
          letter = std::max(letter, cells.Letter(block, text));
        }
      }
    }
    fact.natural = static_cast<float>(natural);
    // Of a caption, every word is to be kept whole as a row's figures are.
    fact.figures = static_cast<float>(caption ? words : figures);
    fact.words = static_cast<float>(words);
    fact.height = static_cast<float>(height);
    fact.shape = shape;
    AddNeeds(needs, cell.column, cell.span, natural, words, figures, letter, caption);
    if (facts != nullptr) facts->push_back(fact);
  }
  return true;
}

}  // namespace

// The rows the widths are chosen for, with the header's, laid out as the layout at each width
// gives them.
class PagedReport::Sample : public SampleHeights {
 public:
  // A row of the sample: its recipe and its cells' texts (as written and wrapped).
  struct Row {
    double weight = 1;
    bool header = false;
    const RowRecipe* recipe = nullptr;
    std::unique_ptr<RowRecipe> own;  // the recipe of a row read whole
    std::vector<Cell> cells;
    std::vector<std::vector<BlockText>> written, wrapped;
    std::vector<CellFact> facts;
  };

  int Rows() const override { return static_cast<int>(rows_.size()); }
  double Weight(int row) const override { return rows_[static_cast<size_t>(row)].weight; }
  bool Header(int row) const override { return rows_[static_cast<size_t>(row)].header; }
  const std::vector<Cell>& Cells(int row) const override {
    return rows_[static_cast<size_t>(row)].cells;
  }
  double Figures(int row, int cell) const override {
    return rows_[static_cast<size_t>(row)].facts[static_cast<size_t>(cell)].figures;
  }
  double Words(int row, int cell) const override {
    return rows_[static_cast<size_t>(row)].facts[static_cast<size_t>(cell)].words;
  }
  Laid At(int row, int cell, double width) override {
    const Row& read = rows_[static_cast<size_t>(row)];
    const size_t at = static_cast<size_t>(cell);
    const CellFact& fact = read.facts[at];
    const CellRecipe& recipe = read.recipe->cells[at];
    if (!LinesChangeAt(fact, width)) return {fact.height, fact.natural};
    const bool wrapped = fact.nowrap;
    const auto& blocks = wrapped ? recipe.wrapped : recipe.written;
    const auto& texts = wrapped ? read.wrapped[at] : read.written[at];
    Laid laid{recipe.verticalPadding, 0};
    for (size_t b = 0; b < blocks.size() && b < texts.size(); ++b) {
      const BlockLines lines = layout_.Lines(blocks[b], texts[b], width);
      laid.height += lines.height;
      laid.need = std::max(laid.need, lines.need);
    }
    return laid;
  }

  // Adds a row of its recipe, texts and cells as measured; false when they do not make its
  // blocks.
  bool Add(Row row, const QString& markup, const TextPlaces& texts, std::vector<CellFact> facts) {
    const RowRecipe& recipe = row.own ? *row.own : *row.recipe;
    row.recipe = &recipe;
    row.facts = std::move(facts);
    if (row.facts.size() != recipe.cells.size()) return false;
    for (const CellRecipe& cell : recipe.cells) {
      row.cells.push_back({cell.column, cell.span});
      std::vector<BlockText> written, wrapped;
      for (const BlockRecipe& block : cell.written) {
        BlockText text;
        if (!BuildBlock(block, markup, texts, text)) return false;
        written.push_back(std::move(text));
      }
      for (const BlockRecipe& block : cell.wrapped) {
        BlockText text;
        if (!BuildBlock(block, markup, texts, text)) return false;
        wrapped.push_back(std::move(text));
      }
      row.written.push_back(std::move(written));
      row.wrapped.push_back(std::move(wrapped));
    }
    rows_.push_back(std::move(row));
    return true;
  }

 private:
  std::vector<Row> rows_;
  CellLayout layout_;
};

PagedReport::PagedReport(std::unique_ptr<QTextDocument> document) : whole_(std::move(document)) {}

PagedReport::PagedReport(ReportParts parts, const QPageLayout& layout, int pagedFrom)
    : parts_(std::move(parts)), filled_(true), layout_(layout), pagedFrom_(pagedFrom) {}

PagedReport::~PagedReport() = default;
PagedReport::PagedReport(PagedReport&&) noexcept = default;
PagedReport& PagedReport::operator=(PagedReport&&) noexcept = default;

bool PagedReport::Repaginate(const QPageLayout& layout, const Progress& progress) {
  if (parts_.head.isEmpty() && parts_.rows.isEmpty() && parts_.tail.isEmpty()) {
    // A report made from a document: its pagination is the document's page size, given back at
    // once.
    const QPageLayout had = layout_;
    if (Paginate(layout, progress)) return true;
    Paginate(had);
    return false;
  }
  // The new pages are planned by a report of the same parts on the side; this one keeps its
  // pages (and the page documents made) until that is done.
  PagedReport fresh(parts_, layout, pagedFrom_);
  if (!fresh.Paginate(layout, progress)) return false;
  *this = std::move(fresh);
  return true;
}

bool PagedReport::Paginate(const QPageLayout& layout, const Progress& progress) {
  const bool done = PaginateFor(layout, progress);
#ifdef __GLIBC__
  // The heap keeps what the pagination's work took and gave back (tens of megabytes for a long
  // report): given back to the system once it is done.
  malloc_trim(0);
#endif
  return done;
}

bool PagedReport::PaginateFor(const QPageLayout& layout, const Progress& progress) {
  layout_ = layout;
  documents_.clear();
  cache_.clear();
  scale_ = 1;
  pagesLaidOut_ = pagesLaidOutAgain_ = 0;
  widths_.clear();
  wrapped_.clear();
  columns_ = Columns::kWhole;
  rowsLaidOutAgain_ = 0;
  const int rows = static_cast<int>(parts_.rows.size());
  const auto [bodyEnd, tableStart] = HeadPlaces(parts_.head);
  continuation_.clear();
  if (bodyEnd >= 0) {
    continuation_ = parts_.head.left(bodyEnd);
    if (tableStart >= 0) continuation_ += parts_.head.mid(tableStart);
  }
  auto whole = [&]() {
    if (progress && !progress(0, 1)) return false;
    widths_.clear();
    wrapped_.clear();
    columns_ = Columns::kWhole;
    PaginateReport(Whole(), layout_);
    return !progress || progress(1, 1);
  };
  if (rows <= pagedFrom_ || tableStart < 0) return whole();
  drawnHead_ = parts_.head;
  drawnContinuation_ = continuation_;
  whole_.reset();
  Pagination p(rows, progress);
  {
    // The rows' table: the last of the head's tables as read, and its header rows.
    QTextDocument head;
    head.setHtml(parts_.head);
    QList<QTextTable*> tables;
    CollectTables(head.rootFrame(), tables);
    headTable_ = static_cast<int>(tables.size()) - 1;
    if (headTable_ < 0 || !ReadHeader(p)) return whole();
  }
  const int batches = (rows + kBatchRows - 1) / kBatchRows;
  p.total = 1 + 3 * batches + 1;
  if (!p.Step() || !ScanRows(p)) return false;
  if (p.whole) return whole();
  if (!MeasureRows(p)) return false;
  if (p.whole) return whole();
  for (int round = 0;; ++round) {
    if (!ChooseColumnWidths(p) || !LayOutRows(p)) return false;
    if (p.whole) return whole();
    bool refit = false;
    for (size_t c = 0; c < p.wider.size() && c < widths_.size(); ++c) {
      if (p.wider[c] > widths_[c] + 0.5) {
        // Qt holds a letter wider than measured: the column takes it from now on.
        p.needs.letters[c] = std::max(p.needs.letters[c], p.wider[c]);
        refit = true;
      }
    }
    if (!refit || round == kMostRefits) break;
    rowsLaidOutAgain_ += rows;
  }
  if (!MeasureHeads(p)) return false;
  if (p.whole) return whole();
  return !progress || progress(p.total, p.total);
}

bool PagedReport::ReadHeader(Pagination& p) {
  // The continuation alone: the rows' table opened with its header rows, laid out in open
  // columns, tells the table's columns, what it has beside them, the width it asks, and the header
  // rows' cells.
  const auto document = Measuring(continuation_, false);
  QTextTable* table = TableOf(*document, 0);
  if (table == nullptr) return false;
  p.headerRows = table->rows();
  p.columns = table->columns();
  LayOutOpen(*document, table);
  const double open = OpenWidth(table->columns());
  p.around = document->documentLayout()->frameBoundingRect(table).width() - open * table->columns();
  p.asked = table->format().width();
  p.needs = NoNeeds(p.columns);
  if (p.headerRows == 0) return true;
  if (!ReadRecipe(*document, table, 0, p.headerRows, open, 0, p.header)) return false;
  const auto wrapped = Measuring(
      WithCellsWrapping(continuation_, HeadPlaces(continuation_).second, AllPlaces(p.header)),
      false);
  if (QTextTable* wrappedTable = TableOf(*wrapped, 0)) ReadWrapped(wrappedTable, 0, 0, p.header);
  CellLayout cells;
  return MeasureCells(p.header, QString(), {}, cells, true, &p.headerFacts, p.needs);
}

bool PagedReport::ScanRows(Pagination& p) {
  // Each row's form and texts; then each form's probe.
  const int rows = p.rows;
  p.formOf.assign(static_cast<size_t>(rows), -1);
  p.texts.assign(static_cast<size_t>(rows), {});
  p.tableRows.assign(static_cast<size_t>(rows), 1);
  const StyleNames names(parts_.head);
  const int batches = (rows + kBatchRows - 1) / kBatchRows;
  // The forms in the order met, and the table rows each makes.
  std::map<QString, int> known;
  std::vector<QString> distinct;
  std::vector<int> formRows;
  if (!RunJobs(
          batches,
          [&](int k, CellLayout&) {
            for (int row = k * kBatchRows; row < std::min(rows, (k + 1) * kBatchRows); ++row) {
              ScannedRow scanned = ScanRow(parts_.rows.at(row), names);
              p.tableRows[static_cast<size_t>(row)] = scanned.tableRows;
              if (scanned.ownForm) continue;
              const auto [it, added] =
                  known.emplace(std::move(scanned.form), static_cast<int>(distinct.size()));
              if (added) {
                distinct.push_back(it->first);
                formRows.push_back(scanned.tableRows);
              }
              p.formOf[static_cast<size_t>(row)] = it->second;
              p.texts[static_cast<size_t>(row)] = std::move(scanned.texts);
            }
          },
          [&p] { return p.Step(); })) {
    return false;
  }
  for (int row = 0; row < rows; ++row) {
    if (p.tableRows[static_cast<size_t>(row)] < 1) {
      p.whole = true;  // a row of no table row of its own
      return true;
    }
  }
  // Each form's probe, as written and with every cell wrapped; a form Qt does not read as
  // expected (a mark of a text lost, a table within a cell) leaves its rows to be read whole. Of
  // many forms, one of a single row is read with that row (its rows read whole, fifty to a
  // document, cost Qt less than a probe each).
  std::vector<int> uses(distinct.size(), 0);
  for (const int form : p.formOf) {
    if (form >= 0) ++uses[static_cast<size_t>(form)];
  }
  const bool many = distinct.size() > kProbedForms;
  p.forms.assign(distinct.size(), {});
  p.firstForms.assign(distinct.size(), {});
  std::vector<bool> usable(distinct.size(), false);
  p.total += static_cast<int>(distinct.size()) / kProbesPerStep;
  for (size_t f = 0; f < distinct.size(); ++f) {
    if ((f + 1) % kProbesPerStep == 0 && !p.Step()) return false;
    if (many && uses[f] < 2) continue;
    // The probe is read where most rows stand, after another row (the probe once more before
    // it): a style may set the first row under the header apart, as "thead + tr td" does, or
    // every row after another, as "tr + tr td" does.
    const QString probe = ProbeMarkup(distinct[f]);
    const int texts = static_cast<int>(distinct[f].count(kSlot));
    const auto document = Measuring(continuation_ + probe + probe, false);
    QTextTable* table = TableOf(*document, 0);
    const int made = formRows[f];
    const int at = p.headerRows + made;
    if (table == nullptr || table->rows() != at + made || table->columns() > p.columns) {
      p.whole = true;  // the rows are not rows of the head's table as counted
      return true;
    }
    LayOutOpen(*document, table);
    RowRecipe& recipe = p.forms[f];
    if (!ReadRecipe(*document, table, at, made, OpenWidth(table->columns()), texts, recipe)) {
      continue;
    }
    recipe.columns = p.columns;
    if (std::any_of(recipe.cells.begin(), recipe.cells.end(),
                    [](const CellRecipe& cell) { return cell.opaque; })) {
      continue;
    }
    RowRecipe first;
    if (!ReadRecipe(*document, table, p.headerRows, made, OpenWidth(table->columns()), texts,
                    first) ||
        first.cells.size() != recipe.cells.size()) {
      continue;
    }
    first.columns = p.columns;
    const bool firstApart = !ReadAlike(first, recipe);
    const QString wrappedProbe = WithCellsWrapping(probe, -1, AllPlaces(recipe));
    const auto wrapped = Measuring(continuation_ + wrappedProbe + wrappedProbe, false);
    if (QTextTable* wrappedTable = TableOf(*wrapped, 0);
        wrappedTable != nullptr && wrappedTable->rows() == table->rows()) {
      ReadWrapped(wrappedTable, at, texts, recipe);
      if (firstApart) ReadWrapped(wrappedTable, p.headerRows, texts, first);
    }
    if (firstApart) p.firstForms[f] = std::move(first);
    usable[f] = true;
  }
  for (int row = 0; row < rows; ++row) {
    int& form = p.formOf[static_cast<size_t>(row)];
    if (form >= 0 && !usable[static_cast<size_t>(form)]) form = -1;
    if (form < 0) p.texts[static_cast<size_t>(row)].clear();
  }
  return true;
}

bool PagedReport::MeasureRows(Pagination& p) {
  // Every row's cells measured: a row of a form from the form's recipe and its
  // texts; a row read whole from Qt's reading of it (fifty to a document, as written and with
  // every cell wrapped, in open columns).
  const int rows = p.rows;
  p.facts.assign(static_cast<size_t>(rows), {});
  const int batches = (rows + kBatchRows - 1) / kBatchRows;
  return RunJobs(
      batches,
      [&](int k, CellLayout& cells) {
        std::vector<int> own;
        std::vector<CellFact> firstFacts;
        for (int row = k * kBatchRows; row < std::min(rows, (k + 1) * kBatchRows); ++row) {
          const int form = p.formOf[static_cast<size_t>(row)];
          if (form < 0 || !MeasureCells(p.forms[static_cast<size_t>(form)], parts_.rows.at(row),
                                        p.texts[static_cast<size_t>(row)], cells, false,
                                        &p.facts[static_cast<size_t>(row)], p.needs)) {
            p.facts[static_cast<size_t>(row)].clear();
            own.push_back(row);
            continue;
          }
          // Where it reads otherwise as the first row under the header, its cells there too: the
          // widest of its lines, words and figures in either place are the cell's.
          const RowRecipe& first = p.firstForms[static_cast<size_t>(form)];
          std::vector<CellFact>& facts = p.facts[static_cast<size_t>(row)];
          if (!first.cells.empty() &&
              MeasureCells(first, parts_.rows.at(row), p.texts[static_cast<size_t>(row)], cells,
                           false, &firstFacts, p.needs) &&
              firstFacts.size() == facts.size()) {
            for (size_t c = 0; c < facts.size(); ++c) {
              facts[c].natural = std::max(facts[c].natural, firstFacts[c].natural);
              facts[c].words = std::max(facts[c].words, firstFacts[c].words);
              facts[c].figures = std::max(facts[c].figures, firstFacts[c].figures);
            }
          }
          firstFacts.clear();
        }
        if (!own.empty() && !MeasureOwnRows(p, own, cells)) p.whole = true;
      },
      [&p] { return p.Step(); });
}

std::vector<std::unique_ptr<RowRecipe>> PagedReport::OwnRecipes(
    const Pagination& p, const std::vector<int>& rows) const {
  // The rows after the first of them once more, each read where most rows stand: after another
  // row.
  std::vector<std::unique_ptr<RowRecipe>> recipes;
  const int leadIn = p.tableRows[static_cast<size_t>(rows.front())];
  QString html = continuation_ + parts_.rows.at(rows.front());
  int expected = p.headerRows + leadIn;
  for (const int row : rows) {
    html += parts_.rows.at(row);
    expected += p.tableRows[static_cast<size_t>(row)];
  }
  const auto document = Measuring(html, false);
  QTextTable* table = TableOf(*document, 0);
  if (table == nullptr || table->rows() != expected) return recipes;
  LayOutOpen(*document, table);
  const double open = OpenWidth(table->columns());
  int at = p.headerRows + leadIn;
  QString wrappedHtml = continuation_;
  for (const int row : rows) {
    auto recipe = std::make_unique<RowRecipe>();
    const int made = p.tableRows[static_cast<size_t>(row)];
    if (!ReadRecipe(*document, table, at, made, open, 0, *recipe)) return {};
    recipe->columns = p.columns;
    const QString wrappedRow = WithCellsWrapping(parts_.rows.at(row), -1, AllPlaces(*recipe));
    if (recipes.empty()) wrappedHtml += wrappedRow;
    wrappedHtml += wrappedRow;
    recipes.push_back(std::move(recipe));
    at += made;
  }
  const auto wrapped = Measuring(wrappedHtml, false);
  QTextTable* wrappedTable = TableOf(*wrapped, 0);
  if (wrappedTable != nullptr && wrappedTable->rows() == expected) {
    at = p.headerRows + leadIn;
    for (size_t i = 0; i < rows.size(); ++i) {
      ReadWrapped(wrappedTable, at, 0, *recipes[i]);
      at += p.tableRows[static_cast<size_t>(rows[i])];
    }
  }
  return recipes;
}

bool PagedReport::MeasureOwnRows(Pagination& p, const std::vector<int>& rows,
                                 CellLayout& cells) const {
  const std::vector<std::unique_ptr<RowRecipe>> recipes = OwnRecipes(p, rows);
  if (recipes.size() != rows.size()) return false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = rows[i];
    std::vector<CellFact>& facts = p.facts[static_cast<size_t>(row)];
    facts.clear();
    if (!MeasureCells(*recipes[i], QString(), {}, cells, false, &facts, p.needs)) {
      cells.Forget();
      return false;
    }
    // Told apart from every other row: a row read whole is laid out whole by Qt.
    for (CellFact& fact : facts)
      Fold(fact.shape, 0x8000000000000000ull | static_cast<uint64_t>(row));
  }
  cells.Forget();  // the recipes are gone
  return true;
}

bool PagedReport::ChooseColumnWidths(Pagination& p) {
  // The sample: the header's rows, and every row of a short report, else rows spread over it
  // (each standing for its share) with those of the widest lines in each column.
  Sample sample;
  if (p.headerRows > 0) {
    Sample::Row header;
    header.header = true;
    header.recipe = &p.header;
    sample.Add(std::move(header), QString(), {}, p.headerFacts);
  }
  std::set<int> chosen;
  const int rows = p.rows;
  if (rows <= kSampleRows) {
    for (int row = 0; row < rows; ++row) chosen.insert(row);
  } else {
    // Spread by multiples of the golden ratio rather than every n-th row: a period of the rows'
    // data (a long name on every tenth point, a beacon on every eleventh leg) never lines up
    // with it, as it does with a step of 4 or 40, which would leave every such row out.
    constexpr double kGolden = 0.6180339887498949;
    for (int k = 0; k < kSampleRows; ++k) {
      const double at = std::fmod(k * kGolden, 1.0) * rows;
      chosen.insert(std::min(rows - 1, static_cast<int>(at)));
    }
  }
  const double weight = static_cast<double>(rows) / static_cast<double>(chosen.size());
  std::vector<std::pair<float, int>> widest(static_cast<size_t>(p.columns), {-1.0f, -1});
  for (int row = 0; rows > kSampleRows && row < rows; ++row) {
    for (const CellFact& fact : p.facts[static_cast<size_t>(row)]) {
      auto& most = widest[std::min<size_t>(fact.column, widest.size() - 1)];
      if (fact.natural > most.first) most = {fact.natural, row};
    }
  }
  std::set<int> extremes;
  for (const auto& [natural, row] : widest) {
    if (row >= 0 && chosen.count(row) == 0) extremes.insert(row);
  }
  const auto add = [&](int row, double rowWeight) {
    Sample::Row read;
    read.weight = rowWeight;
    const int form = p.formOf[static_cast<size_t>(row)];
    if (form >= 0) {
      read.recipe = &p.forms[static_cast<size_t>(form)];
      sample.Add(std::move(read), parts_.rows.at(row), p.texts[static_cast<size_t>(row)],
                 p.facts[static_cast<size_t>(row)]);
      return;
    }
    std::vector<std::unique_ptr<RowRecipe>> own = OwnRecipes(p, {row});
    if (own.size() != 1) return;
    read.own = std::move(own.front());
    sample.Add(std::move(read), QString(), {}, p.facts[static_cast<size_t>(row)]);
  };
  for (const int row : chosen) add(row, weight);
  for (const int row : extremes) add(row, 1);
  const double pageWidth = PageSize().width();
  double wanted = 0;
  if (p.asked.type() == QTextLength::PercentageLength) {
    wanted = pageWidth * p.asked.rawValue() / 100 - p.around;
  } else if (p.asked.type() == QTextLength::FixedLength) {
    wanted = p.asked.rawValue() - p.around;
  }
  const double room = pageWidth - p.around;
  // Every need counts: a word, figure or picture wider than the page can give breaks or is cut
  // within its column, which starts from its widest line like every other.
  const ChosenWidths chosenWidths =
      ChooseWidths(p.needs, room, wanted, PageSize().height(), sample);
  widths_ = chosenWidths.widths;
  switch (LieOf(p.needs, widths_, room)) {
    case ColumnsLie::kWhole:
      columns_ = Columns::kWhole;
      break;
    case ColumnsLie::kWordsBroken:
      columns_ = Columns::kWordsBroken;
      break;
    case ColumnsLie::kCut:
      columns_ = Columns::kCut;
      break;
  }
  // A cell that never wraps, narrower than its line, is given white-space: normal: its lines
  // wrap at its blanks (and its words break where they must).
  const auto wraps = [&](const CellFact& fact) {
    return WrappedAt(fact, SpanWidth(widths_, fact.column, fact.span));
  };
  p.headerWrapped.clear();
  for (const CellFact& fact : p.headerFacts) {
    if (wraps(fact)) p.headerWrapped.push_back({fact.tableRow, fact.place});
  }
  wrapped_.clear();
  for (int row = 0; row < rows; ++row) {
    CellPlaces places;
    for (const CellFact& fact : p.facts[static_cast<size_t>(row)]) {
      if (wraps(fact)) places.push_back({fact.tableRow, fact.place});
    }
    if (!places.empty()) wrapped_[row] = std::move(places);
  }
  drawnHead_ = WithCellsWrapping(parts_.head, HeadPlaces(parts_.head).second, p.headerWrapped);
  drawnContinuation_ =
      WithCellsWrapping(continuation_, HeadPlaces(continuation_).second, p.headerWrapped);
  return p.Step();
}

bool PagedReport::LayOutRows(Pagination& p) {
  // Each row's cells at the widths: a cell no narrower than its lines keeps them; another is laid
  // out at its width. Rows of one form whose cells have lines of the same count and heights have
  // one height: Qt lays out one row of each such kind, and each row read whole, fifty to a
  // document at the widths, which gives the rows' heights.
  const int rows = p.rows;
  const int batches = (rows + kBatchRows - 1) / kBatchRows;
  std::vector<uint64_t> kind(static_cast<size_t>(rows), 0);
  const auto kindOf = [&](int row, CellLayout& cells) {
    const int form = p.formOf[static_cast<size_t>(row)];
    uint64_t hash = kShapeBasis;
    Fold(hash, static_cast<uint64_t>(static_cast<int64_t>(form)));
    const std::vector<CellFact>& facts = p.facts[static_cast<size_t>(row)];
    BlockText text;
    for (size_t i = 0; i < facts.size(); ++i) {
      const CellFact& fact = facts[i];
      const double width = SpanWidth(widths_, fact.column, fact.span);
      if (form < 0 || !LinesChangeAt(fact, width)) {
        Fold(hash, fact.shape);
        continue;
      }
      const CellRecipe& cell = p.forms[static_cast<size_t>(form)].cells[i];
      Fold(hash, 0x5a5a5a5a5a5a5a5aull);  // laid out at its width
      for (const BlockRecipe& block : fact.nowrap ? cell.wrapped : cell.written) {
        BuildBlock(block, parts_.rows.at(row), p.texts[static_cast<size_t>(row)], text);
        Fold(hash, cells.Lines(block, text, width).shape);
      }
    }
    return hash;
  };
  if (!RunJobs(
          batches,
          [&](int k, CellLayout& cells) {
            for (int row = k * kBatchRows; row < std::min(rows, (k + 1) * kBatchRows); ++row) {
              kind[static_cast<size_t>(row)] = kindOf(row, cells);
            }
          },
          [&p] { return p.Step(); })) {
    return false;
  }
  p.pitch.assign(static_cast<size_t>(rows), 0.0);
  p.wider.assign(static_cast<size_t>(p.columns), 0.0);
  // The first row of each kind, laid out by Qt.
  std::map<uint64_t, int> first;
  std::vector<int> laid;
  for (int row = 0; row < rows; ++row) {
    if (first.emplace(kind[static_cast<size_t>(row)], row).second) laid.push_back(row);
  }
  const int docs = (static_cast<int>(laid.size()) + kBatchRows - 1) / kBatchRows;
  p.total += docs;
  if (!RunJobs(
          docs,
          [&](int k, CellLayout&) {
            const std::vector<int> batch(
                laid.begin() + k * kBatchRows,
                laid.begin() + std::min<qsizetype>(laid.size(), (k + 1) * kBatchRows));
            std::vector<double> wider;
            if (!LayOutBatch(p, batch, wider)) {
              p.whole = true;
              return;
            }
            for (size_t c = 0; c < wider.size() && c < p.wider.size(); ++c) {
              p.wider[c] = std::max(p.wider[c], wider[c]);
            }
          },
          [&p] { return p.Step(); })) {
    return false;
  }
  // Every row takes the height of the row of its kind Qt laid out (the first of its kind, which
  // has its own).
  for (int row = 0; row < rows; ++row) {
    p.pitch[static_cast<size_t>(row)] =
        p.pitch[static_cast<size_t>(first.at(kind[static_cast<size_t>(row)]))];
  }
  return true;
}

bool PagedReport::LayOutBatch(Pagination& p, const std::vector<int>& rows,
                              std::vector<double>& wider) const {
  // The continuation, the first row once more before the rows (so that each row is measured
  // where most rows stand, after another row: a style may set the first row under the header
  // apart, as "thead + tr td" does), the rows, and the last row once more (the row after it
  // tells where it ends), as drawn at the widths.
  QString html = drawnContinuation_ + DrawnRow(rows.front());
  const int leadIn = p.tableRows[static_cast<size_t>(rows.front())];
  int expected = p.headerRows + leadIn;
  for (const int row : rows) {
    html += DrawnRow(row);
    expected += p.tableRows[static_cast<size_t>(row)];
  }
  html += DrawnRow(rows.back());
  expected += p.tableRows[static_cast<size_t>(rows.back())];
  const auto document = Measuring(html, false);
  QTextTable* table = TableOf(*document, 0);
  if (table == nullptr || table->rows() != expected) return false;
  WithWidths(*document, 0, widths_);
  LayOut(*document, PageSize().width());
  RowPlaces places(*document, table);
  int at = p.headerRows + leadIn;
  double top = places.Top(at);
  for (const int row : rows) {
    at += p.tableRows[static_cast<size_t>(row)];
    const double next = places.Top(at);
    p.pitch[static_cast<size_t>(row)] = next - top;
    top = next;
  }
  // Columns Qt made wider than given (a letter wider than measured): each header cell's first
  // line as wide as its column less what is beside it; without a header, from where the first
  // row's cells' texts start.
  wider.assign(static_cast<size_t>(table->columns()), 0.0);
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  std::vector<double> lefts;
  for (int column = 0; column < table->columns(); ++column) {
    const QTextTableCell cell = table->cellAt(p.headerRows, column);
    if (cell.row() != p.headerRows || cell.column() != column || cell.columnSpan() != 1) {
      lefts.clear();
      break;
    }
    lefts.push_back(layout->blockBoundingRect(cell.begin().currentBlock()).left());
  }
  double given = 0;
  for (double width : widths_) given += width;
  const double excess = layout->frameBoundingRect(table).width() - p.around - given;
  if (excess > 0.5 && lefts.size() == static_cast<size_t>(table->columns()) && lefts.size() > 1) {
    double between = std::numeric_limits<double>::max();
    for (size_t c = 0; c + 1 < lefts.size(); ++c) {
      between = std::min(between, lefts[c + 1] - lefts[c] - widths_[c]);
    }
    for (size_t c = 0; c + 1 < lefts.size(); ++c) {
      const double taken = lefts[c + 1] - lefts[c] - between;
      if (taken > widths_[c] + 0.5) wider[c] = taken;
    }
    if (std::all_of(wider.begin(), wider.end(), [](double w) { return w == 0; })) {
      wider.back() = widths_.back() + excess;  // the last column took it
    }
  }
  return true;
}

bool PagedReport::MeasureHeads(Pagination& p) {
  // The pages' heads at the widths, as Qt lays them out: the continuation with the first row
  // three times (where the rows start on a later page; what the first row under the header takes
  // beyond its height after another row; what the table has below the row after its last), and
  // with the first row and the tail (the tail's height below the table); the head with the first
  // row (where the rows start on page 1). Header rows that take more than half a page are not
  // repeated on later pages: they would leave the rows little room on every page (Qt's own layout
  // of a table repeats no header as tall as a page). The table's width as the page lays it out:
  // past the page, it is cut.
  const QString first = DrawnRow(0);
  const int made = p.tableRows[0];
  const double height = PageSize().height();
  laterHeaderRows_ = p.headerRows;
  headerTallerThanPage_ = false;
  for (;;) {
    const auto document = Measuring(drawnContinuation_ + first + first + first, false);
    WithWidths(*document, 0, widths_);
    LayOut(*document, PageSize().width());
    QTextTable* table = TableOf(*document, 0);
    if (table == nullptr || table->rows() != laterHeaderRows_ + 3 * made) {
      p.whole = true;
      return true;
    }
    RowPlaces places(*document, table);
    laterTop_ = places.Top(laterHeaderRows_);
    const double second = places.Top(laterHeaderRows_ + made);
    const double third = places.Top(laterHeaderRows_ + 2 * made);
    const double after = third - second;  // the row's height after another row
    firstExtra_ = (second - laterTop_) - after;
    const QRectF frame = document->documentLayout()->frameBoundingRect(table);
    // Below the last row's bottom; and below the top of a row after it, less the room between
    // two rows (whatever the last row's height, where a style sets rows apart by their place).
    belowLast_ = frame.bottom() - places.Bottom(laterHeaderRows_ + 2 * made, table->rows());
    below_ =
        belowLast_ - (third - places.Bottom(laterHeaderRows_ + made, laterHeaderRows_ + 2 * made));
    if (frame.width() > PageSize().width() + 0.01) columns_ = Columns::kCut;
    if (laterHeaderRows_ == 0 || laterTop_ <= height / 2) break;
    headerTallerThanPage_ = laterTop_ >= height;
    drawnContinuation_ = WithoutHeaderRows(drawnContinuation_);
    laterHeaderRows_ = 0;
  }
  {
    const auto document = Measuring(drawnContinuation_ + first + parts_.tail, false);
    WithWidths(*document, 0, widths_);
    LayOut(*document, PageSize().width());
    QTextTable* table = TableOf(*document, 0);
    const double tableEnd =
        table != nullptr ? document->documentLayout()->frameBoundingRect(table).bottom() : 0;
    tail_ = std::max(0.0, document->documentLayout()->documentSize().height() - tableEnd);
  }
  {
    const auto document =
        LaidOut(drawnHead_ + first, layout_, headTable_, widths_, false, headerTallerThanPage_);
    QTextTable* table = TableOf(*document, headTable_);
    if (table == nullptr || table->rows() != p.headerRows + made) {
      p.whole = true;
      return true;
    }
    firstTop_ = RowPlaces(*document, table).Top(p.headerRows);
  }
  pitch_ = std::move(p.pitch);
  tableRows_ = std::move(p.tableRows);
  headerRows_ = p.headerRows;
  EstimateFrom(0);
  return p.Step();
}

std::pair<int, double> PagedReport::EstimatedEnd(int first, bool head) const {
  // The rows fit while the table, with what it has below its last row, ends within the page; the
  // first row under the header takes firstExtra_ more or less than after another row.
  const int rows = static_cast<int>(pitch_.size());
  const double height = PageSize().height();
  double bottom = (head ? std::fmod(firstTop_, height) : laterTop_) + firstExtra_;
  int end = first;
  while (end < rows &&
         bottom + scale_ * pitch_[static_cast<size_t>(end)] + below_ <= height + kTiny) {
    bottom += scale_ * pitch_[static_cast<size_t>(end)];
    ++end;
  }
  if (end == first && end < rows) {
    bottom += scale_ * pitch_[static_cast<size_t>(end)];  // a row taller than the room
    ++end;
  }
  return {end, bottom};
}

void PagedReport::EstimateFrom(size_t kept) {
  documents_.resize(kept);
  const int rows = static_cast<int>(pitch_.size());
  const double height = PageSize().height();
  int row = kept == 0 ? 0 : documents_.back().endRow;
  bool head = kept == 0;
  while (row < rows) {
    const auto [end, bottom] = EstimatedEnd(row, head);
    PageDocument page;
    page.firstRow = row;
    page.endRow = end;
    page.head = head;
    page.last = end == rows;
    // The page where the rows start (after a head taller than a page), and further pages for a
    // row taller than a page and for the tail.
    const double start = head ? std::floor(firstTop_ / height) : 0;
    const double past = bottom + below_ + (page.last ? tail_ : 0);
    page.pages = static_cast<int>(start + std::max(1.0, std::ceil((past - kTiny) / height)));
    documents_.push_back(page);
    row = end;
    head = false;
  }
}

// Of a page document laid out: the rows Qt lays wholly on the page where the first of them
// starts (a page that is all head before it comes first), that page (1-based), and where those
// rows start and end on the document.
struct PagedReport::RowsOnPage {
  int rows = 0;
  int page = 1;
  double top = 0, bottom = 0;
};

PagedReport::RowsOnPage PagedReport::RowsOn(QTextDocument& document,
                                            const PageDocument& page) const {
  const int count = page.endRow - page.firstRow;
  QTextTable* table = TableOf(document, page.head ? headTable_ : 0);
  const int header = page.head ? headerRows_ : laterHeaderRows_;
  // Where each of the rows starts among the table's rows.
  std::vector<int> at(static_cast<size_t>(count) + 1, header);
  for (int i = 0; i < count; ++i) {
    at[static_cast<size_t>(i) + 1] =
        at[static_cast<size_t>(i)] + tableRows_[static_cast<size_t>(page.firstRow + i)];
  }
  RowsOnPage on;
  if (table == nullptr || table->rows() < at.back()) {
    // Not the table counted (never so once paginated): the document as Qt lays it out.
    on.rows = count;
    on.page = document.pageCount();
    return on;
  }
  const double height = document.pageSize().height();
  RowPlaces places(document, table);
  on.top = places.Top(at.front());
  on.page = static_cast<int>(std::floor(on.top / height)) + 1;
  const double foot = on.page * height + kTiny;
  const double tableEnd = document.documentLayout()->frameBoundingRect(table).bottom();
  // Where the page's table would end after the first `rows` of them: the last one's bottom and
  // what the table has below its last row, or the table's end after the document's last row. It
  // grows with the rows; a row Qt splits at the page's foot ends on the next page.
  const auto end = [&](int rows) {
    return rows < count
               ? places.Bottom(at[static_cast<size_t>(rows) - 1], at[static_cast<size_t>(rows)]) +
                     belowLast_
               : tableEnd;
  };
  int low = 0, high = count;  // end(low) is within the page (none is), end(high + 1) past it
  while (low < high) {
    const int middle = (low + high + 1) / 2;
    if (end(middle) <= foot) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  on.rows = low;
  on.bottom = low == 0 ? on.top : end(low) - belowLast_;
  return on;
}

bool PagedReport::WordBroken(QTextDocument& document, const PageDocument& page, int rows) const {
  // A line of a row's cell that ends where Qt's line breaking finds no break: a word broken
  // between its letters. The header's captions may break.
  QTextTable* table = TableOf(document, page.head ? headTable_ : 0);
  if (table == nullptr) return false;
  const int header = page.head ? headerRows_ : laterHeaderRows_;
  int end = header;
  for (int i = 0; i < rows; ++i) end += tableRows_[static_cast<size_t>(page.firstRow + i)];
  for (int row = header; row < std::min(end, table->rows()); ++row) {
    for (int column = 0; column < table->columns(); ++column) {
      const QTextTableCell cell = table->cellAt(row, column);
      if (cell.row() != row || cell.column() != column) continue;
      for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        const QTextLayout* lines = block.isValid() ? block.layout() : nullptr;
        if (lines == nullptr || lines->lineCount() < 2) continue;
        const QString text = block.text();
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        for (int line = 0; line + 1 < lines->lineCount(); ++line) {
          const QTextLine laid = lines->lineAt(line);
          const int at = laid.textStart() + laid.textLength();
          if (at <= 0 || at >= text.size()) continue;
          breaks.setPosition(at);
          if (!breaks.isAtBoundary()) return true;
        }
      }
    }
  }
  return false;
}

bool PagedReport::TrimRows(QTextDocument& document, const PageDocument& page, int keep) const {
  QTextTable* table = TableOf(document, page.head ? headTable_ : 0);
  if (table == nullptr) return false;
  int at = page.head ? headerRows_ : laterHeaderRows_;
  for (int i = 0; i < keep; ++i) at += tableRows_[static_cast<size_t>(page.firstRow + i)];
  if (at >= table->rows()) return false;
  table->removeRows(at, table->rows() - at);
  document.pageCount();  // lays it out
  return true;
}

void PagedReport::LayOutPageDocument(int index) {
  // The page's document with a row more than estimated to fit, laid out by Qt: the page keeps
  // the rows Qt lays wholly on the page where they start, in a document of those rows alone;
  // where they all fit, and more rows are left, more are taken; the block's last rows keep the
  // tail after them. A row taller than a page stands alone, on the pages Qt gives it.
  const PageDocument estimated = documents_[static_cast<size_t>(index)];
  const int rows = static_cast<int>(pitch_.size());
  PageDocument page = estimated;
  // Two more where more than one page in ten so far held every row taken: where the estimate
  // falls a row short that often, a row's layout costs less than a second layout of the page.
  const int beyond = pagesLaidOutAgain_ * 10 > pagesLaidOut_ ? 2 : 1;
  int end = std::min(rows, EstimatedEnd(page.firstRow, page.head).first + beyond);
  std::unique_ptr<QTextDocument> document;
  RowsOnPage on;
  bool movedTable = false, again = false;
  ++pagesLaidOut_;
  for (;;) {
    page.endRow = end;
    page.last = end == rows;
    document = LaidOutPage(page);
    on = RowsOn(*document, page);
    if (on.rows == 0 && page.head && !movedTable) {
      // Not even the first row whole below the head: the table from the next page on, so that
      // its header never stands alone at a page's foot; unless the row is whole on no page, when
      // it follows the head as Qt lays it out.
      movedTable = true;
      page.tableOnNewPage = true;
      continue;
    }
    if (on.rows == 0) page.tableOnNewPage = false;
    const int taken = end - page.firstRow;
    if (on.rows < taken || page.last) break;
    if (!again) ++pagesLaidOutAgain_;
    again = true;
    // All fit: more rows, as many as Qt's heights of these leave room for, and one.
    const double each = (on.bottom - on.top) / taken;
    const double room = on.page * PageSize().height() - on.bottom - belowLast_;
    const int more = each > 0 ? static_cast<int>(room / each) : taken;
    end = std::min(rows, end + std::max(1, more) + 1);
  }
  if (on.rows < end - page.firstRow) {
    // The rows after those kept taken out of the document (its markup is not read again), or,
    // after the tail, a document of the rows kept.
    const int keep = std::max(on.rows, 1);
    const bool trimmed = !page.last && TrimRows(*document, page, keep);
    page.endRow = page.firstRow + keep;
    page.last = page.endRow == rows;
    if (!trimmed) document = LaidOutPage(page);
    // Qt lays these rows out as it did among more (but for a column one of those made wider):
    // the document ends on the rows' page; where it does not, it keeps the rows Qt lays wholly
    // there now.
    while (page.endRow - page.firstRow > 1 && document->pageCount() > on.page) {
      const int fewer =
          std::clamp(RowsOn(*document, page).rows, 1, page.endRow - page.firstRow - 1);
      page.endRow = page.firstRow + fewer;
      if (!TrimRows(*document, page, fewer)) document = LaidOutPage(page);
    }
  }
  page.pages = document->pageCount();
  page.laidOut = true;
  // The estimate learns how Qt's heights of these rows compare with it.
  double estimate = 0;
  for (int row = page.firstRow; row < page.endRow; ++row) {
    estimate += pitch_[static_cast<size_t>(row)];
  }
  if (on.rows == page.endRow - page.firstRow && estimate > 0 && on.bottom > on.top) {
    // From the rows' top to where a row after them would start.
    const double laid = on.bottom + (belowLast_ - below_) - on.top - firstExtra_;
    scale_ = std::clamp(laid / estimate, 0.25, 4.0);
  }
  bool changed = page.endRow != estimated.endRow || page.pages != estimated.pages;
  if (columns_ == Columns::kWhole && WordBroken(*document, page, page.endRow - page.firstRow)) {
    columns_ = Columns::kWordsBroken;
    changed = true;
  }
  documents_[static_cast<size_t>(index)] = page;
  cache_.remove_if([index](const auto& cached) { return cached.first == index; });
  if (page.endRow != estimated.endRow) {
    // The pages after it start elsewhere: estimated again.
    cache_.remove_if([index](const auto& cached) { return cached.first > index; });
    EstimateFrom(static_cast<size_t>(index) + 1);
  }
  cache_.emplace_front(index, std::move(document));
  if (cache_.size() > kCachedDocuments) cache_.pop_back();
  if (changed) ++pagesVersion_;
}

int PagedReport::PageCount() const {
  if (documents_.empty()) return whole_ ? whole_->pageCount() : 0;
  int pages = 0;
  for (const PageDocument& page : documents_) pages += page.pages;
  return pages;
}

QSizeF PagedReport::PageSize() const { return ReportPageSize(layout_); }

std::pair<int, int> PagedReport::Locate(int page) const {
  for (size_t index = 0; index < documents_.size(); ++index) {
    const int pages = documents_[index].pages;
    if (page <= pages) return {static_cast<int>(index), page};
    page -= pages;
  }
  return {-1, 0};
}

QString PagedReport::PageHtml(const PageDocument& page, bool drawn) const {
  QString html =
      page.head ? (drawn ? drawnHead_ : parts_.head) : (drawn ? drawnContinuation_ : continuation_);
  for (int i = page.firstRow; i < page.endRow; ++i) html += drawn ? DrawnRow(i) : parts_.rows.at(i);
  if (page.last) html += parts_.tail;
  return html;
}

QString PagedReport::DrawnRow(int row) const {
  const auto wrapped = wrapped_.find(row);
  return wrapped == wrapped_.end() ? parts_.rows.at(row)
                                   : WithCellsWrapping(parts_.rows.at(row), -1, wrapped->second);
}

std::unique_ptr<QTextDocument> PagedReport::LaidOutPage(const PageDocument& page) const {
  return LaidOut(PageHtml(page, true), layout_, page.head ? headTable_ : 0, widths_,
                 page.tableOnNewPage, page.head && headerTallerThanPage_);
}

QTextDocument& PagedReport::DocumentOf(int index) {
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->first == index) {
      cache_.splice(cache_.begin(), cache_, it);
      return *cache_.front().second;
    }
  }
  cache_.emplace_front(index, LaidOutPage(documents_[static_cast<size_t>(index)]));
  if (cache_.size() > kCachedDocuments) cache_.pop_back();
  return *cache_.front().second;
}

std::pair<QTextDocument*, int> PagedReport::PageSource(int page) {
  if (documents_.empty()) {
    if (page < 1 || page > PageCount()) return {nullptr, 0};
    return {whole_.get(), page};
  }
  // The page document it is in, laid out; laying it out may make the page another document's.
  // A document made again that Qt lays out on other pages than when its rows were chosen is laid
  // out anew.
  for (;;) {
    const auto [index, inDocument] = Locate(page);
    if (index < 0 || page < 1) return {nullptr, 0};
    const size_t at = static_cast<size_t>(index);
    if (documents_[at].laidOut && DocumentOf(index).pageCount() != documents_[at].pages) {
      documents_[at].laidOut = false;
    }
    if (!documents_[at].laidOut) {
      LayOutPageDocument(index);
      continue;
    }
    return {&DocumentOf(index), inDocument};
  }
}

bool PagedReport::CheckPages(const Progress& progress) {
  for (size_t index = 0; index < documents_.size(); ++index) {
    if (progress && !progress(static_cast<int>(index), static_cast<int>(documents_.size()))) {
      return false;
    }
    if (!documents_[index].laidOut) LayOutPageDocument(static_cast<int>(index));
  }
  return !progress ||
         progress(static_cast<int>(documents_.size()), static_cast<int>(documents_.size()));
}

void PagedReport::DrawPage(QPainter* painter, int page) {
  const auto [document, inDocument] = PageSource(page);
  if (document != nullptr) DrawDocumentPage(painter, *document, inDocument);
}

bool PagedReport::Print(QPagedPaintDevice* device, const Progress& progress, int fromPage,
                        int toPage) {
  if (documents_.empty()) {
    if (progress && !progress(0, 1)) return false;
    whole_->print(device);
    return !progress || progress(1, 1);
  }
  QPainter painter(device);
  const QSizeF size = PageSize();
  painter.scale(device->width() / size.width(), device->height() / size.height());
  // The pages are laid out as they are drawn, so that the count can change on the way (see
  // DrawPage): it is read again for each page.
  const int first = fromPage > 0 ? fromPage : 1;
  const auto last = [&] {
    return fromPage > 0 ? std::min(PageCount(), std::max(toPage, fromPage)) : PageCount();
  };
  int page = first;
  for (; page <= last(); ++page) {
    const int pages = std::max(0, last() - first + 1);
    if (progress && !progress(page - first, pages)) return false;
    if (page > first) device->newPage();
    DrawPage(&painter, page);
  }
  const int pages = std::max(0, page - first);
  return !progress || progress(pages, pages);
}

QTextDocument& PagedReport::Whole() {
  if (!whole_) {
    whole_ = MakeReportDocument(parts_.head + parts_.rows.join(QString()) + parts_.tail, layout_);
  }
  return *whole_;
}

PagedReport::RowsReading PagedReport::ReadingByRows() const {
  RowsReading reading;
  const int rows = static_cast<int>(parts_.rows.size());
  if (documents_.empty() || rows == 0) return reading;
  // The rows' table and the table the later documents open must both be outermost tables, so
  // that the rows' table is the head's last and the only one of a later document.
  const auto outermost = [](QTextTable* table) {
    for (QTextFrame* frame = table->parentFrame(); frame; frame = frame->parentFrame()) {
      if (qobject_cast<QTextTable*>(frame)) return false;
    }
    return true;
  };
  {
    QTextDocument head;
    head.setHtml(parts_.head);
    QTextTable* table = TableOf(head, headTable_);
    if (!table || !outermost(table)) return reading;
  }
  QTextDocument continuation;
  continuation.setHtml(continuation_);
  QList<QTextTable*> tables;
  CollectTables(continuation.rootFrame(), tables);
  if (tables.size() != 1 || !outermost(tables[0])) return reading;
  reading.repeatedRows = tables[0]->rows();
  reading.usable = true;
  return reading;
}

std::unique_ptr<QTextDocument> PagedReport::RowsDocument(int first, int end, bool tail) const {
  // Made as the whole document is, but never laid out.
  PageDocument page;
  page.firstRow = first;
  page.endRow = end;
  page.head = first == 0;
  page.last = tail;
  auto document = std::make_unique<QTextDocument>();
  document->setHtml(PageHtml(page, false));
  return document;
}

std::vector<std::pair<int, int>> PagedReport::PageRows() const {
  std::vector<std::pair<int, int>> rows;
  for (const PageDocument& page : documents_) rows.emplace_back(page.firstRow, page.endRow);
  return rows;
}

}  // namespace plotwise
