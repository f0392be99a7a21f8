// What the route calculator's grids share: a read-only grid with whole-row selection whose typed
// characters search its sorted identifier column, the record navigator under a grid, the text
// colours of the point types, and the colours the windows use.
#pragma once

#include <QColor>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

class QAction;
class QSortFilterProxyModel;

namespace plotwise {

// The colours of the route calculator's windows.
inline const QColor kNavy(0, 0, 128);
inline const QColor kGray(128, 128, 128);
inline const QColor kGreen(0, 128, 0);
inline const QColor kLime(0, 255, 0);
inline const QColor kFuchsia(255, 0, 255);
inline const QColor kCalculatedBackground(240, 255, 240);
inline const QColor kNotCalculatedBackground(255, 232, 232);

// A grid's column titles whose sort marker points up for an ascending sort, as the route
// calculator's grids show it.
class SortMarkHeader : public QHeaderView {
 public:
  using QHeaderView::QHeaderView;

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};

class SearchGrid : public QTableView {
 public:
  explicit SearchGrid(QWidget* parent = nullptr);

  // The column that typed characters search (a column sorted ascending).
  void SetSearchColumn(int column) { searchColumn_ = column; }
  void keyboardSearch(const QString& search) override;

  // The current row, -1 when there is none.
  int CurrentRow() const;
  // Makes the row current (clamped to the rows there are) and shows it.
  void SelectRow(int row);

 private:
  int searchColumn_ = 0;
};

// A click on a sortable column's title: ascending when the list is not sorted ascending by the
// column yet, descending when it is; the other columns lose their marker. The proxy's sort is
// what counts: the header turns its own marker on the click before this runs. The rows are
// sorted where they stand, not read again.
void SortGridByTitle(QTableView* grid, QSortFilterProxyModel* proxy, int column);

// The child window's "AClose" action (Esc): closes the sub-window that holds the child, or the
// child itself when it stands alone.
QAction* AddChildCloseAction(QWidget* child, const QString& text);

// The grid's pop-up menu (a right click) with these actions, in this order.
void AddGridMenu(QTableView* grid, const QList<QAction*>& actions);

// First, prior, next and last buttons moving the grid's current row.
QWidget* MakeNavigator(QTableView* grid, QWidget* parent);

// Text colours of the point types: Intersection green, Airport fuchsia, VOR blue, NDB red.
QColor PointTypeColour(const QString& type);

// Draws its column's text with one alignment.
class AlignedDelegate : public QStyledItemDelegate {
 public:
  AlignedDelegate(Qt::Alignment alignment, QObject* parent)
      : QStyledItemDelegate(parent), alignment_(alignment) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  Qt::Alignment alignment_;
};

}  // namespace plotwise
