/*
 * Calculates a route's legs and a runway's beacon offsets and stores them. CalculateRoute reads
 * the points through sql::kCalcRoute and converts each row to a position and magnetic variation.
 * It computes every leg with ComputeLeg against the departure point and the
 * departure-to-destination fork, and only then writes per-leg values, the last point's total, the
 * Routes row and the turn distances in one transaction. RunwayReadyForOffsets checks that a runway
 * and its airport's beacon have the needed fields, and RunwayBeaconOffsets reads them, calls
 * ComputeRunwayOffsets and writes the result. The helpers throw CoordError, whose text becomes the
 * error.
 */
#include "calc/routecalc.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <iterator>
#include <vector>

#include "calc/geometry.h"
#include "data/coords.h"
#include "data/statements.h"

namespace plotwise {
namespace {

// The largest magnitude of variation accepted, in degrees.
constexpr double kMaxVariation = 180;

// Typed Nulls, bound where a column is to be cleared rather than given a value.
QVariant NullDouble() { return QVariant(QMetaType(QMetaType::Double)); }
QVariant NullInt() { return QVariant(QMetaType(QMetaType::Int)); }

// A number column that must be set: throws CoordError when it is Null or not a number.
double RequiredNumber(const QVariant& value, const char* what) {
  bool ok = false;
  const double number = value.toDouble(&ok);
  // Null, text that does not convert, infinity and NaN are all rejected. For example, a Null or
  // "abc" throws, naming what was missing.
  if (value.isNull() || !ok || !std::isfinite(number)) {
    throw CoordError(QStringLiteral("The %1 of a point is not set").arg(what).toStdString());
  }
  return number;
}

// A magnetic variation as stored: degrees east, -180..180. A value outside that range is no
// variation and would only turn the courses computed from it into noise.
double RequiredVariation(const QVariant& value) {
  const double variation = RequiredNumber(value, "magnetic variation");
  // For example, 200 throws, while -180 and 180 are both accepted.
  if (variation < -kMaxVariation || variation > kMaxVariation) {
    throw CoordError(QStringLiteral("The magnetic variation of a point is outside -180..180: %1")
                         .arg(variation)
                         .toStdString());
  }
  return variation;
}

GeoPoint PositionOf(const QVariant& lat, const QVariant& lon) {
  // A Null coordinate throws here; reading the text is left to CoordTextToRadians.
  if (lat.isNull() || lon.isNull()) throw CoordError("A point has no coordinates");
  return {CoordTextToRadians(lat.toString()), CoordTextToRadians(lon.toString())};
}

// One query row, kept as raw values so that conversion and its errors happen later inside the try
// block, before anything is written.
struct CalcRow {
  qint64 pointCode = 0;
  QVariant lat, lon, ms;
  QVariant beaconCode, beaconLat, beaconLon, beaconAngle;
};

RoutePointInput InputOf(const CalcRow& row) {
  return {PositionOf(row.lat, row.lon), RequiredVariation(row.ms)};
}

}  // namespace

double RouteForkOf(const RoutePointInput& departure, const RoutePointInput& destination) {
  return RouteFork(departure.position.lat, departure.position.lon, destination.position.lat,
                   destination.position.lon, departure.variation, destination.variation);
}

LegValues ComputeLeg(const RoutePointInput& departure, double fork, const RoutePointInput& a,
                     const GeoPoint& b, const std::optional<CorrectionBeacon>& beacon) {
  LegValues v;
  // The distance is from A to B, and the courses are taken at A.
  v.s = GreatCircleDistanceKm(a.position.lat, a.position.lon, b.lat, b.lon);
  v.ipu = Normalize360Once(InitialCourse(a.position.lat, a.position.lon, b.lat, b.lon));
  // Easterly variation is subtracted. For example, a true course of 10 with variation 15 gives -5,
  // which becomes 355.
  v.mpu = Normalize360Once(v.ipu - a.variation);
  v.pv = RouteForkOf(departure, a);
  // The fork of the whole route is the same for every leg.
  v.pp = v.pv - fork;
  // Rounded before normalizing. For example, mpu 355.0 with pv -6.0 gives 361.0, which becomes
  // 1.0.
  v.ozmpuV = Normalize360(RoundTenth(v.mpu - v.pv));
  v.ozmpuP = Normalize360(RoundTenth(v.mpu - v.pp));
  if (beacon) {
    const GeoPoint& m = beacon->position;
    const double d = GreatCircleDistanceKm(b.lat, b.lon, m.lat, m.lon);
    const double bm = InitialCourse(b.lat, b.lon, m.lat, m.lon);
    const double cb = ConvergenceAngle(b.lat, b.lon, m.lat, m.lon);
    const double ca = ConvergenceAngle(a.position.lat, a.position.lon, m.lat, m.lon);
    // Not normalized, so it can fall outside 0..360.
    v.ukm = ca + v.ipu - beacon->angle;
    // The bearing from B to M is referred to the course at A carried to M by the convergence. The
    // cosine and sine then split d into along-leg and across-leg parts: theta 0 gives sm = d and
    // zm = 0, and theta 90 gives sm = 0 and zm = d.
    const double theta = Normalize360Once(bm - (ca + v.ipu) + cb) * kRadiansPerDegree;
    v.sm = d * std::cos(theta);
    v.zm = d * std::sin(theta);
    v.dm = GreatCircleDistanceKm(m.lat, m.lon, b.lat, b.lon);
    // The course from M towards B, that is, the bearing of B from M.
    v.am = InitialCourse(m.lat, m.lon, b.lat, b.lon);
  }
  return v;
}

CalcOutcome CalculateRoute(const RouteDb& db, const Language& language, qint64 route,
                           const std::function<bool(int, int)>& progress) {
  CalcOutcome outcome;
  std::vector<CalcRow> rows;
  {
    QSqlQuery q2(db.Connection());
    // The rows are read once, in order.
    q2.setForwardOnly(true);
    QString message;
    if (!db.Exec(q2, sql::kCalcRoute, {{":route", route}}, &message)) {
      outcome.error = DbErrorText(PhraseErrorQueryOpen(language), "QPoints", message);
      return outcome;
    }
    // The columns by position, found once: a long route has tens of thousands of rows.
    const QSqlRecord r = q2.record();
    const int point = r.indexOf("PointCode"), lat = r.indexOf("LAT"), lon = r.indexOf("LON"),
              ms = r.indexOf("MS"), beacon = r.indexOf("BeaconCode"), mlat = r.indexOf("MLAT"),
              mlon = r.indexOf("MLON"), angle = r.indexOf("VORAngle");
    while (q2.next()) {
      rows.push_back({q2.value(point).toLongLong(), q2.value(lat), q2.value(lon), q2.value(ms),
                      q2.value(beacon), q2.value(mlat), q2.value(mlon), q2.value(angle)});
    }
  }
  // An empty route or a single point has no leg, and the phrase gets a "!" appended.
  if (rows.size() <= 1) {
    outcome.error = language.Phrase("RouteMustContainNotLessTwoPoints",
                                    "Route must contain not less two points") +
                    u'!';
    return outcome;
  }
  // Point i holds the leg from point i to point i+1; the last point holds no leg, only the total.
  const int legCount = static_cast<int>(rows.size()) - 1;
  // Every leg is computed before anything is written, so that a point that cannot be calculated
  // leaves the route as it was.
  std::vector<LegValues> legs;
  std::vector<bool> withBeacon;
  legs.reserve(static_cast<size_t>(legCount));
  withBeacon.reserve(static_cast<size_t>(legCount));
  double fork = 0;
  try {
    // The first and last points must convert even when a middle point would fail first.
    const RoutePointInput departure = InputOf(rows.front());
    const RoutePointInput destination = InputOf(rows.back());
    fork = RouteForkOf(departure, destination);
    for (int i = 0; i < legCount; ++i) {
      const CalcRow& rowA = rows[i];
      const RoutePointInput a = InputOf(rowA);
      std::optional<CorrectionBeacon> beacon;
      // A Null or 0 beacon code means the leg has no beacon, and a Null orientation angle is taken
      // as 0.
      if (!rowA.beaconCode.isNull() && rowA.beaconCode.toLongLong() != 0) {
        beacon = CorrectionBeacon{PositionOf(rowA.beaconLat, rowA.beaconLon),
                                  rowA.beaconAngle.isNull() ? 0.0 : rowA.beaconAngle.toDouble()};
      }
      // Only B's position is used here; its variation is checked when it becomes A or the
      // destination.
      const GeoPoint b = PositionOf(rows[i + 1].lat, rows[i + 1].lon);
      legs.push_back(ComputeLeg(departure, fork, a, b, beacon));
      withBeacon.push_back(beacon.has_value());
    }
  } catch (const CoordError& e) {
    outcome.error = QString::fromStdString(e.what());
    return outcome;
  }

  // All writes in one transaction, each statement prepared once: a route of thousands of points
  // is stored in a fraction of a second (a commit per leg costs a disk flush each), and a failure
  // or a cancel leaves the route as it was.
  QString message;
  QString dataSet = QStringLiteral("Points");
  bool gone = false;  // a point of the route is no longer there: stop without a message
  const bool stored = db.InTransaction(
      [&](QString* failure) {
        QSqlQuery leg(db.Connection());
        if (!leg.prepare("UPDATE Points SET IPU = ?, MPU = ?, S = ?, Sp = ?, P_V = ?, P_P = ?, "
                         "OZMPU_V = ?, OZMPU_P = ?, Sm = ?, Zm = ?, UKm = ?, Am = ?, Dm = ? "
                         "WHERE Code = ?")) {
          *failure = leg.lastError().text();
          return false;
        }
        // The distance flown up to the start of leg i, stored as that point's Sp. For example,
        // with legs of 12.3 and 8.0 the Sp values are 0, 12.3 and finally 20.3 on the last point.
        double flown = 0;
        for (int i = 0; i < legCount; ++i) {
          const LegValues& v = legs[static_cast<size_t>(i)];
          // A leg without a beacon gets Null in the beacon columns, so values from an earlier
          // calculation with a beacon are cleared.
          auto beaconValue = [&](double x) {
            return withBeacon[static_cast<size_t>(i)] ? QVariant(RoundTenth(x)) : NullDouble();
          };
          // The order follows the placeholders, with Code last. S is written with a minus sign.
          const QVariant values[] = {RoundTenth(v.ipu),      RoundTenth(v.mpu),
                                     -RoundTenth(v.s),       RoundTenth(flown),
                                     RoundTenth(v.pv),       RoundTenth(v.pp),
                                     RoundTenth(v.ozmpuV),   RoundTenth(v.ozmpuP),
                                     beaconValue(v.sm),      beaconValue(v.zm),
                                     beaconValue(v.ukm),     beaconValue(v.am),
                                     beaconValue(v.dm),      rows[i].pointCode};
          for (int k = 0; k < static_cast<int>(std::size(values)); ++k) {
            leg.bindValue(k, values[k]);
          }
          if (!leg.exec()) {
            *failure = leg.lastError().text();
            return false;
          }
          // No row updated means the point was deleted meanwhile. The transaction is rolled back
          // and no message is shown.
          if (leg.numRowsAffected() != 1) {
            gone = true;
            return false;
          }
          flown += v.s;
          // A false return from progress rolls back every leg already written.
          if (progress && !progress(i + 1, legCount)) {
            outcome.cancelled = true;
            return false;
          }
        }
        // The last point gets the total distance as Sp, and every leg column is cleared.
        if (!db.Exec("UPDATE Points SET Sp = :sp, Sm = NULL, Zm = NULL, UKm = NULL, Am = NULL, "
                     "Dm = NULL, IPU = NULL, MPU = NULL, S = NULL, P_V = NULL, P_P = NULL, "
                     "OZMPU_V = NULL, OZMPU_P = NULL WHERE Code = :code",
                     {{":sp", RoundTenth(flown)}, {":code", rows.back().pointCode}}, failure)) {
          return false;
        }
        // dataSet names the table of the statement in progress for the error text, and returns to
        // Points at 434.
        dataSet = QStringLiteral("Routes");
        if (!db.Exec("UPDATE Routes SET S = :s, Vilka = :fork, FCalc = 1 WHERE Code = :route",
                     {{":s", RoundTenth(flown)}, {":fork", RoundTenth(fork)}, {":route", route}},
                     failure)) {
          return false;
        }
        dataSet = QStringLiteral("Points");
        QSqlQuery turn(db.Connection());
        if (!turn.prepare("UPDATE Points SET LUR = ? WHERE Code = ?")) {
          *failure = turn.lastError().text();
          return false;
        }
        // LUR of point i uses leg i's ozmpuV and leg i+1's ozmpuP. For example, 10.0 and 355.0
        // give 345, folded to 15, which is 5 km.
        for (int i = 0; i < legCount; ++i) {
          // The last leg has no turn after it.
          const QVariant lur = i + 1 < legCount
                                   ? QVariant(TurnAnticipationKm(
                                         RoundTenth(legs[static_cast<size_t>(i)].ozmpuV),
                                         RoundTenth(legs[static_cast<size_t>(i) + 1].ozmpuP)))
                                   : NullInt();
          turn.bindValue(0, lur);
          turn.bindValue(1, rows[i].pointCode);
          if (!turn.exec()) {
            *failure = turn.lastError().text();
            return false;
          }
        }
        return true;
      },
      &message);
  if (!stored) {
    // A cancel or a vanished point leaves error empty and ok false.
    if (!outcome.cancelled && !gone) {
      outcome.error = DbErrorText(PhraseErrorSavingRecord(language), dataSet, message);
    }
    return outcome;
  }
  outcome.ok = true;
  return outcome;
}

RunwayOffsets ComputeRunwayOffsets(const GeoPoint& threshold, double magneticCourse,
                                   double variation, const CorrectionBeacon& beacon) {
  RunwayOffsets o;
  // For example, a magnetic course of 350 with variation 15 gives 365, which becomes 5.
  o.izpu = Normalize360Once(magneticCourse + variation);
  const GeoPoint& m = beacon.position;
  const double d = GreatCircleDistanceKm(threshold.lat, threshold.lon, m.lat, m.lon);
  const double b = InitialCourse(threshold.lat, threshold.lon, m.lat, m.lon);
  // The offset angle is computed for every bearing, also when the bearing equals the beacon's
  // orientation angle.
  const double r = Normalize360Once(b - beacon.angle - o.izpu) * kRadiansPerDegree;
  // + 0.0: a value that rounds to -0 is stored and shown as 0.0.
  o.sm = RoundTenth(d * std::cos(r)) + 0.0;
  o.zm = RoundTenth(d * std::sin(r)) + 0.0;
  return o;
}

bool RunwayReadyForOffsets(const RouteDb& db, const Language& language, qint64 runway,
                           QString* error) {
  QSqlQuery q(db.Connection());
  QString message;
  if (!db.Exec(q,
               "SELECT Runways.FT, Runways.TLat, Runways.TLon, Runways.TMCourse, Runways.TMS, "
               "Punkts.RSBN, RSBN.LAT, RSBN.LON "
               "FROM (Runways INNER JOIN Punkts ON Runways.AP = Punkts.Code) "
               "LEFT JOIN RSBN ON Punkts.RSBN = RSBN.Code "
               "WHERE Runways.Code = :runway",
               {{":runway", runway}}, &message)) {
    if (error != nullptr) *error = DbErrorText(PhraseErrorQueryOpen(language), "RSBN", message);
    return false;
  }
  // A missing runway, or one whose airport row is not found by the inner join, gives false without
  // error text.
  if (!q.next()) return false;
  // Columns 1 to 7 must all be set: threshold position, course, variation, the airport's beacon
  // and the beacon's position. FT must then be 1.
  for (int i = 1; i < 8; ++i) {
    if (q.value(i).isNull()) return false;
  }
  return q.value(0).toInt() == 1;
}

RunwayOffsetsResult RunwayBeaconOffsets(const RouteDb& db, const Language& language, qint64 runway,
                                        qint64 beacon, QString* error) {
  QString message;
  QSqlQuery rq(db.Connection());
  QSqlQuery bq(db.Connection());
  // The beacon query runs only if the runway query succeeded; either failure shares one message.
  if (!db.Exec(rq, "SELECT TLat, TLon, TMCourse, TMS FROM Runways WHERE Code = :runway",
               {{":runway", runway}}, &message) ||
      !db.Exec(bq,
               "SELECT RSBN.Code, RSBN.LAT, RSBN.LON, RSBN.Angle FROM RSBN "
               "WHERE RSBN.Code = :beacon",
               {{":beacon", beacon}}, &message)) {
    if (error != nullptr) *error = DbErrorText(PhraseErrorQueryOpen(language), "RSBN", message);
    return RunwayOffsetsResult::kBeaconNotFound;
  }
  // A missing runway or beacon gives kBeaconNotFound without setting error.
  if (!rq.next() || !bq.next()) return RunwayOffsetsResult::kBeaconNotFound;
  RunwayOffsets o;
  try {
    // A Null or unreadable coordinate, course or variation gives kSaveFailed with the exception
    // text.
    const GeoPoint threshold = PositionOf(rq.value(0), rq.value(1));
    const CorrectionBeacon m{PositionOf(bq.value(1), bq.value(2)),
                             bq.value(3).isNull() ? 0.0 : bq.value(3).toDouble()};
    o = ComputeRunwayOffsets(threshold, RequiredNumber(rq.value(2), "runway course"),
                             RequiredVariation(rq.value(3)), m);
  } catch (const CoordError& e) {
    if (error != nullptr) *error = QString::fromStdString(e.what());
    return RunwayOffsetsResult::kSaveFailed;
  }
  // IZPU_P is stored unrounded; Sm_P and Zm_P arrive already rounded to 0.1.
  if (!db.Exec("UPDATE Runways SET IZPU_P = :izpu, Sm_P = :sm, Zm_P = :zm WHERE Code = :runway",
               {{":izpu", o.izpu}, {":sm", o.sm}, {":zm", o.zm}, {":runway", runway}}, &message)) {
    if (error != nullptr) *error = DbErrorText(PhraseErrorSavingRecord(language), "QAP", message);
    return RunwayOffsetsResult::kSaveFailed;
  }
  return RunwayOffsetsResult::kStored;
}

}  // namespace plotwise
