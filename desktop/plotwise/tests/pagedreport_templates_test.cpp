// Route reports of templates users make: rows of their own markup (a class or a style filled from
// a value; an entity, a comment and a run of blanks beside the values), names that wrap, a class
// that sets some rows' points in another size, a long word in every row with a class of its own
// on each row, and the sample's airports and waypoints. Every row once, in order, whole within
// its page, every page of rows full, nothing beyond the page's right edge.
#include <QTextDocument>
#include <QtTest>
#include <optional>
#include <random>

#include "paged_checks.h"
#include "paged_fixtures.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using plotwise::testing::CheckPages;
using plotwise::testing::PointRow;
using plotwise::testing::RoutePoints;
using plotwise::testing::ShippedParts;
using plotwise::testing::ShippedTemplate;
using plotwise::testing::TemplateChanges;

class PagedReportTemplatesTest : public QObject {
  Q_OBJECT

 private slots:
  // Rows whose markup varies with their values (a class or a style filled from a column, on the
  // cell, the row, the bold text or a span; long words in cells that keep their lines whole and
  // in cells that wrap): every row once, in order, whole within its page, nothing beyond the
  // page.
  void rowsOfTheirOwnMarkupStayWholeAndInOrder_data() {
    using Changes = TemplateChanges;
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<int>("rows");
    const QString style = QStringLiteral("td.w { white-space: nowrap; }\n");
    QTest::newRow("cell class from the type")
        << Changes{{"<td class=\"w\">", "<td class=\"{{FRDB1.Type}}\">"},
                   {style, style + "td.Intersection, td.VOR { white-space: nowrap; }\n"
                                   "td.VOR { font-size: 9pt; }\n"}}
        << 160;
    QTest::newRow("row class from the type")
        << Changes{{"{{#FRDB1}}\n<tr>", "{{#FRDB1}}\n<tr class=\"{{FRDB1.Type}}\">"},
                   {style, style + "tr.VOR { font-size: 11pt; }\n"}}
        << 120;
    QTest::newRow("bold class from the type")
        << Changes{{"<b>{{FRDB1.ID}}</b>", "<b class=\"{{FRDB1.Type}}\">{{FRDB1.ID}}</b>"},
                   {style, style + "b.VOR { font-size: 14pt; }\n"}}
        << 120;
    QTest::newRow("span class, wrapping cell")
        << Changes{{"{{FRDB1.Name}}", "<span class=\"{{FRDB1.Type}}\">{{FRDB1.Name}}</span>"},
                   {style, "span.VOR { font-size: 12pt; }\n"}}
        << 120;
    QTest::newRow("a style and a link of its own on every row")
        << Changes{{"<td class=\"n\">{{FRDB1.Number}}</td>",
                    "<td class=\"n\" style=\"color: rgb(0, 0, {{FRDB1.Number}})\"><a "
                    "href=\"https://example.org/p{{FRDB1.Number}}\">{{FRDB1.Number}}</a></td>"}}
        << 150;
    QTest::newRow("cell style from a column")
        << Changes{{"<td class=\"n\">{{FRDB1.Number}}</td>",
                    "<td class=\"n\" style=\"{{FRDB1.Style}}\">{{FRDB1.Number}}</td>"}}
        << 120;
    // Markup of the template's own that the program reads as Qt does: a degree sign after a
    // value, a comment in a cell, and a remark joining two fields (two blanks where the beacon
    // is empty).
    QTest::newRow("a degree sign, a comment and a remark joining two fields")
        << Changes{{"<td class=\"n\">{{FRDB1.MPU|0.0}}</td>",
                    "<td class=\"n\">{{FRDB1.MPU|0.0}}&deg;</td>"},
                   {"<td class=\"n\">{{FRDB1.MS|0.0}}</td>",
                    "<td class=\"n\">{{FRDB1.MS|0.0}}<!-- the declination --></td>"},
                   {"<td>{{FRDB1.ID_1}}</td>",
                    "<td>{{FRDB1.ID}} {{FRDB1.ID_1}} the beacon of the leg, to be tuned before "
                    "the leg starts</td>"}}
        << 150;
  }
  void rowsOfTheirOwnMarkupStayWholeAndInOrder() {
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
    CheckPages(report, rows);
  }

  // Rows that a style sets apart by where they stand (after another row, or first under the
  // header), and rows whose values join into one text split otherwise between two sizes: each
  // row is drawn at the height Qt gives it where it stands, every row once, in order, whole
  // within its page, on the shipped template and in every page's document as Qt lays it out.
  void rowsStyledByWhereTheyStandAreDrawnWhole_data() {
    QTest::addColumn<TemplateChanges>("changes");
    QTest::addColumn<int>("rows");
    const QString style = QStringLiteral("td.w { white-space: nowrap; }\n");
    const auto styled = [&](const QString& rule) {
      return TemplateChanges{{style, style + rule + "\n"}};
    };
    QTest::newRow("padding after another row") << styled("tr + tr td { padding: 6px; }") << 400;
    QTest::newRow("larger type after another row")
        << styled("tr + tr td { font-size: 11pt; }") << 400;
    QTest::newRow("padding after any earlier row")
        << styled("tr ~ tr td { padding-top: 4px; }") << 400;
    QTest::newRow("padding of the first row under the header")
        << styled("thead + tr td { padding-top: 10px; }") << 300;
    QTest::newRow("type of the first row under the header")
        << styled("thead + tr td { font-size: 9pt; }") << 300;
    QTest::newRow("large type of the first row under the header, long names")
        << styled("thead + tr td { font-size: 16pt; }") << 300;
  }
  void rowsStyledByWhereTheyStandAreDrawnWhole() {
    QFETCH(TemplateChanges, changes);
    QFETCH(int, rows);
    const QPageLayout layout = DefaultReportPageLayout();
    // A long name on most rows but the first, which are set apart where they stand first under
    // the header on a page.
    std::vector<PointRow> points = RoutePoints(rows);
    for (int i = 1; i < rows; ++i) {
      if (i % 4 != 0) points[static_cast<size_t>(i)]["Name"] = testing::kLongName;
    }
    PagedReport report(ShippedParts(ShippedTemplate(changes), points), layout);
    QVERIFY(report.Paginate(layout));
    // Every row whole, once, in order, nothing beyond the page. (Whether a page had room for the
    // next page's first row is not asked: that row takes another height at a page's foot, after
    // another row, than first under the header.)
    testing::CheckRows(report, rows, [&report](int page) {
      const QString beyond = testing::DrawnBeyondPage(report, page);
      return beyond.isEmpty() ? beyond : QStringLiteral("page %1: %2").arg(page).arg(beyond);
    });
  }

  // Rows a style sets in large type from the third under the header on, where the rows' measure
  // never places a row: Qt lays them out taller and wider than measured, and each page keeps the
  // rows Qt lays wholly on it; every row once, in order, whole within its page. Words Qt breaks
  // on the pages laid out are said broken, also where the widths kept every measured word whole
  // (large type that wraps, on a wide page); and the large figures that never wrap run past a
  // page of wide or of usual margins, which is said too.
  void rowsInLargerTypePastTheSecondAreDrawnWhole_data() {
    QTest::addColumn<double>("sideMargins");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<PagedReport::Columns>("said");
    const QString large = QStringLiteral("tr + tr + tr td { font-size: 14pt; }");
    const QString wrapping = QStringLiteral(
        "tr + tr + tr td, tr + tr + tr td.n, tr + tr + tr td.w "
        "{ font-size: 16pt; white-space: normal; }");
    QTest::newRow("40 mm side margins") << 40.0 << false << large << PagedReport::Columns::kCut;
    QTest::newRow("15 mm side margins") << 15.0 << false << large << PagedReport::Columns::kCut;
    QTest::newRow("wrapping, landscape")
        << 15.0 << true << wrapping << PagedReport::Columns::kWordsBroken;
  }
  void rowsInLargerTypePastTheSecondAreDrawnWhole() {
    QFETCH(double, sideMargins);
    QFETCH(bool, landscape);
    QFETCH(QString, rule);
    QFETCH(PagedReport::Columns, said);
    constexpr int kRows = 240;
    const QString style = QStringLiteral("td.w { white-space: nowrap; }\n");
    std::optional<ReportParts> parts =
        testing::CalculatedRouteParts(testing::ZigzagRoute(kRows), {{style, style + rule + "\n"}});
    QVERIFY(parts);
    const QPageLayout layout(QPageSize(QPageSize::A4),
                             landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(sideMargins, 15, sideMargins, 15), QPageLayout::Millimeter);
    PagedReport report(std::move(*parts), layout);
    QVERIFY(report.Paginate(layout));
    QVERIFY(report.Paged());
    const PagedReport::Columns measured = report.ColumnsOnPages();
    QStringList broken;
    testing::CheckRows(report, kRows, [&](int page) {
      broken << testing::BrokenWords(report, page);
      return QString();
    });
    if (QTest::currentTestFailed()) return;
    QVERIFY(!broken.isEmpty());
    QCOMPARE(report.ColumnsOnPages(), said);
    // Where the widths said every word whole, the pages laid out say otherwise.
    if (said == PagedReport::Columns::kWordsBroken) {
      QCOMPARE(measured, PagedReport::Columns::kWhole);
    }
  }

  // Rows whose values join into one text, split otherwise between a large and a small size: each
  // is measured as its own sizes lay it out (the one mostly large wraps in the column that holds
  // the other on a line), and every row is drawn whole, once, in order.
  void oneTextSplitOtherwiseBetweenSizesIsMeasuredApart() {
    const QByteArray text =
        "<!DOCTYPE html><html><body><table border=\"1\" cellspacing=\"0\">"
        "<thead><tr><th>#</th><th>Point</th></tr></thead>"
        "{{#R}}<tr><td>{{R.N}}</td><td><span style=\"font-size: 20pt\">{{R.A}}</span>"
        "{{R.B}}</td></tr>{{/R}}</table></body></html>";
    constexpr int kRows = 300;
    ReportData data;
    ReportDataSet set;
    set.columns = {"N", "A", "B"};
    for (int i = 0; i < kRows; ++i) {
      // "Vyshny Volochyok" on every row: on even rows all but its first letter small, on odd
      // rows all but its last letter large.
      set.rows.push_back({i + 1, i % 2 ? QStringLiteral("Vyshny Volochyo") : QStringLiteral("V"),
                          i % 2 ? QStringLiteral("k") : QStringLiteral("yshny Volochyok")});
    }
    data.dataSets["R"] = set;
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(testing::FilledParts(text, data), layout);
    QVERIFY(report.Paginate(layout));
    QVERIFY(report.Paged());
    CheckPages(report, kRows);
  }

  // Reports that users make: names that wrap (some with hyphens, some long), a route from the
  // sample's airport under its own name over the sample's waypoints (every 7th a VOR, a beacon on
  // every other leg), a class that sets some rows' points in another size, a 58-letter word in
  // every row with a class of its own on each row (in a cell that wraps or in the point's, which
  // never wraps): every row once, in order, whole within its page, nothing beyond the page.
  void userTemplatesAndSampleRoutesArePlanned_data() {
    QTest::addColumn<TemplateChanges>("changes");
    QTest::addColumn<QString>("route");
    const QString style = QStringLiteral("td.w { white-space: nowrap; }\n");
    const QString word =
        QStringLiteral("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch");
    const TemplateChanges ownClass = {
        {"{{#FRDB1}}\n<tr>", "{{#FRDB1}}\n<tr class=\"p{{FRDB1.Number}}\">"}};
    QTest::newRow("names that wrap") << TemplateChanges{{style, QString()}} << "towns";
    QTest::newRow("the sample's airports and waypoints") << TemplateChanges{} << "sample";
    QTest::newRow("a class that sets some points smaller")
        << TemplateChanges{{"<b>{{FRDB1.ID}}</b>", "<b class=\"{{FRDB1.Type}}\">{{FRDB1.ID}}</b>"},
                           {style, style + "b.VOR { font-size: 8pt; }\n"}}
        << "sample";
    QTest::newRow("a long word in a cell that wraps, a class on each row")
        << TemplateChanges{ownClass[0],
                           {"<td>{{FRDB1.ID_1}}</td>", "<td>{{FRDB1.ID_1}} " + word + "</td>"}}
        << "towns";
    QTest::newRow("a long word in the point's cell, a class on each row")
        << TemplateChanges{ownClass[0], {"{{FRDB1.Name}}<br>", "{{FRDB1.Name}} " + word + "<br>"}}
        << "towns";
  }
  void userTemplatesAndSampleRoutesArePlanned() {
    QFETCH(TemplateChanges, changes);
    QFETCH(QString, route);
    constexpr int kRows = 150;
    std::vector<PointRow> points = RoutePoints(kRows);
    // Towns on the way, some with hyphens, a long name on every 10th point; or the sample's
    // waypoints, every 7th a VOR, and the sample's beacons on every other leg.
    const QString towns[] = {
        "Khimki",           "Pereslavl-Zalessky", "Klin",           "Spas-Zaulok", "Tver",
        "Vyshny Volochyok", "Novo-Zavidovsky",    "Veliky Novgorod"};
    const QString waypoints[][2] = {
        {"TVR", "Tver"}, {"CHD", "Chudovo"}, {"VLD", "Vladimir"}, {"PRM", "Perm crossing"}};
    const QString vors[][2] = {{"BLG", "Bologoye"}, {"KZN", "Kazan"}};
    const QString beacons[] = {"SHR", "PLK", "KLC", "BLG", "KZN"};
    for (int i = 0; i < kRows; ++i) {
      PointRow& point = points[static_cast<size_t>(i)];
      if (route == u"towns") {
        point["Name"] = i % 10 == 5 ? testing::kLongName : towns[i % std::size(towns)];
        point["ID_1"] = i % 11 == 0 ? QVariant(QStringLiteral("BLG")) : QVariant();
        continue;
      }
      const auto& [id, name] = i % 7 == 3 ? vors[i % 2] : waypoints[i % 4];
      point["ID"] = id;
      point["Name"] = name;
      point["Type"] = i % 7 == 3 ? QStringLiteral("VOR") : QStringLiteral("Intersection");
      point["ID_1"] = i % 2 == 0 ? QVariant(beacons[i / 2 % 5]) : QVariant();
    }
    if (route == u"sample") {
      points.front()["ID"] = QStringLiteral("UUEE");
      points.front()["Name"] = QStringLiteral("Moscow Sheremetyevo");
      points.back()["ID"] = QStringLiteral("ULLI");
      points.back()["Name"] = QStringLiteral("St Petersburg Pulkovo");
    }
    const QPageLayout layout = DefaultReportPageLayout();
    PagedReport report(ShippedParts(ShippedTemplate(changes), points), layout);
    QVERIFY(report.Paginate(layout));
    CheckPages(report, kRows);
  }
};

QTEST_MAIN(PagedReportTemplatesTest)
#include "pagedreport_templates_test.moc"
