/*
 * Deletes and saves RSBN beacons while keeping the data that refers to them consistent.
 * ClearBeaconUse takes a beacon off every airport (Punkts) that names it. It also clears the
 * runway offsets of those airports and the beacon values of route points. DeleteBeacon runs the
 * delete and that clearing in one transaction. SaveBeacon validates the form, refuses duplicates,
 * then inserts or updates, and clears the beacon's uses in the same transaction when its type,
 * angle or position changed.
 */
#include "data/beacondb.h"

#include <QSqlQuery>

#include "data/coords.h"
#include "data/pointdb.h"

namespace plotwise {

// Runways go first because their subquery finds the airports through Punkts.RSBN, which the next
// statement sets to Null. Each statement runs only if the one before it succeeded. Route points
// lose their beacon and its values, while their course and distance columns are kept.
bool ClearBeaconUse(const RouteDb& db, qint64 code, QString* error) {
  return db.Exec(
             "UPDATE Runways SET IZPU_P = NULL, Sm_P = NULL, Zm_P = NULL "
             "WHERE AP IN (SELECT Code FROM Punkts WHERE RSBN = :code)",
             {{":code", code}}, error) &&
         db.Exec("UPDATE Punkts SET RSBN = NULL WHERE RSBN = :code", {{":code", code}}, error) &&
         db.Exec(
             "UPDATE Points SET RSBN = NULL, Sm = NULL, Zm = NULL, UKm = NULL, Am = NULL, "
             "Dm = NULL WHERE RSBN = :code",
             {{":code", code}}, error);
}

bool DeleteBeacon(const RouteDb& db, const Language& language, qint64 code, QString* error) {
  QString message;
  const bool ok = db.InTransaction(
      [&](QString* failure) {
        // In one transaction, so if clearing fails the row is not deleted either.
        return db.Exec("DELETE FROM RSBN WHERE Code = :code", {{":code", code}}, failure) &&
               ClearBeaconUse(db, code, failure);
      },
      &message);
  if (!ok && error != nullptr) {
    *error = PhraseErrorRemoving(language) + QStringLiteral("\r\n") + message;
  }
  return ok;
}

BeaconSaveOutcome SaveBeacon(const RouteDb& db, const Language& language,
                             const BeaconInput& input) {
  BeaconSaveOutcome outcome;
  // Each refusal returns a copy of outcome with ok still false, plus the text and the field to
  // focus.
  auto refuse = [&](const QString& text, BeaconField focus) {
    outcome.error = text;
    outcome.focus = focus;
    return outcome;
  };
  const QString coordinates =
      language.Phrase("ErrorOfEnteringCoordinates", "Error of entering coordinates");
  const auto latitude = ValidateLatitudeText(input.lat);
  if (!latitude) return refuse(PhraseErrorOfEnteringLatitude(language), BeaconField::kLatitude);
  const auto longitude = ValidateLongitudeText(input.lon);
  if (!longitude) return refuse(PhraseErrorOfEnteringLongitude(language), BeaconField::kLongitude);
  const QString notFilled = language.Phrase("FieldNotFilled", "Field not filled");
  if (input.id.trimmed().isEmpty()) return refuse(notFilled + " [ID]", BeaconField::kId);
  // A position whose latitude and longitude both validate to zero is refused.
  if (*latitude == "00*00.00" && *longitude == "000*00.00") {
    return refuse(coordinates, BeaconField::kHemisphere);
  }
  if (input.vor && input.freq.trimmed().isEmpty()) {
    return refuse(notFilled + " [Freq]", BeaconField::kFreq);
  }
  if (!input.vor && input.channel.trimmed().isEmpty()) {
    return refuse(notFilled + " [Channel]", BeaconField::kChannel);
  }
  // A VOR-DME needs a range of at least 1 km.
  if (input.vor && input.range < 1) {
    return refuse(notFilled + " [" + language.Phrase("RangeKM", "Range, km") + "]",
                  BeaconField::kId);
  }
  // Any hemisphere other than "S" is stored as N, and any other than "W" as E.
  const QString lat = (input.ns == "S" ? QStringLiteral("S") : QStringLiteral("N")) + *latitude;
  const QString lon = (input.ew == "W" ? QStringLiteral("W") : QStringLiteral("E")) + *longitude;
  // The ID is upper-cased and cut to 10 characters, and this form is used both for the duplicate
  // check and for the saved row.
  const QString id = input.id.toUpper().left(10);
  {
    QSqlQuery query(db.Connection());
    QString message;
    if (!db.Exec(query,
                 "SELECT Code FROM RSBN WHERE ID = :id AND FVOR = :fvor AND LAT = :lat "
                 "AND LON = :lon",
                 {{":id", id}, {":fvor", input.vor ? 1 : 0}, {":lat", lat}, {":lon", lon}},
                 &message)) {
      return refuse(DbErrorText(PhraseErrorQueryOpen(language), "RSBN", message),
                    BeaconField::kNone);
    }
    int count = 0;
    bool other = false;
    while (query.next()) {
      ++count;
      if (query.value(0).toLongLong() != input.code) other = true;
    }
    // For example, a new beacon (code 0) that matches one row is refused. Editing beacon 7 when it
    // matches only itself is allowed, but matching another beacon is refused. Two or more matches
    // are always refused.
    if (count >= 2 || (count == 1 && (input.code == 0 || other))) {
      return refuse(language.Phrase("PointAlreadyExists", "Point already exists"),
                    BeaconField::kHemisphere);
    }
  }
  // Only a VOR-DME keeps an orientation angle and its own range; any other beacon gets 0 and
  // kShortRangeBeaconRange.
  const double angle = input.vor ? StoredVariation(input.angle.value_or(0.0)) : 0.0;
  const int range = input.vor ? input.range : kShortRangeBeaconRange;
  // A VOR-DME has no channel: an empty text, not NULL, for readers that compare with ''.
  const QString channel = input.vor ? QString("") : input.channel.trimmed();

  qint64 code = input.code;
  QString message;
  const bool saved = db.InTransaction(
      [&](QString* failure) {
        bool changed = false;
        if (code != 0) {
          QSqlQuery old(db.Connection());
          if (!db.Exec(old, "SELECT FVOR, Angle, LAT, LON FROM RSBN WHERE Code = :code",
                       {{":code", code}}, failure)) {
            return false;
          }
          // A beacon deleted since the form was opened fails the save with this text.
          if (!old.next()) {
            *failure = QStringLiteral("the beacon is no longer in the database");
            return false;
          }
          // Only the type, angle and position count as a change; a new ID, name, frequency or
          // range does not. CommaToDot puts the stored text in the form of the new text before
          // comparing.
          changed = (old.value(0).toInt() != 0) != input.vor ||
                    StoredVariation(old.value(1).toDouble()) != angle ||
                    CommaToDot(old.value(2).toString()) != lat ||
                    CommaToDot(old.value(3).toString()) != lon;
        }
        if (code == 0) {
          if (!db.Exec("INSERT INTO RSBN (ID, Name, LAT, LON, Freq, FVOR, Angle, Channel, Range) "
                       "VALUES (:id, :name, :lat, :lon, :freq, :fvor, :angle, :channel, :range)",
                       {{":id", id},
                        {":name", input.name.left(50)},
                        {":lat", lat},
                        {":lon", lon},
                        {":freq", input.freq.trimmed()},
                        {":fvor", input.vor ? 1 : 0},
                        {":angle", angle},
                        {":channel", channel},
                        {":range", range}},
                       failure)) {
            return false;
          }
          // A new beacon leaves changed false, so nothing is cleared for it.
          code = db.LastInsertCode();
        } else if (!db.Exec("UPDATE RSBN SET ID = :id, Name = :name, LAT = :lat, LON = :lon, "
                            "Freq = :freq, FVOR = :fvor, Angle = :angle, Channel = :channel, "
                            "Range = :range WHERE Code = :code",
                            {{":id", id},
                             {":name", input.name.left(50)},
                             {":lat", lat},
                             {":lon", lon},
                             {":freq", input.freq.trimmed()},
                             {":fvor", input.vor ? 1 : 0},
                             {":angle", angle},
                             {":channel", channel},
                             {":range", range},
                             {":code", code}},
                            failure)) {
          return false;
        }
        // Airports, runways and route points that used the old position or angle lose the beacon
        // and its values, in the same transaction as the update.
        return !changed || ClearBeaconUse(db, code, failure);
      },
      &message);
  if (!saved) {
    return refuse(DbErrorText(PhraseErrorSavingRecord(language), "RSBN", message),
                  BeaconField::kNone);
  }
  outcome.ok = true;
  // The code of the saved beacon, whether new or existing.
  outcome.code = code;
  return outcome;
}

}  // namespace plotwise
