// Reads a paginated report back page by page, as drawn: the rows of its table whose header row
// starts with "#", each row's "#" cell in page order, with what is wrong if a row lies across a
// page's foot, lies on no page that is drawn, a page of the table has no header row, or the
// table's header stands alone at a page's foot; what a page draws beyond its right edge; and a
// page that had room for the next page's first row. And the report filled from a template, for
// the tests.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <functional>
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

// The table whose header row starts with "#", or null; with `headerless`, else the last table
// without a header row whose first cell is a number (the rows' table on a page that does not
// repeat the header).
inline QTextTable* NumberedTable(QTextDocument& document, bool headerless = false) {
  QList<QTextFrame*> frames{document.rootFrame()};
  QTextTable* numbered = nullptr;
  while (!frames.isEmpty()) {
    QTextFrame* frame = frames.takeFirst();
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
      const QString first = table->cellAt(0, 0).firstCursorPosition().block().text();
      if (first == u"#") return table;
      bool number = false;
      first.toInt(&number);
      if (headerless && number && table->format().headerRowCount() == 0) numbered = table;
    }
    frames << frame->childFrames();
  }
  return numbered;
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

// What else to check of a page while it is read (its document still made): what is wrong with
// it, or nothing.
using PageCheck = std::function<QString(int page)>;

// How the pages' tables are read: with the header row on every page, or on those it is repeated
// on (none but the first, when the header is taller than half a page).
enum class Header { kEveryPage, kWhereRepeated };

inline PagedRows ReadPagedRows(PagedReport& report, const PageCheck& alsoCheck = {},
                               Header header = Header::kEveryPage) {
  PagedRows read;
  const double height = report.PageSize().height();
  // The count is read again after each page: a page laid out otherwise than planned changes the
  // pages after it.
  for (int page = 1; page <= report.PageCount() && read.fault.isEmpty(); ++page) {
    const auto [document, inDocument] = report.PageSource(page);
    const int pages = report.PageCount();
    if (document == nullptr) return {{}, QStringLiteral("page %1 has no document").arg(page)};
    const double top = (inDocument - 1) * height, bottom = inDocument * height;
    QTextTable* table = NumberedTable(*document, header == Header::kWhereRepeated);
    const int headerRows = table != nullptr ? table->format().headerRowCount() : 0;
    if (table != nullptr && headerRows != 1 && (header == Header::kEveryPage || headerRows != 0)) {
      read.fault = QStringLiteral("page %1: the table has no header row").arg(page);
      break;
    }
    const qsizetype before = read.numbers.size();
    // A header row Qt is not told of (one taller than a page) is no row either.
    const int firstRow = headerRows == 0 && table != nullptr &&
                                 table->cellAt(0, 0).firstCursorPosition().block().text() == u"#"
                             ? 1
                             : headerRows;
    for (int row = firstRow; table != nullptr && row < table->rows(); ++row) {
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
    if (table != nullptr && firstRow == 1) {
      const QRectF header = RowRect(*document, table, 0);
      if (read.fault.isEmpty() && read.numbers.size() == before && table->rows() > 1 &&
          header.top() >= top && header.bottom() <= bottom) {
        read.fault = QStringLiteral("the table's header alone at the foot of page %1").arg(page);
      }
    }
    if (read.fault.isEmpty() && alsoCheck) read.fault = alsoCheck(page);
  }
  return read;
}

// The words of the rows' table's rows that a page draws broken between two lines of a cell: a
// line that ends with neither a blank nor a hyphen or slash (after which a line may break),
// followed by a line that starts with no blank. Each as "page: end|start".
inline QStringList BrokenWords(PagedReport& report, int page) {
  QStringList broken;
  const auto [document, inDocument] = report.PageSource(page);
  QTextTable* table = document != nullptr ? NumberedTable(*document, true) : nullptr;
  if (table == nullptr) return broken;
  const double height = report.PageSize().height();
  for (int row = table->format().headerRowCount(); row < table->rows(); ++row) {
    for (int column = 0; column < table->columns(); ++column) {
      const QTextTableCell cell = table->cellAt(row, column);
      for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        const QTextLayout* lines = block.isValid() ? block.layout() : nullptr;
        if (lines == nullptr) continue;
        const double top = document->documentLayout()->blockBoundingRect(block).top();
        if (top < (inDocument - 1) * height || top >= inDocument * height) continue;
        const QString text = block.text();
        for (int line = 0; line + 1 < lines->lineCount(); ++line) {
          const int end = lines->lineAt(line).textStart() + lines->lineAt(line).textLength();
          if (end <= 0 || end >= text.size()) continue;
          const QChar last = text[end - 1];
          if (!last.isSpace() && last != u'-' && last != u'/' && last != QChar::LineSeparator &&
              !text[end].isSpace()) {
            broken << QStringLiteral("%1: %2|%3")
                          .arg(page)
                          .arg(text.left(end).section(u' ', -1), text.mid(end).section(u' ', 0, 0));
          }
        }
      }
    }
  }
  return broken;
}

// What the page draws beyond its right edge (the table's border, a column, a text), drawn without
// the page's clip: where the drawing ends, or nothing when it ends within the page. Only what lies
// beyond the edge is drawn.
inline QString DrawnBeyondPage(PagedReport& report, int page) {
  const auto [document, inDocument] = report.PageSource(page);
  if (document == nullptr) return QStringLiteral("no document");
  const QSizeF size = report.PageSize();
  const int inside = static_cast<int>(std::ceil(size.width()));  // a pixel from here on is out
  QImage beyond(400, static_cast<int>(std::ceil(size.height())), QImage::Format_RGB32);
  beyond.fill(Qt::white);
  {
    QPainter painter(&beyond);
    const double top = (inDocument - 1) * size.height();
    painter.translate(-inside, -top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(inside, top, beyond.width(), size.height());
    context.palette.setColor(QPalette::Text, Qt::black);
    document->documentLayout()->draw(&painter, context);
  }
  int last = -1;
  for (int y = 0; y < beyond.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(beyond.constScanLine(y));
    for (int x = beyond.width() - 1; x > last; --x) {
      if (line[x] != qRgb(255, 255, 255)) last = x;
    }
  }
  return last < 0 ? QString()
                  : QStringLiteral("drawn up to %1 beyond the page's %2")
                        .arg(inside + last + 1)
                        .arg(size.width());
}

// A page of rows that had room left for the first row of the next page, as the pages are laid
// out: the page's table ends (with its bottom border) more than that row's height and twice what
// the table has below its last row's text above the page's foot. Nothing when every page of rows
// is full. Pages of a document of several pages (a row taller than a page, the tail's) are left
// out.
inline QString PageWithRoomLeft(PagedReport& report) {
  const int pages = report.PageCount();
  const double height = report.PageSize().height();
  for (int page = 1; page < pages; ++page) {
    QTextDocument* document = report.PageSource(page).first;
    if (document == nullptr || document->pageCount() != 1) continue;
    QTextTable* table = NumberedTable(*document);
    if (table == nullptr || table->rows() < 2) continue;
    const double tableBottom = document->documentLayout()->frameBoundingRect(table).bottom();
    const double below = tableBottom - RowRect(*document, table, table->rows() - 1).bottom();
    const QString last = table->cellAt(table->rows() - 1, 0).firstCursorPosition().block().text();
    QTextDocument* next = report.PageSource(page + 1).first;
    if (next == nullptr || next == document) continue;
    QTextTable* nextTable = NumberedTable(*next);
    if (nextTable == nullptr || nextTable->rows() < 2) continue;
    const double nextRow = RowRect(*next, nextTable, 1).height();
    if (tableBottom + nextRow + 2 * below < height - 1) {
      return QStringLiteral("page %1 (rows up to %2) ends at %3 of %4: room for a row of %5")
          .arg(page)
          .arg(last)
          .arg(tableBottom)
          .arg(height)
          .arg(nextRow);
    }
  }
  return {};
}

// Calls broken(text, line, end) for each line of a cell of the table's row that ends where Qt's
// line breaking finds no place to break (at `end` of the block's text): a word broken between its
// letters.
template <typename Broken>
void ForEachBrokenWord(QTextTable& table, int row, Broken&& broken) {
  for (int column = 0; column < table.columns(); ++column) {
    const QTextTableCell cell = table.cellAt(row, column);
    if (cell.row() != row || cell.column() != column) continue;
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
      const QTextBlock block = it.currentBlock();
      if (!block.isValid() || block.layout() == nullptr) continue;
      const QString text = block.text();
      QTextBoundaryFinder places(QTextBoundaryFinder::Line, text);
      for (int k = 0; k + 1 < block.layout()->lineCount(); ++k) {
        const QTextLine line = block.layout()->lineAt(k);
        const int end = line.textStart() + line.textLength();
        if (end <= 0 || end >= text.size() || text[end - 1] == QChar::LineSeparator) continue;
        places.setPosition(end);
        if (!places.isAtBoundary()) broken(text, line, end);
      }
    }
  }
}

// What the pages of a report draw broken between letters in the table whose header row starts
// with "#", read from Qt's layout of each page: a line of a cell that ends where Qt's line
// breaking finds no place to break splits the word around that place. Rows and captions are
// counted on the page they stand on.
struct DrawnBreaks {
  int figureRows = 0;  // rows with a figure, a coordinate or a row number broken (a digit in it)
  int wordRows = 0;    // rows with any word broken
  int captions = 0;    // caption words broken, the header counted on every page
  QStringList words;   // the first few words broken in the rows, as "upper|lower"
};

inline DrawnBreaks ReadDrawnBreaks(PagedReport& report) {
  DrawnBreaks breaks;
  const double height = report.PageSize().height();
  for (int page = 1; page <= report.PageCount(); ++page) {
    const auto [document, inDocument] = report.PageSource(page);
    QTextTable* table = document != nullptr ? NumberedTable(*document) : nullptr;
    if (table == nullptr) continue;
    const double top = (inDocument - 1) * height, bottom = inDocument * height;
    const int headerRows = table->format().headerRowCount();
    for (int row = 0; row < table->rows(); ++row) {
      const double rowTop = RowRect(*document, table, row).top();
      if (rowTop < top || rowTop >= bottom) continue;
      bool figure = false, word = false;
      ForEachBrokenWord(*table, row, [&](const QString& text, const QTextLine&, int end) {
        QTextBoundaryFinder places(QTextBoundaryFinder::Line, text);
        places.setPosition(end);
        const qsizetype start = std::max<qsizetype>(0, places.toPreviousBoundary());
        places.setPosition(end);
        const qsizetype stop = places.toNextBoundary() < 0 ? text.size() : places.position();
        const QString upper = text.mid(start, end - start).trimmed();
        const QString lower = text.mid(end, stop - end).trimmed();
        if (row < headerRows) {
          ++breaks.captions;
          return;
        }
        word = true;
        const QString whole = upper + lower;
        figure = figure ||
                 std::any_of(whole.cbegin(), whole.cend(), [](QChar c) { return c.isDigit(); });
        if (breaks.words.size() < 5) breaks.words << upper + u'|' + lower;
      });
      breaks.figureRows += figure ? 1 : 0;
      breaks.wordRows += word ? 1 : 0;
    }
  }
  return breaks;
}

}  // namespace plotwise::testing
