// Checks that a window shows what it holds whole, measured in the fonts the window itself uses.
#pragma once

#include <algorithm>

#include <QAbstractItemView>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>

namespace plotwise::testing {

// The width the column's texts need, as the grid itself measures them.
inline int ContentWidth(const QTableView* grid, int column) {
  return static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(column);
}

// The visible columns whose title or texts do not fit their width, by title.
inline QStringList CutColumns(const QTableView* grid) {
  QStringList cut;
  const QHeaderView* header = grid->horizontalHeader();
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c)) continue;
    const int needed = std::max(header->sectionSizeHint(c), ContentWidth(grid, c));
    if (header->sectionSize(c) < needed) {
      cut << grid->model()->headerData(c, Qt::Horizontal).toString() +
                 QString(" (%1 < %2)").arg(header->sectionSize(c)).arg(needed);
    }
  }
  return cut;
}

}  // namespace plotwise::testing
