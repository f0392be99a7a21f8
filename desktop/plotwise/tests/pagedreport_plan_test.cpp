// Long route reports planned from Qt's layout of their rows: real routes with the shipped template
// as it comes and with the edits users make most, every row once, in order, whole within its
// page, every page of rows full, nothing beyond the page's right edge; a first point whose name
// fits no column changes nothing after page 1.
#include <QTextDocument>
#include <QtTest>

#include "paged_checks.h"
#include "paged_fixtures.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using plotwise::testing::CheckPages;
using plotwise::testing::kTownNames;
using plotwise::testing::PointRow;
using plotwise::testing::RoutePoints;
using plotwise::testing::ShippedParts;
using plotwise::testing::ShippedTemplate;
using plotwise::testing::TemplateChanges;

class PagedReportPlanTest : public QObject {
  Q_OBJECT

 private slots:
  // A real route (town names, some far longer than the others; a correction beacon "BLG" on
  // every 11th leg) with the shipped template as it comes and with each edit a user makes to it:
  // every row once, whole within its page, every page full, no column beyond the page.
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
    constexpr int kRows = 200;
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
    CheckPages(report, kRows);
  }

  // A first point whose name cannot fit its column in any font (too wide for a cell that keeps
  // its lines whole) does not widen every page's column: the name wraps on page 1, within the
  // page, and the other pages hold the rows of the report with a short first name, one page on.
  void oneOddFirstRowKeepsThePagesPlanned() {
    const QPageLayout layout = DefaultReportPageLayout();
    const QString text = ShippedTemplate();
    constexpr int kRows = 300;
    std::vector<std::vector<std::pair<int, int>>> pageRows;
    for (const QString& name :
         {QStringLiteral("Point"), QStringLiteral("Moscow Sheremetyevo ") + QString(60, u'W')}) {
      std::vector<PointRow> points = RoutePoints(kRows);
      points[0]["ID"] = QStringLiteral("UUEE");
      points[0]["Name"] = name;
      PagedReport report(ShippedParts(text, points), layout);
      QVERIFY(report.Paginate(layout));
      CheckPages(report, kRows);
      if (QTest::currentTestFailed()) return;
      pageRows.push_back(report.PageRows());
    }
    // The taller first row leaves no more rows on page 1; each later page holds as many rows.
    const auto& plain = pageRows[0];
    const auto& odd = pageRows[1];
    QVERIFY(odd.size() >= plain.size() && odd.size() <= plain.size() + 1);
    QVERIFY(odd[0].second <= plain[0].second);
    for (size_t page = 1; page + 1 < plain.size(); ++page) {
      QCOMPARE(odd[page].second - odd[page].first, plain[page].second - plain[page].first);
    }
  }
};

QTEST_MAIN(PagedReportPlanTest)
#include "pagedreport_plan_test.moc"
