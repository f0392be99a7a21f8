// Reads a paginated report back page by page, as drawn: the rows of its table whose header row
// starts with "#", each row's "#" cell in page order, with what is wrong if a row lies across a
// page's foot, lies on no page that is drawn, a page of the table has no header row, or the
// table's header stands alone at a page's foot. And the report the tests page, filled from a
// template of their own.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <utility>

#include "report/pagedreport.h"
#include "report/reporttemplate.h"

namespace plotwise::testing {

// The template filled with the data; the test program stops when either is wrong.
inline ReportParts FilledParts(const QByteArray& text, const ReportData& data) {
  QString error;
  const auto report = ReportTemplate::Parse(text, &error);
  if (!report) qFatal("template: %s", qPrintable(error));
  auto parts = report->FillParts(data, &error);
  if (!parts) qFatal("fill: %s", qPrintable(error));
  return std::move(*parts);
}

// The table whose header row starts with "#", or null.
inline QTextTable* NumberedTable(QTextDocument& document) {
  QList<QTextFrame*> frames{document.rootFrame()};
  while (!frames.isEmpty()) {
    QTextFrame* frame = frames.takeFirst();
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
      if (table->cellAt(0, 0).firstCursorPosition().block().text() == u"#") return table;
    }
    frames << frame->childFrames();
  }
  return nullptr;
}

// Where a table's row lies: the blocks of all its cells.
inline QRectF RowRect(QTextDocument& document, QTextTable* table, int row) {
  QRectF rect;
  for (int column = 0; column < table->columns(); ++column) {
    const QTextTableCell cell = table->cellAt(row, column);
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
      if (it.currentBlock().isValid()) {
        rect |= document.documentLayout()->blockBoundingRect(it.currentBlock());
      }
    }
  }
  return rect;
}

struct PagedRows {
  QStringList numbers;               // each row's "#" cell, page after page
  QString fault;                     // empty when every row lies whole on a page that is drawn
  double shortest = 0, tallest = 0;  // the rows' heights
};

inline PagedRows ReadPagedRows(PagedReport& report) {
  PagedRows read;
  const int pages = report.PageCount();
  const double height = report.PageSize().height();
  for (int page = 1; page <= pages && read.fault.isEmpty(); ++page) {
    const auto [document, inDocument] = report.PageSource(page);
    if (document == nullptr) return {{}, QStringLiteral("page %1 has no document").arg(page)};
    const double top = (inDocument - 1) * height, bottom = inDocument * height;
    QTextTable* table = NumberedTable(*document);
    if (table == nullptr) continue;
    if (table->format().headerRowCount() != 1) {
      read.fault = QStringLiteral("page %1: the table has no header row").arg(page);
      break;
    }
    const qsizetype before = read.numbers.size();
    for (int row = 1; row < table->rows(); ++row) {
      const QRectF rect = RowRect(*document, table, row);
      const QString number = table->cellAt(row, 0).firstCursorPosition().block().text();
      if (rect.top() < top) continue;  // on an earlier page of the document
      if (rect.top() >= bottom) {
        // On a later page of the document, which must be the next page drawn.
        const auto next =
            page < pages ? report.PageSource(page + 1) : std::pair<QTextDocument*, int>{nullptr, 0};
        if (next.first != document || next.second != inDocument + 1) {
          read.fault = QStringLiteral("row %1 after page %2 is on no page").arg(number).arg(page);
        }
        break;
      }
      if (rect.bottom() > bottom + 0.5) {
        read.fault = QStringLiteral("row %1 crosses the foot of page %2").arg(number).arg(page);
        break;
      }
      read.numbers << number;
      read.shortest = read.shortest == 0 ? rect.height() : std::min(read.shortest, rect.height());
      read.tallest = std::max(read.tallest, rect.height());
    }
    const QRectF header = RowRect(*document, table, 0);
    if (read.fault.isEmpty() && read.numbers.size() == before && table->rows() > 1 &&
        header.top() >= top && header.top() < bottom) {
      read.fault = QStringLiteral("the table's header alone at the foot of page %1").arg(page);
    }
  }
  return read;
}

}  // namespace plotwise::testing
