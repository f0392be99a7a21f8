// A long report paginated page by page (PagedReport) with a low threshold: every row on exactly
// one page and in order, each page's rows within its page, the table's header row on every page,
// the head on the first page and the tail once at the end; the PDF export as many pages as the
// preview; cancelling pagination or the export.
#include "report/pagedreport.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "export/reportexport.h"
#include "fake_prompter.h"
#include "main/appstate.h"
#include "main/reportpages.h"
#include "main/reportpreview.h"
#include "paged_checks.h"
#include "progress_boxes.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using plotwise::testing::FakePrompter;
using plotwise::testing::FilledParts;
using plotwise::testing::NumberedTable;
using plotwise::testing::PagedRows;
using plotwise::testing::ReadPagedRows;
using plotwise::testing::RowRect;

namespace {

// A route report in small: a title, a table of figures, the rows' table with a header row, and
// a closing line. Names wrap; numbers do not.
const char kTemplate[] =
    "<!DOCTYPE html><html><head><style>td.n { text-align: right; white-space: nowrap; }"
    "</style></head><body><h1>TITLE {{Title}}</h1>"
    "<table border=\"1\"><tr><th>Length</th><td>{{Length}}</td></tr></table>"
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">"
    "<thead><tr><th>#</th><th>HEADNAME</th><th>Course</th><th>Beacon</th></tr></thead>"
    "{{#R}}<tr><td class=\"n\">{{R.N}}</td><td><b>{{R.ID}}</b> {{R.Name}}<br>{{R.Pos}}</td>"
    "<td class=\"n\">{{R.C}}</td><td>{{R.B}}</td></tr>{{/R}}"
    "</table><p>CLOSING LINE</p></body></html>";

// The threshold the tests page from, far below the program's.
constexpr int kPagedFrom = 100;

// A row's number as its "#" cell shows it.
QString Number(int row) { return QStringLiteral("%1").arg(row + 1); }

ReportParts Parts(int rows, const std::set<int>& longNames) {
  ReportData data;
  data.variables["Title"] = QStringLiteral("Long route");
  data.variables["Length"] = 1234.5;
  ReportDataSet set;
  set.columns = {"N", "ID", "Name", "Pos", "C", "B"};
  for (int i = 0; i < rows; ++i) {
    const QString name = longNames.count(i) != 0
                             ? QStringLiteral(
                                   "A point with a very long name that wraps over "
                                   "several lines of its cell, far longer than the "
                                   "others and longer again")
                             : QStringLiteral("Point");
    set.rows.push_back({i + 1, QStringLiteral("P%1").arg(i), name,
                        QStringLiteral("N55*%1.00 E037*24.60").arg(i % 60, 2, 10, QChar('0')),
                        (i * 7) % 360 + 0.5,
                        i % 2 == 0 ? QVariant(QStringLiteral("M%1").arg(i)) : QVariant()});
  }
  data.dataSets["R"] = set;
  return FilledParts(kTemplate, data);
}

// Changes of a template: each text replaced by another.
using TemplateChanges = QList<std::pair<QString, QString>>;

// The shipped route report's template, changed by the replacements (each of text by text).
QString ShippedTemplate(const TemplateChanges& changes = {}) {
  QFile file(QStringLiteral(PLOTWISE_REPORT_TEMPLATE));
  if (!file.open(QIODevice::ReadOnly)) qFatal("no template at %s", PLOTWISE_REPORT_TEMPLATE);
  QString text = QString::fromUtf8(file.readAll());
  for (const auto& [from, to] : changes) {
    if (!text.contains(from)) qFatal("the template has no %s", qPrintable(from));
    text.replace(from, to);
  }
  return text;
}

// A route's points for the shipped template: each row's columns by name, over a default for the
// columns not given (a figure).
using PointRow = std::map<QString, QVariant>;

PointRow RoutePoint(int i) {
  return {{"Number", i + 1},
          {"ID", QStringLiteral("P%1").arg(i)},
          {"Name", QStringLiteral("Point")},
          {"Type", QStringLiteral("Intersection")},
          {"LAT", QStringLiteral("N55*%1.00").arg(i % 60, 2, 10, QChar('0'))},
          {"LON", QStringLiteral("E037*24.60")},
          {"MPU", (i * 7) % 360 + 0.5},
          {"ID_1", i % 2 == 0 ? QVariant(QStringLiteral("M%1").arg(i)) : QVariant()},
          // The last column: a figure as wide as any, its own in every row.
          {"Dm", 1000 + i + 0.25}};
}

// The template filled with data made for its placeholders: each variable its own name, two
// runways in each airport's set, and the points of FRDB1.
ReportParts ShippedParts(const QString& text, const std::vector<PointRow>& points) {
  ReportData data;
  const QRegularExpression placeholder(
      QStringLiteral("\\{\\{\\s*([#/]?)\\s*([A-Za-z_]\\w*)(?:\\.([A-Za-z_]\\w*))?"));
  for (auto it = placeholder.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!m.captured(1).isEmpty()) {
      data.dataSets[m.captured(2)];
    } else if (m.captured(3).isEmpty()) {
      data.variables[m.captured(2)] = m.captured(2);
    } else if (!data.dataSets[m.captured(2)].columns.contains(m.captured(3))) {
      data.dataSets[m.captured(2)].columns << m.captured(3);
    }
  }
  for (auto& [name, set] : data.dataSets) {
    const int rows = name == u"FRDB1" ? static_cast<int>(points.size()) : 2;
    for (int i = 0; i < rows; ++i) {
      QVariantList row;
      for (const QString& column : std::as_const(set.columns)) {
        const PointRow* point = name == u"FRDB1" ? &points[static_cast<size_t>(i)] : nullptr;
        const auto at = point ? point->find(column) : PointRow::const_iterator{};
        row << (point && at != point->end() ? at->second : QVariant(12.5));
      }
      set.rows.push_back(row);
    }
  }
  return FilledParts(text.toUtf8(), data);
}

// Towns a route from Moscow to St Petersburg passes, each fitting the point's column.
const QString kTownNames[] = {"Khimki", "Zelenograd", "Solnechnogorsk",   "Klin",
                              "Tver",   "Torzhok",    "Vyshny Volochyok", "Bologoye",
                              "Valday", "Krestsy",    "Veliky Novgorod",  "Chudovo",
                              "Lyuban", "Tosno",      "Kolpino",          "Pushkin"};

std::vector<PointRow> RoutePoints(int count) {
  std::vector<PointRow> points;
  for (int i = 0; i < count; ++i) points.push_back(RoutePoint(i));
  return points;
}

// Checks every row of a report whose "#" cells count from 1 once, in order, whole within its
// page, and no table header alone at a page's foot.
void CheckRows(PagedReport& report, int rows) {
  const PagedRows read = ReadPagedRows(report);
  QVERIFY2(read.fault.isEmpty(), qPrintable(read.fault));
  QStringList expected;
  for (int i = 0; i < rows; ++i) expected << Number(i);
  QCOMPARE(read.numbers, expected);
}

// The height of each row of the "#" table of the document, by its "#" cell.
void AddRowHeights(QTextDocument& document, std::map<QString, double>& heights) {
  QTextTable* table = NumberedTable(document);
  if (table == nullptr) return;
  for (int row = table->format().headerRowCount(); row < table->rows(); ++row) {
    const QString number = table->cellAt(row, 0).firstCursorPosition().block().text();
    heights[number] = RowRect(document, table, row).height();
  }
}

// The first row of the document's "#" table whose last cell ends beyond the page's width, with
// where it ends; empty when there is none.
QString LastColumnOutside(QTextDocument& document, double width) {
  QTextTable* table = NumberedTable(document);
  for (int row = 0; table != nullptr && row < table->rows(); ++row) {
    const QTextTableCell cell = table->cellAt(row, table->columns() - 1);
    const QRectF rect =
        document.documentLayout()->blockBoundingRect(cell.firstCursorPosition().block());
    if (rect.right() > width + 0.5) {
      return QStringLiteral("row %1 (\"%2\") ends at %3")
          .arg(row)
          .arg(table->cellAt(row, 0).firstCursorPosition().block().text())
          .arg(rect.right());
    }
  }
  return {};
}

// Where a text starts in the document, or a null rect.
QRectF TextRect(QTextDocument& document, const QString& text) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.text().contains(text)) return document.documentLayout()->blockBoundingRect(block);
  }
  return {};
}

}  // namespace

class PagedReportTest : public QObject {
  Q_OBJECT

 private slots:
  void everyRowOnceInOrderEachPageFits_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("longNames");
    QTest::newRow("uniform rows") << 640 << QList<int>{};
    QTest::newRow("long names that wrap") << 640 << QList<int>{0, 5, 150, 151, 152, 400, 639};
    QTest::newRow("a long name in every row") << 260 << [] {
      QList<int> all;
      for (int i = 0; i < 260; ++i) all << i;
      return all;
    }();
  }
  void everyRowOnceInOrderEachPageFits() {
    QFETCH(int, rows);
    QFETCH(QList<int>, longNames);
    const std::set<int> longSet(longNames.begin(), longNames.end());
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(Parts(rows, longSet), layout, kPagedFrom);
    QVERIFY(report.Paginate(layout));
    QVERIFY(report.Paged());
    const int pages = report.PageCount();
    QVERIFY(pages > 3);
    const double height = report.PageSize().height();

    for (int page = 1; page <= pages; ++page) {
      const auto [document, inDocument] = report.PageSource(page);
      QVERIFY(document != nullptr);
      const double top = (inDocument - 1) * height, bottom = inDocument * height;
      // The head on the first page only, the tail on the last page only.
      const QRectF title = TextRect(*document, "TITLE Long route");
      QCOMPARE(!title.isNull() && title.top() >= top && title.top() < bottom, page == 1);
      const QRectF tail = TextRect(*document, "CLOSING LINE");
      const bool tailHere = !tail.isNull() && tail.top() >= top && tail.bottom() <= bottom;
      QCOMPARE(tailHere, page == pages);
      if (!tail.isNull()) QVERIFY2(tail.top() >= top, "the tail of an earlier page's document");
      // The rows' table, with its header row, on every page but perhaps the tail's last.
      QTextTable* table = NumberedTable(*document);
      QVERIFY2(table != nullptr || page == pages, qPrintable(QString::number(page)));
      if (table != nullptr) {
        QCOMPARE(table->cellAt(0, 1).firstCursorPosition().block().text(), QString("HEADNAME"));
      }
    }
    const PagedRows read = ReadPagedRows(report);
    QVERIFY2(read.fault.isEmpty(), qPrintable(read.fault));
    QStringList expected;
    for (int i = 0; i < rows; ++i) expected << Number(i);
    QCOMPARE(read.numbers, expected);
    if (!longSet.empty() && longSet.size() < static_cast<size_t>(rows)) {
      QVERIFY2(read.tallest > read.shortest + 5, "the long names did not wrap");
    }
  }

  // The pages depend on the report alone, not on how its lists came to be: rows read from a list
  // shared with another, from one with room to spare at its end or at its front (after rows were
  // taken from it), page alike.
  void pagesDependOnTheReportAlone() {
    const QPageLayout layout = DefaultReportPageLayout();
    const ReportParts made = Parts(3000, {7, 1500});
    std::vector<ReportParts> ways(4, made);
    ways[1].rows.reserve(3 * made.rows.size());  // room at the end
    ways[2].rows.clear();
    ways[2].rows << QStringLiteral("<tr><td>X</td></tr>") << QStringLiteral("<tr><td>Y</td></tr>");
    ways[2].rows << made.rows;
    ways[2].rows.removeFirst();  // room at the front
    ways[2].rows.removeFirst();
    QStringList shared = made.rows;  // the rows shared with another list
    ways[3].rows = shared;
    std::vector<std::pair<int, int>> first;
    for (ReportParts& parts : ways) {
      QCOMPARE(parts.rows, made.rows);
      PagedReport report(std::move(parts), layout);
      QVERIFY(report.Paginate(layout));
      QVERIFY(report.Paged());
      if (first.empty()) {
        first = report.PageRows();
      } else {
        QCOMPARE(report.PageRows(), first);
      }
    }
    QCOMPARE(shared, made.rows);
  }

  // A report with no more rows than its threshold, and one whose rows are no table's: one
  // document laid out whole. Its HTML export is the filled markup all the same, its spreadsheet
  // the whole document's.
  void reportIsOneDocumentAsBefore_data() {
    QTest::addColumn<bool>("table");
    QTest::addColumn<int>("rows");
    QTest::newRow("rows up to the threshold") << true << kPagedFrom;
    QTest::newRow("rows in paragraphs") << false << 3 * kPagedFrom;
  }
  void reportIsOneDocumentAsBefore() {
    QFETCH(bool, table);
    QFETCH(int, rows);
    const QPageLayout layout = DefaultReportPageLayout();
    ReportParts parts = Parts(rows, {});
    if (!table) {
      parts.head = "<html><body><h1>TITLE</h1>";
      for (qsizetype i = 0; i < parts.rows.size(); ++i) {
        parts.rows[i] = QStringLiteral("<p>%1</p>").arg(i + 1);
      }
      parts.tail = "<p>CLOSING LINE</p></body></html>";
    }
    const QString html = parts.head + parts.rows.join(QString()) + parts.tail;
    PagedReport report(std::move(parts), layout, kPagedFrom);
    QVERIFY(report.Paginate(layout));
    QVERIFY(!report.Paged());
    const auto whole = MakeReportDocument(html, layout);
    QCOMPARE(report.PageCount(), whole->pageCount());
    QCOMPARE(report.Whole().toPlainText(), whole->toPlainText());
    QVERIFY(!report.ReadingByRows().usable);
    QCOMPARE(ReportHtmlBytes(report).value(), WithCharset(html).toUtf8());
    QCOMPARE(ReportSpreadsheetBytes(report).value(), ReportSpreadsheetBytes(*whole));
  }

  // The spreadsheet export of a long report, its plain rows read from their markup and the others
  // by Qt a few hundred at a time, is the whole document's: every row once and in order, the
  // head's tables and header rows and the tail's once. Its HTML export is the filled markup,
  // which reads as the whole document does. A rows' table within another table is exported
  // from the whole document.
  void longExportsAreTheWholeDocumentsExports_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("longNames");
    QTest::addColumn<QList<int>>("odd");  // rows with markup that is not plain
    QTest::addColumn<bool>("nested");
    QTest::addColumn<bool>("nowrap");  // every cell keeps its lines whole
    QTest::newRow("a step and a bit") << 640 << QList<int>{} << QList<int>{} << false << false;
    QTest::newRow("whole steps of rows")
        << 1000 << QList<int>{499, 500} << QList<int>{} << false << false;
    QTest::newRow("long names, odd rows")
        << 1234 << QList<int>{0, 1000, 1233} << QList<int>{3, 499, 500, 501, 700, 999, 1000, 1233}
        << false << false;
    QTest::newRow("odd rows only") << 1100 << QList<int>{} << [] {
      QList<int> all;
      for (int i = 0; i < 1100; ++i) all << i;
      return all;
    }() << false << false;
    QTest::newRow("cells that keep their lines whole")
        << 900 << QList<int>{2, 600} << QList<int>{} << false << true;
    // A blank in the last column, in no row of the first few hundred: read by Qt.
    QTest::newRow("blanks first met after the first rows")
        << 900 << QList<int>{} << QList<int>{600, 601, 899} << false << true;
    QTest::newRow("rows' table in a table") << 640 << QList<int>{} << QList<int>{} << true << false;
  }
  void longExportsAreTheWholeDocumentsExports() {
    QFETCH(int, rows);
    QFETCH(QList<int>, longNames);
    QFETCH(QList<int>, odd);
    QFETCH(bool, nested);
    QFETCH(bool, nowrap);
    const QPageLayout layout = DefaultReportPageLayout();
    ReportParts parts = Parts(rows, std::set<int>(longNames.begin(), longNames.end()));
    if (nowrap) parts.head.replace("td.n {", "td { white-space: nowrap; } td.n {");
    // A table in the tail as well.
    parts.tail.insert(parts.tail.indexOf("</body>"), "<table><tr><td>TAIL_CELL</td></tr></table>");
    // Odd rows: italics, an entity of another letter, two blanks, a line break after a blank;
    // or, when every cell keeps its lines whole, a blank in the last column.
    for (int i : odd) {
      QString& row = parts.rows[i];
      if (nowrap) {
        row.replace(QStringLiteral(">M%1<").arg(i), QStringLiteral(">M %1<").arg(i));
        continue;
      }
      switch (i % 4) {
        case 0:
          row.replace("<b>", "<i>").replace("</b>", "</i>");
          break;
        case 1:
          row.replace("Point", "Po&eacute;nt");
          break;
        case 2:
          row.replace("Point", "Po  int");
          break;
        default:
          row.replace("<br>", " <br> ");
          break;
      }
    }
    if (nested) {
      const qsizetype table = parts.head.lastIndexOf("<table");
      parts.head.insert(table, "<table><tr><td>");
      const qsizetype end = parts.tail.indexOf("</table>") + 8;
      parts.tail.insert(end, "</td></tr></table>");
    }
    const QString html = parts.head + parts.rows.join(QString()) + parts.tail;
    PagedReport report(std::move(parts), layout, kPagedFrom);
    QVERIFY(report.Paginate(layout));
    QVERIFY(report.Paged());
    QCOMPARE(report.ReadingByRows().usable, !nested);
    const auto whole = MakeReportDocument(html, layout);

    const QByteArray sheet = ReportSpreadsheetBytes(report).value();
    QCOMPARE(sheet, ReportSpreadsheetBytes(*whole));
    const QByteArray page = ReportHtmlBytes(report).value();
    QCOMPARE(page, WithCharset(html).toUtf8());
    if (nested) return;  // the rows are then one cell's text
    const QRegularExpression id(QStringLiteral(">P(\\d+)\\b"));
    QStringList expected;
    for (int i = 0; i < rows; ++i) expected << QString::number(i);
    const QString cells = QString::fromUtf8(sheet);
    QStringList ids;
    for (auto it = id.globalMatch(cells); it.hasNext();) ids << it.next().captured(1);
    QCOMPARE(ids, expected);
    for (const char* once : {"HEADNAME", ">Length<", ">TAIL_CELL<"}) {
      QCOMPARE(cells.count(QString::fromLatin1(once)), 1);
    }
    const QString text = QString::fromUtf8(page);
    ids.clear();
    for (auto it = id.globalMatch(text); it.hasNext();) ids << it.next().captured(1);
    QCOMPARE(ids, expected);
    for (const char* once : {"<html", "</html>", "<body", "</body>", "HEADNAME", "CLOSING LINE",
                             "TITLE Long route", ">Length<", ">TAIL_CELL<"}) {
      QCOMPARE(text.count(QString::fromLatin1(once)), 1);
    }
    QTextDocument read;
    read.setHtml(text);
    QCOMPARE(read.toPlainText(), whole->toPlainText());
  }

  // A cancelled HTML or spreadsheet export of a long report stops at once and gives nothing.
  void cancelledLongExportGivesNothing_data() {
    QTest::addColumn<bool>("html");
    QTest::addColumn<int>("cancelAt");
    for (int at : {0, 1, 2, 3}) {
      QTest::addRow("HTML, step %d", at) << true << at;
      QTest::addRow("Excel, step %d", at) << false << at;
    }
  }
  void cancelledLongExportGivesNothing() {
    QFETCH(bool, html);
    QFETCH(int, cancelAt);
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(Parts(1234, {}), layout, kPagedFrom);
    QVERIFY(report.Paginate(layout));
    int calls = 0, last = -1;
    bool inOrder = true;
    const PagedReport::Progress progress = [&](int done, int total) {
      inOrder = inOrder && done > last && done <= total;
      last = done;
      return calls++ < cancelAt;
    };
    const std::optional<QByteArray> bytes =
        html ? ReportHtmlBytes(report, progress) : ReportSpreadsheetBytes(report, progress);
    QVERIFY(!bytes.has_value());
    QCOMPARE(calls, cancelAt + 1);
    QVERIFY(inOrder);
  }

  // The preview's HTML and Excel exports of a long report write those bytes.
  void previewExportsALongReport_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("HTML") << "AHTML";
    QTest::newRow("Excel") << "AExcel";
  }
  void previewExportsALongReport() {
    QFETCH(QString, action);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AppState state;
    state.programDir = dir.path();
    FakePrompter prompter;
    const QPageLayout layout = DefaultReportPageLayout();
    auto report = std::make_unique<PagedReport>(Parts(700, {}), layout, kPagedFrom);
    QVERIFY(report->Paginate(layout));
    const QByteArray expected = action == u"AHTML" ? ReportHtmlBytes(*report).value()
                                                   : ReportSpreadsheetBytes(*report).value();
    ReportPreview preview(std::move(report), state, prompter, nullptr);
    preview.SetFileOpener([](const QUrl&) { return true; });
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QString path = dir.filePath("route.out");
    preview.SetSaveNameChooser([path](ReportPreview::ExportKind, QWidget*) { return path; });
    preview.Action(action)->trigger();
    QVERIFY2(prompter.errors.isEmpty(), qPrintable(prompter.errors.join('|')));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
  }

  void cancelledPaginationStopsAtOnce_data() {
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("at the start") << 0;
    QTest::newRow("while reading the rows") << 2;
    QTest::newRow("while judging the rows") << 6;
    QTest::newRow("while laying out the pages") << 12;
  }
  void cancelledPaginationStopsAtOnce() {
    QFETCH(int, cancelAt);
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(Parts(3000, {}), layout, kPagedFrom);
    int calls = 0;
    QVERIFY(!report.Paginate(layout, [&](int, int) { return calls++ < cancelAt; }));
    QCOMPARE(calls, cancelAt + 1);
  }

  void pdfExportHasThePreviewsPagesAndEveryRowOnce() {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed to read the PDF");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AppState state;
    state.programDir = dir.path();
    FakePrompter prompter;
    const QPageLayout layout = DefaultReportPageLayout();
    const int rows = 400;
    auto report = std::make_unique<PagedReport>(Parts(rows, {3, 200}), layout, kPagedFrom);
    QVERIFY(report->Paginate(layout));
    const int pages = report->PageCount();
    ReportPreview preview(std::move(report), state, prompter, nullptr);
    preview.SetFileOpener([](const QUrl&) { return true; });
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.Preview()->pageCount(), pages);
    const QString path = dir.filePath("route.pdf");
    preview.SetSaveNameChooser([path](ReportPreview::ExportKind, QWidget*) { return path; });
    preview.Action("APDF")->trigger();
    QVERIFY2(prompter.errors.isEmpty(), qPrintable(prompter.errors.join('|')));
    QProcess text;
    text.start(pdftotext, {"-layout", path, "-"});
    QVERIFY(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QCOMPARE(printed.count(u'\f'), pages);
    // Every row's identifier once, in order; the header on every page; the tail once.
    QStringList ids;
    const QRegularExpression id(QStringLiteral("\\bP(\\d+)\\b"));
    for (auto it = id.globalMatch(printed); it.hasNext();) ids << it.next().captured(1);
    QStringList expected;
    for (int i = 0; i < rows; ++i) expected << QString::number(i);
    QCOMPARE(ids, expected);
    for (int page = 0; page + 1 < pages; ++page) {
      QCOMPARE(printed.section(u'\f', page, page).count("HEADNAME"), 1);
    }
    QCOMPARE(printed.count("CLOSING LINE"), 1);
    QCOMPARE(printed.count("TITLE Long route"), 1);
  }

  // A printer's page range: only those pages, as the whole document prints them.
  void printKeepsToThePageRange() {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed to read the PDF");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(Parts(400, {}), layout, kPagedFrom);
    QVERIFY(report.Paginate(layout));
    QVERIFY(report.PageCount() > 4);
    const auto [second, inSecond] = report.PageSource(2);
    QTextTable* table = NumberedTable(*second);
    QVERIFY(table != nullptr);
    const QString firstOnSecond = table->cellAt(1, 1).firstCursorPosition().block().text();
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setPageLayout(layout);
    pdf.setOutputFileName(dir.filePath("range.pdf"));
    pdf.setPrintRange(QPrinter::PageRange);
    pdf.setFromTo(2, 3);
    QVERIFY(report.Print(&pdf, {}, pdf.fromPage(), pdf.toPage()));
    QProcess text;
    text.start(pdftotext, {"-layout", pdf.outputFileName(), "-"});
    QVERIFY(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QCOMPARE(printed.count(u'\f'), 2);
    QVERIFY(!printed.contains("TITLE Long route"));
    QVERIFY2(printed.section(u'\f', 0, 0).contains(firstOnSecond.section(u' ', 0, 0)),
             qPrintable(firstOnSecond));
  }

  void cancelledPdfExportWritesNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AppState state;
    state.programDir = dir.path();
    FakePrompter prompter;
    const QPageLayout layout = DefaultReportPageLayout();
    auto report = std::make_unique<PagedReport>(Parts(600, {}), layout, kPagedFrom);
    QVERIFY(report->Paginate(layout));
    ReportPreview preview(std::move(report), state, prompter, nullptr);
    QList<QUrl> opened;
    preview.SetFileOpener([&opened](const QUrl& url) {
      opened << url;
      return true;
    });
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QString path = dir.filePath("route.pdf");
    preview.SetSaveNameChooser([path](ReportPreview::ExportKind, QWidget*) { return path; });
    // Cancel as soon as the export's progress box is there, whether it shows by then or not.
    testing::ProgressBoxes boxes([](const QProgressDialog&, int) { return true; });
    preview.Action("APDF")->trigger();
    QCOMPARE(boxes.cancelled, 1);
    QVERIFY(!QFile::exists(path));
    QVERIFY(prompter.errors.isEmpty());
    QVERIFY(opened.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
  }

  // The shipped template at 500 and 501 points: one pagination, so the same report either way.
  // Every column lies within the page and its text within its cell (the last, "D targ", too);
  // the first 500 rows fall on the same pages; the HTML export is the filled markup, the
  // spreadsheet the whole document's.
  void shortAndLongReportsAlike() {
    const QPageLayout layout = DefaultReportPageLayout();
    const QString text = ShippedTemplate();
    std::vector<std::vector<std::pair<int, int>>> pageRows;
    for (const int rows : {500, 501}) {
      ReportParts parts = ShippedParts(text, RoutePoints(rows));
      const QString html = parts.head + parts.rows.join(QString()) + parts.tail;
      PagedReport report(std::move(parts), layout);
      QVERIFY(report.Paginate(layout));
      QVERIFY(report.Paged());
      CheckRows(report, rows);
      if (QTest::currentTestFailed()) return;
      const double width = report.PageSize().width();
      for (int page = 1; page <= report.PageCount(); ++page) {
        const auto [document, inDocument] = report.PageSource(page);
        QTextTable* table = NumberedTable(*document);
        if (table == nullptr) continue;
        QCOMPARE(table->columns(), 18);
        QCOMPARE(table->cellAt(0, 17).firstCursorPosition().block().text(), QString("LDTarg"));
        for (int row = 0; row < table->rows(); ++row) {
          const QTextBlock block = table->cellAt(row, 17).firstCursorPosition().block();
          const QRectF cell = document->documentLayout()->blockBoundingRect(block);
          QVERIFY2(cell.right() <= width + 0.5,
                   qPrintable(QStringLiteral("%1 rows, page %2, row %3: %4 beyond %5")
                                  .arg(rows)
                                  .arg(page)
                                  .arg(row)
                                  .arg(cell.right())
                                  .arg(width)));
          QVERIFY(block.layout()->lineCount() == 1);
          QVERIFY2(block.layout()->lineAt(0).naturalTextWidth() <= cell.width() + 0.5,
                   qPrintable(block.text()));
        }
      }
      pageRows.push_back(report.PageRows());
      // Printed, every page and every row's last column, in order.
      QTemporaryDir dir;
      QVERIFY(dir.isValid());
      QPrinter pdf(QPrinter::HighResolution);
      pdf.setOutputFormat(QPrinter::PdfFormat);
      pdf.setPageLayout(layout);
      pdf.setOutputFileName(dir.filePath("route.pdf"));
      QVERIFY(report.Print(&pdf));
      QProcess pdftotext;
      pdftotext.start(QStandardPaths::findExecutable("pdftotext"), {pdf.outputFileName(), "-"});
      QVERIFY(pdftotext.waitForFinished(60000));
      const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
      QCOMPARE(printed.count(u'\f'), report.PageCount());
      QStringList lastColumn, expected;
      const QRegularExpression figure(QStringLiteral("\\b(1\\d\\d\\d)\\.3\\b"));
      for (auto it = figure.globalMatch(printed); it.hasNext();)
        lastColumn << it.next().captured(1);
      for (int i = 0; i < rows; ++i) expected << QString::number(1000 + i);
      QCOMPARE(lastColumn, expected);
      QCOMPARE(ReportHtmlBytes(report).value(), html.toUtf8());  // the template has its charset
      QTextDocument whole;
      whole.setHtml(html);
      QCOMPARE(ReportSpreadsheetBytes(report).value(), ReportSpreadsheetBytes(whole));
    }
    // The 501st row only adds to the last page or makes one of its own.
    const auto& shorter = pageRows[0];
    const auto& longer = pageRows[1];
    QVERIFY(longer.size() >= shorter.size());
    for (size_t page = 0; page + 1 < shorter.size(); ++page) {
      QCOMPARE(longer[page], shorter[page]);
    }
    QCOMPARE(longer[shorter.size() - 1].first, shorter.back().first);
  }

  // Rows whose markup varies with their values (a class or a style filled from a column, on the
  // cell, the row, the bold text or a span; long words in cells that keep their lines whole and
  // in cells that wrap): every row once, in order, whole within its page.
  void rowsOfTheirOwnMarkupAreLaidOut_data() {
    using Changes = TemplateChanges;
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<int>("rows");
    const QString style = QStringLiteral("td.w { white-space: nowrap; }\n");
    QTest::newRow("cell class from the type")
        << Changes{{"<td class=\"w\">", "<td class=\"{{FRDB1.Type}}\">"},
                   {style, style + "td.Intersection, td.VOR { white-space: nowrap; }\n"
                                   "td.VOR { font-size: 9pt; }\n"}}
        << 300;
    QTest::newRow("row class from the type")
        << Changes{{"{{#FRDB1}}\n<tr>", "{{#FRDB1}}\n<tr class=\"{{FRDB1.Type}}\">"},
                   {style, style + "tr.VOR { font-size: 11pt; }\n"}}
        << 200;
    QTest::newRow("bold class from the type")
        << Changes{{"<b>{{FRDB1.ID}}</b>", "<b class=\"{{FRDB1.Type}}\">{{FRDB1.ID}}</b>"},
                   {style, style + "b.VOR { font-size: 14pt; }\n"}}
        << 200;
    QTest::newRow("span class, wrapping cell")
        << Changes{{"{{FRDB1.Name}}", "<span class=\"{{FRDB1.Type}}\">{{FRDB1.Name}}</span>"},
                   {style, "span.VOR { font-size: 12pt; }\n"}}
        << 200;
    QTest::newRow("cell style from a column")
        << Changes{{"<td class=\"n\">{{FRDB1.Number}}</td>",
                    "<td class=\"n\" style=\"{{FRDB1.Style}}\">{{FRDB1.Number}}</td>"}}
        << 200;
  }
  void rowsOfTheirOwnMarkupAreLaidOut() {
    QFETCH(TemplateChanges, changes);
    QFETCH(int, rows);
    const QString text = ShippedTemplate(changes);
    const QPageLayout layout = DefaultReportPageLayout();
    // Every 7th point a VOR, and at random a larger cell, a long hyphenated name or a word
    // longer than its column.
    std::mt19937 random(QTest::currentDataTag()[0]);
    std::vector<PointRow> points = RoutePoints(rows);
    for (int i = 0; i < rows; ++i) {
      PointRow& point = points[static_cast<size_t>(i)];
      const unsigned draw = random() % 70;
      if (i % 7 == 3) point["Type"] = QStringLiteral("VOR");
      point["Style"] = draw % 9 == 0 ? QStringLiteral("font-size: 15pt") : QString();
      if (draw % 23 == 0) point["Name"] = QStringLiteral("Novoaleksandrovskaya-Zapadnaya");
      if (draw % 31 == 0) point["Name"] = QString(40, u'W');
    }
    PagedReport report(ShippedParts(text, points), layout);
    QVERIFY(report.Paginate(layout));
    CheckRows(report, rows);
  }

  // Rows whose markup varies at random (classes on the row and its cells, a style's font size on
  // a cell that wraps, a bold id with a class, an italic name, spans, ids), the widest name near
  // the end: the columns' widths
  // come from every row's texts, the last rows' wider numbers included, so that no row is taller
  // than in Qt's layout of the whole document and the pages are as many, give or take a few.
  void widthsSeeEveryRowsTextWhateverItsMarkup() {
    const QString style = QStringLiteral("td.w { white-space: nowrap; }\n");
    const QString text = ShippedTemplate(
        {{"{{#FRDB1}}\n<tr>", "{{#FRDB1}}\n<tr id=\"p{{FRDB1.Number}}\" class=\"{{FRDB1.Type}}\">"},
         {"<td class=\"n\">{{FRDB1.Number}}</td>",
          "<td class=\"{{FRDB1.Type}}\" style=\"{{FRDB1.Style}}\">{{FRDB1.Number}}</td>"},
         {"<b>{{FRDB1.ID}}</b>", "<b class=\"{{FRDB1.Type}}\">{{FRDB1.ID}}</b>"},
         {"{{FRDB1.Name}}<br>", "<i>{{FRDB1.Name}}</i><br>"},
         {"{{FRDB1.LAT}}", "<span class=\"{{FRDB1.Type}}\">{{FRDB1.LAT}}</span>"},
         {style, style + "td.VOR { font-size: 9pt; }\nb.NDB { font-size: 9pt; }\n"
                         "span.VOR { font-size: 8pt; }\ntr.NDB { color: #333; }\n"}});
    constexpr int kRows = 1500;
    std::mt19937 random(1471);
    std::vector<PointRow> points = RoutePoints(kRows);
    const QString types[] = {"Intersection", "VOR", "NDB"};
    const QString styles[] = {"", "font-size: 8pt", "font-size: 10pt"};
    for (size_t i = 0; i < points.size(); ++i) {
      PointRow& point = points[i];
      point["Type"] = types[random() % 3];
      point["Style"] = styles[random() % 3];
      point["Name"] = kTownNames[i % std::size(kTownNames)];
      point["ID_1"] = i % 11 == 0 ? QVariant(QStringLiteral("BLG")) : QVariant();
    }
    points[1450]["Name"] = QStringLiteral("Vyshny Volochyok Station");
    ReportParts parts = ShippedParts(text, points);
    const QString html = parts.head + parts.rows.join(QString()) + parts.tail;
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(std::move(parts), layout);
    QVERIFY(report.Paginate(layout));
    CheckRows(report, kRows);
    if (QTest::currentTestFailed()) return;
    std::map<QString, double> paged, whole;
    for (int page = 1; page <= report.PageCount(); ++page) {
      QTextDocument& document = *report.PageSource(page).first;
      AddRowHeights(document, paged);
      const QString outside = LastColumnOutside(document, report.PageSize().width());
      QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(outside)));
    }
    const auto document = MakeReportDocument(html, layout);
    AddRowHeights(*document, whole);
    QCOMPARE(paged.size(), size_t{kRows});
    QCOMPARE(whole.size(), size_t{kRows});
    int taller = 0;
    QString first;
    for (const auto& [number, height] : paged) {
      if (height > whole[number] + 0.5) {
        if (taller++ == 0) {
          first =
              QStringLiteral("row %1: %2 against %3").arg(number).arg(height).arg(whole[number]);
        }
      }
    }
    QVERIFY2(taller == 0, qPrintable(QStringLiteral("%1 rows taller, %2").arg(taller).arg(first)));
    const int pages = report.PageCount(), wholePages = document->pageCount();
    QVERIFY2(std::abs(pages - wholePages) <= std::max(1, wholePages * 4 / 100),
             qPrintable(QStringLiteral("%1 pages against %2").arg(pages).arg(wholePages)));
  }

  // Routes of short town names with a correction beacon on every 11th leg (so the last columns
  // hold figures there) and a few long real names, far wider than the names around them: no
  // column leaves the page on any page, those names' pages too (the name wraps there); every
  // row once, whole within its page, the long names printed whole.
  void noColumnLeavesThePage_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("longNames");
    QTest::newRow("100 points, one long name") << 100 << QList<int>{60};
    QTest::newRow("501 points, six long names") << 501 << QList<int>{3, 90, 91, 250, 420, 499};
  }
  void noColumnLeavesThePage() {
    QFETCH(int, rows);
    QFETCH(QList<int>, longNames);
    const QString longName = QStringLiteral("Novoye Devyatkino Vsevolozhsky District");
    std::vector<PointRow> points = RoutePoints(rows);
    for (size_t i = 0; i < points.size(); ++i) {
      PointRow& point = points[i];
      point["Name"] = kTownNames[i % std::size(kTownNames)];
      const bool beacon = i % 11 == 0;
      point["ID_1"] = beacon ? QVariant(QStringLiteral("BLG")) : QVariant();
      for (const char* column : {"Sm", "Zm", "UKm", "Am"}) {
        point[column] = beacon ? QVariant(-1234.5 - static_cast<double>(i)) : QVariant();
      }
    }
    for (int i : longNames) points[static_cast<size_t>(i)]["Name"] = longName;
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(ShippedParts(ShippedTemplate(), points), layout);
    QVERIFY(report.Paginate(layout));
    CheckRows(report, rows);
    if (QTest::currentTestFailed()) return;
    int named = 0;
    QTextDocument* last = nullptr;
    for (int page = 1; page <= report.PageCount(); ++page) {
      QTextDocument& document = *report.PageSource(page).first;
      QTextTable* table = NumberedTable(document);
      if (table == nullptr) continue;
      QCOMPARE(table->columns(), 18);
      const QString outside = LastColumnOutside(document, report.PageSize().width());
      QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(outside)));
      if (&document != last) named += document.toPlainText().count(longName);
      last = &document;
    }
    QCOMPARE(named, longNames.size());
  }

  // A real route (town names, some far longer than the others; a correction beacon "BLG" on
  // every 11th leg) with the shipped template as it comes and with each edit a user makes to it:
  // its pages are planned from the rows' text (a page or two laid out to measure the rows), every
  // row once, whole within its page, no column beyond it.
  void realRoutesAndEditedTemplatesArePlanned_data() {
    QTest::addColumn<TemplateChanges>("changes");
    QTest::newRow("as shipped") << TemplateChanges{};
    QTest::newRow("the id bold with a class")
        << TemplateChanges{{"<b>{{FRDB1.ID}}</b>", "<b class=\"id\">{{FRDB1.ID}}</b>"}};
    QTest::newRow("the name in italics")
        << TemplateChanges{{"{{FRDB1.Name}}<br>", "<i>{{FRDB1.Name}}</i><br>"}};
    QTest::newRow("an id and a title on every row") << TemplateChanges{
        {"{{#FRDB1}}\n<tr>", "{{#FRDB1}}\n<tr id=\"p{{FRDB1.Number}}\" title=\"{{FRDB1.Name}}\">"}};
  }
  void realRoutesAndEditedTemplatesArePlanned() {
    QFETCH(TemplateChanges, changes);
    constexpr int kRows = 1000;
    std::vector<PointRow> points = RoutePoints(kRows);
    for (size_t i = 0; i < points.size(); ++i) {
      PointRow& point = points[i];
      point["Name"] = i % 37 == 5 ? QStringLiteral("Novoye Devyatkino Vsevolozhsky District")
                                  : kTownNames[i % std::size(kTownNames)];
      point["ID_1"] = i % 11 == 0 ? QVariant(QStringLiteral("BLG")) : QVariant();
    }
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(ShippedParts(ShippedTemplate(changes), points), layout);
    QVERIFY(report.Paginate(layout));
    QVERIFY(report.Paged());
    QVERIFY2(report.LaidOutPages() <= 3, qPrintable(QString::number(report.LaidOutPages())));
    CheckRows(report, kRows);
    if (QTest::currentTestFailed()) return;
    for (int page = 1; page <= report.PageCount(); ++page) {
      const QString outside =
          LastColumnOutside(*report.PageSource(page).first, report.PageSize().width());
      QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(outside)));
    }
  }

  // However the head ends on page 1, the rows' table never shows its header alone at the page's
  // foot: with no room for a row below it, the table starts on page 2.
  void tableHeaderNeverAloneAtAPageFoot() {
    const QPageLayout layout = DefaultReportPageLayout();
    int alone = 0;
    for (int space = 860; space <= 980; space += 10) {
      ReportParts parts = Parts(30, {});
      parts.head.insert(parts.head.indexOf("<table"),
                        QStringLiteral("<p style=\"margin-top: %1px\">SPACE</p>").arg(space));
      PagedReport report(std::move(parts), layout);
      QVERIFY(report.Paginate(layout));
      CheckRows(report, 30);
      if (QTest::currentTestFailed()) return;
      const auto [first, inFirst] = report.PageSource(1);
      if (NumberedTable(*first) == nullptr) ++alone;
    }
    QVERIFY2(alone > 0, "no space left the header at the foot of page 1");
  }

  // A first point whose name cannot fit its column in any font (too wide for a cell that keeps
  // its lines whole) neither widens every page's column nor sends the pages to be laid out: the
  // name wraps on page 1, within the page, and the other pages are planned from the rows' text
  // and hold the rows of the report with a short first name, one page on.
  void oneOddFirstRowKeepsThePagesPlanned() {
    const QPageLayout layout = DefaultReportPageLayout();
    const QString text = ShippedTemplate();
    constexpr int kRows = 500;
    std::vector<std::vector<std::pair<int, int>>> pageRows;
    for (const QString& name :
         {QStringLiteral("Point"), QStringLiteral("Moscow Sheremetyevo ") + QString(60, u'W')}) {
      std::vector<PointRow> points = RoutePoints(kRows);
      points[0]["ID"] = QStringLiteral("UUEE");
      points[0]["Name"] = name;
      PagedReport report(ShippedParts(text, points), layout);
      QVERIFY(report.Paginate(layout));
      CheckRows(report, kRows);
      if (QTest::currentTestFailed()) return;
      QVERIFY2(report.LaidOutPages() <= 4, qPrintable(QString::number(report.LaidOutPages())));
      for (int page = 1; page <= report.PageCount(); ++page) {
        const QString outside =
            LastColumnOutside(*report.PageSource(page).first, report.PageSize().width());
        QVERIFY2(outside.isEmpty(),
                 qPrintable(QStringLiteral("page %1: %2").arg(page).arg(outside)));
      }
      pageRows.push_back(report.PageRows());
    }
    // The taller first row leaves fewer rows on page 1; each later page holds as many rows.
    const auto& plain = pageRows[0];
    const auto& odd = pageRows[1];
    QVERIFY(odd.size() >= plain.size() && odd.size() <= plain.size() + 1);
    QVERIFY(odd[0].second < plain[0].second);
    for (size_t page = 1; page + 1 < plain.size(); ++page) {
      QCOMPARE(odd[page].second - odd[page].first, plain[page].second - plain[page].first);
    }
  }
};

QTEST_MAIN(PagedReportTest)
#include "pagedreport_test.moc"
