/*
 * Shared pieces for the program's grids. A header flips Qt's sort marker. A table view sends typed
 * characters to one chosen column. Free helpers add sorting by title click, an Esc close action, a
 * right-click menu and first/prior/next/last buttons to any QTableView. A colour is chosen for
 * each point type, and a delegate forces one alignment. SelectRow and the navigator both choose
 * the current cell the same way: they start from a column and step right past hidden columns, so
 * the cell made current is normally visible.
 */
#include "main/searchgrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QStyleOptionHeader>
#include <QToolButton>
#include <algorithm>

namespace plotwise {

// The base class marks an ascending sort with SortDown, so swapping the two values after it fills
// the option makes an ascending sort point up. A section with no marker keeps its value.
void SortMarkHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
  QHeaderView::initStyleOptionForIndex(option, logicalIndex);
  if (option->sortIndicator == QStyleOptionHeader::SortDown) {
    option->sortIndicator = QStyleOptionHeader::SortUp;
  } else if (option->sortIndicator == QStyleOptionHeader::SortUp) {
    option->sortIndicator = QStyleOptionHeader::SortDown;
  }
}

SearchGrid::SearchGrid(QWidget* parent) : QTableView(parent) {
  setHorizontalHeader(new SortMarkHeader(Qt::Horizontal, this));
  horizontalHeader()->setSectionsClickable(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(20);
  horizontalHeader()->setHighlightSections(false);
}

void SearchGrid::keyboardSearch(const QString& search) {
  // An empty model returns early, so model()->index is never asked for a row that does not exist.
  if (model() == nullptr || model()->rowCount() == 0) return;
  // The view searches the current cell's column: keep that the identifier column.
  const int row = std::max(CurrentRow(), 0);
  if (currentIndex().column() != searchColumn_) {
    setCurrentIndex(model()->index(row, searchColumn_));
  }
  QTableView::keyboardSearch(search);
}

int SearchGrid::CurrentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

void SearchGrid::SelectRow(int row) {
  if (model() == nullptr || model()->rowCount() == 0) return;
  // Clamped to the rows there are: row 12 of five rows becomes 4, and -3 becomes 0.
  row = std::clamp(row, 0, model()->rowCount() - 1);
  int column = searchColumn_;
  while (column < model()->columnCount() - 1 && isColumnHidden(column)) ++column;
  setCurrentIndex(model()->index(row, column));
  scrollTo(currentIndex());
}

void SortGridByTitle(QTableView* grid, QSortFilterProxyModel* proxy, int column) {
  QHeaderView* header = grid->horizontalHeader();
  // Descending only when the proxy is already sorted ascending by this column. Sorted ascending by
  // 2, a click on 2 gives descending. A click on 3 gives ascending, and so does a click on 2 while
  // it is descending.
  const bool ascending =
      proxy->sortColumn() != column || proxy->sortOrder() != Qt::AscendingOrder;
  const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
  proxy->sort(column, order);
  // Setting the indicator after the sort replaces the marker the header toggled on the click, so
  // marker and proxy order agree.
  header->setSortIndicator(column, order);
}

QAction* AddChildCloseAction(QWidget* child, const QString& text) {
  auto* close = new QAction(text, child);
  close->setObjectName("AClose");
  close->setShortcut(QKeySequence(Qt::Key_Escape));
  // Esc fires only while the focus is inside the child, so two open children do not both claim the
  // key.
  close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(close, &QAction::triggered, child, [child] {
    // The parent is checked when the action fires, so it does not matter whether the child was put
    // into a sub-window before or after this call.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget())) {
      sub->close();
    } else {
      child->close();
    }
  });
  child->addAction(close);
  return close;
}

void AddGridMenu(QTableView* grid, const QList<QAction*>& actions) {
  auto* menu = new QMenu(grid);
  menu->setObjectName("PopupMenu");
  menu->addActions(actions);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(
      grid, &QWidget::customContextMenuRequested, menu,
      [grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
}

QWidget* MakeNavigator(QTableView* grid, QWidget* parent) {
  auto* navigator = new QWidget(parent);
  navigator->setObjectName("Navigator");
  auto* layout = new QHBoxLayout(navigator);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  struct Nav {
    const char* name;
    Qt::ArrowType arrow;
    int target;  // -2 first, -1 prior, 1 next, 2 last
  };
  for (const Nav& nav : {Nav{"NavFirst", Qt::UpArrow, -2}, Nav{"NavPrior", Qt::LeftArrow, -1},
                         Nav{"NavNext", Qt::RightArrow, 1}, Nav{"NavLast", Qt::DownArrow, 2}}) {
    auto* button = new QToolButton(navigator);
    button->setObjectName(nav.name);
    button->setArrowType(nav.arrow);
    // The buttons take no focus, so a click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    const int target = nav.target;
    QObject::connect(button, &QToolButton::clicked, grid, [grid, target] {
      const QAbstractItemModel* model = grid->model();
      if (model == nullptr || model->rowCount() == 0) return;
      const QModelIndex current = grid->currentIndex();
      const int row = current.isValid() ? current.row() : 0;
      const int last = model->rowCount() - 1;
      // From row 3 of 10, prior gives 2, next gives 4, first gives 0 and last gives 9. Prior on
      // row 0 stays at 0. With no current cell, row 0 is assumed, so next goes to row 1.
      const int next = std::clamp(target == -2 ? 0 : target == 2 ? last : row + target, 0, last);
      int column = current.isValid() ? current.column() : 0;
      while (column < model->columnCount() - 1 && grid->isColumnHidden(column)) ++column;
      grid->setCurrentIndex(model->index(next, column));
      grid->scrollTo(grid->currentIndex());
    });
    layout->addWidget(button);
  }
  return navigator;
}

// Case-insensitive: "vor" is blue too. Any other type, including an empty one, is black.
QColor PointTypeColour(const QString& type) {
  if (type.compare(u"Intersection", Qt::CaseInsensitive) == 0) return kGreen;
  if (type.compare(u"Airport", Qt::CaseInsensitive) == 0) return kFuchsia;
  if (type.compare(u"VOR", Qt::CaseInsensitive) == 0) return QColor(0, 0, 255);
  if (type.compare(u"NDB", Qt::CaseInsensitive) == 0) return QColor(255, 0, 0);
  return QColor(0, 0, 0);
}

void AlignedDelegate::initStyleOption(QStyleOptionViewItem* option,
                                      const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // Set after the base class, so it overrides any alignment the model returns for the cell.
  option->displayAlignment = alignment_;
}

}  // namespace plotwise
