#include "report/pagedreport.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace plotwise {
namespace {

// Rows laid out to learn the page's rows: enough for a few pages of the route report.
constexpr int kSampleRows = 300;
// Page documents kept for drawing again (the pages on the screen and a few around them).
constexpr size_t kCachedDocuments = 6;

void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) tables << table;
    CollectTables(child, tables);
  }
}

// The head of the pages after the first: the head's markup up to its body, then from the opening
// of the table the rows belong to (the last table the head opens and leaves open), so that each
// page shows that table's header rows above its rows. Empty when the head has no body.
QString ContinuationHead(const QString& head) {
  const qsizetype body = head.indexOf(QStringLiteral("<body"), 0, Qt::CaseInsensitive);
  if (body < 0) return {};
  const qsizetype bodyEnd = head.indexOf(u'>', body);
  if (bodyEnd < 0) return {};
  QString continuation = head.left(bodyEnd + 1);
  qsizetype table = head.lastIndexOf(QStringLiteral("<table"), -1, Qt::CaseInsensitive);
  if (table > bodyEnd &&
      head.indexOf(QStringLiteral("</table"), table, Qt::CaseInsensitive) < 0) {
    continuation += head.mid(table);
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

std::unique_ptr<QTextDocument> LaidOut(const QString& html, const QPageLayout& layout) {
  auto document = MakeReportDocument(html, layout);
  document->pageCount();  // lays it out
  return document;
}

}  // namespace

PagedReport::PagedReport(std::unique_ptr<QTextDocument> document)
    : whole_(std::move(document)) {}

PagedReport::PagedReport(ReportParts parts, const QPageLayout& layout, int pagedFrom)
    : parts_(std::move(parts)), layout_(layout), pagedFrom_(pagedFrom) {}

PagedReport::~PagedReport() = default;

bool PagedReport::Paginate(const QPageLayout& layout, const Progress& progress) {
  layout_ = layout;
  documents_.clear();
  plan_.clear();
  cache_.clear();
  const int rows = static_cast<int>(parts_.rows.size());
  continuation_ = ContinuationHead(parts_.head);
  if (rows <= pagedFrom_ || continuation_.isEmpty()) {
    if (progress && !progress(0, 1)) return false;
    PaginateReport(Whole(), layout_);
    return !progress || progress(1, 1);
  }
  if (progress && !progress(0, 3)) return false;
  // Which page each of the sample's rows lands on.
  const int sampled = std::min(rows, kSampleRows);
  std::vector<int> pageOf;
  {
    QString html = parts_.head;
    for (int i = 0; i < sampled; ++i) html += parts_.rows[i];
    const auto sample = LaidOut(html, layout_);
    QList<QTextTable*> tables;
    CollectTables(sample->rootFrame(), tables);
    if (!tables.isEmpty()) {
      QTextTable* table = tables.last();
      const int header = table->format().headerRowCount();
      const double height = sample->pageSize().height();
      for (int i = header; i < table->rows(); ++i) {
        const QTextBlock block = table->cellAt(i, 0).firstCursorPosition().block();
        const QRectF at = sample->documentLayout()->blockBoundingRect(block);
        pageOf.push_back(static_cast<int>(std::floor(at.top() / height)));
      }
    }
  }
  // The first page's rows, and the rows of every full page after it (each the same, else the
  // rows differ in height and only the whole layout knows the pages).
  std::vector<int> perPage;
  for (int page : pageOf) {
    if (page < 0) break;
    if (static_cast<size_t>(page) >= perPage.size()) perPage.resize(page + 1, 0);
    ++perPage[page];
  }
  const bool usable = static_cast<int>(pageOf.size()) == sampled && perPage.size() >= 3 &&
                      perPage[0] > 0 &&
                      std::all_of(perPage.begin() + 1, perPage.end() - 1,
                                  [&](int n) { return n == perPage[1] && n > 0; });
  if (!usable) {
    PaginateReport(Whole(), layout_);
    return !progress || progress(3, 3);
  }
  if (progress && !progress(1, 3)) return false;
  const int first = perPage[0], each = perPage[1];
  int row = 0;
  for (int end = first; end < rows; end += each) {
    documents_.push_back({row, end, false});
    row = end;
  }
  documents_.push_back({row, rows, true});
  for (int i = 0; i + 1 < static_cast<int>(documents_.size()); ++i) plan_.push_back({i, 1});
  // The last rows with the tail, on as many pages as they take.
  const int last = static_cast<int>(documents_.size()) - 1;
  const int tailPages = DocumentOf(last).pageCount();
  for (int page = 1; page <= tailPages; ++page) plan_.push_back({last, page});
  if (progress && !progress(2, 3)) return false;
  // The whole document is not needed any more.
  whole_.reset();
  return !progress || progress(3, 3);
}

int PagedReport::PageCount() const {
  if (!plan_.empty()) return static_cast<int>(plan_.size());
  return whole_ ? whole_->pageCount() : 0;
}

QSizeF PagedReport::PageSize() const { return ReportPageSize(layout_); }

QString PagedReport::PageHtml(const PageDocument& page) const {
  QString html = page.firstRow == 0 ? parts_.head : continuation_;
  for (int i = page.firstRow; i < page.endRow; ++i) html += parts_.rows[i];
  if (page.last) html += parts_.tail;
  return html;
}

QTextDocument& PagedReport::DocumentOf(int index) {
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->first == index) {
      cache_.splice(cache_.begin(), cache_, it);
      return *cache_.front().second;
    }
  }
  cache_.emplace_front(index, LaidOut(PageHtml(documents_[static_cast<size_t>(index)]), layout_));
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

bool PagedReport::Print(QPagedPaintDevice* device, const Progress& progress) {
  if (plan_.empty()) {
    if (progress && !progress(0, 1)) return false;
    whole_->print(device);
    return !progress || progress(1, 1);
  }
  QPainter painter(device);
  const QSizeF size = PageSize();
  painter.scale(device->width() / size.width(), device->height() / size.height());
  const int pages = PageCount();
  for (int page = 1; page <= pages; ++page) {
    if (progress && !progress(page - 1, pages)) return false;
    if (page > 1) device->newPage();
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

std::vector<std::pair<int, int>> PagedReport::PageRows() const {
  std::vector<std::pair<int, int>> rows;
  for (const PageDocument& page : documents_) rows.emplace_back(page.firstRow, page.endRow);
  return rows;
}

}  // namespace plotwise
