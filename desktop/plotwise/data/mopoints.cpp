/*
 * Rebuilds the GOCalc table for one airport in a single RouteDb transaction. The table is dropped
 * and recreated, the airport's MO points and up to ten runways are read, and each point gets one
 * inserted row. Each runway then fills its own column set with the offsets from MoPointOffsets.
 * dataSet follows the step being run, so that a failure message names the data set whose step
 * failed.
 */
#include "data/mopoints.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cmath>
#include <numbers>
#include <vector>

#include "calc/geometry.h"
#include "data/coords.h"
#include "data/statements.h"

namespace plotwise {
namespace {

// GOCalc with its ten runway column sets; the names are built from k alone.
QStringList GoCalcSchema() {
  // The table is dropped before it is created, so every run starts with an empty GOCalc, even one
  // that is then refused.
  QString columns = QStringLiteral(
      "Code INTEGER PRIMARY KEY AUTOINCREMENT, PointCode INTEGER, "
      "ID TEXT COLLATE NOCASE, Lat TEXT COLLATE NOCASE, Lon TEXT COLLATE NOCASE");
  for (int k = 1; k <= kMoRunwayColumns; ++k) {
    columns += QStringLiteral(", VPP%1 TEXT COLLATE NOCASE, X%1 REAL, Y%1 REAL, MC%1 REAL").arg(k);
  }
  return {QStringLiteral("DROP TABLE IF EXISTS GOCalc"),
          QStringLiteral("CREATE TABLE GOCalc (%1)").arg(columns)};
}

// course keeps the query's raw value, so MC columns get it unchanged, while magneticCourse is the
// number the offsets are computed from.
struct MoRunway {
  QString label;
  QVariant course;
  GeoPoint threshold;
  double trueCourse = 0;
  double variation = 0;
  double magneticCourse = 0;
};

}  // namespace

MoOffsets MoPointOffsets(const GeoPoint& threshold, double course, double variation,
                         const GeoPoint& point) {
  MoOffsets offsets;
  // c is the course plus the variation, both in degrees, and a is the point's bearing from the
  // threshold relative to c. x = d·sin a is across the runway and y = d·cos a is along it.
  const double c = Normalize360Once(course + variation);
  const double d = GreatCircleDistanceKm(threshold.lat, threshold.lon, point.lat, point.lon);
  // A point on the threshold has no bearing, so it returns 0 and 0 before any course is taken.
  if (d == 0) return offsets;
  const double b = InitialCourse(threshold.lat, threshold.lon, point.lat, point.lon);
  const double a = (b != 0 ? Normalize360Once(b - c) : 0.0) * std::numbers::pi / 180.0;
  // + 0.0: a value that rounds to -0 is stored and shown as 0.0.
  offsets.x = RoundTenth(d * std::sin(a)) + 0.0;
  offsets.y = RoundTenth(d * std::cos(a)) + 0.0;
  return offsets;
}

MoOutcome CalculateMoPoints(const RouteDb& db, const Language& language, qint64 airport) {
  MoOutcome outcome;
  QString refusal;
  QString dataSet = QStringLiteral("GOCalc");
  QString message;
  // Per the header, a lambda that returns false leaves GOCalc as it was. A refusal returns true,
  // so the emptied table is kept.
  const bool ok = db.InTransaction(
      [&](QString* failure) {
        for (const QString& statement : GoCalcSchema()) {
          if (!db.Exec(statement, {}, failure)) return false;
        }
        dataSet = QStringLiteral("QGOP");
        QSqlQuery points(db.Connection());
        if (!db.Exec(points, sql::kQGOPunkts, {{":ap", airport}}, failure)) return false;
        dataSet = QStringLiteral("QVPP");
        QSqlQuery runwaysQuery(db.Connection());
        if (!db.Exec(runwaysQuery, sql::kQVPP, {{":ap", airport}}, failure)) return false;
        std::vector<MoRunway> runways;
        // Runways beyond kMoRunwayColumns are never read, since GOCalc has no columns for them.
        while (runwaysQuery.next() && static_cast<int>(runways.size()) < kMoRunwayColumns) {
          MoRunway r;
          r.label = runwaysQuery.value("Runway").toString() +
                    (runwaysQuery.value("TFHMS").toInt() != 0 ? QStringLiteral(" *") : QString());
          r.course = runwaysQuery.value("TMCourse");
          try {
            // One runway whose threshold text is not a coordinate fails the whole calculation with
            // CoordError's text.
            r.threshold = {CoordTextToRadians(runwaysQuery.value("TLat").toString()),
                           CoordTextToRadians(runwaysQuery.value("TLon").toString())};
          } catch (const CoordError& e) {
            *failure = QString::fromStdString(e.what());
            return false;
          }
          r.magneticCourse = r.course.toDouble();
          r.variation = runwaysQuery.value("TMS").toDouble();
          runways.push_back(r);
        }
        // GOCalc stays emptied when there is nothing to calculate.
        std::vector<QSqlRecord> moPoints;
        while (points.next()) moPoints.push_back(points.record());
        if (moPoints.empty()) {
          refusal = language.Phrase("MOPointsNotFound", "MO points for airport not found");
          return true;
        }
        if (runways.empty()) {
          refusal = language.Phrase("MORunwaysNotFound", "MO runways for airport not found");
          return true;
        }
        dataSet = QStringLiteral("GOCalc");
        for (const QSqlRecord& point : moPoints) {
          const QString lat = point.value("Lat").toString();
          const QString lon = point.value("Lon").toString();
          GeoPoint p;
          try {
            p = {CoordTextToRadians(lat), CoordTextToRadians(lon)};
          } catch (const CoordError& e) {
            *failure = QString::fromStdString(e.what());
            return false;
          }
          QSqlQuery insert(db.Connection());
          if (!db.Exec(insert,
                       "INSERT INTO GOCalc (PointCode, ID, Lat, Lon) VALUES (:c, :id, :lat, :lon)",
                       {{":c", point.value("Code")},
                        {":id", point.value("ID")},
                        {":lat", lat},
                        {":lon", lon}},
                       failure)) {
            return false;
          }
          // The AUTOINCREMENT code of the row just inserted, which the runway updates below use to
          // find it.
          const qint64 row = db.LastInsertCode();
          for (size_t i = 0; i < runways.size(); ++i) {
            const MoRunway& r = runways[i];
            const MoOffsets o = MoPointOffsets(r.threshold, r.magneticCourse, r.variation, p);
            // Runway index i fills column set i + 1, so the first runway goes to VPP1, X1, Y1 and
            // MC1.
            const int k = static_cast<int>(i) + 1;
            if (!db.Exec(QStringLiteral("UPDATE GOCalc SET VPP%1 = :vpp, X%1 = :x, Y%1 = :y, "
                                        "MC%1 = :mc WHERE Code = :code")
                             .arg(k),
                         {{":vpp", r.label},
                          {":x", o.x},
                          {":y", o.y},
                          {":mc", r.course},
                          {":code", row}},
                         failure)) {
              return false;
            }
          }
          ++outcome.rows;
        }
        return true;
      },
      &message);
  // The transaction did not keep its rows, so the count is reset to match.
  if (!ok) {
    outcome.error = DbErrorText(PhraseErrorSavingRecord(language), dataSet, message);
    outcome.rows = 0;
    return outcome;
  }
  if (!refusal.isEmpty()) {
    outcome.error = refusal;
    return outcome;
  }
  outcome.ok = true;
  return outcome;
}

}  // namespace plotwise
