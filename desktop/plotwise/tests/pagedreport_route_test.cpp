// The route report of a long real route, calculated and paginated as the route editor's Print
// does, with the shipped template and with a user's edit: the table, its right border and every
// column within the page on every page, every row once, in order, whole within its page.
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>
#include <optional>

#include "paged_checks.h"
#include "paged_fixtures.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using plotwise::testing::CalculatedRouteParts;
using plotwise::testing::CheckPages;
using plotwise::testing::NumberedTable;
using plotwise::testing::ZigzagRoute;

class PagedReportRouteTest : public QObject {
  Q_OBJECT

 private slots:
  // A real route of 2,000 points (legs of up to about 1,000 km, a long real name on every 10th
  // point, the sample's BLG on every 11th leg) calculated and paginated as Print does: the table,
  // its border and every column within the page on every page, every row once, in order, whole
  // within its page, every page of rows full; and no more pages than the design before the rows
  // were read from their forms gave it (67, its captions whole at the names' cost).
  void aLongRealRouteKeepsEveryColumnOnEveryPage() {
    constexpr int kPoints = 2000;
    std::optional<ReportParts> parts = CalculatedRouteParts(ZigzagRoute(kPoints));
    QVERIFY(parts.has_value());
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(std::move(*parts), layout);
    QVERIFY(report.Paginate(layout));
    QVERIFY(report.ColumnsOnPages() != PagedReport::Columns::kCut);
    QVERIFY2(report.PageCount() <= 67, qPrintable(QString::number(report.PageCount())));
    CheckPages(report, kPoints);
  }

  // A user's template that shows each leg's beacon with its name in a cell that never wraps
  // ("BLG Bologoye" on every 11th leg), on such a route: every column within the page on every
  // page, every row once and whole within its page.
  void aBeaconNameThatNeverWrapsKeepsEveryColumn() {
    constexpr int kPoints = 400;
    std::optional<ReportParts> parts = CalculatedRouteParts(
        ZigzagRoute(kPoints),
        testing::TemplateChanges{
            {"<td>{{FRDB1.ID_1}}</td>", "<td class=\"w\">{{FRDB1.ID_1}} {{FRDB1.Name_1}}</td>"}});
    QVERIFY(parts.has_value());
    QVERIFY(parts->rows.join(QString()).contains(QStringLiteral("BLG Bologoye")));
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(std::move(*parts), layout);
    QVERIFY(report.Paginate(layout));
    CheckPages(report, kPoints);
  }
};

QTEST_MAIN(PagedReportRouteTest)
#include "pagedreport_route_test.moc"
