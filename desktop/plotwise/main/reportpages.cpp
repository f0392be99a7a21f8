/*
 * Shows a paged report in a scroll area as a column of sheets, each sized from the page layout's
 * millimetres at 96 dpi times the zoom. Page n's top lies at kGap + (n - 1) * Stride in content
 * coordinates, which maps the vertical scroll value to pages. Sheet renders a page into an image
 * on demand and keeps the eight most recently used. When drawing a page changes the report's
 * pagination, Sheet drops the later pages, and paintEvent then renews the scroll range and signals
 * currentPageChanged. Until Activate, pageCount is 0, so nothing is drawn and the range is empty.
 */
#include "main/reportpages.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "report/pagedreport.h"

namespace plotwise {
namespace {

constexpr int kGap = 10;  // pixels around and between the sheets
// Each kept image costs width × height × 4 bytes at the screen's pixel ratio.
constexpr size_t kKeptSheets = 8;
constexpr double kScreenDpi = 96.0;

}  // namespace

ReportPages::ReportPages(PagedReport& report, const QPageLayout& layout, QWidget* parent)
    : QAbstractScrollArea(parent), report_(report), layout_(layout) {
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
  verticalScrollBar()->setSingleStep(20);
  horizontalScrollBar()->setSingleStep(20);
  UpdateScrollBars();
}

int ReportPages::pageCount() const { return active_ ? report_.PageCount() : 0; }

void ReportPages::Activate() {
  active_ = true;
  UpdateScrollBars();
  viewport()->update();
  emit currentPageChanged();
}

QSize ReportPages::SheetSize() const {
  const QSizeF mm = layout_.fullRect(QPageLayout::Millimeter).size();
  // Example: an A4 sheet at zoom 1 is 210 × 96 / 25.4 ≈ 794 pixels wide and 297 × 96 / 25.4 ≈ 1123
  // pixels high.
  const double pixelsPerMm = kScreenDpi / 25.4 * zoom_;
  return QSize(qRound(mm.width() * pixelsPerMm), qRound(mm.height() * pixelsPerMm));
}

int ReportPages::Stride() const { return SheetSize().height() + kGap; }

int ReportPages::currentPage() const {
  if (pageCount() == 0) return 0;
  // The page that fills the top quarter of the view.
  const int y = verticalScrollBar()->value() + viewport()->height() / 4;
  // Example: A4 at zoom 1 gives a stride of 1133; with the scroll value at 2000 and a 400-pixel
  // view, y is 2100, and 2100 / 1133 + 1 = 2, so page 2.
  return std::clamp(y / Stride() + 1, 1, pageCount());
}

void ReportPages::setCurrentPage(int page) {
  if (pageCount() == 0) return;
  page = std::clamp(page, 1, pageCount());
  // A value of (page - 1) * Stride leaves the page's top gap at the top of the view; the explicit
  // signal also covers a value that does not change.
  verticalScrollBar()->setValue((page - 1) * Stride());
  emit currentPageChanged();
}

void ReportPages::setZoomFactor(double zoom) {
  // The page is read before the zoom changes, because currentPage depends on Stride; the cached
  // sheets were drawn at the old scale and are dropped.
  const int page = currentPage();
  zoom_ = zoom;
  sheets_.clear();
  UpdateScrollBars();
  if (page > 0) verticalScrollBar()->setValue((page - 1) * Stride());
  viewport()->update();
}

void ReportPages::updatePreview(const QPageLayout& layout) {
  layout_ = layout;
  sheets_.clear();
  UpdateScrollBars();
  viewport()->update();
  emit currentPageChanged();
}

void ReportPages::UpdateScrollBars() {
  const QSize sheet = SheetSize();
  // Example: three A4 pages at zoom 1 give 10 + 3 × 1133 = 3409 pixels of content, and the range
  // ends where its bottom meets the view's.
  const int height = kGap + pageCount() * Stride();
  const int width = sheet.width() + 2 * kGap;
  verticalScrollBar()->setPageStep(viewport()->height());
  // max with 0 keeps the range valid when the content is shorter than the view.
  verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

void ReportPages::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// Sheets are placed from the scroll values in paintEvent, so the whole viewport is repainted
// rather than shifted.
void ReportPages::scrollContentsBy(int, int) {
  viewport()->update();
  emit currentPageChanged();
}

QImage ReportPages::Sheet(int page) {
  // A hit moves to the front, keeping the list in most-recently-used order, so pop_back drops the
  // oldest sheet.
  for (auto it = sheets_.begin(); it != sheets_.end(); ++it) {
    if (it->first == page) {
      sheets_.splice(sheets_.begin(), sheets_, it);
      return sheets_.front().second;
    }
  }
  const qreal ratio = devicePixelRatioF();
  // The image holds device pixels and carries the ratio, so it is drawn at logical size and stays
  // sharp on high-density screens.
  QImage image(SheetSize() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Example: at zoom 1 a point is 96 / 72 ≈ 1.33 pixels, so a 20-point margin is moved about 27
    // pixels in.
    const double pixelsPerPoint = kScreenDpi / 72.0 * zoom_;
    const QRectF paint = layout_.paintRect(QPageLayout::Point);
    painter.translate(paint.left() * pixelsPerPoint, paint.top() * pixelsPerPoint);
    // Document units are 1/96 inch: at zoom 1 one unit is one screen pixel.
    painter.scale(zoom_, zoom_);
    // The version is compared around DrawPage to tell whether drawing this page laid the report
    // out anew.
    const int version = report_.PagesVersion();
    report_.DrawPage(&painter, page);
    if (report_.PagesVersion() != version) {
      // Qt laid this page out otherwise than estimated: the pages after it are others now, and
      // so may be their count.
      sheets_.remove_if([page](const auto& sheet) { return sheet.first > page; });
      pagesChanged_ = true;
    }
  }
  // The image is returned to the caller but not cached.
  if (page > report_.PageCount()) return image;  // no longer a page: nothing drawn, none kept
  sheets_.emplace_front(page, std::move(image));
  // The cache never holds more than kKeptSheets sheets.
  if (sheets_.size() > kKeptSheets) sheets_.pop_back();
  return sheets_.front().second;
}

void ReportPages::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QSize sheet = SheetSize();
  const int left =
      std::max(kGap, (viewport()->width() - sheet.width()) / 2) - horizontalScrollBar()->value();
  const int top = verticalScrollBar()->value();
  const QRect exposed = event->rect();
  // Example: with the scroll value at 2000 and the exposed top at 0, (2000 - 10) / 1133 + 1 = 2,
  // so drawing starts at page 2.
  const int first = std::max(1, (top + exposed.top() - kGap) / Stride() + 1);
  const int last = std::min(pageCount(), (top + exposed.bottom()) / Stride() + 1);
  // The count is read again after each page: laying a page out may change it.
  for (int page = first; page <= last && page <= pageCount(); ++page) {
    // The page's top in viewport coordinates: its content position less the scroll value.
    const QPoint at(left, kGap + (page - 1) * Stride() - top);
    painter.drawImage(at, Sheet(page));
  }
  // The flag set in Sheet is handled once per paint, after all visible pages are drawn.
  if (pagesChanged_) {
    // The pages drawn changed the count: the scroll range and the page shown follow it.
    pagesChanged_ = false;
    UpdateScrollBars();
    emit currentPageChanged();
  }
}

}  // namespace plotwise
