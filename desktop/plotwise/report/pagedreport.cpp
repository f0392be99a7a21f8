#include "report/pagedreport.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextLength>
#include <QTextOption>
#include <QTextTable>
#include <QTextTableFormat>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "report/columnwidths.h"
#include "report/htmlscan.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace plotwise {
namespace {

// The rows a measuring document holds: few enough that one is laid out in a few hundredths of a
// second (progress and Cancel answer at once, the work spreads over the threads) and that the
// documents the threads hold at once take a few megabytes each.
constexpr int kBatchRows = 50;
// Page documents kept for drawing again (the pages on the screen and a few around them).
constexpr size_t kCachedDocuments = 6;
// The rows planned between two reports of progress.
constexpr int kPlannedRowsPerStep = 2000;
// The rows of each cell's longest texts that the sample laying out the rows in open columns takes.
constexpr size_t kLongestRows = 3;
// A column's width in the documents that lay the rows out for their needs: far wider than any
// page (a few thousand units at most), so that no line wraps. Qt's layout counts in fixed point
// up to about 3.3e7 units: a table of very many columns gets less each.
constexpr double kOpenColumn = 16384;
constexpr double kLayoutReach = 2.0e7;
// What a cell needs when a line of it is too long to measure so: more than any page.
constexpr double kBeyondAnyPage = 1.0e7;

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

// The length of each cell's text in a row's markup (its characters, a run of blanks as one, an
// entity as one, the tags left out) and of its longest run of text between blanks, by the cell's
// place among the row's cells.
std::vector<std::pair<int, int>> CellTextLengths(const QString& html) {
  std::vector<std::pair<int, int>> cells;
  int depth = 0;  // of tables within the row
  qsizetype textFrom = -1;
  int run = 0;
  bool blank = false;
  const auto count = [&](qsizetype from, qsizetype to) {
    if (cells.empty() || from < 0) return;
    auto& [length, longest] = cells.back();
    for (qsizetype i = from; i < to; ++i) {
      const QChar c = html[i];
      if (c.isSpace()) {
        if (!blank) ++length;
        blank = true;
        run = 0;
        continue;
      }
      if (c == u'&') {
        const qsizetype semi = html.indexOf(u';', i);
        if (semi > i && semi < to && semi - i <= 8) i = semi;
      }
      blank = false;
      ++length;
      longest = std::max(longest, ++run);
    }
  };
  HtmlScan scan(html);
  while (const std::optional<HtmlTag> tag = scan.Next()) {
    count(textFrom, tag->start);
    textFrom = tag->end;
    if (tag->name == u"table") depth += tag->endTag ? -1 : 1;
    if (depth == 0 && !tag->endTag && (tag->name == u"td" || tag->name == u"th")) {
      cells.emplace_back(0, 0);
      run = 0;
      blank = false;
    }
  }
  count(textFrom, html.size());
  return cells;
}

// The table rows a row's markup opens: its <tr> tags outside any table of its own.
int TableRowsOf(const QString& html) {
  int rows = 0, depth = 0;
  HtmlScan scan(html);
  while (const std::optional<HtmlTag> tag = scan.Next()) {
    if (tag->name == u"table") depth += tag->endTag ? -1 : 1;
    if (tag->name == u"tr" && !tag->endTag && depth == 0) ++rows;
  }
  return rows;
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

std::unique_ptr<QTextDocument> LaidOut(const QString& html, const QPageLayout& layout,
                                       int tableIndex = -1,
                                       const std::vector<double>& widths = {}) {
  auto document = MakeReportDocument(html, layout);
  WithWidths(*document, tableIndex, widths);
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

// The tops of a laid-out table's rows: where its cells' texts start, less their top padding (the
// row's tallest cell, or any aligned to its top, lies right at the row's top). The padding of a
// cell is its own or the table's, read once for each format of cells.
class RowTops {
 public:
  RowTops(QTextDocument& document, QTextTable* table)
      : layout_(document.documentLayout()),
        table_(table),
        padding_(table->format().cellPadding()) {}

  double Top(int row) {
    double top = std::numeric_limits<double>::max();
    for (int column = 0; column < table_->columns(); ++column) {
      const QTextTableCell cell = table_->cellAt(row, column);
      if (cell.row() != row || cell.column() != column) continue;
      top = std::min(
          top, layout_->blockBoundingRect(cell.begin().currentBlock()).top() - TopPadding(cell));
    }
    return top;
  }

 private:
  double TopPadding(const QTextTableCell& cell) {
    const int index = cell.tableCellFormatIndex();
    const auto known = paddings_.find(index);
    if (known != paddings_.end()) return known->second;
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    const double padding =
        format.hasProperty(QTextFormat::TableCellTopPadding) ? format.topPadding() : padding_;
    paddings_.emplace(index, padding);
    return padding;
  }

  QAbstractTextDocumentLayout* layout_;
  QTextTable* table_;
  double padding_;
  std::map<int, double> paddings_;
};

// The widest line of a text laid out by Qt's text layout in the font and formats of a block, its
// lines wrapped so and given that width.
double WidestLaidOutLine(const QTextBlock& block, const QString& text, QTextOption::WrapMode wrap,
                         double lineWidth) {
  QTextLayout layout(text, block.charFormat().font());
  layout.setFormats(block.textFormats());
  QTextOption option;
  option.setWrapMode(wrap);
  layout.setTextOption(option);
  double widest = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(lineWidth);
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return widest;
}

// The width of the widest of a block's runs of text between its blanks, once its cell wraps at
// them (a figure, a word of a name; a cell that never wraps holds no-break spaces where it had
// blanks): its text with a line break in place of each blank, with its formats, laid out by Qt's
// text layout. The widest line of a text without blanks, when it has none.
double WidestRun(const QTextBlock& block, double widestLine) {
  QString text = block.text();
  bool blanks = false;
  for (QChar& c : text) {
    if (c == QChar::Nbsp || c == u' ' || c == u'\t') {
      c = QChar::LineSeparator;
      blanks = true;
    }
  }
  if (!blanks) return widestLine;
  return WidestLaidOutLine(block, text, QTextOption::ManualWrap, kBeyondAnyPage);
}

// The width of the widest word of a block's text as Qt's line breaking finds its words: its text
// with its formats laid out by Qt's text layout, a word on each line, each as wide as a line needs
// it (the reach of its last letter included: Qt's own minimum width of a text leaves that out,
// and a column just that wide breaks the word).
double WidestWord(const QTextBlock& block) {
  return WidestLaidOutLine(block, block.text(), QTextOption::WordWrap, 0);
}

// Runs job(0) ... job(count - 1), each once, on the calling thread and on as many more threads
// as the machine runs at once (each job makes, lays out and reads QTextDocuments of its own:
// QTextDocument is reentrant). told() runs on the calling thread after each job ends, once a
// job; when it says false, no job starts after that, those running end, and the result is false.
bool RunJobs(int count, const std::function<void(int)>& job, const std::function<bool()>& told) {
  std::atomic<int> next{0}, ended{0};
  std::atomic<bool> stop{false};
  const auto work = [&] {
    for (int k = next.fetch_add(1); k < count && !stop.load(); k = next.fetch_add(1)) {
      job(k);
      ended.fetch_add(1);
    }
  };
  QThreadPool pool;
  const int helpers = std::max(0, std::min(count, QThread::idealThreadCount()) - 1);
  pool.setMaxThreadCount(std::max(1, helpers));
  for (int h = 0; h < helpers; ++h) pool.start(work);
  int toldOf = 0;
  bool stopped = false;
  const auto tell = [&] {
    while (!stopped && toldOf < ended.load()) {
      ++toldOf;
      if (!told()) {
        stopped = true;
        stop.store(true);
      }
    }
  };
  for (int k = next.fetch_add(1); k < count && !stop.load(); k = next.fetch_add(1)) {
    job(k);
    ended.fetch_add(1);
    tell();
  }
  pool.waitForDone();
  tell();
#ifdef __GLIBC__
  // Each thread's heap keeps what its documents took and gave back (tens of megabytes for a long
  // report): given back to the system now that the threads are done.
  malloc_trim(0);
#endif
  return !stopped;
}

}  // namespace

// A cell of a table row as Qt lays it out and applies its style to it, with what its columns need
// of width, in the units of their width together (its padding included).
struct PagedReport::Cell {
  quint8 tableRow = 0;  // among the table rows of its row (or of the header)
  quint8 place = 0;     // among the cells of its table row
  quint8 span = 1;
  quint16 column = 0;
  // Its widest line (or, `soft`, more than the widths it wrapped in); its widest word as Qt
  // wraps it (a line that never wraps whole); its widest run of text between blanks (a figure, a
  // word of a name); and its columns' width beyond its first line's (its padding and margins).
  float need = 0, word = 0, runs = 0, around = 0;
  bool soft = false;      // a line of it wrapped in the widths it was laid out at
  bool nowrap = false;    // a block of it never wraps
  bool wrapping = false;  // given white-space: normal where it was laid out
  bool frames = false;    // it holds a frame (a table of its own)
  bool single = true;     // one run of text on each line (a figure, a word): no blank
};

namespace {

// How far the columns give way when the page is too narrow for them, each tried when the one
// before does not fit.
enum Level {
  kAsWritten = 1,  // every cell as written: a cell that never wraps keeps its lines
  kWrapsAtBlanks,  // such a cell wider than its column wraps at its blanks; every word whole
  kWordsBreak,     // words break between letters, but figures (cells of one run) stay whole
  kFiguresBreak,   // figures break too: the columns share the page by their words' widths
  kPastThePage,    // not even a letter of each column fits: the table runs past the page
};

}  // namespace

// A measuring document's rows: some of the rows given, in order, laid out at the widths chosen
// (or, for a sample, in open columns).
struct PagedReport::Batch {
  std::vector<int> rows;
  bool ok = true;  // its table has the rows expected
  int columns = 0;
  // Of the first in open columns: the header rows' cells, what the table has beside its columns,
  // the width the template asks of the table.
  std::vector<Cell> header;
  double around = 0;
  QTextLength asked;
  // What the layout at the widths showed: columns Qt made wider than given, and how wide.
  std::map<int, double> wider;
};

// The state of one pagination, handed from step to step.
struct PagedReport::Pagination {
  Pagination(int rowCount, const Progress& told) : rows(rowCount), progress(told) {}

  const int rows;
  const Progress& progress;
  // The steps of the work (each batch of rows measured, the pages planned) and those done.
  int total = 0;
  int done = 0;
  int planning() const { return rows / kPlannedRowsPerStep + 1; }
  // Tells the progress of one step more, short of the end; false to cancel.
  bool Step() {
    ++done;
    return !progress || progress(std::min(done, total - 1), total);
  }

  int headerRows = 0;  // the rows' table's rows before the block's
  int columns = 0;
  // The table rows each row makes; each row's cells as last laid out, and whether it has been.
  std::vector<int> tableRows;
  std::vector<std::vector<Cell>> cells;
  std::vector<bool> known;
  std::vector<Cell> header;
  // Each row's height as last laid out: from its top to the next row's top.
  std::vector<double> pitch;
  // What the rows' table has beside its columns (borders, spacing, padding, margins), and the
  // width the template asks of it.
  double around = 0;
  QTextLength asked;
  // How far the columns give way; the least width Qt has shown each column to take; the cells
  // that kept from wrapping though given white-space: normal; the columns whose cells wrap.
  int level = kAsWritten;
  // The room the page leaves the columns over their count: an even share of it.
  double share = 0;
  std::vector<double> wider;
  std::set<std::pair<int, std::pair<int, int>>> unwrappable;  // the row (-1 header), the cell
  std::set<int> wrapColumns;
  CellPlaces headerWrapped;  // the header's cells given white-space: normal
  // Where the rows start on the first page and on later pages, and what the table has below the
  // top of the row after its last (its bottom border and what is around it).
  double firstTop = 0, laterTop = 0, below = 0;

  bool Wrappable(const Cell& cell, int row) const {
    return unwrappable.count({row, {cell.tableRow, cell.place}}) == 0;
  }
  // What a cell needs of its columns with its words whole: its widest word, or of one that never
  // wraps, its line (its runs once it may wrap at its blanks).
  double Words(const Cell& cell, int row) const {
    return cell.frames                                              ? cell.need
           : cell.wrapping || (cell.nowrap && Wrappable(cell, row)) ? cell.runs
                                                                    : cell.word;
  }
  // Whether a cell is a caption of the header that may break between letters at any level: it
  // gives way before any cell of the rows (a caption broken costs a line once a page, a word of
  // the rows a line on every row of its column). One that never wraps keeps its line until such
  // cells may wrap.
  bool Caption(const Cell& cell, int level, int row) const {
    return row < 0 && !cell.frames &&
           !(cell.nowrap && (level == kAsWritten || !Wrappable(cell, row)));
  }
  // What a cell of the row (-1: of the header) needs of its columns at a level.
  double Needs(const Cell& cell, int level, int row) const {
    const double floor = cell.around + 1;
    if (Caption(cell, level, row)) return floor;
    const double words = Words(cell, row);
    switch (level) {
      case kAsWritten:
        return cell.frames ? cell.need : cell.word;
      case kWrapsAtBlanks:
        return words;
      case kWordsBreak:
        // Words break, but a cell of words keeps half its room for them, or an even share of
        // the page when that is less: narrower, its text would run down a row a few letters a
        // line, and breaking figures too serves better.
        return cell.single || cell.frames ? words : std::max(floor, std::min(words / 2, share));
      default:
        return floor;
    }
  }
  // The width the widths give a cell's columns together.
  double Given(const Cell& cell, const std::vector<double>& widths) const {
    double sum = 0;
    for (int c = cell.column; c < cell.column + cell.span && c < static_cast<int>(widths.size());
         ++c) {
      sum += widths[static_cast<size_t>(c)];
    }
    return sum;
  }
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
  layout_ = layout;
  documents_.clear();
  plan_.clear();
  cache_.clear();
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
  headAlone_ = parts_.head.left(tableStart);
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
    QTextDocument opening;
    opening.setHtml(continuation_);
    QTextTable* table = TableOf(opening, 0);
    if (table == nullptr || headTable_ < 0) return whole();
    p.headerRows = table->rows();
  }
  // A sample of the rows in open columns tells the widths: the first rows, the last, and those
  // with the longest texts and runs of text in each cell (as their markup reads: the likeliest to
  // be the widest). Every row is then laid out at the widths, which tells whether they hold for
  // it.
  std::vector<int> sample;
  {
    std::set<int> chosen;
    for (int row = 0; row < std::min(rows, kBatchRows); ++row) chosen.insert(row);
    for (int row = std::max(0, rows - kBatchRows / 4); row < rows; ++row) chosen.insert(row);
    // Each cell's place: the rows of its longest texts and of its longest runs, longest first.
    std::vector<std::vector<std::pair<int, int>>> longest, runs;
    const auto keep = [](std::vector<std::pair<int, int>>& most, int length, int row) {
      const std::pair<int, int> entry{length, row};
      if (most.size() == kLongestRows && entry.first <= most.back().first) return;
      most.insert(std::upper_bound(most.begin(), most.end(), entry,
                                   [](const auto& a, const auto& b) { return a.first > b.first; }),
                  entry);
      if (most.size() > kLongestRows) most.pop_back();
    };
    for (int row = 0; row < rows; ++row) {
      const std::vector<std::pair<int, int>> cells = CellTextLengths(parts_.rows.at(row));
      if (longest.size() < cells.size()) {
        longest.resize(cells.size());
        runs.resize(cells.size());
      }
      for (size_t place = 0; place < cells.size(); ++place) {
        keep(longest[place], cells[place].first, row);
        keep(runs[place], cells[place].second, row);
      }
    }
    for (const auto* most : {&longest, &runs}) {
      for (const auto& place : *most) {
        for (const auto& [length, row] : place) chosen.insert(row);
      }
    }
    sample.assign(chosen.begin(), chosen.end());
  }
  const int sampleBatches = (static_cast<int>(sample.size()) + kBatchRows - 1) / kBatchRows;
  const int batches = (rows + kBatchRows - 1) / kBatchRows;
  p.total = 1 + sampleBatches + batches + p.planning();
  if (!p.Step() || !Measure(p, sample)) return false;
  if (p.columns == 0) return whole();  // the rows are no rows of the head's table as counted
  FitWidths(p);
  std::vector<int> all(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) all[static_cast<size_t>(row)] = row;
  std::vector<int> next = all;
  for (;;) {
    if (!Measure(p, next)) return false;
    bool refit = false;
    std::set<int> again;
    if (p.columns != 0) Check(p, refit, again);
    if (p.columns != 0 && !MeasureHeads(p, refit)) return false;
    if (p.columns == 0) return whole();  // the rows are no rows of the head's table as counted
    if (!refit && again.empty()) break;
    // Fitted again: every row laid out again at new widths; at the same widths, the rows whose
    // cells wrap anew.
    const std::vector<double> widths = widths_;
    const std::map<int, CellPlaces> wraps = wrapped_;
    const CellPlaces header = p.headerWrapped;
    FitWidths(p);
    next.clear();
    if (widths_ != widths) {
      // The rows with a cell whose lines may lie otherwise at the new widths: one that wrapped in
      // its columns, or is wider than them now or was.
      for (int row = 0; row < rows; ++row) {
        bool changes = false;
        for (const Cell& cell : p.cells[static_cast<size_t>(row)]) {
          const double before = p.Given(cell, widths), now = p.Given(cell, widths_);
          changes =
              changes || (before != now && (cell.soft || cell.need > std::min(before, now) - 0.01));
        }
        const auto was = wraps.find(row);
        const auto now = wrapped_.find(row);
        changes = changes || (was == wraps.end()) != (now == wrapped_.end()) ||
                  (was != wraps.end() && was->second != now->second);
        if (changes || again.count(row) != 0) next.push_back(row);
      }
    } else {
      for (int row = 0; row < rows; ++row) {
        const auto was = wraps.find(row);
        const auto now = wrapped_.find(row);
        const bool same = (was == wraps.end()) == (now == wrapped_.end()) &&
                          (was == wraps.end() || was->second == now->second);
        if (!same || again.count(row) != 0) next.push_back(row);
      }
      if (next.empty() && p.headerWrapped == header) break;  // nothing changes
    }
    rowsLaidOutAgain_ += static_cast<int>(next.size());
    p.total = p.done + (static_cast<int>(next.size()) + kBatchRows - 1) / kBatchRows + p.planning();
  }
  if (!PlanPages(p)) return false;
  return !progress || progress(p.total, p.total);
}

void PagedReport::ReadBatch(Pagination& p, Batch& batch) const {
  // The continuation, the rows, and the last row once more (the row after it tells where it
  // ends), as drawn at the widths chosen; or, before there are widths, as written in open columns.
  const bool open = widths_.empty();
  QString html = drawnContinuation_;
  int expected = p.headerRows;
  for (const int row : batch.rows) {
    html += DrawnRow(row);
    expected += p.tableRows[static_cast<size_t>(row)];
  }
  if (!batch.rows.empty()) {
    html += DrawnRow(batch.rows.back());
    expected += p.tableRows[static_cast<size_t>(batch.rows.back())];
  }
  // In open columns, lines wrapped at words only (so that a line longer than a page shows); at
  // the widths, as the pages wrap them (a header's caption narrower than its words breaks there;
  // a row's word wider than its column shows in its cell's needs).
  const auto document = Measuring(html, open);
  QTextTable* table = TableOf(*document, 0);
  if (table == nullptr || table->rows() != expected) {
    batch.ok = false;
    return;
  }
  batch.columns = table->columns();
  // Columns wider than any line; Qt's layout counts in fixed point, so a table of very many
  // columns gets less room each. Rows with more columns than the widths have those open too (the
  // widths are then fitted again).
  const double openWidth = std::min(kOpenColumn, kLayoutReach / (batch.columns + 2));
  std::vector<double> widths = widths_;
  if (open) widths.clear();
  widths.resize(static_cast<size_t>(batch.columns), openWidth);
  WithWidths(*document, 0, widths);
  LayOut(*document, open || widths.size() > widths_.size() ? openWidth * (batch.columns + 2)
                                                           : PageSize().width());
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  // A cell's needs, read from its blocks' lines: how much room each line has to spare, its widest
  // word as Qt wraps it, its runs of text between blanks. What a line has beside it in its columns
  // (padding, margins) is their width less its own; their width here is the sum of theirs (a cell
  // spanning columns has the spacing and borders between them as well, here and on the pages).
  const auto readCell = [&](const QTextTableCell& cell, int tableRow, int place,
                            const bool wrapping) {
    Cell read;
    read.tableRow = static_cast<quint8>(std::min(tableRow, 255));
    read.place = static_cast<quint8>(std::min(place, 255));
    read.column = static_cast<quint16>(cell.column());
    read.span = static_cast<quint8>(std::min(cell.columnSpan(), 255));
    read.wrapping = wrapping;
    double width = 0;
    for (int c = cell.column(); c < cell.column() + cell.columnSpan(); ++c) {
      width += widths[static_cast<size_t>(c)];
    }
    double spare = std::numeric_limits<double>::max(), frames = 0, word = 0, runs = 0;
    bool first = true;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
      if (it.currentFrame() != nullptr) {
        read.frames = true;
        frames = std::max(frames, layout->frameBoundingRect(it.currentFrame()).width());
        continue;
      }
      const QTextBlock block = it.currentBlock();
      const QTextLayout* lines = block.isValid() ? block.layout() : nullptr;
      if (lines == nullptr) continue;
      const bool nowrap = block.blockFormat().nonBreakableLines();
      read.nowrap = read.nowrap || nowrap;
      const QString text = block.text();
      read.single = read.single && !text.trimmed().contains(u' ') && !text.contains(QChar::Nbsp) &&
                    !text.contains(u'\t');
      double around = 0, widest = 0;  // the block's most room beside a line; its widest line
      for (int k = 0; k < lines->lineCount(); ++k) {
        const QTextLine line = lines->lineAt(k);
        spare = std::min(spare, line.width() - line.naturalTextWidth());
        around = std::max(around, width - line.width());
        widest = std::max(widest, line.naturalTextWidth());
        if (first) read.around = static_cast<float>(width - line.width());
        first = false;
        // A line that ends neither the block nor at a line break wrapped in its width; so does
        // one that reaches past the open column's half, too long to be measured so.
        const int end = line.textStart() + line.textLength();
        const bool broken = k + 1 == lines->lineCount() || (end > 0 && end <= text.size() &&
                                                            text[end - 1] == QChar::LineSeparator);
        read.soft = read.soft || !broken || (open && line.naturalTextWidth() > line.width() / 2);
      }
      // Its widest word (a line that never wraps is one); of a cell given white-space: normal,
      // which needs its runs whole, its runs.
      const double run = WidestRun(block, widest);
      word = std::max(word, (nowrap ? widest : wrapping ? run : WidestWord(block)) + around);
      runs = std::max(runs, run + around);
    }
    read.need =
        static_cast<float>(spare == std::numeric_limits<double>::max() ? width : width - spare);
    if (read.frames)
      read.need = static_cast<float>(std::max<double>(read.need, frames + read.around));
    if (read.soft) read.need = static_cast<float>(std::max<double>(read.need, width + 1));
    if (read.soft && open) read.need = static_cast<float>(kBeyondAnyPage);
    read.word = static_cast<float>(std::min<double>(word, read.need));
    // A run of text between blanks holds Qt's words (which end at hyphens and the like too); a
    // line that never wraps is one word to Qt.
    if (!read.nowrap) runs = std::max<double>(runs, read.word);
    read.runs = static_cast<float>(std::min<double>(runs, read.need));
    return read;
  };
  const auto readRow = [&](int tableRow, int first, const CellPlaces* wraps,
                           std::vector<Cell>& into) {
    int place = 0;
    for (int column = 0; column < table->columns(); ++column) {
      const QTextTableCell cell = table->cellAt(tableRow, column);
      if (cell.row() != tableRow || cell.column() != column) continue;
      const bool wrapping =
          wraps != nullptr && std::find(wraps->begin(), wraps->end(),
                                        std::pair{tableRow - first, place}) != wraps->end();
      into.push_back(readCell(cell, tableRow - first, place++, wrapping));
    }
  };
  if (open && !batch.rows.empty() && batch.rows.front() == 0) {
    // The header rows' cells, once; what the table has beside its columns, and the width it asks.
    for (int row = 0; row < p.headerRows; ++row) readRow(row, 0, nullptr, batch.header);
    batch.around = layout->frameBoundingRect(table).width() - openWidth * table->columns();
    batch.asked = table->format().width();
  }
  RowTops tops(*document, table);
  int at = p.headerRows;
  double top = tops.Top(at);
  for (const int row : batch.rows) {
    const int made = p.tableRows[static_cast<size_t>(row)];
    const double next = tops.Top(at + made);
    p.pitch[static_cast<size_t>(row)] = next - top;
    top = next;
    const auto wraps = wrapped_.find(row);
    std::vector<Cell> read;
    for (int r = at; r < at + made; ++r) {
      readRow(r, at, wraps == wrapped_.end() ? nullptr : &wraps->second, read);
    }
    p.cells[static_cast<size_t>(row)] = std::move(read);
    at += made;
  }
  if (!open && widths.size() == widths_.size()) {
    // Columns Qt made wider than given (a line or word of a cell wider than its room, kept so):
    // each header cell's first line as wide as the column less what the cell has beside its lines
    // (read in open columns); without a header row, from the places of the texts of the first row
    // with a cell in each column: between two cells' texts lie the first's column and what is
    // between the columns, the least of those beyond the column's width given. (What the last
    // column then takes beyond its width shows as what the table has beside its columns:
    // MeasureHeads.)
    const int columns = table->columns();
    bool read = false;
    if (p.headerRows > 0 && p.header.size() >= static_cast<size_t>(columns)) {
      read = true;
      for (int column = 0; column < columns && read; ++column) {
        const QTextTableCell cell = table->cellAt(0, column);
        const Cell& was = p.header[static_cast<size_t>(column)];
        const QTextBlock block = cell.begin().currentBlock();
        read = cell.row() == 0 && cell.column() == column && cell.columnSpan() == 1 &&
               was.column == column && was.span == 1 && block.layout() != nullptr &&
               block.layout()->lineCount() > 0;
        if (!read) break;
        const double taken = block.layout()->lineAt(0).width() + was.around;
        if (taken > widths_[static_cast<size_t>(column)] + 0.5) batch.wider[column] = taken;
      }
      if (!read) batch.wider.clear();
    }
    std::vector<double> lefts;
    for (int row = 0; row < table->rows() && lefts.empty() && !read; ++row) {
      for (int column = 0; column < columns; ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (cell.row() != row || cell.column() != column || cell.columnSpan() != 1) {
          lefts.clear();
          break;
        }
        lefts.push_back(layout->blockBoundingRect(cell.begin().currentBlock()).left());
      }
    }
    double given = 0;
    for (int c = 0; c < columns; ++c) given += widths_[static_cast<size_t>(c)];
    const double excess = layout->frameBoundingRect(table).width() - p.around - given;
    if (!read && excess > 0.5 && lefts.size() == static_cast<size_t>(columns) && columns > 1) {
      double between = std::numeric_limits<double>::max();
      for (int c = 0; c + 1 < columns; ++c) {
        between =
            std::min(between, lefts[static_cast<size_t>(c) + 1] - lefts[static_cast<size_t>(c)] -
                                  widths_[static_cast<size_t>(c)]);
      }
      for (int c = 0; c + 1 < columns; ++c) {
        const double taken =
            lefts[static_cast<size_t>(c) + 1] - lefts[static_cast<size_t>(c)] - between;
        if (taken > widths_[static_cast<size_t>(c)] + 0.5) batch.wider[c] = taken;
      }
    }
  }
}

bool PagedReport::Measure(Pagination& p, const std::vector<int>& rows) {
  if (p.tableRows.empty()) {
    p.tableRows.assign(static_cast<size_t>(p.rows), 1);
    p.cells.assign(static_cast<size_t>(p.rows), {});
    p.known.assign(static_cast<size_t>(p.rows), false);
    p.pitch.assign(static_cast<size_t>(p.rows), 0.0);
    // The table rows each row makes: one, unless the first rows as Qt reads them say otherwise;
    // then as each row's markup opens them.
    QString html = continuation_;
    const int sample = std::min(p.rows, 20);
    for (int row = 0; row < sample; ++row) html += parts_.rows.at(row);
    QTextDocument first;
    first.setHtml(html);
    QTextTable* table = TableOf(first, 0);
    if (table == nullptr) return true;
    if (table->rows() != p.headerRows + sample) {
      for (int row = 0; row < p.rows; ++row) {
        const int made = TableRowsOf(parts_.rows.at(row));
        if (made < 1) return true;  // a row of no table row: the report laid out whole
        p.tableRows[static_cast<size_t>(row)] = made;
      }
    }
  }
  std::vector<Batch> batches;
  for (const int row : rows) {
    if (batches.empty() || static_cast<int>(batches.back().rows.size()) == kBatchRows) {
      batches.emplace_back();
    }
    batches.back().rows.push_back(row);
  }
  if (!RunJobs(
          static_cast<int>(batches.size()),
          [&](int k) { ReadBatch(p, batches[static_cast<size_t>(k)]); },
          [&p] { return p.Step(); })) {
    return false;
  }
  int columns = 0;
  for (const Batch& batch : batches) {
    if (!batch.ok) {
      p.columns = 0;  // the rows are not the rows counted: the report laid out whole
      return true;
    }
    columns = std::max(columns, batch.columns);
  }
  for (const int row : rows) p.known[static_cast<size_t>(row)] = true;
  if (widths_.empty()) {
    const Batch& first = batches.front();
    p.header = first.header;
    p.around = first.around;
    p.asked = first.asked;
    p.columns = columns;
    p.wider.assign(static_cast<size_t>(columns), 0.0);
    return true;
  }
  p.columns = std::max(p.columns, columns);
  p.wider.resize(static_cast<size_t>(p.columns), 0.0);
  for (const Batch& batch : batches) {
    for (const auto& [column, taken] : batch.wider) {
      double& least = p.wider[static_cast<size_t>(column)];
      least = std::max(least, taken);
    }
  }
  return true;
}

void PagedReport::FitWidths(Pagination& p) {
  const size_t columns = static_cast<size_t>(p.columns);
  // What each column's cells (of the rows laid out, and the header's) need at each level, and
  // their widest lines: a cell spanning columns shared among them.
  std::vector<std::vector<double>> least(kPastThePage, std::vector<double>(columns, 0.0));
  // The widest lines of all cells, of the rows' cells alone, and the header's captions with their
  // words whole.
  std::vector<double> natural(columns, 0.0), rowsNatural(columns, 0.0), captions(columns, 0.0);
  // The room the page leaves the columns, and what the template asks them to take.
  const double pageWidth = PageSize().width();
  const double room = pageWidth - p.around;
  p.share = room / static_cast<double>(std::max<size_t>(columns, 1));
  const auto add = [&](const Cell& cell, int row) {
    for (int level = kAsWritten; level < kPastThePage; ++level) {
      const double needs = p.Needs(cell, level, row) / cell.span;
      for (int c = cell.column; c < cell.column + cell.span && c < p.columns; ++c) {
        double& at = least[static_cast<size_t>(level)][static_cast<size_t>(c)];
        at = std::max(at, needs);
      }
    }
    const bool caption = p.Caption(cell, kAsWritten, row);
    for (int c = cell.column; c < cell.column + cell.span && c < p.columns; ++c) {
      const size_t at = static_cast<size_t>(c);
      natural[at] = std::max(natural[at], static_cast<double>(cell.need) / cell.span);
      if (!caption)
        rowsNatural[at] = std::max(rowsNatural[at], static_cast<double>(cell.need) / cell.span);
      if (caption) captions[at] = std::max(captions[at], p.Words(cell, row) / cell.span);
    }
  };
  for (const Cell& cell : p.header) add(cell, -1);
  for (int row = 0; row < p.rows; ++row) {
    if (!p.known[static_cast<size_t>(row)]) continue;
    for (const Cell& cell : p.cells[static_cast<size_t>(row)]) add(cell, row);
  }
  // Each level at least the next; every level at least what Qt has shown a column to take.
  for (size_t c = 0; c < columns; ++c) {
    for (int level = kPastThePage - 1; level >= kAsWritten; --level) {
      double& at = least[static_cast<size_t>(level)][c];
      at = std::max(at, p.wider[c]);
      if (level + 1 < kPastThePage) at = std::max(at, least[static_cast<size_t>(level) + 1][c]);
    }
    natural[c] = std::max(natural[c], least[kAsWritten][c]);
  }
  double wanted = 0;
  if (p.asked.type() == QTextLength::PercentageLength) {
    wanted = pageWidth * p.asked.rawValue() / 100 - p.around;
  } else if (p.asked.type() == QTextLength::FixedLength) {
    wanted = p.asked.rawValue() - p.around;
  }
  // The cells as written; when their minimums do not fit, the cells that never wrap may wrap at
  // their blanks (widths between the minimums and the widest lines, the widest narrowed first);
  // when not even every word fits, the columns of the widest words are narrowed below them (the
  // words break between letters there), but not below a figure or another cell of one run of
  // text, nor below half its words; when those do not fit, every column is given a share of the
  // room in proportion to its words, each at least a letter's room. A level once taken stays for
  // the pagination: the rows laid out later only need more.
  ColumnFit fit;
  for (;; ++p.level) {
    if (p.level >= kPastThePage) {
      fit.widths.resize(columns);
      for (size_t c = 0; c < columns; ++c) {
        fit.widths[c] = std::ceil(least[kFiguresBreak][c] - 1e-9);
      }
      break;
    }
    const std::vector<double>& floor = least[static_cast<size_t>(p.level)];
    if (p.level <= kWrapsAtBlanks) {
      // The header's captions give way first: wrapped at their blanks, then broken between
      // letters, down to the rows' widest lines; only then are the rows' cells narrowed.
      std::vector<double> captionsWrapped(columns);
      for (size_t c = 0; c < columns; ++c)
        captionsWrapped[c] = std::max(rowsNatural[c], captions[c]);
      fit = FitColumns(floor, natural, room, wanted, {captionsWrapped, rowsNatural});
    } else {
      // Every word whole, the captions' too, down to the rows' words whole; then below them.
      std::vector<double> wordsWhole(columns);
      for (size_t c = 0; c < columns; ++c) {
        wordsWhole[c] = std::max(least[kWrapsAtBlanks][c], captions[c]);
      }
      if (p.level == kFiguresBreak) {
        // Figures break too: each column a share of the room in proportion to what its words
        // need whole, so that a column of names keeps as many letters a line as the figures do
        // (narrowed to the figures' widths, it would run down a row a few letters a line).
        fit = FitColumns(least[kWrapsAtBlanks], wordsWhole, room);
        bool aboveFloor = true;
        for (size_t c = 0; c < columns; ++c) aboveFloor = aboveFloor && fit.widths[c] >= floor[c];
        if (aboveFloor) break;
        continue;
      }
      fit = FitColumns(floor, wordsWhole, room, 0, {least[kWrapsAtBlanks]});
    }
    if (fit.withinMinimums) break;
  }
  widths_ = fit.widths;
  // The cells that never wrap and are wider than their columns wrap, each on its own; a column
  // with such cells has every cell given white-space: normal (a cell no wider than its column is
  // laid out as before), so that the rows not yet laid out at the widths wrap there too.
  if (p.level >= kWrapsAtBlanks) {
    const auto wider = [&](const Cell& cell, int row) {
      return cell.nowrap && !cell.frames && p.Wrappable(cell, row) &&
             cell.need > p.Given(cell, widths_) + 0.01;
    };
    for (const Cell& cell : p.header) {
      if (wider(cell, -1)) p.wrapColumns.insert(cell.column);
    }
    for (int row = 0; row < p.rows; ++row) {
      for (const Cell& cell : p.cells[static_cast<size_t>(row)]) {
        if (p.known[static_cast<size_t>(row)] && wider(cell, row) && cell.span == 1) {
          p.wrapColumns.insert(cell.column);
        }
      }
    }
  }
  // Each row's cells given white-space: normal: in those columns, the cells already so given,
  // and the cells that never wrap wider than their columns; a row not laid out yet, the cells of
  // those columns' places.
  const auto wraps = [&](const Cell& cell, int row) {
    if (p.level < kWrapsAtBlanks || cell.frames || !p.Wrappable(cell, row)) return false;
    for (int c = cell.column; c < cell.column + cell.span; ++c) {
      if (p.wrapColumns.count(c) != 0) return true;
    }
    return cell.wrapping || (cell.nowrap && cell.need > p.Given(cell, widths_) + 0.01);
  };
  p.headerWrapped.clear();
  for (const Cell& cell : p.header) {
    if (wraps(cell, -1)) p.headerWrapped.push_back({cell.tableRow, cell.place});
  }
  for (int row = 0; row < p.rows; ++row) {
    CellPlaces places;
    if (p.known[static_cast<size_t>(row)]) {
      for (const Cell& cell : p.cells[static_cast<size_t>(row)]) {
        if (wraps(cell, row)) places.push_back({cell.tableRow, cell.place});
      }
    } else {
      for (int tableRow = 0; tableRow < p.tableRows[static_cast<size_t>(row)]; ++tableRow) {
        for (const int column : p.wrapColumns) places.push_back({tableRow, column});
      }
    }
    if (places.empty()) {
      wrapped_.erase(row);
    } else {
      wrapped_[row] = std::move(places);
    }
  }
  drawnHead_ = WithCellsWrapping(parts_.head, HeadPlaces(parts_.head).second, p.headerWrapped);
  drawnContinuation_ =
      WithCellsWrapping(continuation_, HeadPlaces(continuation_).second, p.headerWrapped);
}

void PagedReport::Check(Pagination& p, bool& refit, std::set<int>& again) {
  // Whether the widths hold for every row as laid out at them: its cells no wider than given at
  // the level, each cell given white-space: normal wrapping, no column made wider by Qt; and the
  // cells that never wrap, wider than their columns, to wrap on their own.
  for (int row = 0; row < p.rows; ++row) {
    for (const Cell& cell : p.cells[static_cast<size_t>(row)]) {
      const double given = p.Given(cell, widths_);
      if (cell.wrapping && cell.nowrap) {
        // Given white-space: normal, it kept from wrapping: it needs its whole lines.
        if (p.unwrappable.insert({row, {cell.tableRow, cell.place}}).second) refit = true;
      }
      if (p.Needs(cell, p.level, row) > given + 0.01) refit = true;
      if (p.level >= kWrapsAtBlanks && !cell.wrapping && cell.nowrap && !cell.frames &&
          p.Wrappable(cell, row) && cell.need > given + 0.01) {
        again.insert(row);
      }
    }
  }
  for (size_t c = 0; c < p.wider.size() && c < widths_.size(); ++c) {
    if (p.wider[c] > widths_[c] + 0.01) refit = true;
  }
  if (static_cast<int>(widths_.size()) < p.columns) refit = true;  // rows of more columns
}

bool PagedReport::MeasureHeads(Pagination& p, bool& refit) {
  // The pages' heads at the widths: the continuation with the first row twice (where the rows
  // start on a later page, and what the table has below the row after its last), and the head
  // with the first row on page 1 as the pages lay it out (where the rows start there, below the
  // head lying on it). The table's width as the page lays it out: what it has beside its columns,
  // and whether it runs past the page.
  const QString first = DrawnRow(0);
  const int made = p.tableRows[0];
  {
    const auto document = Measuring(drawnContinuation_ + first + first, false);
    WithWidths(*document, 0, widths_);
    LayOut(*document, PageSize().width());
    QTextTable* table = TableOf(*document, 0);
    if (table == nullptr || table->rows() != p.headerRows + 2 * made) {
      p.columns = 0;
      return true;
    }
    RowTops tops(*document, table);
    p.laterTop = tops.Top(p.headerRows);
    const double second = tops.Top(p.headerRows + made);
    const QRectF frame = document->documentLayout()->frameBoundingRect(table);
    p.below = frame.bottom() - (second + (second - p.laterTop));
    // Qt's frame of a table has the table's width, margins included (but lies at its first cell's
    // text): the table lies within the page when it is no wider than the page.
    double columns = 0;
    for (int c = 0; c < table->columns(); ++c) columns += widths_[static_cast<size_t>(c)];
    for (int c = 0; c < table->columns(); ++c) {
      columns += std::max(0.0, p.wider[static_cast<size_t>(c)] - widths_[static_cast<size_t>(c)]);
    }
    if (frame.width() - columns > p.around + 0.01) {
      p.around = frame.width() - columns;
      refit = true;
    }
    columns_ = frame.width() > PageSize().width() + 0.01 ? Columns::kCut
               : p.level >= kWordsBreak                  ? Columns::kWordsBroken
                                                         : Columns::kWhole;
    // A header cell given white-space: normal that kept from wrapping.
    for (int row = 0; row < p.headerRows; ++row) {
      int place = 0;
      for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (cell.row() != row || cell.column() != column) continue;
        bool nowrap = false;
        for (auto it = cell.begin(); !it.atEnd(); ++it) {
          nowrap = nowrap || (it.currentFrame() == nullptr &&
                              it.currentBlock().blockFormat().nonBreakableLines());
        }
        if (nowrap && std::find(p.headerWrapped.begin(), p.headerWrapped.end(),
                                std::pair{row, place}) != p.headerWrapped.end()) {
          if (p.unwrappable.insert({-1, {row, place}}).second) refit = true;
        }
        ++place;
      }
    }
  }
  {
    const auto document = LaidOut(drawnHead_ + first, layout_, headTable_, widths_);
    QTextTable* table = TableOf(*document, headTable_);
    if (table == nullptr || table->rows() != p.headerRows + made) {
      p.columns = 0;
      return true;
    }
    p.firstTop = RowTops(*document, table).Top(p.headerRows);
  }
  return true;
}

bool PagedReport::PlanPages(Pagination& p) {
  const int rows = p.rows;
  const double height = PageSize().height();
  // Rows [row, end) fit on a page whose rows start at top when the table, with what it has below
  // its last row, ends within the page.
  const auto fill = [&](int row, double top) {
    double bottom = top;
    int end = row;
    while (end < rows && bottom + p.pitch[static_cast<size_t>(end)] + p.below <= height + 0.01) {
      bottom += p.pitch[static_cast<size_t>(end)];
      ++end;
    }
    return end;
  };
  int row = 0;
  bool head = true;  // the next page opens with the head
  int reported = 0;
  while (row < rows) {
    int end = fill(row, head ? p.firstTop : p.laterTop);
    if (end == row && head) {
      // No row fits below the head: the head alone on its page(s), the table from the next on,
      // so that its header rows never stand alone at a page's foot.
      const PageDocument page{0, 0, false, true, true};
      AddPage(page, LaidOutPage(page)->pageCount());
      head = false;
      continue;
    }
    if (end == row) {
      // A row taller than a page: on pages of its own, as the layout breaks it.
      end = row + 1;
      const PageDocument page{row, end, end == rows, head, false};
      AddPage(page, LaidOutPage(page)->pageCount());
    } else if (end == rows) {
      // The last rows, with the tail after them on as many pages as it takes.
      const PageDocument page{row, end, true, head, false};
      AddPage(page, LaidOutPage(page)->pageCount());
    } else {
      AddPage({row, end, false, head, false}, 1);
    }
    head = false;
    row = end;
    while (reported + kPlannedRowsPerStep <= row) {
      reported += kPlannedRowsPerStep;
      if (!p.Step()) return false;
    }
  }
  return p.Step();
}

void PagedReport::AddPage(const PageDocument& page, int pages) {
  documents_.push_back(page);
  for (int k = 1; k <= pages; ++k) {
    plan_.push_back({static_cast<int>(documents_.size()) - 1, k});
  }
}

int PagedReport::PageCount() const {
  if (!plan_.empty()) return static_cast<int>(plan_.size());
  return whole_ ? whole_->pageCount() : 0;
}

QSizeF PagedReport::PageSize() const { return ReportPageSize(layout_); }

QString PagedReport::PageHtml(const PageDocument& page, bool drawn) const {
  if (page.alone) return headAlone_;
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
  if (page.alone) return LaidOut(PageHtml(page, true), layout_);
  return LaidOut(PageHtml(page, true), layout_, page.head ? headTable_ : 0, widths_);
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

void PagedReport::DrawPage(QPainter* painter, int page) {
  if (page < 1 || page > PageCount()) return;
  if (plan_.empty()) {
    DrawDocumentPage(painter, *whole_, page);
    return;
  }
  const PlannedPage& planned = plan_[static_cast<size_t>(page - 1)];
  DrawDocumentPage(painter, DocumentOf(planned.document), planned.pageInDocument);
}

bool PagedReport::Print(QPagedPaintDevice* device, const Progress& progress, int fromPage,
                        int toPage) {
  if (plan_.empty()) {
    if (progress && !progress(0, 1)) return false;
    whole_->print(device);
    return !progress || progress(1, 1);
  }
  QPainter painter(device);
  const QSizeF size = PageSize();
  painter.scale(device->width() / size.width(), device->height() / size.height());
  int first = 1, last = PageCount();
  if (fromPage > 0) {
    first = fromPage;
    last = std::min(last, std::max(toPage, fromPage));
  }
  const int pages = std::max(0, last - first + 1);
  for (int page = first; page <= last; ++page) {
    if (progress && !progress(page - first, pages)) return false;
    if (page > first) device->newPage();
    DrawPage(&painter, page);
  }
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
  if (plan_.empty() || rows == 0) return reading;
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
  auto document = std::make_unique<QTextDocument>();
  document->setHtml(PageHtml({first, end, tail, first == 0, false}, false));
  return document;
}

std::pair<QTextDocument*, int> PagedReport::PageSource(int page) {
  if (page < 1 || page > PageCount()) return {nullptr, 0};
  if (plan_.empty()) return {whole_.get(), page};
  const PlannedPage& planned = plan_[static_cast<size_t>(page - 1)];
  return {&DocumentOf(planned.document), planned.pageInDocument};
}

std::vector<std::pair<int, int>> PagedReport::PageRows() const {
  std::vector<std::pair<int, int>> rows;
  for (const PageDocument& page : documents_) {
    if (!page.alone) rows.emplace_back(page.firstRow, page.endRow);
  }
  return rows;
}

}  // namespace plotwise
