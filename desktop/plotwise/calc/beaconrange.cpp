/*
 * Finds the RSBN beacons whose reception range covers a position and rewrites RSBNSelect with
 * them. DistanceWithinRange measures the great-circle distance and drops a beacon beyond its
 * Range. FillBeaconCandidates reads every RSBN row, keeps the beacons in reach, then empties
 * RSBNSelect and inserts them inside one transaction.
 */
#include "calc/beaconrange.h"

#include <QSqlQuery>
#include <vector>

#include "calc/geometry.h"
#include "data/coords.h"

namespace plotwise {

std::optional<double> DistanceWithinRange(const GeoPoint& position, const GeoPoint& beacon,
                                          double rangeKm) {
  const double distance = GreatCircleDistanceKm(position.lat, position.lon, beacon.lat, beacon.lon);
  // A millimetre of slack: a beacon exactly at its range is not lost to the rounding of the
  // spherical formulas.
  constexpr double kSlackKm = 1e-6;
  // Written as a negated test so that a NaN distance or range also gives nothing. For example,
  // with range 50 a distance of 50.0000005 km still passes.
  if (!(distance <= rangeKm + kSlackKm)) return std::nullopt;
  return distance;
}

int FillBeaconCandidates(const RouteDb& db, const Language& language, const GeoPoint& position,
                         QString* error) {
  // Candidates are collected first, and the reading query is closed at the end of the block,
  // before the transaction deletes anything.
  struct Candidate {
    qint64 code;
    double distance;
  };
  std::vector<Candidate> candidates;
  {
    QSqlQuery q3(db.Connection());
    QString message;
    if (!db.Exec(q3, "SELECT Code, ID, Name, LAT, LON, FVOR, Range FROM RSBN", {}, &message)) {
      if (error != nullptr) *error = DbErrorText(PhraseErrorQueryOpen(language), "RSBN", message);
      return -1;
    }
    while (q3.next()) {
      // A beacon with a Null Range is never a candidate.
      if (q3.value("Range").isNull()) continue;
      GeoPoint beacon;
      try {
        beacon = {CoordTextToRadians(q3.value("LAT").toString()),
                  CoordTextToRadians(q3.value("LON").toString())};
      } catch (const CoordError&) {
        // Unreadable coordinates skip that beacon only; the other beacons are still checked.
        continue;
      }
      if (const auto distance =
              DistanceWithinRange(position, beacon, q3.value("Range").toDouble())) {
        candidates.push_back({q3.value("Code").toLongLong(), *distance});
      }
    }
  }
  // The list is rebuilt whole or not at all.
  QString phrase = PhraseErrorOfClearing(language);
  const char* dataSet = "RSBNSelect";
  QString message;
  const bool ok = db.InTransaction(
      [&](QString* failure) {
        if (!db.Exec("DELETE FROM RSBNSelect", {}, failure)) return false;
        // Once the DELETE has succeeded, a later failure is reported with the query-open phrase
        // instead of the clearing phrase.
        phrase = PhraseErrorQueryOpen(language);
        QSqlQuery insert(db.Connection());
        for (const Candidate& c : candidates) {
          if (!db.Exec(insert, "INSERT INTO RSBNSelect (RSBN, L) VALUES (:rsbn, :l)",
                       {{":rsbn", c.code}, {":l", RoundTenth(c.distance)}}, failure)) {
            return false;
          }
        }
        return true;
      },
      &message);
  if (!ok) {
    if (error != nullptr) *error = DbErrorText(phrase, dataSet, message);
    return -1;
  }
  // The number of rows inserted; 0 when no beacon is in reach, and the list is then left empty.
  return static_cast<int>(candidates.size());
}

}  // namespace plotwise
