// Checks that a window shows what it holds whole, measured in the fonts the window itself uses.
#pragma once

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <algorithm>
#include <utility>

#include "main/appstate.h"
#include "main/settings.h"

namespace plotwise::testing {

// Makes `name` in the program folder a language file that gives each key its text in both the
// caption and the phrase sections, and makes it the program's language (for a program started
// after this, too).
inline bool UseLongTexts(AppState& state, const QString& name,
                         const QList<std::pair<QString, QString>>& texts) {
  QByteArray body;
  for (const char* section : {"[LANGUAGE]", "[PHRASES]"}) {
    body += QByteArray(section) + "\r\n";
    for (const auto& [key, text] : texts) body += (key + "=" + text + "\r\n").toUtf8();
  }
  QFile file(QDir(state.programDir).filePath(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(body) != body.size()) {
    return false;
  }
  state.language = name;
  return WriteLanguageSetting(state.programDir, name);
}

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
