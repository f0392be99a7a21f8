// The route report's column widths as the pages get them, with the routes, papers and templates
// users print: a route without correction beacons (their columns empty) at 9 pt on A5 and on A4
// with 30 mm margins; a column of the point type's picture; rows' tables asked 60 % and 80 % of
// the page wide; 9 pt on Letter against A4; the point's code and name joined by a no-break space;
// nineteen columns on A4 landscape; the shipped template's captions on A4 landscape. Each: every
// column inside every page, every row once, in order, whole within its page, every page full; and
// the preview's word read from the pages themselves: no warning when no word of the rows breaks, a
// warning only when one does.
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextTable>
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
using plotwise::testing::kNinePoint;
using plotwise::testing::NumberedTable;
using plotwise::testing::Paper;
using plotwise::testing::PreviewWarning;
using plotwise::testing::RouteBeacons;
using plotwise::testing::TemplateChanges;
using plotwise::testing::ZigzagRoute;

namespace {

// A route without correction beacons: no leg has one.
const RouteBeacons kNoBeacons{1 << 30, -1, QStringLiteral("BLG"), {}};

// The words of a table's cells that break between letters on a page: each line of a cell that
// ends where Qt's line breaking finds no place to break (the page's header rows, when `header`,
// else its rows).
QStringList BrokenWords(QTextDocument& document, bool header) {
  QStringList broken;
  QTextTable* table = NumberedTable(document);
  if (table == nullptr) return broken;
  const int headerRows = table->format().headerRowCount();
  for (int row = header ? 0 : headerRows; row < (header ? headerRows : table->rows()); ++row) {
    plotwise::testing::ForEachBrokenWord(
        *table, row, [&broken](const QString& text, const QTextLine& line, int) {
          broken << text.mid(line.textStart(), line.textLength());
        });
  }
  return broken;
}

// The words of the rows broken on any page.
QStringList BrokenWordsOnPages(PagedReport& report, bool header = false) {
  QStringList broken;
  for (int page = 1; page <= report.PageCount(); ++page) {
    broken += BrokenWords(*report.PageSource(page).first, header);
  }
  return broken;
}

// The report paginated on the paper: every row once, in order, whole within its page, every
// column within the page, every page full; its words broken exactly when the report says so, and
// the preview's warning with it. Null when a check failed.
std::unique_ptr<PagedReport> CheckedReport(std::optional<ReportParts> parts, int points,
                                           const QPageLayout& paper) {
  if (!parts) {
    QTest::qFail("the report was not filled", __FILE__, __LINE__);
    return nullptr;
  }
  auto report = std::make_unique<PagedReport>(std::move(*parts), paper);
  if (!report->Paginate(paper) || !report->Paged()) {
    QTest::qFail("not paginated page by page", __FILE__, __LINE__);
    return nullptr;
  }
  CheckPages(*report, points);
  if (QTest::currentTestFailed()) return nullptr;
  const QStringList broken = BrokenWordsOnPages(*report);
  const PagedReport::Columns columns = report->ColumnsOnPages();
  if (columns == PagedReport::Columns::kWhole && !broken.isEmpty()) {
    QTest::qFail(qPrintable(QStringLiteral("words broken without a warning: ") +
                            broken.mid(0, 5).join(QStringLiteral(" | "))),
                 __FILE__, __LINE__);
    return nullptr;
  }
  if (columns == PagedReport::Columns::kWordsBroken && broken.isEmpty()) {
    QTest::qFail("a warning of words broken, none broken", __FILE__, __LINE__);
    return nullptr;
  }
  return report;
}

}  // namespace

class PagedReportWidthsTest : public QObject {
  Q_OBJECT

 private slots:
  // A route without correction beacons (the beacon's column and its five figures empty on every
  // row) at 9 pt, where the page holds too little for every word: as few pages as the same route
  // with a beacon on every eleventh leg, or fewer (its empty columns leave room), each page with
  // four rows at the least.
  void aRouteWithoutBeaconsTakesNoMorePages_data() {
    QTest::addColumn<QPageLayout>("paper");
    QTest::newRow("A5") << Paper(QPageSize::A5, 15);
    QTest::newRow("A4, 30 mm margins") << Paper(QPageSize::A4, 30);
  }
  void aRouteWithoutBeaconsTakesNoMorePages() {
    QFETCH(QPageLayout, paper);
    constexpr int kPoints = 120;
    const auto without = CheckedReport(
        CalculatedRouteParts(ZigzagRoute(kPoints, kNoBeacons), kNinePoint), kPoints, paper);
    QVERIFY(without != nullptr);
    const auto with =
        CheckedReport(CalculatedRouteParts(ZigzagRoute(kPoints), kNinePoint), kPoints, paper);
    QVERIFY(with != nullptr);
    QVERIFY2(without->PageCount() <= with->PageCount(),
             qPrintable(QStringLiteral("%1 pages without beacons, %2 with")
                            .arg(without->PageCount())
                            .arg(with->PageCount())));
    QVERIFY2(without->PageCount() <= kPoints / 4,
             qPrintable(QString::number(without->PageCount())));
  }

  // A column of the point type's picture at 9 pt, nineteen columns: the picture counts its width
  // as the page lays it out, so no column runs past the page and no cell's picture stands over
  // its column's edge; the report about as long as without the pictures.
  void aColumnOfPictures() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* type : {"Airport", "Intersection"}) {
      QImage symbol(16, 16, QImage::Format_RGB32);
      symbol.fill(Qt::darkBlue);
      QVERIFY(symbol.save(dir.filePath(QStringLiteral("%1.png").arg(type))));
    }
    TemplateChanges pictures = kNinePoint;
    pictures << std::pair<QString, QString>{"<th>#</th>", "<th>#</th><th>{{LType}}</th>"}
             << std::pair<QString, QString>{"<td class=\"n\">{{FRDB1.Number}}</td>",
                                            "<td class=\"n\">{{FRDB1.Number}}</td><td><img src=\"" +
                                                dir.path() + "/{{FRDB1.Type}}.png\"></td>"};
    constexpr int kPoints = 120;
    const QPageLayout a4 = DefaultReportPageLayout();
    const auto report =
        CheckedReport(CalculatedRouteParts(ZigzagRoute(kPoints), pictures), kPoints, a4);
    QVERIFY(report != nullptr);
    // Every picture within its cell: the cell at least as wide as the picture and its padding.
    for (int page = 1; page <= report->PageCount(); ++page) {
      QTextDocument& document = *report->PageSource(page).first;
      QTextTable* table = NumberedTable(document);
      if (table == nullptr) continue;
      QCOMPARE(table->columns(), 19);
      for (int row = 1; row < table->rows(); ++row) {
        const QTextBlock block = table->cellAt(row, 1).firstCursorPosition().block();
        QVERIFY(block.text().contains(QChar::ObjectReplacementCharacter));
        QCOMPARE(block.layout()->lineCount(), 1);
        QVERIFY2(
            block.layout()->lineAt(0).naturalTextWidth() <= block.layout()->lineAt(0).width() + 0.5,
            qPrintable(QStringLiteral("page %1 row %2").arg(page).arg(row)));
      }
    }
    const auto plain =
        CheckedReport(CalculatedRouteParts(ZigzagRoute(kPoints), kNinePoint), kPoints, a4);
    QVERIFY(plain != nullptr);
    QVERIFY2(report->PageCount() <= plain->PageCount() * 5 / 4 + 1,
             qPrintable(QStringLiteral("%1 pages with the pictures, %2 without")
                            .arg(report->PageCount())
                            .arg(plain->PageCount())));
  }

  // A rows' table asked narrower than the page, on A4 landscape, whose page holds its words: it
  // widens to them, as a browser's does, and every word stays whole; the preview says nothing.
  void aTableAskedNarrowerThanItsWordsWidensToThem_data() {
    QTest::addColumn<QString>("width");
    QTest::newRow("60 %") << QStringLiteral("60%");
    QTest::newRow("80 %") << QStringLiteral("80%");
    QTest::newRow("90 %") << QStringLiteral("90%");
  }
  void aTableAskedNarrowerThanItsWordsWidensToThem() {
    QFETCH(QString, width);
    constexpr int kPoints = 120;
    const TemplateChanges narrower = {
        {"cellpadding=\"2\" width=\"100%\"", "cellpadding=\"2\" width=\"" + width + "\""}};
    auto report = CheckedReport(CalculatedRouteParts(ZigzagRoute(kPoints), narrower), kPoints,
                                Paper(QPageSize::A4, 15, QPageLayout::Landscape));
    QVERIFY(report != nullptr);
    QCOMPARE(report->ColumnsOnPages(), PagedReport::Columns::kWhole);
    QVERIFY(BrokenWordsOnPages(*report).isEmpty());
    QCOMPARE(PreviewWarning(std::move(report)), QString());
  }

  // The 9 pt body on Letter, a page a little wider and a little shorter than A4: its rows take no
  // more height than on A4 (its pages, by their heights, no more).
  void aWiderPageGivesNoMorePages() {
    constexpr int kPoints = 160;
    const QPageLayout a4 = DefaultReportPageLayout();
    const QPageLayout letter = Paper(QPageSize::Letter, 15);
    const auto onA4 =
        CheckedReport(CalculatedRouteParts(ZigzagRoute(kPoints), kNinePoint), kPoints, a4);
    QVERIFY(onA4 != nullptr);
    const auto onLetter =
        CheckedReport(CalculatedRouteParts(ZigzagRoute(kPoints), kNinePoint), kPoints, letter);
    QVERIFY(onLetter != nullptr);
    QVERIFY(onLetter->PageSize().width() > onA4->PageSize().width());
    const double a4Rows = onA4->PageCount() * onA4->PageSize().height();
    const double letterRows = (onLetter->PageCount() - 1) * onLetter->PageSize().height();
    QVERIFY2(letterRows <= a4Rows, qPrintable(QStringLiteral("%1 pages on Letter, %2 on A4")
                                                  .arg(onLetter->PageCount())
                                                  .arg(onA4->PageCount())));
  }

  // The point's code joined to its name by a no-break space, in the cell that never wraps: the
  // two are one word to Qt, measured so, and broken between letters only where the report says
  // so; where the page holds every word (A4 landscape), never.
  void aNoBreakSpaceJoinsTheCodeToItsName_data() {
    QTest::addColumn<QPageLayout>("paper");
    QTest::addColumn<TemplateChanges>("font");
    QTest::addColumn<bool>("whole");
    QTest::newRow("A4") << DefaultReportPageLayout() << TemplateChanges{} << false;
    QTest::newRow("A4 landscape") << Paper(QPageSize::A4, 15, QPageLayout::Landscape)
                                  << TemplateChanges{} << true;
    QTest::newRow("A4, 9 pt") << DefaultReportPageLayout() << kNinePoint << false;
    QTest::newRow("Letter, 9 pt") << Paper(QPageSize::Letter, 15) << kNinePoint << false;
  }
  void aNoBreakSpaceJoinsTheCodeToItsName() {
    QFETCH(QPageLayout, paper);
    QFETCH(TemplateChanges, font);
    QFETCH(bool, whole);
    constexpr int kPoints = 120;
    TemplateChanges joined = font;
    joined << std::pair<QString, QString>{"<b>{{FRDB1.ID}}</b> {{FRDB1.Name}}",
                                          "<b>{{FRDB1.ID}}</b>&nbsp;{{FRDB1.Name}}"};
    auto report = CheckedReport(CalculatedRouteParts(ZigzagRoute(kPoints), joined), kPoints, paper);
    QVERIFY(report != nullptr);
    if (!whole) return;  // its words broken as the report says
    QCOMPARE(report->ColumnsOnPages(), PagedReport::Columns::kWhole);
    QCOMPARE(PreviewWarning(std::move(report)), QString());
  }

  // Nineteen columns on A4 landscape (the point's type as a column of its own) and a long remark
  // in a column that wraps: every word of the rows whole, and the preview says nothing.
  void moreColumnsWithEveryWordWhole_data() {
    QTest::addColumn<TemplateChanges>("changes");
    const TemplateChanges nineteen = {
        {"<th>#</th>", "<th>#</th><th>{{LType}}</th>"},
        {"<td class=\"n\">{{FRDB1.Number}}</td>",
         "<td class=\"n\">{{FRDB1.Number}}</td><td>{{FRDB1.Type}}</td>"}};
    QTest::newRow("nineteen columns") << nineteen;
    QTest::newRow("nineteen columns, the type in a cell that never wraps")
        << TemplateChanges{nineteen[0],
                           {nineteen[1].first,
                            "<td class=\"n\">{{FRDB1.Number}}</td><td class=\"w\">{{FRDB1.Type}} "
                            "{{FRDB1.Type}}</td>"}};
    QTest::newRow("a long remark")
        << TemplateChanges{{"<td>{{FRDB1.ID_1}}</td>",
                            "<td>{{FRDB1.ID_1}} the correction beacon of the leg, to be tuned "
                            "before the leg starts and checked against the map</td>"}};
  }
  void moreColumnsWithEveryWordWhole() {
    QFETCH(TemplateChanges, changes);
    constexpr int kPoints = 120;
    auto report = CheckedReport(CalculatedRouteParts(ZigzagRoute(kPoints), changes), kPoints,
                                Paper(QPageSize::A4, 15, QPageLayout::Landscape));
    QVERIFY(report != nullptr);
    QCOMPARE(report->ColumnsOnPages(), PagedReport::Columns::kWhole);
    QCOMPARE(PreviewWarning(std::move(report)), QString());
  }

  // The shipped template on A4 landscape: every caption whole.
  void theCaptionsStayWholeWhereThePageHoldsThem() {
    constexpr int kPoints = 120;
    auto report = CheckedReport(CalculatedRouteParts(ZigzagRoute(kPoints)), kPoints,
                                Paper(QPageSize::A4, 15, QPageLayout::Landscape));
    QVERIFY(report != nullptr);
    QCOMPARE(report->ColumnsOnPages(), PagedReport::Columns::kWhole);
    const QStringList broken = BrokenWordsOnPages(*report, true);
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral(" | "))));
  }
};

QTEST_MAIN(PagedReportWidthsTest)
#include "pagedreport_widths_test.moc"
