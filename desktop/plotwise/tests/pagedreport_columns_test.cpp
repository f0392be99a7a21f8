// The columns of a route report on its pages, with the shipped template as it comes and as a user
// edits it: the table, its right border and every column within the page on every page, a long
// name wrapping on its page; the widths from every row's cells; a short and a long report paged
// alike.
#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>
#include <cmath>
#include <random>

#include "event_waits.h"
#include "export/reportexport.h"
#include "paged_checks.h"
#include "paged_fixtures.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using desktop::testing::kEventWaitMs;
using plotwise::testing::CheckPages;
using plotwise::testing::kTownNames;
using plotwise::testing::NumberedTable;
using plotwise::testing::PointRow;
using plotwise::testing::RoutePoints;
using plotwise::testing::ShippedParts;
using plotwise::testing::ShippedTemplate;


class PagedReportColumnsTest : public QObject {
  Q_OBJECT

 private slots:
  // The shipped template at 200 and 201 points: one pagination, so the same report either way.
  // Every column lies within the page and each figure of the last ("D targ") whole on one line
  // within its cell; the first 500 rows fall on the same pages; the HTML export is the filled
  // markup, the spreadsheet the whole document's.
  void shortAndLongReportsAlike() {
    const QPageLayout layout = DefaultReportPageLayout();
    const QString text = ShippedTemplate();
    std::vector<std::vector<std::pair<int, int>>> pageRows;
    for (const int rows : {200, 201}) {
      ReportParts parts = ShippedParts(text, RoutePoints(rows));
      const QString html = parts.head + parts.rows.join(QString()) + parts.tail;
      PagedReport report(std::move(parts), layout);
      QVERIFY(report.Paginate(layout));
      QVERIFY(report.Paged());
      CheckPages(report, rows, [&report](int page) {
        QTextDocument& document = *report.PageSource(page).first;
        QTextTable* table = NumberedTable(document);
        if (table == nullptr) return QString();
        if (table->columns() != 18 ||
            table->cellAt(0, 17).firstCursorPosition().block().text() != u"LDTarg") {
          return QStringLiteral("page %1: not the route's columns").arg(page);
        }
        for (int row = 1; row < table->rows(); ++row) {
          const QTextBlock block = table->cellAt(row, 17).firstCursorPosition().block();
          const QRectF cell = document.documentLayout()->blockBoundingRect(block);
          if (block.layout()->lineCount() != 1 ||
              block.layout()->lineAt(0).naturalTextWidth() > cell.width() + 0.5) {
            return QStringLiteral("page %1: %2 not on one line in its cell")
                .arg(page)
                .arg(block.text());
          }
        }
        return QString();
      });
      if (QTest::currentTestFailed()) return;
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
      QVERIFY(pdftotext.waitForFinished(kEventWaitMs));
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
    // The 201st row only adds to the last page or makes one of its own.
    const auto& shorter = pageRows[0];
    const auto& longer = pageRows[1];
    QVERIFY(longer.size() >= shorter.size());
    for (size_t page = 0; page + 1 < shorter.size(); ++page) {
      QCOMPARE(longer[page], shorter[page]);
    }
    QCOMPARE(longer[shorter.size() - 1].first, shorter.back().first);
  }

  // Rows whose markup varies at random (classes on the row and its cells, a style's font size on
  // a cell that wraps, a bold id with a class, an italic name, spans, ids), the widest name and
  // the widest figures near the end: the columns' widths come from every row's cells as Qt lays
  // them out, whatever their markup, so that every column lies within every page, every row lies
  // whole within its page, every page is full, and every figure (the late wide ones too) stays
  // whole where the page holds the columns.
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
    constexpr int kRows = 300;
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
    points[280]["Name"] = QStringLiteral("Vyshny Volochyok Station");
    points[290]["Dm"] = -123456.25;
    points[291]["MPU"] = 12345.5;
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(ShippedParts(text, points), layout);
    QVERIFY(report.Paginate(layout));
    QVERIFY(report.ColumnsOnPages() != PagedReport::Columns::kCut);
    const bool whole = report.ColumnsOnPages() == PagedReport::Columns::kWhole;
    CheckPages(report, kRows, whole ? testing::FiguresWhole(report) : testing::PageCheck());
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
    int named = 0;
    QTextDocument* last = nullptr;
    CheckPages(report, rows, [&](int page) {
      QTextDocument& document = *report.PageSource(page).first;
      QTextTable* table = NumberedTable(document);
      if (table != nullptr && table->columns() != 18) return QStringLiteral("page %1").arg(page);
      if (&document != last) named += document.toPlainText().count(longName);
      last = &document;
      return QString();
    });
    if (QTest::currentTestFailed()) return;
    QCOMPARE(named, longNames.size());
  }
};

QTEST_MAIN(PagedReportColumnsTest)
#include "pagedreport_columns_test.moc"
