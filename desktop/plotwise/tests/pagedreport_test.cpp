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
#include <QTextTable>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "fake_prompter.h"
#include "main/appstate.h"
#include "main/reportpages.h"
#include "main/reportpreview.h"
#include "paged_checks.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using plotwise::testing::FakePrompter;
using plotwise::testing::NumberedTable;
using plotwise::testing::PagedRows;
using plotwise::testing::ReadPagedRows;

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
  QString error;
  const auto report = ReportTemplate::Parse(kTemplate, &error);
  if (!report) qFatal("template: %s", qPrintable(error));
  auto parts = report->FillParts(data, &error);
  if (!parts) qFatal("fill: %s", qPrintable(error));
  return std::move(*parts);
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

  // A report with no more rows than the threshold, and one whose rows are no table's: one
  // document laid out whole, as before.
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
    // Its HTML and spreadsheet exports are the whole document's, byte for byte.
    QVERIFY(!report.ReadingByRows().usable);
    QCOMPARE(ReportHtmlBytes(report).value(), ReportHtmlBytes(*whole));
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
    QCOMPARE(page, html.toUtf8());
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
    // Cancel as soon as the export's progress dialog is there.
    bool cancelled = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (auto* progress = preview.findChild<QProgressDialog*>()) {
        progress->cancel();
        cancelled = true;
        watch.stop();
      }
    });
    watch.start(0);
    preview.Action("APDF")->trigger();
    watch.stop();
    QVERIFY(cancelled);
    QVERIFY(!QFile::exists(path));
    QVERIFY(prompter.errors.isEmpty());
    QVERIFY(opened.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
  }
};

QTEST_MAIN(PagedReportTest)
#include "pagedreport_test.moc"
