// The reports the paged report's tests paginate: a route report in small (a template of the tests'
// own), the shipped route report's template (as it comes or as a user edits it) filled for points
// made up column by column, and the shipped template filled from a route stored in a database and
// calculated, as the route editor's Print fills it. And the checks the tests share: every row once
// and in order, whole within its page; nothing drawn beyond the page's right edge.
#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "calc/routecalc.h"
#include "data/routedb.h"
#include "main/language.h"
#include "paged_checks.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"
#include "report/routereport.h"

namespace plotwise::testing {

// A route report in small: a title, a table of figures, the rows' table with a header row, and
// a closing line. Names wrap; numbers do not.
inline constexpr char kSmallTemplate[] =
    "<!DOCTYPE html><html><head><style>td.n { text-align: right; white-space: nowrap; }"
    "</style></head><body><h1>TITLE {{Title}}</h1>"
    "<table border=\"1\"><tr><th>Length</th><td>{{Length}}</td></tr></table>"
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">"
    "<thead><tr><th>#</th><th>HEADNAME</th><th>Course</th><th>Beacon</th></tr></thead>"
    "{{#R}}<tr><td class=\"n\">{{R.N}}</td><td><b>{{R.ID}}</b> {{R.Name}}<br>{{R.Pos}}</td>"
    "<td class=\"n\">{{R.C}}</td><td>{{R.B}}</td></tr>{{/R}}"
    "</table><p>CLOSING LINE</p></body></html>";

// The threshold the tests page the small report from, far below the program's.
inline constexpr int kPagedFrom = 100;

// A row's number as its "#" cell shows it.
inline QString Number(int row) { return QStringLiteral("%1").arg(row + 1); }

// The small report of `rows` points, those in longNames with a name that wraps over several
// lines.
inline ReportParts Parts(int rows, const std::set<int>& longNames) {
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
  return FilledParts(kSmallTemplate, data);
}

// Changes of a template: each text replaced by another.
using TemplateChanges = QList<std::pair<QString, QString>>;

// The body font at 9 pt instead of the shipped template's 7.
inline const TemplateChanges kNinePoint = {{"font-size: 7pt;", "font-size: 9pt;"}};

// A paper of that size with margins of `margins` mm all round.
inline QPageLayout Paper(QPageSize::PageSizeId size, double margins,
                         QPageLayout::Orientation orientation = QPageLayout::Portrait) {
  return QPageLayout(QPageSize(size), orientation, QMarginsF(margins, margins, margins, margins),
                     QPageLayout::Millimeter);
}

// The shipped route report's template, changed by the replacements (each of text by text).
inline QString ShippedTemplate(const TemplateChanges& changes = {}) {
  QFile file(QStringLiteral(PLOTWISE_REPORT_TEMPLATE));
  if (!file.open(QIODevice::ReadOnly)) qFatal("no template at %s", PLOTWISE_REPORT_TEMPLATE);
  QString text = QString::fromUtf8(file.readAll());
  for (const auto& [from, to] : changes) {
    if (!text.contains(from)) qFatal("the template has no %s", qPrintable(from));
    text.replace(from, to);
  }
  return text;
}

// A route's points for the shipped template: each row's columns by name, over a default for the
// columns not given (a figure).
using PointRow = std::map<QString, QVariant>;

inline PointRow RoutePoint(int i) {
  return {{"Number", i + 1},
          {"ID", QStringLiteral("P%1").arg(i)},
          {"Name", QStringLiteral("Point")},
          {"Type", QStringLiteral("Intersection")},
          {"LAT", QStringLiteral("N55*%1.00").arg(i % 60, 2, 10, QChar('0'))},
          {"LON", QStringLiteral("E037*24.60")},
          {"MPU", (i * 7) % 360 + 0.5},
          {"ID_1", i % 2 == 0 ? QVariant(QStringLiteral("M%1").arg(i)) : QVariant()},
          // The last column: a figure as wide as any, its own in every row.
          {"Dm", 1000 + i + 0.25}};
}

inline std::vector<PointRow> RoutePoints(int count) {
  std::vector<PointRow> points;
  for (int i = 0; i < count; ++i) points.push_back(RoutePoint(i));
  return points;
}

// The template filled with data made for its placeholders: each variable its own name, two
// runways in each airport's set, and the points of FRDB1.
inline ReportParts ShippedParts(const QString& text, const std::vector<PointRow>& points) {
  ReportData data;
  const QRegularExpression placeholder(
      QStringLiteral("\\{\\{\\s*([#/]?)\\s*([A-Za-z_]\\w*)(?:\\.([A-Za-z_]\\w*))?"));
  for (auto it = placeholder.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!m.captured(1).isEmpty()) {
      data.dataSets[m.captured(2)];
    } else if (m.captured(3).isEmpty()) {
      data.variables[m.captured(2)] = m.captured(2);
    } else if (!data.dataSets[m.captured(2)].columns.contains(m.captured(3))) {
      data.dataSets[m.captured(2)].columns << m.captured(3);
    }
  }
  for (auto& [name, set] : data.dataSets) {
    const int rows = name == u"FRDB1" ? static_cast<int>(points.size()) : 2;
    for (int i = 0; i < rows; ++i) {
      QVariantList row;
      for (const QString& column : std::as_const(set.columns)) {
        const PointRow* point = name == u"FRDB1" ? &points[static_cast<size_t>(i)] : nullptr;
        const auto at = point ? point->find(column) : PointRow::const_iterator{};
        row << (point && at != point->end() ? at->second : QVariant(12.5));
      }
      set.rows.push_back(row);
    }
  }
  return FilledParts(text.toUtf8(), data);
}

// Towns a route from Moscow to St Petersburg passes, each fitting the point's column.
inline const QString kTownNames[] = {"Khimki", "Zelenograd", "Solnechnogorsk",   "Klin",
                                     "Tver",   "Torzhok",    "Vyshny Volochyok", "Bologoye",
                                     "Valday", "Krestsy",    "Veliky Novgorod",  "Chudovo",
                                     "Lyuban", "Tosno",      "Kolpino",          "Pushkin"};

// A real long name, far wider than the names around it.
inline const QString kLongName = QStringLiteral("Novoye Devyatkino Vsevolozhsky District");

// A route stored in a database and calculated: each point's identifier, name and type, its
// position, and the correction beacon of the leg from it (none when its identifier is empty) with
// its name (the sample's "Bologoye" when empty).
struct StoredPoint {
  QString id, name, type;
  double latDegrees, lonDegrees;
  QString beacon;
  QString beaconName;
};

// The correction beacons of a real route: on every `every`th leg from leg `first` on, under the
// identifier and name given.
struct RouteBeacons {
  int every = 11;
  int first = 0;
  QString id = QStringLiteral("BLG");
  QString name;
};

// The sample database's beacon BLG (a VOR-DME).
inline constexpr double kBlgLat = 57.0 + 52.0 / 60, kBlgLon = 34.0 + 3.0 / 60;

// "N55*58.20", "E037*24.60".
inline QString CoordText(double degrees, bool latitude) {
  const char hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
  const long hundredths = std::lround(std::fabs(degrees) * 6000.0);  // of a minute
  return QString::asprintf(latitude ? "%c%02ld*%05.2f" : "%c%03ld*%05.2f", hemisphere,
                           hundredths / 6000, static_cast<double>(hundredths % 6000) / 100.0);
}

// A real route of `count` points from Moscow Sheremetyevo to St Petersburg Pulkovo, zigzagging over
// legs of up to about 1,000 km (so its figures run to four digits and more), named after the
// towns on the way with a long real name on every 10th point, and the sample's beacon BLG on
// every 11th leg (or the beacons given).
inline std::vector<StoredPoint> ZigzagRoute(int count, const RouteBeacons& beacons = {}) {
  std::vector<StoredPoint> points;
  for (int i = 0; i < count; ++i) {
    const double north = 9.2 * ((i * 7919) % 1000) / 1000.0;  // the leg to this point, degrees
    StoredPoint point{QStringLiteral("P%1").arg(i),
                      i % 10 == 5 ? kLongName : kTownNames[i % std::size(kTownNames)],
                      QStringLiteral("Intersection"),
                      50.0 + (i % 2 != 0 ? north / 2 : -north / 2),
                      20.0 + i * 0.05,
                      i % beacons.every == beacons.first ? beacons.id : QString(),
                      beacons.name};
    if (i == 0) {
      point.id = QStringLiteral("UUEE");
      point.name = QStringLiteral("Moscow Sheremetyevo");
      point.type = QStringLiteral("Airport");
    } else if (i == count - 1) {
      point.id = QStringLiteral("ULLI");
      point.name = QStringLiteral("St Petersburg Pulkovo");
      point.type = QStringLiteral("Airport");
    }
    points.push_back(point);
  }
  return points;
}

// Stores the points as the route's, in one transaction: each point its own database point, each
// beacon once (at the sample's BLG).
inline bool StorePoints(const RouteDb& db, qint64 route, const std::vector<StoredPoint>& points,
                        QString* error) {
  return db.InTransaction(
      [&](QString* failure) {
        QSqlQuery punkt(db.Connection()), beacon(db.Connection()), point(db.Connection());
        if (!punkt.prepare("INSERT INTO Punkts (ID, Name, Type, LAT, LON, MS) "
                           "VALUES (?, ?, ?, ?, ?, 10.0)") ||
            !beacon.prepare("INSERT INTO RSBN (ID, Name, LAT, LON, Freq, FVOR, Angle, Channel, "
                            "Range) VALUES (?, ?, ?, ?, '114.30', 1, 10.0, '', 200)") ||
            !point.prepare("INSERT INTO Points (Route, Number, Punkt, RSBN) VALUES (?, ?, ?, ?)")) {
          *failure = QStringLiteral("statements not prepared");
          return false;
        }
        std::map<QString, QVariant> beacons;
        for (size_t i = 0; i < points.size(); ++i) {
          const StoredPoint& stored = points[i];
          punkt.addBindValue(stored.id);
          punkt.addBindValue(stored.name);
          punkt.addBindValue(stored.type);
          punkt.addBindValue(CoordText(stored.latDegrees, true));
          punkt.addBindValue(CoordText(stored.lonDegrees, false));
          if (!punkt.exec()) return false;
          QVariant code{QMetaType(QMetaType::Int)};
          if (!stored.beacon.isEmpty()) {
            QVariant& known = beacons[stored.beacon];
            if (!known.isValid()) {
              beacon.addBindValue(stored.beacon);
              beacon.addBindValue(!stored.beaconName.isEmpty() ? stored.beaconName
                                  : stored.beacon == u"BLG"    ? QStringLiteral("Bologoye")
                                                               : stored.beacon);
              beacon.addBindValue(CoordText(kBlgLat, true));
              beacon.addBindValue(CoordText(kBlgLon, false));
              if (!beacon.exec()) return false;
              known = beacon.lastInsertId();
            }
            code = known;
          }
          point.addBindValue(route);
          point.addBindValue(static_cast<int>(i) + 1);
          point.addBindValue(punkt.lastInsertId());
          point.addBindValue(code);
          if (!point.exec()) return false;
        }
        return true;
      },
      error);
}

// The template's text filled for the points stored as a route of a new database and calculated,
// as the route editor's Print fills it; nothing when a step fails (with a warning that says why).
inline std::optional<ReportParts> CalculatedRouteParts(const std::vector<StoredPoint>& points,
                                                       const QString& text) {
  QTemporaryDir dir;
  RouteDb db;
  QString error;
  qint64 route = -1;
  if (!dir.isValid() || !db.Create(dir.filePath("route.pwb"), &error) ||
      (route = AddRoute(db, {"Moscow - St Petersburg", 8100, "UUEE", "ULLI", {}, {}}, &error)) <
          0 ||
      !StorePoints(db, route, points, &error)) {
    qWarning("the route was not stored: %s", qPrintable(error));
    return std::nullopt;
  }
  const Language english;
  const CalcOutcome calculated = CalculateRoute(db, english, route);
  if (!calculated.ok) {
    qWarning("the route was not calculated: %s", qPrintable(calculated.error));
    return std::nullopt;
  }
  const RouteReportOutcome data = RouteReportData(db, english, route);
  const auto report = ReportTemplate::Parse(text.toUtf8(), &error);
  std::optional<ReportParts> parts =
      data.ok && report ? report->FillParts(data.data, &error) : std::nullopt;
  if (!parts)
    qWarning("the report was not filled: %s%s", qPrintable(data.error), qPrintable(error));
  return parts;
}

// The shipped template (with the changes) filled so.
inline std::optional<ReportParts> CalculatedRouteParts(const std::vector<StoredPoint>& points,
                                                       const TemplateChanges& changes = {}) {
  return CalculatedRouteParts(points, ShippedTemplate(changes));
}

// Checks every row of a report whose "#" cells count from 1 once, in order, whole within its
// page, and no table header alone at a page's foot; and what alsoCheck checks of each page.
inline void CheckRows(PagedReport& report, int rows, const PageCheck& alsoCheck = {}) {
  const PagedRows read = ReadPagedRows(report, alsoCheck);
  QVERIFY2(read.fault.isEmpty(), qPrintable(read.fault));
  QStringList expected;
  for (int i = 0; i < rows; ++i) expected << Number(i);
  QCOMPARE(read.numbers, expected);
}

// CheckRows, and that no page draws anything beyond the page's right edge (the table's right
// border, a column or a text), each page drawn without the page's clip; that every page of rows
// but the last is full (PageWithRoomLeft); and what alsoCheck checks of each page.
inline void CheckPages(PagedReport& report, int rows, const PageCheck& alsoCheck = {}) {
  CheckRows(report, rows, [&report, &alsoCheck](int page) {
    const QString beyond = DrawnBeyondPage(report, page);
    if (!beyond.isEmpty()) return QStringLiteral("page %1: %2").arg(page).arg(beyond);
    return alsoCheck ? alsoCheck(page) : QString();
  });
  if (QTest::currentTestFailed()) return;
  const QString room = PageWithRoomLeft(report);
  QVERIFY2(room.isEmpty(), qPrintable(room));
}

// A check of a page of the route report: every cell of the route table's rows but the point's
// (its name and position) and the beacon's shows its text on one line: figures stay whole; and
// the point's position starts a line of its own, after the template's line break.
inline PageCheck FiguresWhole(PagedReport& report) {
  return [&report](int page) {
    QTextTable* table = NumberedTable(*report.PageSource(page).first);
    if (table == nullptr) return QString();
    if (table->columns() != 18) return QStringLiteral("%1 columns").arg(table->columns());
    for (int row = table->format().headerRowCount(); row < table->rows(); ++row) {
      const QTextBlock point = table->cellAt(row, 1).firstCursorPosition().block();
      if (!point.text().contains(QChar::LineSeparator)) {
        return QStringLiteral("page %1, the point %2 without its line break")
            .arg(page)
            .arg(point.text());
      }
      for (int column = 0; column < table->columns(); ++column) {
        if (column == 1 || column == 12) continue;
        const QTextBlock block = table->cellAt(row, column).firstCursorPosition().block();
        if (block.layout()->lineCount() != 1) {
          return QStringLiteral("page %1, %2 on %3 lines")
              .arg(page)
              .arg(block.text())
              .arg(block.layout()->lineCount());
        }
      }
    }
    return QString();
  };
}

// Where a text starts in the document, or a null rect.
inline QRectF TextRect(QTextDocument& document, const QString& text) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.text().contains(text)) return document.documentLayout()->blockBoundingRect(block);
  }
  return {};
}

}  // namespace plotwise::testing
