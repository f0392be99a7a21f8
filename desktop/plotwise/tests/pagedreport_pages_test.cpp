// The route report's pages as its column widths give them, with the papers, fonts and templates
// users print, judged from what the pages draw: the shipped template on A4 with every figure, row
// number and name whole, no longer than the design before the rows were read from their forms; a
// wider page never giving a worse report (the table cut, then rows with a figure broken, then rows
// with a word broken, then pages), at 7, 9 and 11 pt on A4 and A5, with 25 columns and with the
// table asked half the page wide; 11 pt and a picture column on A5, no row taller than a page; a
// long remark and a line height of its own on A5, within the page.
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "paged_checks.h"
#include "paged_fixtures.h"
#include "preview_warning.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"

using namespace plotwise;
using plotwise::testing::CalculatedRouteParts;
using plotwise::testing::CheckPages;
using plotwise::testing::DrawnBreaks;
using plotwise::testing::NumberedTable;
using plotwise::testing::PreviewWarning;
using plotwise::testing::ReadDrawnBreaks;
using plotwise::testing::TemplateChanges;
using plotwise::testing::ZigzagRoute;

namespace {

const TemplateChanges kElevenPoint = {{"font-size: 7pt;", "font-size: 11pt;"}};

// A paper with side margins of `side` mm, 15 mm above and below.
QPageLayout SideMargins(QPageSize::PageSizeId size, double side) {
  return QPageLayout(QPageSize(size), QPageLayout::Portrait, QMarginsF(side, 15, side, 15),
                     QPageLayout::Millimeter);
}

// The shipped template with seven figure columns more: 25 columns.
TemplateChanges TwentyFiveColumns() {
  QString captions, cells;
  for (int i = 0; i < 7; ++i) {
    captions += QStringLiteral("<th>{{LMPU}}</th>");
    cells += QStringLiteral("<td class=\"n\">{{FRDB1.MPU|0.0}}</td>");
  }
  return {
      {"<th>#</th>", "<th>#</th>" + captions},
      {"<td class=\"n\">{{FRDB1.Number}}</td>", "<td class=\"n\">{{FRDB1.Number}}</td>" + cells}};
}

// The report of the route's points paginated on the paper; null when it was not paginated page
// by page.
std::unique_ptr<PagedReport> Paginated(int points, const TemplateChanges& changes,
                                       const QPageLayout& paper) {
  std::optional<ReportParts> parts = CalculatedRouteParts(ZigzagRoute(points), changes);
  if (!parts) return nullptr;
  auto report = std::make_unique<PagedReport>(std::move(*parts), paper);
  if (!report->Paginate(paper) || !report->Paged()) return nullptr;
  return report;
}

// A line of a cell of the rows' table laid out wider than its column, on a page: its text, or
// nothing.
QString TextPastItsColumn(QTextDocument& document) {
  QTextTable* table = NumberedTable(document);
  if (table == nullptr) return QString();
  const QList<QTextLength> widths = table->format().columnWidthConstraints();
  for (int row = 0; row < table->rows(); ++row) {
    for (int column = 0; column < table->columns() && column < widths.size(); ++column) {
      const QTextTableCell cell = table->cellAt(row, column);
      if (cell.row() != row || cell.column() != column || cell.columnSpan() != 1) continue;
      for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid() || block.layout() == nullptr) continue;
        for (int k = 0; k < block.layout()->lineCount(); ++k) {
          const QTextLine line = block.layout()->lineAt(k);
          if (line.naturalTextWidth() > widths[column].rawValue() + 0.5) {
            return QStringLiteral("\"%1\" %2 wide in a column of %3")
                .arg(block.text().mid(line.textStart(), line.textLength()))
                .arg(line.naturalTextWidth())
                .arg(widths[column].rawValue());
          }
        }
      }
    }
  }
  return QString();
}

// A report as a reader judges it, worst first: its table cut, then the rows with a figure broken
// between letters, then the rows with a word broken, then its pages; read from its pages as drawn.
struct Judged {
  bool cut = false;
  int figureRows = 0, wordRows = 0, pages = 0;

  bool NoWorseThan(const Judged& other) const {
    return std::tie(cut, figureRows, wordRows, pages) <=
           std::tie(other.cut, other.figureRows, other.wordRows, other.pages);
  }
  QString Said() const {
    return QStringLiteral("%1%2 pages, %3 rows with a figure broken, %4 with a word broken")
        .arg(cut ? QStringLiteral("cut, ") : QString())
        .arg(pages)
        .arg(figureRows)
        .arg(wordRows);
  }
};

Judged Judge(PagedReport& report) {
  const DrawnBreaks breaks = ReadDrawnBreaks(report);
  return {report.ColumnsOnPages() == PagedReport::Columns::kCut, breaks.figureRows, breaks.wordRows,
          report.PageCount()};
}

// The route's report on the paper with side margins from 40 mm down to 10 mm: each page wider than
// the one before, and never a worse report. What check() says of each report besides.
void SweepSideMargins(int points, const TemplateChanges& changes, QPageSize::PageSizeId size,
                      const std::function<void(PagedReport&, double side)>& check = {}) {
  Judged before;
  double wider = 0;
  for (const double side : {40.0, 30.0, 25.0, 20.0, 15.0, 10.0}) {
    const auto report = Paginated(points, changes, SideMargins(size, side));
    QVERIFY(report != nullptr);
    const Judged judged = Judge(*report);
    QVERIFY2(wider == 0 || judged.NoWorseThan(before),
             qPrintable(QStringLiteral("at %1 mm: %2; at %3 mm: %4")
                            .arg(side)
                            .arg(judged.Said())
                            .arg(wider)
                            .arg(before.Said())));
    if (check) check(*report, side);
    if (QTest::currentTestFailed()) return;
    before = judged;
    wider = side;
  }
}

}  // namespace

class PagedReportPagesTest : public QObject {
  Q_OBJECT

 private:
  static void CheckEveryWordWhole(int points, int before) {
    auto report = Paginated(points, {}, DefaultReportPageLayout());
    QVERIFY(report != nullptr);
    QCOMPARE(report->ColumnsOnPages(), PagedReport::Columns::kWhole);
    CheckPages(*report, points);
    if (QTest::currentTestFailed()) return;
    const DrawnBreaks breaks = ReadDrawnBreaks(*report);
    QVERIFY2(breaks.wordRows == 0, qPrintable(breaks.words.join(QStringLiteral(", "))));
    QVERIFY2(
        report->PageCount() <= before,
        qPrintable(QStringLiteral("%1 pages, %2 before").arg(report->PageCount()).arg(before)));
    QCOMPARE(PreviewWarning(std::move(report)), QString());
  }

 private slots:
  // The shipped template at its 7 pt on A4, the report every user prints first: its page holds
  // every word of the rows whole, and none is broken (no figure, row number, coordinate or name),
  // on no more pages than the design before the rows were read from their forms gave the same
  // route (4, 17 and 67); the preview says nothing.
  void theShippedTemplateKeepsEveryWordWhole_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("before");
    QTest::newRow("100 points") << 100 << 4;
    QTest::newRow("501 points") << 501 << 17;
  }
  void theShippedTemplateKeepsEveryWordWhole() {
    QFETCH(int, points);
    QFETCH(int, before);
    CheckEveryWordWhole(points, before);
  }
  void theShippedTemplateKeepsEveryWordWholeOnALongRoute() { CheckEveryWordWhole(2000, 67); }

  // A4 with side margins from 40 mm down to 10 mm, at 7, 9 and 11 pt and with 25 columns: a wider
  // page never gives a worse report.
  void aWiderA4PageNeverGivesAWorseReport_data() {
    QTest::addColumn<TemplateChanges>("changes");
    QTest::newRow("7 pt") << TemplateChanges{};
    QTest::newRow("9 pt") << plotwise::testing::kNinePoint;
    QTest::newRow("11 pt") << kElevenPoint;
    QTest::newRow("25 columns") << TwentyFiveColumns();
  }
  void aWiderA4PageNeverGivesAWorseReport() {
    QFETCH(TemplateChanges, changes);
    SweepSideMargins(40, changes, QPageSize::A4);
  }

  // A5 likewise, at 7, 9 and 11 pt (its narrowest pages cut the table).
  void aWiderA5PageNeverGivesAWorseReport_data() {
    QTest::addColumn<TemplateChanges>("changes");
    QTest::newRow("7 pt") << TemplateChanges{};
    QTest::newRow("9 pt") << plotwise::testing::kNinePoint;
    QTest::newRow("11 pt") << kElevenPoint;
  }
  void aWiderA5PageNeverGivesAWorseReport() {
    QFETCH(TemplateChanges, changes);
    SweepSideMargins(20, changes, QPageSize::A5);
  }

  // The rows' table asked half the page wide, on A4 from 40 mm down to 10 mm: the same order, the
  // table never narrower than it asks, and no more broken than the table as wide as the page; at
  // the default margins and wider, where the page holds them, every word of the rows whole.
  void aTableAskedHalfThePageKeepsTheOrder() {
    constexpr int kPoints = 40;
    const TemplateChanges half = {
        {"cellpadding=\"2\" width=\"100%\"", "cellpadding=\"2\" width=\"50%\""}};
    SweepSideMargins(kPoints, half, QPageSize::A4, [](PagedReport& report, double side) {
      QTextDocument& document = *report.PageSource(report.PageCount()).first;
      QTextTable* table = NumberedTable(document);
      QVERIFY(table != nullptr);
      const double width = document.documentLayout()->frameBoundingRect(table).width();
      QVERIFY2(width >= report.PageSize().width() / 2 - 1,
               qPrintable(QStringLiteral("at %1 mm the table is %2 wide on a page of %3")
                              .arg(side)
                              .arg(width)
                              .arg(report.PageSize().width())));
      const Judged asked = Judge(report);
      const auto full = Paginated(kPoints, {}, SideMargins(QPageSize::A4, side));
      QVERIFY(full != nullptr);
      const Judged wide = Judge(*full);
      QVERIFY2(std::tie(asked.cut, asked.figureRows, asked.wordRows) <=
                   std::tie(wide.cut, wide.figureRows, wide.wordRows),
               qPrintable(QStringLiteral("at %1 mm: asked half, %2; as wide as the page, %3")
                              .arg(side)
                              .arg(asked.Said())
                              .arg(wide.Said())));
      if (side <= 15) QCOMPARE(asked.wordRows, 0);
    });
  }

  // 11 pt on A5 with 20 mm margins, as written and with a column of the point type's picture: no
  // column left a letter wide, so no row taller than a page; every row whole within its page, and
  // the pages far from one to a row.
  void elevenPointOnA5_data() {
    QTest::addColumn<bool>("pictures");
    QTest::newRow("as written") << false;
    QTest::newRow("a picture column") << true;
  }
  void elevenPointOnA5() {
    QFETCH(bool, pictures);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TemplateChanges changes = kElevenPoint;
    if (pictures) {
      for (const char* type : {"Airport", "Intersection"}) {
        QImage symbol(24, 24, QImage::Format_RGB32);
        symbol.fill(Qt::darkBlue);
        QVERIFY(symbol.save(dir.filePath(QStringLiteral("%1.png").arg(type))));
      }
      changes << std::pair<QString, QString>{"<th>#</th>", "<th>#</th><th>{{LType}}</th>"}
              << std::pair<QString, QString>{
                     "<td class=\"n\">{{FRDB1.Number}}</td>",
                     "<td class=\"n\">{{FRDB1.Number}}</td><td><img src=\"" + dir.path() +
                         "/{{FRDB1.Type}}.png\"></td>"};
    }
    constexpr int kPoints = 60;
    const auto report = Paginated(kPoints, changes, SideMargins(QPageSize::A5, 20));
    QVERIFY(report != nullptr);
    QVERIFY2(report->PageCount() <= kPoints * 2 / 3,
             qPrintable(QString::number(report->PageCount())));
    plotwise::testing::CheckRows(*report, kPoints);
  }

  // A long remark in a column that wraps, in the beacon's cell on A5 with side margins of 25 to
  // 35 mm and as a 19th cell of about 120 letters at 15 to 35 mm: no line of a cell laid out wider
  // than its column (none narrower than the widest piece Qt puts on a line of it), unless the
  // table is cut and the report says so; as a 19th cell the page holds every column, and the table
  // is not cut.
  void aLongRemarkStaysWithinItsColumn_data() {
    QTest::addColumn<double>("side");
    QTest::addColumn<bool>("nineteenth");
    QTest::newRow("25 mm") << 25.0 << false;
    QTest::newRow("30 mm") << 30.0 << false;
    QTest::newRow("35 mm") << 35.0 << false;
    QTest::newRow("a 19th cell, 15 mm") << 15.0 << true;
    QTest::newRow("a 19th cell, 25 mm") << 25.0 << true;
    QTest::newRow("a 19th cell, 35 mm") << 35.0 << true;
  }
  void aLongRemarkStaysWithinItsColumn() {
    QFETCH(double, side);
    QFETCH(bool, nineteenth);
    const QString text = QStringLiteral(
        "Mask: the <i>correction</i> beacon of the leg, to be tuned before the leg starts and "
        "checked against the map");
    const TemplateChanges remark =
        nineteenth
            ? TemplateChanges{{"<th>{{LDTarg}}</th>", "<th>{{LDTarg}}</th><th>Remark</th>"},
                              {"<td class=\"n\">{{FRDB1.Dm|0.0}}</td>",
                               "<td class=\"n\">{{FRDB1.Dm|0.0}}</td><td>" + text +
                                   " on the way</td>"}}
            : TemplateChanges{{"<td>{{FRDB1.ID_1}}</td>", "<td>{{FRDB1.ID_1}} " + text + "</td>"}};
    constexpr int kPoints = 40;
    const auto report = Paginated(kPoints, remark, SideMargins(QPageSize::A5, side));
    QVERIFY(report != nullptr);
    if (nineteenth) QVERIFY(report->ColumnsOnPages() != PagedReport::Columns::kCut);
    if (report->ColumnsOnPages() == PagedReport::Columns::kCut) return;
    for (int page = 1; page <= report->PageCount(); ++page) {
      const QString past = TextPastItsColumn(*report->PageSource(page).first);
      QVERIFY2(past.isEmpty(), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(past)));
    }
    CheckPages(*report, kPoints);
  }

  // Cells given a line height of their own ("td { line-height: 150% }") on A5: each block laid out
  // in a document of its own breaks its words where Qt breaks them, so the table stays within the
  // page (the page cannot hold every figure: the preview says words break, not that the table is
  // cut).
  void aLineHeightOfItsOwnStaysWithinThePage() {
    constexpr int kPoints = 100;
    auto report = Paginated(kPoints, {{"td.w {", "td { line-height: 150%; }\ntd.w {"}},
                            SideMargins(QPageSize::A5, 15));
    QVERIFY(report != nullptr);
    QCOMPARE(report->ColumnsOnPages(), PagedReport::Columns::kWordsBroken);
    CheckPages(*report, kPoints);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(report->PageCount() <= kPoints / 5, qPrintable(QString::number(report->PageCount())));
    const QString warning = PreviewWarning(std::move(report));
    QVERIFY2(warning.contains(QStringLiteral("broken")) && !warning.contains(QStringLiteral("cut")),
             qPrintable(warning));
  }

  // A name longer than the page holds (a real one word of 58 letters) on every tenth point, on A4
  // at 7 pt: the page holds every figure whole, so those stay whole and only that name breaks; the
  // preview says words break.
  void aNameLongerThanThePageBreaksAlone() {
    constexpr int kPoints = 60;
    std::vector<plotwise::testing::StoredPoint> points = ZigzagRoute(kPoints);
    for (size_t i = 5; i < points.size(); i += 10) {
      points[i].name = QStringLiteral("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch");
    }
    std::optional<ReportParts> parts = CalculatedRouteParts(points);
    QVERIFY(parts.has_value());
    const QPageLayout a4 = DefaultReportPageLayout();
    auto report = std::make_unique<PagedReport>(std::move(*parts), a4);
    QVERIFY(report->Paginate(a4));
    QCOMPARE(report->ColumnsOnPages(), PagedReport::Columns::kWordsBroken);
    CheckPages(*report, kPoints);
    if (QTest::currentTestFailed()) return;
    const DrawnBreaks breaks = ReadDrawnBreaks(*report);
    QCOMPARE(breaks.figureRows, 0);
    QCOMPARE(breaks.wordRows, kPoints / 10);
    for (const QString& word : breaks.words) QVERIFY2(word.startsWith(u'L'), qPrintable(word));
    QVERIFY(!PreviewWarning(std::move(report)).isEmpty());
  }
};

QTEST_MAIN(PagedReportPagesTest)
#include "pagedreport_pages_test.moc"
