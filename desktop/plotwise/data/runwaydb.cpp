/*
 * Stores runways and their thresholds, and keeps each runway's offsets from its airport's
 * correction beacon (IZPU_P, Sm_P, Zm_P) in step with them. SaveRunway checks the form's input,
 * then inserts or updates the row and recomputes its offsets in one transaction. SetAirportBeacon
 * changes the airport's beacon and recomputes the offsets of each of its runways in one
 * transaction. UpdateRunwayOffsets is the step both share: it reads the runway, its airport and
 * the beacon in one join, then writes the computed offsets or clears them.
 */
#include "data/runwaydb.h"

#include <QSqlQuery>

#include "calc/routecalc.h"
#include "data/coords.h"
#include "data/magvar.h"

namespace plotwise {
namespace {

// A null value typed as a double; bound to a column, it stores NULL.
QVariant Null() { return QVariant(QMetaType(QMetaType::Double)); }

// Runs whenever the offsets cannot be computed, so offsets from an earlier threshold or beacon do
// not stay behind.
bool ClearOffsets(const RouteDb& db, qint64 runway, QString* error) {
  return db.Exec("UPDATE Runways SET IZPU_P = NULL, Sm_P = NULL, Zm_P = NULL WHERE Code = :c",
                 {{":c", runway}}, error);
}

}  // namespace

// The columns are 0 FT, 1 TLat, 2 TLon, 3 TMCourse, 4 TMS, 5 beacon LAT, 6 beacon LON and 7 Angle.
// The LEFT JOIN leaves 5 to 7 null when the airport has no beacon, and that clears the offsets
// rather than failing. Because the join on Punkts is inner, a runway whose airport row is missing
// returns no row.
bool UpdateRunwayOffsets(const RouteDb& db, qint64 runway, QString* error) {
  QSqlQuery q(db.Connection());
  if (!db.Exec(q,
               "SELECT Runways.FT, Runways.TLat, Runways.TLon, Runways.TMCourse, Runways.TMS, "
               "RSBN.LAT, RSBN.LON, RSBN.Angle FROM Runways "
               "JOIN Punkts ON Punkts.Code = Runways.AP "
               "LEFT JOIN RSBN ON RSBN.Code = Punkts.RSBN WHERE Runways.Code = :c",
               {{":c", runway}}, error)) {
    return false;
  }
  // If no row comes back, the clearing UPDATE matches whatever row has that code, which is none
  // when the runway itself is gone.
  if (!q.next()) return ClearOffsets(db, runway, error);
  bool ready = q.value(0).toInt() != 0;
  for (int i = 1; i <= 6; ++i) ready = ready && !q.value(i).isNull();
  if (!ready) return ClearOffsets(db, runway, error);
  GeoPoint threshold, beacon;
  // Coordinate text that does not parse clears the offsets instead of failing, so the save that
  // called this still succeeds.
  try {
    threshold = {CoordTextToRadians(q.value(1).toString()),
                 CoordTextToRadians(q.value(2).toString())};
    beacon = {CoordTextToRadians(q.value(5).toString()), CoordTextToRadians(q.value(6).toString())};
  } catch (const CoordError&) {
    return ClearOffsets(db, runway, error);
  }
  const RunwayOffsets offsets = ComputeRunwayOffsets(
      threshold, q.value(3).toDouble(), q.value(4).toDouble(), {beacon, q.value(7).toDouble()});
  return db.Exec("UPDATE Runways SET IZPU_P = :i, Sm_P = :s, Zm_P = :z WHERE Code = :c",
                 {{":i", offsets.izpu}, {":s", offsets.sm}, {":z", offsets.zm}, {":c", runway}},
                 error);
}

// Every check runs before any write. The first check that fails returns its message and the field
// to focus, and the database is left untouched.
RunwaySaveOutcome SaveRunway(const RouteDb& db, const Language& language,
                             const RunwayInput& input) {
  RunwaySaveOutcome outcome;
  auto refuse = [&](const QString& text, RunwayField focus) {
    outcome.error = text;
    outcome.focus = focus;
    return outcome;
  };
  // With no threshold, TLat, TLon and TMS are stored as NULL: null strings for the coordinates and
  // a null double for the variation.
  QVariant lat = QVariant(QMetaType(QMetaType::QString));
  QVariant lon = lat;
  QVariant variation = Null();
  // A course that is absent or 0 becomes NULL. With a threshold defined, that fails the check
  // below.
  const QVariant course = input.course && *input.course != 0 ? QVariant(*input.course) : Null();
  if (input.threshold) {
    const QString coordinates =
        language.Phrase("ErrorOfEnteringCoordinates", "Error of entering coordinates");
    const auto latitude = ValidateLatitudeText(input.lat);
    if (!latitude) return refuse(PhraseErrorOfEnteringLatitude(language), RunwayField::kLatitude);
    const auto longitude = ValidateLongitudeText(input.lon);
    if (!longitude) {
      return refuse(PhraseErrorOfEnteringLongitude(language), RunwayField::kLongitude);
    }
    // Both texts are the validated forms, so an all-zero position is refused as a coordinate
    // error, with focus on latitude.
    if (*latitude == "00*00.00" && *longitude == "000*00.00") {
      return refuse(coordinates, RunwayField::kLatitude);
    }
    if (course.isNull()) {
      return refuse(language.Phrase("FieldNotFilled", "Field not filled") + " [" +
                        language.Phrase("MagneticCourse", "Magnetic course") + "]",
                    RunwayField::kCourse);
    }
    // Any hemisphere other than "S" or "W" becomes N or E. For example, ns "S" with latitude
    // "57*20.00" gives "S57*20.00".
    lat = (input.ns == "S" ? QStringLiteral("S") : QStringLiteral("N")) + *latitude;
    lon = (input.ew == "W" ? QStringLiteral("W") : QStringLiteral("E")) + *longitude;
    // A variation entered by hand takes precedence over the grid; TFHMS below records that choice.
    if (input.handVariation) {
      variation = *input.handVariation + 0.0;
    } else {
      // The grid is read at the stored coordinate texts. A missing or unreadable file stops the
      // save and shows the path.
      const auto fromGrid = MagVarFromBgl(input.magVarPath, lat.toString(), lon.toString());
      if (!fromGrid) {
        return refuse(language.Phrase("MagDecFileNotFound",
                                      "The file of the magnetic declensions not found") +
                          QStringLiteral("\n\r") + input.magVarPath,
                      RunwayField::kNone);
      }
      variation = *fromGrid + 0.0;
    }
  }
  // Captured by reference, so the code of an inserted row reaches outcome.code after the
  // transaction.
  qint64 code = input.code;
  QString message;
  const bool ok = db.InTransaction(
      [&](QString* failure) {
        // The stored name is upper-cased and cut to its first 10 characters.
        const QString name = input.runway.toUpper().left(10);
        const int ft = input.threshold ? 1 : 0;
        // TFHMS is 1 only when a threshold exists and its variation was entered by hand.
        const int tfhms = input.threshold && input.handVariation ? 1 : 0;
        if (code == 0) {
          if (!db.Exec("INSERT INTO Runways (AP, Runway, DPRM, BPRM, ILSFreq, TMCourse, FT, TLat, "
                       "TLon, TMS, TFHMS) VALUES (:ap, :runway, :dprm, :bprm, :ils, :course, :ft, "
                       ":lat, :lon, :tms, :tfhms)",
                       {{":ap", input.airport},
                        {":runway", name},
                        {":dprm", input.dprm},
                        {":bprm", input.bprm},
                        {":ils", input.ilsFreq},
                        {":course", course},
                        {":ft", ft},
                        {":lat", lat},
                        {":lon", lon},
                        {":tms", variation},
                        {":tfhms", tfhms}},
                       failure)) {
            return false;
          }
          code = db.LastInsertCode();
        } else if (!db.Exec("UPDATE Runways SET AP = :ap, Runway = :runway, DPRM = :dprm, "
                            "BPRM = :bprm, ILSFreq = :ils, TMCourse = :course, FT = :ft, "
                            "TLat = :lat, TLon = :lon, TMS = :tms, TFHMS = :tfhms "
                            "WHERE Code = :code",
                            {{":ap", input.airport},
                             {":runway", name},
                             {":dprm", input.dprm},
                             {":bprm", input.bprm},
                             {":ils", input.ilsFreq},
                             {":course", course},
                             {":ft", ft},
                             {":lat", lat},
                             {":lon", lon},
                             {":tms", variation},
                             {":tfhms", tfhms},
                             {":code", code}},
                            failure)) {
          return false;
        }
        // The offsets are computed inside the same transaction, so a failure here also rolls back
        // the insert or update above.
        return UpdateRunwayOffsets(db, code, failure);
      },
      &message);
  // Every failure inside the transaction is reported under the data set "QAP", followed by the
  // database's message.
  if (!ok) {
    return refuse(DbErrorText(PhraseErrorSavingRecord(language), "QAP", message),
                  RunwayField::kNone);
  }
  outcome.ok = true;
  outcome.code = code;
  return outcome;
}

// dataSet starts as "Punkts" and switches to "QAP" once the beacon is stored, so the error box
// names the table whose step failed.
bool SetAirportBeacon(const RouteDb& db, const Language& language, qint64 airport, qint64 beacon,
                      QString* error) {
  QString message;
  QString dataSet = QStringLiteral("Punkts");
  const bool ok = db.InTransaction(
      [&](QString* failure) {
        // A beacon of 0 stores NULL, which removes the airport's beacon.
        const QVariant value = beacon != 0 ? QVariant(beacon) : QVariant(QMetaType(QMetaType::Int));
        if (!db.Exec("UPDATE Punkts SET RSBN = :b WHERE Code = :c",
                     {{":b", value}, {":c", airport}}, failure)) {
          return false;
        }
        dataSet = QStringLiteral("QAP");
        QSqlQuery runways(db.Connection());
        if (!db.Exec(runways, "SELECT Code FROM Runways WHERE AP = :c", {{":c", airport}},
                     failure)) {
          return false;
        }
        // All runway codes are read before any update runs, so the updates do not run while the
        // SELECT is still being read.
        QList<qint64> codes;
        while (runways.next()) codes.append(runways.value(0).toLongLong());
        for (qint64 code : codes) {
          if (!UpdateRunwayOffsets(db, code, failure)) return false;
        }
        return true;
      },
      &message);
  // error is written only on failure, and only when a pointer was given.
  if (!ok && error != nullptr) {
    *error = DbErrorText(PhraseErrorSavingRecord(language), dataSet, message);
  }
  return ok;
}

// Returns -1 when the query fails or returns no row; the database's message is discarded.
int RunwayCount(const RouteDb& db, qint64 airport) {
  QSqlQuery q(db.Connection());
  if (!db.Exec(q, "SELECT COUNT(*) FROM Runways WHERE AP = :c", {{":c", airport}}, nullptr) ||
      !q.next()) {
    return -1;
  }
  return q.value(0).toInt();
}

}  // namespace plotwise
