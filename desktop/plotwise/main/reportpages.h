// The pages of a report, one below the other on a grey ground, scrolled and zoomed. Only the
// pages on the screen are drawn, each when it comes into view (and kept for a while as an image),
// so a report of hundreds of pages opens as fast as one of a few.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPageLayout>
#include <list>
#include <utility>

namespace plotwise {

class PagedReport;

class ReportPages : public QAbstractScrollArea {
  Q_OBJECT
 public:
  ReportPages(PagedReport& report, const QPageLayout& layout, QWidget* parent = nullptr);

  // No pages until activated (the window shows them once it is shown).
  void Activate();
  int pageCount() const;
  // The page at the top of the view.
  int currentPage() const;
  void setCurrentPage(int page);
  double zoomFactor() const { return zoom_; }
  void setZoomFactor(double zoom);
  // After the report was paginated anew (a page setup).
  void updatePreview(const QPageLayout& layout);

 signals:
  void currentPageChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  QSize SheetSize() const;  // one sheet on the screen, in pixels
  int Stride() const;       // a sheet and the gap below it
  void UpdateScrollBars();
  QImage Sheet(int page);

  PagedReport& report_;
  QPageLayout layout_;
  double zoom_ = 1.0;
  bool active_ = false;
  std::list<std::pair<int, QImage>> sheets_;  // drawn pages, most recent first
  bool pagesChanged_ = false;                 // a page drawn was laid out otherwise than estimated
};

}  // namespace plotwise
