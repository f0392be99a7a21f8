/*
 * Validates points, stores them in Punkts and removes them, building each failure text from
 * Language phrases. SavePoint checks the input in a fixed order, rejects duplicates and gets the
 * variation. It then writes the row, the affected routes' flag and the runway cleanup in one
 * RouteDb::InTransaction call. RoutesUsingPoint and PointInUseText build the refusal shown before
 * a delete. DeletePoint removes the point's Runways, GOPunkts and Punkts rows together.
 */
#include "data/pointdb.h"

#include <QSqlQuery>

#include "data/coords.h"
#include "data/magvar.h"

namespace plotwise {

// Adding 0.0 turns a negative zero from RoundTenth into +0.0, so a stored or compared variation
// never carries a sign on zero.
double StoredVariation(double value) { return RoundTenth(value) + 0.0; }

PointSaveOutcome SavePoint(const RouteDb& db, const Language& language, const PointInput& input) {
  PointSaveOutcome outcome;
  // Writes the text and focus into the shared outcome and returns it, so each check exits in one
  // statement with ok still false.
  auto refuse = [&](const QString& text, PointField focus) {
    outcome.error = text;
    outcome.focus = focus;
    return outcome;
  };
  // The checks run in order: latitude, longitude, identifier, then zero position. The first one
  // that fails decides the message and the focused control. Later steps use the validated text,
  // not input.lat.
  const auto latitude = ValidateLatitudeText(input.lat);
  if (!latitude) return refuse(PhraseErrorOfEnteringLatitude(language), PointField::kLatitude);
  const auto longitude = ValidateLongitudeText(input.lon);
  if (!longitude) return refuse(PhraseErrorOfEnteringLongitude(language), PointField::kLongitude);
  const QString notFilled = language.Phrase("FieldNotFilled", "Field not filled");
  if (input.id.trimmed().isEmpty()) return refuse(notFilled + " [ID]", PointField::kId);
  // Only the exact zero texts in both fields are refused, so zero latitude with a nonzero
  // longitude passes.
  if (*latitude == "00*00.00" && *longitude == "000*00.00") {
    return refuse(language.Phrase("ErrorOfEnteringCoordinates", "Error of entering coordinates"),
                  PointField::kHemisphere);
  }
  // Any hemisphere value other than "S" or "W" is stored as N or E.
  const QString lat = (input.ns == "S" ? QStringLiteral("S") : QStringLiteral("N")) + *latitude;
  const QString lon = (input.ew == "W" ? QStringLiteral("W") : QStringLiteral("E")) + *longitude;
  // The identifier is cut and upper-cased before the duplicate query, so the query compares what
  // would be stored.
  const QString id = input.id.toUpper().left(10);
  const QString type = input.type;

  // Duplicates: the same identifier and coordinates, and the same type unless an intersection.
  {
    QSqlQuery query(db.Connection());
    QString message;
    // For intersections the Type condition is dropped, so they clash with a point of any type. The
    // calls differ only by the :type binding, which the shorter statement has no place for.
    const bool anyType = type == kPointTypeIntersection;
    const QString statement =
        QStringLiteral("SELECT Code FROM Punkts WHERE ID = :id AND LAT = :lat AND LON = :lon") +
        (anyType ? QString() : QStringLiteral(" AND Type = :type"));
    const bool ran =
        anyType ? db.Exec(query, statement, {{":id", id}, {":lat", lat}, {":lon", lon}}, &message)
                : db.Exec(query, statement,
                          {{":id", id}, {":lat", lat}, {":lon", lon}, {":type", type}}, &message);
    if (!ran) {
      return refuse(DbErrorText(PhraseErrorQueryOpen(language), "Punkts", message),
                    PointField::kNone);
    }
    int count = 0;
    bool other = false;
    while (query.next()) {
      ++count;
      if (query.value(0).toLongLong() != input.code) other = true;
    }
    // Example: editing point 7 with one match of code 7 passes. One match of code 9, any match
    // while adding (code 0), or any two matches are refused.
    if (count >= 2 || (count == 1 && (input.code == 0 || other))) {
      return refuse(language.Phrase("PointAlreadyExists", "Point already exists"),
                    PointField::kHemisphere);
    }
  }

  // The variation: by hand, or from the grid file; a file that cannot give it stores nothing.
  double variation = 0;
  if (input.handVariation) {
    variation = StoredVariation(*input.handVariation);
  } else {
    // Reads the variation at the final hemisphere-prefixed coordinates. A failed read refuses the
    // save and appends the grid path to the message.
    const auto fromGrid = MagVarFromBgl(input.magVarPath, lat, lon);
    if (!fromGrid) {
      return refuse(
          language.Phrase("MagDecFileNotFound", "The file of the magnetic declensions not found") +
              QStringLiteral("\n\r") + input.magVarPath,
          PointField::kNone);
    }
    variation = StoredVariation(*fromGrid);
  }

  QString message;
  // Names the table of the last step begun, so a failure reports Punkts, Routes or Runways.
  QString dataSet = QStringLiteral("Punkts");
  qint64 code = input.code;
  const bool saved = db.InTransaction(
      [&](QString* failure) {
        bool changed = false;
        // For an edit, the stored row is reread inside the transaction, and a row deleted
        // meanwhile aborts the save.
        if (code != 0) {
          QSqlQuery old(db.Connection());
          if (!db.Exec(old, "SELECT MS, LAT, LON FROM Punkts WHERE Code = :code", {{":code", code}},
                       failure)) {
            return false;
          }
          if (!old.next()) {
            *failure = QStringLiteral("the point is no longer in the database");
            return false;
          }
          // The stored variation is rounded the same way before comparing, so only differences at
          // 0.1 count.
          changed = StoredVariation(old.value(0).toDouble()) != variation ||
                    CommaToDot(old.value(1).toString()) != lat ||
                    CommaToDot(old.value(2).toString()) != lon;
        }
        // 1 marks a hand-entered variation, 0 one from the grid file.
        const qint64 fhms = input.handVariation ? 1 : 0;
        const QString name = input.name.left(50);
        if (code == 0) {
          if (!db.Exec("INSERT INTO Punkts (Type, LAT, LON, MS, FHMS, ID, Name, Freq) "
                       "VALUES (:type, :lat, :lon, :ms, :fhms, :id, :name, :freq)",
                       {{":type", type},
                        {":lat", lat},
                        {":lon", lon},
                        {":ms", variation},
                        {":fhms", fhms},
                        {":id", id},
                        {":name", name},
                        {":freq", input.freq}},
                       failure)) {
            return false;
          }
          // Read on the same connection straight after the INSERT, so it gives this row's code.
          code = db.LastInsertCode();
        } else if (!db.Exec("UPDATE Punkts SET Type = :type, LAT = :lat, LON = :lon, MS = :ms, "
                            "FHMS = :fhms, ID = :id, Name = :name, Freq = :freq "
                            "WHERE Code = :code",
                            {{":type", type},
                             {":lat", lat},
                             {":lon", lon},
                             {":ms", variation},
                             {":fhms", fhms},
                             {":id", id},
                             {":name", name},
                             {":freq", input.freq},
                             {":code", code}},
                            failure)) {
          return false;
        }
        // Renaming or retyping leaves FCalc alone. Only routes whose Points rows refer to this
        // code are cleared.
        if (changed) {
          dataSet = QStringLiteral("Routes");
          if (!db.Exec("UPDATE Routes SET FCalc = 0 WHERE Code IN "
                       "(SELECT Route FROM Points WHERE Punkt = :code)",
                       {{":code", code}}, failure)) {
            return false;
          }
        }
        // Any save of a non-airport deletes its runways, so turning an airport into another type
        // drops them in the same transaction.
        if (type != kPointTypeAirport) {
          dataSet = QStringLiteral("Runways");
          if (!db.Exec("DELETE FROM Runways WHERE AP = :code", {{":code", code}}, failure)) {
            return false;
          }
        }
        return true;
      },
      &message);
  if (!saved)
    return refuse(DbErrorText(PhraseErrorSavingRecord(language), dataSet, message),
                  PointField::kNone);
  outcome.ok = true;
  outcome.code = code;
  return outcome;
}

// Yields one name per Points row, so a route holding the point twice appears twice. names is
// cleared only after the query succeeds.
bool RoutesUsingPoint(const RouteDb& db, qint64 code, QStringList* names, QString* error) {
  QSqlQuery query(db.Connection());
  if (!db.Exec(query,
               "SELECT Points.Punkt, Points.Route, Routes.Name FROM Points "
               "JOIN Routes ON Routes.Code = Points.Route WHERE Points.Punkt = :code "
               "ORDER BY Points.Route",
               {{":code", code}}, error)) {
    return false;
  }
  names->clear();
  while (query.next()) names->append(query.value(2).toString());
  return true;
}

QString PointInUseText(const Language& language, const QStringList& names) {
  QString text =
      language.Phrase("PointDeletingImpossible", "Deleting impossible, point there is in route") +
      QStringLiteral(":\n\r");
  // Example: 12 names give the phrase, the first name and "...". The cut to 255 characters comes
  // last and may end mid-name.
  if (names.size() > 10) {
    text += QStringLiteral("\r\n") + names.front() + QStringLiteral("\n\r...");
  } else {
    for (const QString& name : names) text += QStringLiteral("\r\n") + name;
  }
  return text.left(255);
}

bool DeletePoint(const RouteDb& db, const Language& language, qint64 code, QString* error) {
  QString message;
  const bool ok = db.InTransaction(
      [&](QString* failure) {
        // The chain stops at the first failing statement; its message stays in failure and all
        // three are rolled back.
        return db.Exec("DELETE FROM Runways WHERE AP = :code", {{":code", code}}, failure) &&
               db.Exec("DELETE FROM GOPunkts WHERE AP = :code", {{":code", code}}, failure) &&
               db.Exec("DELETE FROM Punkts WHERE Code = :code", {{":code", code}}, failure);
      },
      &message);
  if (!ok && error) {
    *error = PhraseErrorRemoving(language) + QStringLiteral("\r\n") + message;
  }
  return ok;
}

}  // namespace plotwise
