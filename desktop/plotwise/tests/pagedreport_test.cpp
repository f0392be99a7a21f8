// A long report paginated page by page (PagedReport) with a low threshold: every row on exactly
// one page and in order, each page's rows within its page, the table's header row on every page
// (never alone at a page's foot), the head on the first page and the tail once at the end, the
// pages alike however the rows' list came to be; a short report as one document; the PDF export
// and a printer's page range as the preview pages; cancelling pagination or the export.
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
#include <QtTest>
#include <memory>
#include <set>

#include "event_waits.h"
#include "export/reportexport.h"
#include "fake_prompter.h"
#include "main/appstate.h"
#include "main/reportpages.h"
#include "main/reportpreview.h"
#include "paged_checks.h"
#include "paged_fixtures.h"
#include "progress_boxes.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using desktop::testing::kEventWaitMs;
using plotwise::testing::FakePrompter;
using plotwise::testing::kPagedFrom;
using plotwise::testing::Number;
using plotwise::testing::NumberedTable;
using plotwise::testing::PagedRows;
using plotwise::testing::Parts;
using plotwise::testing::ReadPagedRows;
using plotwise::testing::TextRect;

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

  // A report with no more rows than its threshold, one whose rows are no table's, and one whose
  // rows are cells of no table row of their own: one document laid out whole. Its HTML export is
  // the filled markup all the same, its spreadsheet the whole document's.
  void reportIsOneDocumentAsBefore_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rows");
    QTest::newRow("rows up to the threshold") << 0 << kPagedFrom;
    QTest::newRow("rows in paragraphs") << 1 << 3 * kPagedFrom;
    QTest::newRow("rows of cells without a table row") << 2 << 3 * kPagedFrom;
  }
  void reportIsOneDocumentAsBefore() {
    QFETCH(int, kind);
    QFETCH(int, rows);
    const QPageLayout layout = DefaultReportPageLayout();
    ReportParts parts = Parts(rows, {});
    if (kind == 1) {
      parts.head = "<html><body><h1>TITLE</h1>";
      for (qsizetype i = 0; i < parts.rows.size(); ++i) {
        parts.rows[i] = QStringLiteral("<p>%1</p>").arg(i + 1);
      }
      parts.tail = "<p>CLOSING LINE</p></body></html>";
    }
    if (kind == 2) {
      for (qsizetype i = 0; i < parts.rows.size(); ++i) {
        parts.rows[i] = QStringLiteral("<td>%1 Point</td>").arg(i + 1);
      }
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
      testing::CheckRows(report, 30);
      if (QTest::currentTestFailed()) return;
      // Page 1 without the table: its document's table (if any) starts on a later page.
      const auto [first, inFirst] = report.PageSource(1);
      QTextTable* table = NumberedTable(*first);
      if (table == nullptr || first->documentLayout()->frameBoundingRect(table).top() >=
                                  inFirst * first->pageSize().height()) {
        ++alone;
      }
    }
    QVERIFY2(alone > 0, "no space left the header at the foot of page 1");
  }

  // A header of many lines (a caption of `lines` lines): repeated on every page while it leaves
  // the rows at least half of it, else drawn once, at the table's start, as Qt's own layout of
  // the whole report draws a header as tall as a page; every row once, in order, whole within its
  // page, and a header not repeated on no more pages than Qt's layout of the whole report.
  void tallHeaderGivesNoMorePagesThanQtsLayout_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("repeated");
    QTest::newRow("a header of 12 lines") << 12 << true;
    QTest::newRow("a header of 40 lines") << 40 << false;
    QTest::newRow("a header of 72 lines, taller than a page") << 72 << false;
  }
  void tallHeaderGivesNoMorePagesThanQtsLayout() {
    QFETCH(int, lines);
    QFETCH(bool, repeated);
    constexpr int kRows = 200;
    ReportParts parts = Parts(kRows, {});
    QString caption = QStringLiteral("HEADNAME");
    for (int line = 2; line <= lines; ++line) caption += QStringLiteral("<br>line %1").arg(line);
    parts.head.replace(QStringLiteral("HEADNAME"), caption);
    const QPageLayout layout = DefaultReportPageLayout();
    const auto whole =
        MakeReportDocument(parts.head + parts.rows.join(QString()) + parts.tail, layout);
    const double height = ReportPageSize(layout).height();
    PagedReport report(std::move(parts), layout, kPagedFrom);
    QVERIFY(report.Paginate(layout));
    QVERIFY(report.Paged());
    const PagedRows read = ReadPagedRows(
        report, {}, repeated ? testing::Header::kEveryPage : testing::Header::kWhereRepeated);
    QVERIFY2(read.fault.isEmpty(), qPrintable(read.fault));
    QStringList expected;
    for (int i = 0; i < kRows; ++i) expected << Number(i);
    QCOMPARE(read.numbers, expected);
    // (Qt's layout splits a row of two lines at a page's foot, which the pages never do: a
    // header on every page may then take a page more.)
    if (!repeated) {
      QVERIFY2(report.PageCount() <= whole->pageCount(),
               qPrintable(QStringLiteral("%1 pages, Qt's layout %2")
                              .arg(report.PageCount())
                              .arg(whole->pageCount())));
    }
    if (lines == 72) {
      QTextTable* table = NumberedTable(*whole);
      QVERIFY(table != nullptr);
      const QRectF header = testing::RowRect(*whole, table, 0);
      QVERIFY2(header.height() > height, "the header is not taller than a page");
    }
  }

  // Cancelled at any step, the pagination stops at once: no step is told after it. 3000 rows are
  // laid out fifty at a time, so that there are some sixty steps.
  void cancelledPaginationStopsAtOnce_data() {
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("at the start") << 0;
    QTest::newRow("while measuring a sample of the rows") << 1;
    QTest::newRow("while laying out the rows") << 12;
    QTest::newRow("later while laying out the rows") << 50;
  }
  void cancelledPaginationStopsAtOnce() {
    QFETCH(int, cancelAt);
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(Parts(3000, {}), layout, kPagedFrom);
    int calls = 0, last = -1;
    bool inOrder = true;
    QVERIFY(!report.Paginate(layout, [&](int done, int total) {
      inOrder = inOrder && done >= last && done < total;
      last = done;
      return calls++ < cancelAt;
    }));
    QCOMPARE(calls, cancelAt + 1);
    QVERIFY(inOrder);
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
    QVERIFY(QTest::qWaitForWindowExposed(&preview, kEventWaitMs));
    QCOMPARE(preview.Preview()->pageCount(), pages);
    const QString path = dir.filePath("route.pdf");
    preview.SetSaveNameChooser([path](ReportPreview::ExportKind, QWidget*) { return path; });
    preview.Action("APDF")->trigger();
    QVERIFY2(prompter.errors.isEmpty(), qPrintable(prompter.errors.join('|')));
    QProcess text;
    text.start(pdftotext, {"-layout", path, "-"});
    QVERIFY(text.waitForFinished(kEventWaitMs));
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
    QVERIFY(text.waitForFinished(kEventWaitMs));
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
    QVERIFY(QTest::qWaitForWindowExposed(&preview, kEventWaitMs));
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
};

QTEST_MAIN(PagedReportTest)
#include "pagedreport_test.moc"
