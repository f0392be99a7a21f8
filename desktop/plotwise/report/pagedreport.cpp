#include "report/pagedreport.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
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

namespace plotwise {
namespace {

// The rows a measuring document holds: few enough that one is laid out in a tenth of a second or
// so, for progress and Cancel to answer at once and the work to spread over the threads.
constexpr int kBatchRows = 200;
// Page documents kept for drawing again (the pages on the screen and a few around them).
constexpr size_t kCachedDocuments = 6;
// The rows planned between two reports of progress.
constexpr int kPlannedRowsPerStep = 2000;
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

// The start tags of the cells given of a table's rows, and of everything within those cells, as
// HtmlScan reads the markup: from the table's opening tag at tableStart, or (tableStart -1) in
// markup that is some of a table's rows. A cell before any <tr> is in the first row.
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
    if (inside && !tag->endTag) starts.push_back(tag->start);
  }
  return starts;
}

// The markup with the cells given wrapping their lines (white-space: normal, over what their
// styles say, on the cell and on everything within it).
QString WithCellsWrapping(const QString& html, qsizetype tableStart,
                          const std::vector<std::pair<int, int>>& cells) {
  return WithNormalWhiteSpace(html, CellTags(html, tableStart, cells));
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
      top = std::min(top, layout_->blockBoundingRect(cell.begin().currentBlock()).top() -
                              TopPadding(cell));
    }
    return top;
  }

 private:
  double TopPadding(const QTextTableCell& cell) {
    const int index = cell.tableCellFormatIndex();
    const auto known = paddings_.find(index);
    if (known != paddings_.end()) return known->second;
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    const double padding = format.hasProperty(QTextFormat::TableCellTopPadding)
                               ? format.topPadding()
                               : padding_;
    paddings_.emplace(index, padding);
    return padding;
  }

  QAbstractTextDocumentLayout* layout_;
  QTextTable* table_;
  double padding_;
  std::map<int, double> paddings_;
};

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
  QTextLayout layout(text, block.charFormat().font());
  layout.setFormats(block.textFormats());
  QTextOption option;
  option.setWrapMode(QTextOption::ManualWrap);
  layout.setTextOption(option);
  double widest = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(kBeyondAnyPage);
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  return widest;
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
  return !stopped;
}

}  // namespace

// A cell of a table row as Qt lays it out and applies its style to it, with what its columns need
// (in the units of a column's width, its padding included).
struct PagedReport::Cell {
  int tableRow = 0;  // among the table rows of its row (or of the header)
  int place = 0;     // among the cells of its table row
  int column = 0, span = 1;
  // For its lines to stay whole (its widest line), and for its widest word (as written: a cell
  // that never wraps needs its widest line).
  double need = 0, minimum = 0;
  // Of a cell that never wraps, its widest run of text between blanks once it wraps (its widest
  // word, but that a figure is whole); of another, its minimum.
  double wrapped = 0;
  // Its columns' width beyond its first line's width (its padding and margins).
  double around = 0;
  bool nowrap = false;  // a block of it never wraps
  bool frames = false;  // it holds a frame (a table of its own)
  bool single = true;   // a single run of text (a figure, a word) on each line: no blank
};

// A measuring document's rows: [first, end) of the rows given, or the header's.
struct PagedReport::Batch {
  std::vector<int> rows;  // the block's rows it lays out, in order
  bool ok = true;         // its table has the rows expected
  int columns = 0;        // its table's
  double open = 0;        // a column's width when measured
  // Of the first: the header rows' cells, what the table has beside its columns, the width the
  // template asks of the table.
  std::vector<Cell> header;
  double around = 0;
  QTextLength asked;
  // What the layouts at the widths showed: columns that must be at least so wide, and cells that
  // kept from wrapping although given to.
  std::map<int, double> wider;
  std::vector<std::pair<int, Cell>> unwrapped;  // the row (-1: the header) and the cell
};

// The state of one pagination, handed from step to step.
struct PagedReport::Pagination {
  Pagination(int rowCount, const Progress& told) : rows(rowCount), progress(told) {}

  const int rows;
  const Progress& progress;
  // The steps of the work: each batch of rows measured, each laid out again at the widths (as
  // many as measured until the widths tell), the pages planned; and those done.
  int batches = 0;
  int planning() const { return rows / kPlannedRowsPerStep + 1; }
  int total = 0;
  int done = 0;
  // Tells the progress of one step more, short of the end; false to cancel.
  bool Step() {
    ++done;
    return !progress || progress(std::min(done, total - 1), total);
  }

  int headerRows = 0;  // the rows' table's rows before the block's
  int columns = 0;
  // The table rows each row makes, and each row's cells.
  std::vector<int> tableRows;
  std::vector<std::vector<Cell>> cells;
  std::vector<Cell> header;
  // Each row's height: from its top to the next row's top, at the widths chosen.
  std::vector<double> pitch;
  // What the rows' table has beyond its columns (borders, spacing, padding, margins), and the
  // width the template asks of it.
  double around = 0;
  QTextLength asked;
  // The least width each column has been seen to need beyond its cells' needs, and the cells
  // whose wrapping showed no effect.
  std::vector<double> wider;
  std::set<std::pair<int, std::pair<int, int>>> unwrappable;  // the row (-1 header), the cell
  bool withinMinimums = true;
  bool wordsWhole = true;  // the rows are measured with every word whole
  CellPlaces headerWrapped;
  std::vector<bool> again;  // the rows laid out again at the widths
  // Where the rows start on the first page and on later pages, and what the table has below the
  // top of the row after its last (its bottom border and what is around it).
  double firstTop = 0, laterTop = 0, below = 0;
  bool headAlone = false;  // no row fits below the head on page 1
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
    PaginateReport(Whole(), layout_);
    return !progress || progress(1, 1);
  };
  if (rows <= pagedFrom_ || tableStart < 0) return whole();
  headAlone_ = parts_.head.left(tableStart);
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
  p.batches = (rows + kBatchRows - 1) / kBatchRows;
  p.total = 1 + 2 * p.batches + p.planning();
  if (!p.Step() || !MeasureRows(p)) return false;
  if (p.columns == 0) return whole();  // the rows are no rows of the head's table
  for (bool settled = false; !settled;) {
    FitWidths(p);
    if (!MeasureAtWidths(p, settled)) return false;
  }
  if (!PlanPages(p)) return false;
  return !progress || progress(p.total, p.total);
}

void PagedReport::ReadBatch(Pagination& p, Batch& batch) const {
  // The continuation, the rows, and the last row once more (the row after it tells where it
  // ends): at the widths chosen as drawn, else in columns wider than any line.
  const bool measuring = widths_.empty();
  QString html = measuring ? continuation_ : drawnContinuation_;
  int expected = p.headerRows;
  for (int row : batch.rows) {
    html += measuring ? parts_.rows.at(row) : DrawnRow(row);
    expected += p.tableRows[static_cast<size_t>(row)];
  }
  if (!batch.rows.empty()) {
    const int last = batch.rows.back();
    html += measuring ? parts_.rows.at(last) : DrawnRow(last);
    expected += p.tableRows[static_cast<size_t>(last)];
  }
  const auto document = Measuring(html, measuring || p.wordsWhole);
  QTextTable* table = TableOf(*document, 0);
  if (table == nullptr || table->rows() != expected ||
      (!measuring && table->columns() > p.columns)) {
    batch.ok = false;
    return;
  }
  batch.columns = table->columns();
  std::vector<double> widths = widths_;
  if (measuring) {
    // Qt's layout counts in fixed point: a table of very many columns gets less room each.
    batch.open = std::min(kOpenColumn, kLayoutReach / (batch.columns + 2));
    widths.assign(static_cast<size_t>(batch.columns), batch.open);
  }
  WithWidths(*document, 0, widths);
  LayOut(*document, measuring ? batch.open * (batch.columns + 2) : PageSize().width());
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  // A cell's needs, read from its blocks' lines: how much each line has to spare in its width.
  // What a line has beside it in its columns (padding, margins) is the columns' width less its
  // own; the columns' width here is the sum of theirs (a cell spanning columns has the spacing
  // and borders between them as well, here and on the pages alike).
  const auto readCell = [&](const QTextTableCell& cell, int tableRow, int place) {
    Cell read;
    read.tableRow = tableRow;
    read.place = place;
    read.column = cell.column();
    read.span = cell.columnSpan();
    double width = 0;
    for (int c = read.column; c < read.column + read.span; ++c) {
      width += widths[static_cast<size_t>(c)];
    }
    double spare = std::numeric_limits<double>::max(), frames = 0;
    bool first = true, unmeasured = false;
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
      const QString text = block.text().trimmed();
      read.single = read.single && !text.contains(u' ') && !text.contains(QChar::Nbsp) &&
                    !text.contains(u'\t');
      double around = 0, widest = 0;  // the block's most room beside a line; its widest line
      for (int k = 0; k < lines->lineCount(); ++k) {
        const QTextLine line = lines->lineAt(k);
        spare = std::min(spare, line.width() - line.naturalTextWidth());
        around = std::max(around, width - line.width());
        widest = std::max(widest, line.naturalTextWidth());
        if (first) read.around = width - line.width();
        first = false;
        // A line the open column wraps is too long to measure so.
        unmeasured = unmeasured || (measuring && line.naturalTextWidth() > line.width() / 2);
      }
      read.minimum = std::max(read.minimum, lines->minimumWidth() + around);
      if (nowrap && measuring) {
        // Once it wraps, the widest of its runs between blanks (a figure stays whole).
        read.wrapped = std::max(read.wrapped, WidestRun(block, widest) + around);
      }
    }
    if (spare != std::numeric_limits<double>::max()) read.need = width - spare;
    if (read.frames) read.need = std::max(read.need, frames + read.around);
    if (unmeasured) read.need = kBeyondAnyPage;
    // A cell that never wraps (or holds a table) needs its whole lines even at its least.
    if (read.nowrap || read.frames) read.minimum = read.need;
    read.minimum = std::min(read.minimum, read.need);
    if (!read.nowrap) read.wrapped = read.minimum;
    if (read.frames) read.wrapped = read.need;
    read.wrapped = std::min(read.wrapped, read.minimum);
    return read;
  };
  const auto readRow = [&](int tableRow, int first, std::vector<Cell>& into) {
    int place = 0;
    for (int column = 0; column < table->columns(); ++column) {
      const QTextTableCell cell = table->cellAt(tableRow, column);
      if (cell.row() != tableRow || cell.column() != column) continue;
      into.push_back(readCell(cell, tableRow - first, place++));
    }
  };
  // What the layout at the widths shows of a cell read before: columns wider than given (a word
  // or a line of it wider than its room), or a block that still never wraps where it was to wrap.
  const auto check = [&](const Cell& was, const Cell& now, bool toWrap, int row) {
    if (toWrap && now.nowrap) batch.unwrapped.emplace_back(row, was);
    double given = 0;
    for (int c = now.column; c < now.column + now.span; ++c) {
      given += widths[static_cast<size_t>(c)];
    }
    // The columns' width the first line was laid out in: its own width and what it had beside it
    // when measured.
    const double taken = given - now.around + was.around;
    if (taken > given + 0.5) {
      for (int c = now.column; c < now.column + now.span; ++c) {
        double& least = batch.wider[c];
        least = std::max(least, widths[static_cast<size_t>(c)] + (taken - given) / now.span);
      }
    }
  };
  RowTops tops(*document, table);
  if (measuring && !batch.rows.empty() && batch.rows.front() == 0) {
    // The header rows' cells, once; what the table has beside its columns, and the width it asks.
    for (int row = 0; row < p.headerRows; ++row) readRow(row, 0, batch.header);
    batch.around = layout->frameBoundingRect(table).width() - batch.open * table->columns();
    batch.asked = table->format().width();
  }
  int at = p.headerRows;
  double top = tops.Top(at);
  for (const int row : batch.rows) {
    const int made = p.tableRows[static_cast<size_t>(row)];
    const double next = tops.Top(at + made);
    p.pitch[static_cast<size_t>(row)] = next - top;
    top = next;
    std::vector<Cell> read;
    for (int r = at; r < at + made; ++r) readRow(r, at, read);
    if (measuring) {
      p.cells[static_cast<size_t>(row)] = std::move(read);
    } else {
      const std::vector<Cell>& was = p.cells[static_cast<size_t>(row)];
      const auto wraps = wrapped_.find(row);
      for (const Cell& now : read) {
        for (const Cell& before : was) {
          if (before.tableRow != now.tableRow || before.column != now.column) continue;
          const bool toWrap =
              wraps != wrapped_.end() &&
              std::find(wraps->second.begin(), wraps->second.end(),
                        std::pair{before.tableRow, before.place}) != wraps->second.end();
          check(before, now, toWrap, row);
        }
      }
    }
    at += made;
  }
}

bool PagedReport::MeasureRows(Pagination& p) {
  const int rows = p.rows;
  p.tableRows.assign(static_cast<size_t>(rows), 1);
  p.cells.assign(static_cast<size_t>(rows), {});
  p.pitch.assign(static_cast<size_t>(rows), 0.0);
  {
    // The table rows each row makes: one, unless the first rows as Qt reads them say otherwise;
    // then as each row's markup opens them.
    QString html = continuation_;
    const int sample = std::min(rows, 20);
    for (int row = 0; row < sample; ++row) html += parts_.rows.at(row);
    QTextDocument first;
    first.setHtml(html);
    QTextTable* table = TableOf(first, 0);
    if (table == nullptr) return true;
    if (table->rows() != p.headerRows + sample) {
      for (int row = 0; row < rows; ++row) {
        const int made = TableRowsOf(parts_.rows.at(row));
        if (made < 1) return true;  // a row of no table row: the report laid out whole
        p.tableRows[static_cast<size_t>(row)] = made;
      }
    }
  }
  std::vector<Batch> batches(static_cast<size_t>(p.batches));
  for (int k = 0; k < p.batches; ++k) {
    for (int row = k * kBatchRows; row < std::min(rows, (k + 1) * kBatchRows); ++row) {
      batches[static_cast<size_t>(k)].rows.push_back(row);
    }
  }
  if (!RunJobs(
          p.batches, [&](int k) { ReadBatch(p, batches[static_cast<size_t>(k)]); },
          [&p] { return p.Step(); })) {
    return false;
  }
  int columns = 0;
  for (const Batch& batch : batches) {
    if (!batch.ok) return true;  // the rows are not the rows counted: the report laid out whole
    columns = std::max(columns, batch.columns);
  }
  const Batch& first = batches.front();
  p.header = first.header;
  p.around = first.around;
  p.asked = first.asked;
  p.columns = columns;
  p.wider.assign(static_cast<size_t>(columns), 0.0);
  return true;
}

void PagedReport::FitWidths(Pagination& p) {
  const size_t columns = static_cast<size_t>(p.columns);
  // Each column's minimum as the template writes it (a cell that never wraps keeps its lines),
  // its minimum when such cells may wrap, and its natural width: the most its cells need, a cell
  // spanning columns shared among them.
  // Each column's floor: what its cells have beside their lines (padding, margins) and a unit;
  // and its minimum when words break but in cells of a single run of text on each line (figures).
  std::vector<double> least(columns, 0.0), wrapping(columns, 0.0), natural(columns, 0.0),
      floor(columns, 1.0), runs(columns, 0.0);
  const auto canWrap = [&p](const Cell& cell, int row) {
    return cell.nowrap && !cell.frames &&
           p.unwrappable.count({row, {cell.tableRow, cell.place}}) == 0;
  };
  const auto add = [&](const Cell& cell, int row) {
    const double wrapped = canWrap(cell, row) ? cell.wrapped : cell.minimum;
    for (int c = cell.column; c < cell.column + cell.span && c < p.columns; ++c) {
      const size_t at = static_cast<size_t>(c);
      least[at] = std::max(least[at], cell.minimum / cell.span);
      wrapping[at] = std::max(wrapping[at], wrapped / cell.span);
      natural[at] = std::max(natural[at], cell.need / cell.span);
      floor[at] = std::max(floor[at], (cell.around + 1) / cell.span);
      if (cell.single || cell.frames) runs[at] = std::max(runs[at], wrapped / cell.span);
    }
  };
  for (const Cell& cell : p.header) add(cell, -1);
  for (int row = 0; row < p.rows; ++row) {
    for (const Cell& cell : p.cells[static_cast<size_t>(row)]) add(cell, row);
  }
  for (size_t c = 0; c < columns; ++c) {
    floor[c] = std::max(floor[c], p.wider[c]);
    runs[c] = std::max(runs[c], floor[c]);
    wrapping[c] = std::max(wrapping[c], runs[c]);
    least[c] = std::max(least[c], wrapping[c]);
    natural[c] = std::max(natural[c], least[c]);
  }
  // The room the page leaves the columns, and what the template asks them to take.
  const double pageWidth = PageSize().width();
  const double room = pageWidth - p.around;
  double wanted = 0;
  if (p.asked.type() == QTextLength::PercentageLength) {
    wanted = pageWidth * p.asked.rawValue() / 100 - p.around;
  } else if (p.asked.type() == QTextLength::FixedLength) {
    wanted = p.asked.rawValue() - p.around;
  }
  // The template's cells as written; when even their minimums do not fit, the cells that never
  // wrap may wrap at their blanks; when not even every word fits, the columns of the widest words
  // are narrowed below them (the words break between letters there), but not below a figure or
  // another cell of one run of text; and when even those do not fit, the columns of the widest
  // words below them, figures too, each column at least its floor.
  ColumnFit fit = FitColumns(least, natural, room, wanted);
  if (!fit.withinMinimums) fit = FitColumns(wrapping, natural, room, wanted);
  p.withinMinimums = fit.withinMinimums;
  if (!fit.withinMinimums) fit = FitColumns(runs, wrapping, room);
  if (!fit.withinMinimums) fit = FitColumns(floor, wrapping, room);
  if (!fit.withinMinimums) {
    // Not even a letter of each column fits: each column at its floor, the table past the page.
    for (size_t c = 0; c < columns; ++c) fit.widths[c] = std::ceil(floor[c] - 1e-9);
  }
  widths_ = fit.widths;
  p.wordsWhole = p.withinMinimums;

  // The cells that never wrap and are wider than their columns wrap, each on its own; the rows
  // with a cell wider than its columns (or holding a table) are laid out again at the widths.
  const auto given = [&](const Cell& cell) {
    double sum = 0;
    for (int c = cell.column; c < cell.column + cell.span && c < p.columns; ++c) {
      sum += widths_[static_cast<size_t>(c)];
    }
    return sum;
  };
  wrapped_.clear();
  p.headerWrapped.clear();
  p.again.assign(static_cast<size_t>(p.rows), false);
  for (const Cell& cell : p.header) {
    if (canWrap(cell, -1) && cell.need > given(cell) + 0.01) {
      p.headerWrapped.push_back({cell.tableRow, cell.place});
    }
  }
  for (int row = 0; row < p.rows; ++row) {
    for (const Cell& cell : p.cells[static_cast<size_t>(row)]) {
      const bool wider = cell.need > given(cell) + 0.01;
      if (canWrap(cell, row) && wider) wrapped_[row].push_back({cell.tableRow, cell.place});
      if (wider || cell.frames) p.again[static_cast<size_t>(row)] = true;
    }
  }
  drawnHead_ = WithCellsWrapping(parts_.head, HeadPlaces(parts_.head).second, p.headerWrapped);
  drawnContinuation_ =
      WithCellsWrapping(continuation_, HeadPlaces(continuation_).second, p.headerWrapped);
}

bool PagedReport::MeasureAtWidths(Pagination& p, bool& settled) {
  settled = true;
  // The rows laid out again, a few hundred to a document.
  std::vector<Batch> batches;
  for (int row = 0; row < p.rows; ++row) {
    if (!p.again[static_cast<size_t>(row)]) continue;
    if (batches.empty() || static_cast<int>(batches.back().rows.size()) == kBatchRows) {
      batches.emplace_back();
    }
    batches.back().rows.push_back(row);
  }
  rowsLaidOutAgain_ = 0;
  for (const Batch& batch : batches) rowsLaidOutAgain_ += static_cast<int>(batch.rows.size());
  // The work left now that the rows laid out again are known.
  p.total = p.done + static_cast<int>(batches.size()) + p.planning();
  if (!RunJobs(
          static_cast<int>(batches.size()),
          [&](int k) { ReadBatch(p, batches[static_cast<size_t>(k)]); },
          [&p] { return p.Step(); })) {
    return false;
  }
  bool ok = true;
  for (const Batch& batch : batches) ok = ok && batch.ok;
  // The pages' heads at the widths: the continuation with the first row twice (where the rows
  // start on a later page, and what the table has below the row after its last), and the head
  // with the first row on page 1 as the pages lay it out (where the rows start there, below the
  // head lying on it).
  Batch heads;
  double tableAround = p.around;
  {
    const QString first = DrawnRow(0);
    const int made = p.tableRows[0];
    const auto document = Measuring(drawnContinuation_ + first + first, p.wordsWhole);
    WithWidths(*document, 0, widths_);
    LayOut(*document, PageSize().width());
    QTextTable* table = TableOf(*document, 0);
    if (table == nullptr || table->rows() != p.headerRows + 2 * made) {
      ok = false;
    } else {
      RowTops tops(*document, table);
      p.laterTop = tops.Top(p.headerRows);
      const double second = tops.Top(p.headerRows + made);
      const QRectF frame = document->documentLayout()->frameBoundingRect(table);
      p.below = frame.bottom() - (second + (second - p.laterTop));
      // What the table has beside its columns as the page lays it out (when no column is wider
      // than given, below). The table, with its margins, lies within the page when it is no wider
      // than the page (Qt's frame of a table has its width, but lies at its first cell's text).
      double columnsWidth = 0;
      for (int c = 0; c < table->columns(); ++c) columnsWidth += widths_[static_cast<size_t>(c)];
      tableAround = frame.width() - columnsWidth;
      // A table wider than the page: too narrow even for a letter of each column.
      columns_ = frame.width() > PageSize().width() + 0.01 ? Columns::kCut : Columns::kWhole;
      // The header cells as they lie at the widths: a column wider than given, a cell that was
      // to wrap and does not.
      for (int row = 0; row < p.headerRows; ++row) {
        int place = 0;
        for (int column = 0; column < table->columns(); ++column) {
          const QTextTableCell cell = table->cellAt(row, column);
          if (cell.row() != row || cell.column() != column) continue;
          for (const Cell& was : p.header) {
            if (was.tableRow != row || was.place != place) continue;
            bool nowrap = false;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
              nowrap = nowrap || (it.currentFrame() == nullptr &&
                                  it.currentBlock().blockFormat().nonBreakableLines());
            }
            if (nowrap && std::find(p.headerWrapped.begin(), p.headerWrapped.end(),
                                    std::pair{row, place}) != p.headerWrapped.end()) {
              heads.unwrapped.emplace_back(-1, was);
            }
            const QTextBlock block = cell.begin().currentBlock();
            if (block.layout() == nullptr || block.layout()->lineCount() == 0) continue;
            double given = 0;
            for (int c = was.column; c < was.column + was.span; ++c) {
              given += widths_[static_cast<size_t>(c)];
            }
            const double taken = block.layout()->lineAt(0).width() + was.around;
            if (taken <= given + 0.5) continue;
            for (int c = was.column; c < was.column + was.span; ++c) {
              double& least = heads.wider[c];
              least = std::max(least, widths_[static_cast<size_t>(c)] + (taken - given) / was.span);
            }
          }
          ++place;
        }
      }
    }
  }
  {
    const auto document = LaidOut(drawnHead_ + DrawnRow(0), layout_, headTable_, widths_);
    QTextTable* table = TableOf(*document, headTable_);
    if (table == nullptr || table->rows() != p.headerRows + p.tableRows[0]) {
      ok = false;
    } else {
      p.firstTop = RowTops(*document, table).Top(p.headerRows);
    }
  }
  if (!ok) {
    // The rows at the widths are not the rows counted: they are left as measured before.
    settled = true;
    return true;
  }
  batches.push_back(std::move(heads));
  for (const Batch& batch : batches) {
    for (const auto& [column, least] : batch.wider) {
      double& known = p.wider[static_cast<size_t>(column)];
      if (least > known + 0.01) {
        known = least;
        settled = false;
      }
    }
    for (const auto& [row, cell] : batch.unwrapped) {
      if (p.unwrappable.insert({row, {cell.tableRow, cell.place}}).second) settled = false;
    }
  }
  // What the table has beside its columns, with each column as wide as given or as it was seen
  // to be: when more than was measured, the columns have that much less room.
  for (int c = 0; c < p.columns; ++c) {
    tableAround -= std::max(0.0, p.wider[static_cast<size_t>(c)] - widths_[static_cast<size_t>(c)]);
  }
  if (settled && tableAround > p.around + 0.01) {
    p.around = tableAround;
    settled = false;
  }
  if (!p.withinMinimums && columns_ != Columns::kCut) columns_ = Columns::kWordsBroken;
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
  QString html = page.head ? (drawn ? drawnHead_ : parts_.head)
                           : (drawn ? drawnContinuation_ : continuation_);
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
