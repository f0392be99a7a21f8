#include "main/fitsizes.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace plotwise {
namespace {

// Follows the window's caption with its minimum width.
class TitleFitter : public QObject {
 public:
  explicit TitleFitter(QWidget* window) : QObject(window), window_(window) { Apply(); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange && watched == window_) Apply();
    return false;
  }

  void Apply() { window_->setMinimumWidth(TitleWidth(window_, window_->windowTitle())); }

 private:
  QWidget* window_;
};

// Gives the names column the grid's spare width each time the grid's viewport changes size.
class NamesColumnFitter : public QObject {
 public:
  NamesColumnFitter(QTableView* grid, int column)
      : QObject(grid), grid_(grid), viewport_(grid->viewport()), column_(column) {}

  void SetContentWidth(int width) {
    contentWidth_ = width;
    Apply();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched == viewport_) Apply();
    return false;
  }

  void Apply() {
    const QHeaderView* header = grid_->horizontalHeader();
    int others = 0;
    for (int c = 0; c < header->count(); ++c) {
      if (c != column_ && !header->isSectionHidden(c)) others += header->sectionSize(c);
    }
    grid_->setColumnWidth(column_, std::max(contentWidth_, grid_->viewport()->width() - others));
  }

 private:
  QTableView* grid_;
  QObject* viewport_;  // compared only: the grid may be half gone when its viewport hears events
  int column_;
  int contentWidth_ = 0;
};

// The object's own child of type T, if it has one (the fitters have no meta-object of their own,
// so findChild cannot tell them apart).
template <typename T>
T* OwnChild(QObject* object) {
  for (QObject* child : object->children()) {
    if (auto* match = dynamic_cast<T*>(child)) return match;
  }
  return nullptr;
}

}  // namespace

int TitleWidth(const QWidget* window, const QString& caption) {
  QFont font = window->font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int button = metrics.height() + 12;  // a title bar button or the window's icon
  return metrics.horizontalAdvance(caption) + 4 * button + 2 * metrics.averageCharWidth() + 16;
}

void FitTitle(QWidget* window) {
  auto* fitter = OwnChild<TitleFitter>(window);
  if (fitter == nullptr) {
    fitter = new TitleFitter(window);
    window->installEventFilter(fitter);
  }
  fitter->Apply();
}

void FitColumns(QTableView* grid, int namesColumn) {
  grid->resizeColumnsToContents();
  if (namesColumn < 0) return;
  auto* fitter = OwnChild<NamesColumnFitter>(grid);
  if (fitter == nullptr) {
    fitter = new NamesColumnFitter(grid, namesColumn);
    grid->viewport()->installEventFilter(fitter);
  }
  fitter->SetContentWidth(grid->columnWidth(namesColumn));
}

int GridWidth(const QTableView* grid) {
  const QHeaderView* header = grid->horizontalHeader();
  int width = 0;
  for (int c = 0; c < header->count(); ++c) {
    if (!header->isSectionHidden(c)) width += header->sectionSize(c);
  }
  if (!grid->verticalHeader()->isHidden()) width += grid->verticalHeader()->sizeHint().width();
  return width + 2 * grid->frameWidth() +
         grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
}

}  // namespace plotwise
