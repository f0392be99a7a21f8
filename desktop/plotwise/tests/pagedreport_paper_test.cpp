// The route report's columns on the pages of the paper a user picks and with the templates users
// make, as the route editor's Print fills them from a calculated route: a beacon's long name in a
// cell that never wraps (by its class, on every row or on some rows only) beside a first point
// without a beacon; A5, Letter, landscape and wide margins with the shipped template and with a
// larger body font; a page too narrow for the columns, which the preview says before printing.
// Each: every column inside every page as Qt lays the pages out, every row once, in order, whole
// within its page, every page of rows full, every figure whole where the page holds every word.
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <memory>
#include <optional>

#include "event_waits.h"
#include "fake_prompter.h"
#include "main/appstate.h"
#include "main/reportpreview.h"
#include "paged_checks.h"
#include "paged_fixtures.h"
#include "preview_warning.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using plotwise::testing::CalculatedRouteParts;
using plotwise::testing::CheckPages;
using plotwise::testing::FiguresWhole;
using plotwise::testing::kNinePoint;
using plotwise::testing::Paper;
using plotwise::testing::PointRow;
using plotwise::testing::PreviewWarning;
using plotwise::testing::RouteBeacons;
using plotwise::testing::RoutePoints;
using plotwise::testing::ShippedParts;
using plotwise::testing::ShippedTemplate;
using plotwise::testing::TemplateChanges;
using plotwise::testing::ZigzagRoute;

namespace {

// A real beacon's name of 40 letters, and longer ones.
const QString kBeaconName40 = QStringLiteral("Bologoye Vyshny Volochyok Udomlya Valdai");
const QString kBeaconName60 =
    QStringLiteral("Vyshny Volochyok Municipal District Radio Beacon Udomlya East");
const QString kBeaconName87 = QStringLiteral(
    "Novoye Devyatkino Vsevolozhsky District Leningrad Oblast Navigation Radio Beacon Number Two");

// The beacon shown with its name, in a cell of class w (which never wraps), as the issue's
// user edits the shipped template; or of the class the point's row gives it.
const TemplateChanges kBeaconNamed = {
    {"<td>{{FRDB1.ID_1}}</td>", "<td class=\"w\">{{FRDB1.ID_1}} {{FRDB1.Name_1}}</td>"}};
const TemplateChanges kBeaconNamedByClass = {
    {"<td>{{FRDB1.ID_1}}</td>",
     "<td class=\"{{FRDB1.Cls}}\">{{FRDB1.ID_1}} {{FRDB1.Name_1}}</td>"}};

// The papers: A4, A5, Letter, A4 landscape, A4 with 30 mm margins.
void AddPapers() {
  QTest::addColumn<QPageLayout>("paper");
  QTest::newRow("A4") << Paper(QPageSize::A4, 15);
  QTest::newRow("A5") << Paper(QPageSize::A5, 15);
  QTest::newRow("Letter") << Paper(QPageSize::Letter, 15);
  QTest::newRow("A4 landscape") << Paper(QPageSize::A4, 15, QPageLayout::Landscape);
  QTest::newRow("A4, 30 mm margins") << Paper(QPageSize::A4, 30);
}

}  // namespace

class PagedReportPaperTest : public QObject {
  Q_OBJECT

 private:
  // A real route of `points` points calculated and filled into the template, on the paper: every
  // column inside every page, every row once and whole within its page, every page full, two rows
  // a page at the least; every figure whole where no word of the rows breaks, else the preview
  // says words break.
  static void CheckOnPaper(std::optional<ReportParts> parts, int points, const QPageLayout& paper) {
    QVERIFY(parts.has_value());
    auto report = std::make_unique<PagedReport>(std::move(*parts), paper);
    QVERIFY(report->Paginate(paper));
    QVERIFY(report->Paged());
    const bool whole = report->ColumnsOnPages() == PagedReport::Columns::kWhole;
    // Where words or figures break, the columns still share the page so that a row keeps a few
    // lines: two rows a page at the least.
    QVERIFY2(report->PageCount() <= points / 2, qPrintable(QString::number(report->PageCount())));
    CheckPages(*report, points, whole ? FiguresWhole(*report) : testing::PageCheck());
    if (QTest::currentTestFailed()) return;
    const QString warning = PreviewWarning(std::move(report));
    QCOMPARE(warning.isEmpty(), whole);
  }

 private slots:
  // A beacon's long name in a cell that never wraps beside the point's, the first point without a
  // beacon (as on every real route): the name wraps in its cell, every column within the page,
  // and the report has about as many pages as without the names; the preview says whether words
  // break.
  void aLongBeaconNameThatNeverWrapsKeepsEveryColumn_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("40 letters") << kBeaconName40;
    QTest::newRow("87 letters") << kBeaconName87;
  }
  void aLongBeaconNameThatNeverWrapsKeepsEveryColumn() {
    QFETCH(QString, name);
    constexpr int kPoints = 150;
    const RouteBeacons beacons{11, 5, QStringLiteral("BLG"), name};
    const QPageLayout layout = DefaultReportPageLayout();
    int shortPages = 0;
    {
      std::optional<ReportParts> parts = CalculatedRouteParts(ZigzagRoute(kPoints, beacons));
      QVERIFY(parts.has_value());
      PagedReport report(std::move(*parts), layout);
      QVERIFY(report.Paginate(layout));
      shortPages = report.PageCount();
    }
    std::optional<ReportParts> parts =
        CalculatedRouteParts(ZigzagRoute(kPoints, beacons), kBeaconNamed);
    QVERIFY(parts.has_value());
    QVERIFY(!parts->rows.at(0).contains(name));
    QVERIFY(parts->rows.at(5).contains(name));
    auto report = std::make_unique<PagedReport>(std::move(*parts), layout);
    QVERIFY(report->Paginate(layout));
    QVERIFY(report->ColumnsOnPages() != PagedReport::Columns::kCut);
    CheckPages(*report, kPoints);
    if (QTest::currentTestFailed()) return;
    // The name printed on its row's page, wrapping there.
    int named = 0;
    const QTextDocument* counted = nullptr;
    for (int page = 1; page <= report->PageCount(); ++page) {
      const QTextDocument* document = report->PageSource(page).first;
      if (document == counted) continue;  // a document of several pages
      named += document->toPlainText().count(QStringLiteral("BLG ") + name);
      counted = document;
    }
    QCOMPARE(named, (kPoints - 5 + 10) / 11);
    QVERIFY2(
        report->PageCount() <= shortPages * 3 / 2 + 1,
        qPrintable(QStringLiteral("%1 pages against %2").arg(report->PageCount()).arg(shortPages)));
    const bool whole = report->ColumnsOnPages() == PagedReport::Columns::kWhole;
    QCOMPARE(PreviewWarning(std::move(report)).isEmpty(), whole);
  }

  // The class that keeps the beacon's cell from wrapping given on some rows only (those with the
  // longest names), by a value of the row: each such cell wraps on its own.
  void aClassOnSomeRowsKeepsTheirNamesFromWrapping() {
    constexpr int kPoints = 160;
    std::vector<PointRow> points = RoutePoints(kPoints);
    for (size_t i = 0; i < points.size(); ++i) {
      PointRow& point = points[i];
      point["Name"] = testing::kTownNames[i % std::size(testing::kTownNames)];
      const bool beacon = i % 11 == 5;
      const bool longest = i % 33 == 5;
      point["ID_1"] = beacon ? QVariant(QStringLiteral("BLG")) : QVariant();
      point["Name_1"] = !beacon ? QVariant() : QVariant(longest ? kBeaconName87 : kBeaconName60);
      point["Cls"] = longest ? QStringLiteral("w") : QString();
      for (const char* column : {"Sm", "Zm", "UKm", "Am", "Dm"}) {
        point[column] = beacon ? QVariant(-1234.5 - static_cast<double>(i)) : QVariant();
      }
    }
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(ShippedParts(ShippedTemplate(kBeaconNamedByClass), points), layout);
    QVERIFY(report.Paginate(layout));
    QVERIFY(report.ColumnsOnPages() != PagedReport::Columns::kCut);
    CheckPages(report, kPoints);
  }

  // The shipped template on the papers users pick.
  void theShippedTemplateOnEveryPaper_data() { AddPapers(); }
  void theShippedTemplateOnEveryPaper() {
    QFETCH(QPageLayout, paper);
    constexpr int kPoints = 120;
    CheckOnPaper(CalculatedRouteParts(ZigzagRoute(kPoints)), kPoints, paper);
  }

  // The shipped template with a 9 pt body font on the same papers.
  void aLargerBodyFontOnEveryPaper_data() { AddPapers(); }
  void aLargerBodyFontOnEveryPaper() {
    QFETCH(QPageLayout, paper);
    constexpr int kPoints = 120;
    CheckOnPaper(CalculatedRouteParts(ZigzagRoute(kPoints), kNinePoint), kPoints, paper);
  }

  // A page too narrow for the route table's 18 columns even with every cell wrapping at its
  // words: the words break between letters, every column stays inside the page, and the preview
  // says so before the user prints; a page too narrow even for a letter of each column: the
  // preview says the table is cut. A4 landscape holds them and says nothing.
  void aPageTooNarrowForTheColumnsIsSaid_data() {
    QTest::addColumn<QPageLayout>("paper");
    QTest::addColumn<int>("columns");
    QTest::newRow("A4 landscape") << Paper(QPageSize::A4, 15, QPageLayout::Landscape)
                                  << static_cast<int>(PagedReport::Columns::kWhole);
    QTest::newRow("a page 100 mm wide")
        << QPageLayout(QPageSize(QSizeF(100, 297), QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)
        << static_cast<int>(PagedReport::Columns::kWordsBroken);
    QTest::newRow("a strip 60 mm wide")
        << QPageLayout(QPageSize(QSizeF(60, 400), QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)
        << static_cast<int>(PagedReport::Columns::kCut);
  }
  void aPageTooNarrowForTheColumnsIsSaid() {
    QFETCH(QPageLayout, paper);
    QFETCH(int, columns);
    constexpr int kPoints = 60;
    std::optional<ReportParts> parts = CalculatedRouteParts(ZigzagRoute(kPoints));
    QVERIFY(parts.has_value());
    auto report = std::make_unique<PagedReport>(std::move(*parts), paper);
    QVERIFY(report->Paginate(paper));
    QCOMPARE(static_cast<int>(report->ColumnsOnPages()), columns);
    if (columns == static_cast<int>(PagedReport::Columns::kCut)) {
      testing::CheckRows(*report, kPoints);
    } else {
      CheckPages(*report, kPoints);
    }
    if (QTest::currentTestFailed()) return;
    const QString warning = PreviewWarning(std::move(report));
    QCOMPARE(warning.isEmpty(), columns == static_cast<int>(PagedReport::Columns::kWhole));
    if (columns == static_cast<int>(PagedReport::Columns::kWordsBroken)) {
      QVERIFY2(warning.contains("too narrow") && warning.contains("broken"), qPrintable(warning));
    }
    if (columns == static_cast<int>(PagedReport::Columns::kCut)) {
      QVERIFY2(warning.contains("too narrow") && warning.contains("cut"), qPrintable(warning));
    }
  }
};

QTEST_MAIN(PagedReportPaperTest)
#include "pagedreport_paper_test.moc"
