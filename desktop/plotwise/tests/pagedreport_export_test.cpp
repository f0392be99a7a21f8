// The exports of a long report paginated page by page: its spreadsheet is the whole document's and
// its HTML the filled markup, read a few hundred rows at a time; a cancelled export gives nothing;
// the preview's HTML and Excel exports write those bytes.
#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <memory>
#include <optional>
#include <set>

#include "event_waits.h"
#include "export/reportexport.h"
#include "fake_prompter.h"
#include "main/appstate.h"
#include "main/reportpreview.h"
#include "paged_fixtures.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using desktop::testing::kEventWaitMs;
using plotwise::testing::FakePrompter;
using plotwise::testing::kPagedFrom;
using plotwise::testing::Parts;

class PagedReportExportTest : public QObject {
  Q_OBJECT

 private slots:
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
    // Odd rows hold markup the HTML reader passes over: a comment, a self-closed line break, a
    // cell's class written otherwise.
    QTest::addColumn<bool>("passedOver");
    // Every row has a picture, a comment followed by a blank, a degree sign and two blanks
    // between words (some rows in the first few hundred, all of them after, as `odd` says).
    QTest::addColumn<bool>("everyRowOdd");
    QTest::newRow("a step and a bit")
        << 640 << QList<int>{} << QList<int>{} << false << false << false << false;
    QTest::newRow("whole steps of rows")
        << 1000 << QList<int>{499, 500} << QList<int>{} << false << false << false << false;
    QTest::newRow("long names, odd rows")
        << 1234 << QList<int>{0, 1000, 1233} << QList<int>{3, 499, 500, 501, 700, 999, 1000, 1233}
        << false << false << false << false;
    QTest::newRow("odd rows only") << 1100 << QList<int>{} << [] {
      QList<int> all;
      for (int i = 0; i < 1100; ++i) all << i;
      return all;
    }() << false << false << false << false;
    QTest::newRow("cells that keep their lines whole")
        << 900 << QList<int>{2, 600} << QList<int>{} << false << true << false << false;
    // A blank in the last column, in no row of the first few hundred: read by Qt.
    QTest::newRow("blanks first met after the first rows")
        << 900 << QList<int>{} << QList<int>{600, 601, 899} << false << true << false << false;
    QTest::newRow("markup the reader passes over")
        << 900 << QList<int>{} << QList<int>{4, 501, 502, 503, 899} << false << false << true
        << false;
    QTest::newRow("pictures, comments and runs of blanks")
        << 1100 << QList<int>{5} << QList<int>{3, 600, 601, 1099} << false << false << false
        << true;
    QTest::newRow("rows' table in a table")
        << 640 << QList<int>{} << QList<int>{} << true << false << false << false;
  }
  void longExportsAreTheWholeDocumentsExports() {
    QFETCH(int, rows);
    QFETCH(QList<int>, longNames);
    QFETCH(QList<int>, odd);
    QFETCH(bool, nested);
    QFETCH(bool, nowrap);
    QFETCH(bool, passedOver);
    QFETCH(bool, everyRowOdd);
    const QPageLayout layout = DefaultReportPageLayout();
    ReportParts parts = Parts(rows, std::set<int>(longNames.begin(), longNames.end()));
    if (nowrap) parts.head.replace("td.n {", "td { white-space: nowrap; } td.n {");
    // A table in the tail as well.
    parts.tail.insert(parts.tail.indexOf("</body>"), "<table><tr><td>TAIL_CELL</td></tr></table>");
    // Odd rows: italics, an entity of another letter, two blanks, a line break after a blank;
    // or, when every cell keeps its lines whole, a blank in the last column.
    if (everyRowOdd) {
      // Plain but for these, read from the markup as Qt reads it, the rows in `odd` with more of
      // them than the first few hundred rows show.
      for (qsizetype i = 0; i < parts.rows.size(); ++i) {
        QString& row = parts.rows[i];
        row.replace("<b>", "<img src=\"nowhere.png\"> <b>");
        row.replace("</b> Point", "</b> Point&deg;  C<!-- a comment --> D");
        if (odd.contains(static_cast<int>(i))) {
          row.replace("<td class=\"n\">",
                      "<td class=\"n\"><!-- first --> &amp;  x<img src=\"a.png\">");
        }
      }
      odd.clear();
    }
    for (int i : odd) {
      QString& row = parts.rows[i];
      if (nowrap) {
        row.replace(QStringLiteral(">M%1<").arg(i), QStringLiteral(">M %1<").arg(i));
        continue;
      }
      if (passedOver) {
        switch (i % 3) {
          case 0:
            row.replace("<br>", "<!-- a comment <td>here</td> --><br>");
            break;
          case 1:
            row.replace("<br>", "<br/>");
            break;
          default:
            row.replace("<td class=\"n\">", "<td class='n'>");
            break;
        }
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
    // (A picture before the point's identifier is the object character Qt gives it.)
    const QRegularExpression id(QStringLiteral(">(?:\\x{FFFC} )?P(\\d+)\\b"));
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
    QVERIFY(QTest::qWaitForWindowExposed(&preview, kEventWaitMs));
    const QString path = dir.filePath("route.out");
    preview.SetSaveNameChooser([path](ReportPreview::ExportKind, QWidget*) { return path; });
    preview.Action(action)->trigger();
    QVERIFY2(prompter.errors.isEmpty(), qPrintable(prompter.errors.join('|')));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
  }
};

QTEST_MAIN(PagedReportExportTest)
#include "pagedreport_export_test.moc"
