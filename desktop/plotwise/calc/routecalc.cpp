#include "calc/routecalc.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <vector>

#include "calc/geometry.h"
#include "data/coords.h"
#include "data/statements.h"

namespace plotwise {
namespace {

constexpr double kMaxVariation = 180;

QVariant NullDouble() { return QVariant(QMetaType(QMetaType::Double)); }
QVariant NullInt() { return QVariant(QMetaType(QMetaType::Int)); }

// A number column that must be set: throws CoordError when it is Null or not a number.
double RequiredNumber(const QVariant& value, const char* what) {
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (value.isNull() || !ok || !std::isfinite(number)) {
    throw CoordError(QStringLiteral("The %1 of a point is not set").arg(what).toStdString());
  }
  return number;
}

// A magnetic variation as stored: degrees east, -180..180. A value outside that range is no
// variation and would only turn the courses computed from it into noise.
double RequiredVariation(const QVariant& value) {
  const double variation = RequiredNumber(value, "magnetic variation");
  if (variation < -kMaxVariation || variation > kMaxVariation) {
    throw CoordError(QStringLiteral("The magnetic variation of a point is outside -180..180: %1")
                         .arg(variation)
                         .toStdString());
  }
  return variation;
}

GeoPoint PositionOf(const QVariant& lat, const QVariant& lon) {
  if (lat.isNull() || lon.isNull()) throw CoordError("A point has no coordinates");
  return {CoordTextToRadians(lat.toString()), CoordTextToRadians(lon.toString())};
}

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
  v.s = GreatCircleDistanceKm(a.position.lat, a.position.lon, b.lat, b.lon);
  v.ipu = Normalize360Once(InitialCourse(a.position.lat, a.position.lon, b.lat, b.lon));
  v.mpu = Normalize360Once(v.ipu - a.variation);
  v.pv = RouteForkOf(departure, a);
  v.pp = v.pv - fork;
  v.ozmpuV = Normalize360(RoundTenth(v.mpu - v.pv));
  v.ozmpuP = Normalize360(RoundTenth(v.mpu - v.pp));
  if (beacon) {
    const GeoPoint& m = beacon->position;
    const double d = GreatCircleDistanceKm(b.lat, b.lon, m.lat, m.lon);
    const double bm = InitialCourse(b.lat, b.lon, m.lat, m.lon);
    const double cb = ConvergenceAngle(b.lat, b.lon, m.lat, m.lon);
    const double ca = ConvergenceAngle(a.position.lat, a.position.lon, m.lat, m.lon);
    v.ukm = ca + v.ipu - beacon->angle;
    const double theta = Normalize360Once(bm - (ca + v.ipu) + cb) * kRadiansPerDegree;
    v.sm = d * std::cos(theta);
    v.zm = d * std::sin(theta);
    v.dm = GreatCircleDistanceKm(m.lat, m.lon, b.lat, b.lon);
    v.am = InitialCourse(m.lat, m.lon, b.lat, b.lon);
  }
  return v;
}

CalcOutcome CalculateRoute(const RouteDb& db, const Language& language, qint64 route,
                           const std::function<void(int, int)>& progress) {
  CalcOutcome outcome;
  std::vector<CalcRow> rows;
  {
    QSqlQuery q2(db.Connection());
    QString message;
    if (!db.Exec(q2, sql::kCalcRoute, {{":route", route}}, &message)) {
      outcome.error = DbErrorText(PhraseErrorQueryOpen(language), "QPoints", message);
      return outcome;
    }
    while (q2.next()) {
      const QSqlRecord r = q2.record();
      rows.push_back({r.value("PointCode").toLongLong(), r.value("LAT"), r.value("LON"),
                      r.value("MS"), r.value("BeaconCode"), r.value("MLAT"), r.value("MLON"),
                      r.value("VORAngle")});
    }
  }
  if (rows.size() <= 1) {
    outcome.error = language.Phrase("RouteMustContainNotLessTwoPoints",
                                    "Route must contain not less two points") +
                    u'!';
    return outcome;
  }
  const int legCount = static_cast<int>(rows.size()) - 1;
  std::vector<LegValues> legs;
  double flown = 0;
  try {
    const RoutePointInput departure = InputOf(rows.front());
    const RoutePointInput destination = InputOf(rows.back());
    const double fork = RouteForkOf(departure, destination);
    for (int i = 0; i < legCount; ++i) {
      const CalcRow& rowA = rows[i];
      const RoutePointInput a = InputOf(rowA);
      std::optional<CorrectionBeacon> beacon;
      if (!rowA.beaconCode.isNull() && rowA.beaconCode.toLongLong() != 0) {
        beacon = CorrectionBeacon{PositionOf(rowA.beaconLat, rowA.beaconLon),
                                  rowA.beaconAngle.isNull() ? 0.0 : rowA.beaconAngle.toDouble()};
      }
      const GeoPoint b = PositionOf(rows[i + 1].lat, rows[i + 1].lon);
      const LegValues v = ComputeLeg(departure, fork, a, b, beacon);
      legs.push_back(v);

      QString message;
      bool found = false;
      const bool stored = db.InTransaction(
          [&](QString* failure) {
            QSqlQuery update(db.Connection());
            auto beaconValue = [&](double x) {
              return beacon ? QVariant(RoundTenth(x)) : NullDouble();
            };
            if (!db.Exec(update,
                         "UPDATE Points SET IPU = :ipu, MPU = :mpu, S = :s, Sp = :sp, "
                         "P_V = :pv, P_P = :pp, OZMPU_V = :ozv, OZMPU_P = :ozp, Sm = :sm, "
                         "Zm = :zm, UKm = :ukm, Am = :am, Dm = :dm WHERE Code = :code",
                         {{":ipu", RoundTenth(v.ipu)},
                          {":mpu", RoundTenth(v.mpu)},
                          {":s", -RoundTenth(v.s)},
                          {":sp", RoundTenth(flown)},
                          {":pv", RoundTenth(v.pv)},
                          {":pp", RoundTenth(v.pp)},
                          {":ozv", RoundTenth(v.ozmpuV)},
                          {":ozp", RoundTenth(v.ozmpuP)},
                          {":sm", beaconValue(v.sm)},
                          {":zm", beaconValue(v.zm)},
                          {":ukm", beaconValue(v.ukm)},
                          {":am", beaconValue(v.am)},
                          {":dm", beaconValue(v.dm)},
                          {":code", rowA.pointCode}},
                         failure)) {
              return false;
            }
            found = update.numRowsAffected() == 1;
            return found;
          },
          &message);
      if (!stored) {
        if (found || !message.isEmpty()) {
          outcome.error = DbErrorText(PhraseErrorSavingRecord(language), "Points", message);
        }
        return outcome;
      }
      flown += v.s;
      if (progress) progress(i + 1, legCount);
    }

    QString message;
    if (!db.InTransaction(
            [&](QString* failure) {
              return db.Exec(
                  "UPDATE Points SET Sp = :sp, Sm = NULL, Zm = NULL, UKm = NULL, Am = NULL, "
                  "Dm = NULL, IPU = NULL, MPU = NULL, S = NULL, P_V = NULL, P_P = NULL, "
                  "OZMPU_V = NULL, OZMPU_P = NULL WHERE Code = :code",
                  {{":sp", RoundTenth(flown)}, {":code", rows.back().pointCode}}, failure);
            },
            &message)) {
      outcome.error = DbErrorText(PhraseErrorSavingRecord(language), "Points", message);
      return outcome;
    }
    if (!db.InTransaction(
            [&](QString* failure) {
              return db.Exec(
                  "UPDATE Routes SET S = :s, Vilka = :fork, FCalc = 1 "
                  "WHERE Code = :route",
                  {{":s", RoundTenth(flown)}, {":fork", RoundTenth(fork)}, {":route", route}},
                  failure);
            },
            &message)) {
      outcome.error = DbErrorText(PhraseErrorSavingRecord(language), "Routes", message);
      return outcome;
    }
    if (!db.InTransaction(
            [&](QString* failure) {
              for (int i = 0; i + 2 < static_cast<int>(rows.size()); ++i) {
                const int lur =
                    TurnAnticipationKm(RoundTenth(legs[i].ozmpuV), RoundTenth(legs[i + 1].ozmpuP));
                if (!db.Exec("UPDATE Points SET LUR = :lur WHERE Code = :code",
                             {{":lur", lur}, {":code", rows[i].pointCode}}, failure)) {
                  return false;
                }
              }
              return db.Exec("UPDATE Points SET LUR = :lur WHERE Code = :code",
                             {{":lur", NullInt()}, {":code", rows[rows.size() - 2].pointCode}},
                             failure);
            },
            &message)) {
      outcome.error = DbErrorText(PhraseErrorSavingRecord(language), "Points", message);
      return outcome;
    }
  } catch (const CoordError& e) {
    outcome.error = QString::fromStdString(e.what());
    return outcome;
  }
  outcome.ok = true;
  return outcome;
}

RunwayOffsets ComputeRunwayOffsets(const GeoPoint& threshold, double magneticCourse,
                                   double variation, const CorrectionBeacon& beacon) {
  RunwayOffsets o;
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
  if (!q.next()) return false;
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
  if (!db.Exec(rq, "SELECT TLat, TLon, TMCourse, TMS FROM Runways WHERE Code = :runway",
               {{":runway", runway}}, &message) ||
      !db.Exec(bq,
               "SELECT RSBN.Code, RSBN.LAT, RSBN.LON, RSBN.Angle FROM RSBN "
               "WHERE RSBN.Code = :beacon",
               {{":beacon", beacon}}, &message)) {
    if (error != nullptr) *error = DbErrorText(PhraseErrorQueryOpen(language), "RSBN", message);
    return RunwayOffsetsResult::kBeaconNotFound;
  }
  if (!rq.next() || !bq.next()) return RunwayOffsetsResult::kBeaconNotFound;
  RunwayOffsets o;
  try {
    const GeoPoint threshold = PositionOf(rq.value(0), rq.value(1));
    const CorrectionBeacon m{PositionOf(bq.value(1), bq.value(2)),
                             bq.value(3).isNull() ? 0.0 : bq.value(3).toDouble()};
    o = ComputeRunwayOffsets(threshold, RequiredNumber(rq.value(2), "runway course"),
                             RequiredVariation(rq.value(3)), m);
  } catch (const CoordError& e) {
    if (error != nullptr) *error = QString::fromStdString(e.what());
    return RunwayOffsetsResult::kSaveFailed;
  }
  if (!db.Exec("UPDATE Runways SET IZPU_P = :izpu, Sm_P = :sm, Zm_P = :zm WHERE Code = :runway",
               {{":izpu", o.izpu}, {":sm", o.sm}, {":zm", o.zm}, {":runway", runway}}, &message)) {
    if (error != nullptr) *error = DbErrorText(PhraseErrorSavingRecord(language), "QAP", message);
    return RunwayOffsetsResult::kSaveFailed;
  }
  return RunwayOffsetsResult::kStored;
}

}  // namespace plotwise
