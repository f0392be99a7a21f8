/*
 * Reads and writes simulator flight plans, which are INI-style files. ImportPln checks the file's
 * size and its waypoint count, taken from the last line. It then adds the route, and in one
 * transaction parses each waypoint, finds or adds its Punkts row and inserts the Points row.
 * ExportPln reads the route's header and points and builds the whole text in memory, then writes
 * the file in one step. The helpers convert coordinates, altitudes and point types between the
 * plan's forms and the database's texts.
 */
#include "export/flightplan.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <limits>
#include <optional>

#include "data/coords.h"
#include "data/magvar.h"
#include "main/inifile.h"
#include "main/textcodec.h"
#include "main/wholefile.h"

namespace plotwise {
namespace {

// Exported plans end each line with CR LF.
constexpr char kCrLf[] = "\r\n";

// The route's points with what a plan needs of them, in route order.
constexpr char kPlanPoints[] =
    "SELECT Points.Code, Points.Number, Points.Route, Punkts.ID, Punkts.Type, Punkts.LAT, "
    "Punkts.LON, Punkts.H "
    "FROM Points INNER JOIN Punkts ON Points.Punkt = Punkts.Code "
    "WHERE Points.Route = :route "
    "ORDER BY Points.Number";

// Each phrase is looked up with an English fallback. The first two end in a space so the file name
// can follow directly.
QString PhraseErrorOfReadingTheFile(const Language& l) {
  return l.Phrase("ErrorOfReadingTheFile", "Error of reading the file ");
}
QString PhraseWrongFormatOfTheFile(const Language& l) {
  return l.Phrase("WrongFormatOfTheFile", "Wrong format of the file ");
}
QString PhraseErrorOfSavingToFile(const Language& l) {
  return l.Phrase("ErrorOfSavingToFile", "Error of saving to file");
}

// A plan's coordinate as a coordinate text, when it gives a valid one: hemisphere letter, then
// degrees, minutes and hundredths within their limits, nothing else.
std::optional<QString> PlanCoordinate(const QString& field, bool latitude) {
  const QString text = latitude ? PlnLatitudeToText(field) : PlnLongitudeToText(field);
  // Anything shorter than a hemisphere letter plus one character is refused.
  if (text.size() < 2) return std::nullopt;
  const QChar hemisphere = text.front().toUpper();
  const bool letterOk = latitude ? (hemisphere == u'N' || hemisphere == u'S')
                                 : (hemisphere == u'E' || hemisphere == u'W');
  if (!letterOk) return std::nullopt;
  const QString body = text.mid(1);
  const std::optional<QString> valid =
      latitude ? ValidateLatitudeText(body) : ValidateLongitudeText(body);
  // The body must already be in the validated form. If validation would change it, the field is
  // refused.
  if (!valid || *valid != body) return std::nullopt;
  return text;
}

// Decided by the kind's first letter, case-sensitive. Anything else, including an empty kind,
// becomes Intersection.
QString TypeOfKind(const QString& kind) {
  if (kind.startsWith(u'A')) return QStringLiteral("Airport");
  if (kind.startsWith(u'N')) return QStringLiteral("NDB");
  if (kind.startsWith(u'V')) return QStringLiteral("VOR");
  return QStringLiteral("Intersection");
}

// A plan coordinate written from a coordinate text: "N55*58.33" -> "N55* 58.33'".
QString PlanLatitude(const QString& lat) {
  // A decimal comma becomes a point, and the minutes' apostrophe is appended.
  return SpaceAfterDegreeMark(lat).replace(u',', u'.') + u'\'';
}
QString PlanLongitude(const QString& lon) {
  return DropLongitudeLeadingZero(SpaceAfterDegreeMark(lon)).replace(u',', u'.') + u'\'';
}

// The whole number nearest x (halves to even), when it is one the integers hold.
std::optional<int> WholeNumber(double x) {
  const double rounded = R(x);
  // Non-finite values and values outside the int range give no number, so the cast below never
  // overflows.
  if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min() ||
      rounded > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(rounded);
}

// The cruising altitude in whole feet for a flight level stored in whole metres. A level in whole
// hundreds of feet, as plans and pilots give it, is stored as the nearest metre (33000 ft as
// 10058 m) and goes back as that hundred, not as the metres' nearest foot (32999 ft); any other
// level goes as its nearest foot. Either reads back as the same metres.
std::optional<int> CruisingAltitudeFeet(double metres) {
  const std::optional<int> feet = WholeNumber(metres * kFeetPerMetreForPlans);
  if (!feet) return std::nullopt;
  // The nearest hundred feet is used only if it converts back to exactly the stored metres, as
  // 33000 does for 10058. Otherwise the nearest foot is kept. A level of 0 stays 0.
  const double hundreds = std::round(*feet / 100.0) * 100.0;
  if (R(hundreds / kFeetPerMetreForPlans) == metres) return static_cast<int>(hundreds);
  return feet;
}

}  // namespace

// Decodes the whole file, splits it at LF and strips any CR, then returns the last line that is
// not blank, untrimmed. Returns an empty string when the file cannot be opened or has no such
// line.
QString PlanLastLine(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = DecodeTextFile(file.readAll()).split(u'\n');
  for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
    QString line = *it;
    if (line.endsWith(u'\r')) line.chop(1);
    if (!line.trimmed().isEmpty()) return line;
  }
  return {};
}

// Takes the number between the first dot of the key and the '=': "waypoint.12=..." gives 12.
// Returns -1 when there is no '=', no dot, no number or a negative one. The result is right only
// when the last non-blank line is the highest waypoint.
int LastWaypointNumber(const QString& fileName) {
  const QString line = PlanLastLine(fileName);
  const qsizetype equals = line.indexOf(u'=');
  if (equals < 0) return -1;
  const QString key = line.left(equals);
  const qsizetype dot = key.indexOf(u'.');
  if (dot < 0) return -1;
  bool ok = false;
  const int number = key.mid(dot + 1).trimmed().toInt(&ok, 10);
  return ok && number >= 0 ? number : -1;
}

// Empty fields on the last line mark the long form. ImportPln then drops the first three fields of
// every waypoint value.
bool HasLeadingEmptyFields(const QString& fileName) {
  return PlanLastLine(fileName).contains(QStringLiteral(", ,"));
}

// For example, "UUEE" and "USSS" give "UUEE to USSS (by Plotwise).PLN".
QString ProposedPlanName(const QString& depAirport, const QString& destAirport) {
  return SafeFileNamePart(depAirport) + QStringLiteral(" to ") + SafeFileNamePart(destAirport) +
         QStringLiteral(" (by Plotwise).PLN");
}

bool ParsePlanWaypoint(const QString& value, PlanWaypoint* waypoint, QString* error) {
  // The fields are identifier, kind, latitude, longitude and altitude. A missing field reads as
  // empty and fails the checks that need it.
  const QStringList fields = value.split(u',');
  auto field = [&fields](int i) { return i < fields.size() ? fields[i] : QString(); };
  auto fail = [error](const QString& message) {
    if (error != nullptr) *error = message;
    return false;
  };
  PlanWaypoint w;
  w.id = field(0);
  while (!w.id.isEmpty() && w.id.front().isSpace()) w.id.remove(0, 1);
  if (w.id.trimmed().isEmpty()) return fail(QStringLiteral("the identifier is empty"));
  w.type = TypeOfKind(field(1).trimmed());
  const std::optional<QString> lat = PlanCoordinate(field(2), true);
  if (!lat) {
    return fail(QStringLiteral("'%1' is not a valid latitude").arg(field(2).trimmed()));
  }
  const std::optional<QString> lon = PlanCoordinate(field(3), false);
  if (!lon) {
    return fail(QStringLiteral("'%1' is not a valid longitude").arg(field(3).trimmed()));
  }
  w.lat = *lat;
  w.lon = *lon;
  // Every '+' is removed, so "+000192.00" reads as 192.
  const QString altitude = field(4).remove(u'+').trimmed();
  bool ok = false;
  w.altitude = altitude.toDouble(&ok);
  if (!ok || !std::isfinite(w.altitude)) {
    return fail(QStringLiteral("'%1' is not a valid altitude").arg(field(4).trimmed()));
  }
  *waypoint = w;
  return true;
}

bool PlanWaypointValue(const QString& id, const QString& type, const QString& lat,
                       const QString& lon, const QVariant& elevation, QString* value,
                       QString* error) {
  QString altitude = QStringLiteral("+000000.00");
  // A null or zero H writes "+000000.00". Any other H is rounded to a whole number and written as
  // stored, which is the same number ImportPln stores in H.
  if (!elevation.isNull() && elevation.toDouble() != 0.0) {
    const std::optional<int> feet = WholeNumber(elevation.toDouble());
    if (!feet) {
      if (error != nullptr) {
        *error = QStringLiteral("The elevation of %1 cannot be written: %2")
                     .arg(id, elevation.toString());
      }
      return false;
    }
    altitude = FormatPlnAltitude(*feet);
  }
  // The kind is the first letter of the type ("A" for Airport); an empty type writes "I".
  const QString kind = type.isEmpty() ? QStringLiteral("I") : type.left(1);
  *value = id + QStringLiteral(", ") + kind + QStringLiteral(", ") + PlanLatitude(lat) +
           QStringLiteral(", ") + PlanLongitude(lon) + QStringLiteral(", ") + altitude +
           QStringLiteral(", ");
  return true;
}

PlanImport ImportPln(const RouteDb& db, const Language& language, const QString& magVarPath,
                     const QString& fileName) {
  // Nothing is written before the size and count checks. After AddRoute, however, the returns for
  // an unreadable or one-waypoint plan leave the new route in place without points, and so does a
  // failed transaction, because the route is added outside it.
  PlanImport result;
  const QString shortName = QFileInfo(fileName).fileName();
  const qint64 bytes = QFileInfo(fileName).size();
  if (bytes > kMaxPlanBytes) {
    result.message = PhraseErrorOfReadingTheFile(language) + shortName +
                     QStringLiteral("\r\nThe plan is %1 bytes long; a flight plan is at most %2 "
                                    "bytes (16 MB)")
                         .arg(bytes)
                         .arg(kMaxPlanBytes);
    return result;
  }
  const int last = LastWaypointNumber(fileName);
  // Waypoints are numbered from 0, so the count is last + 1. The cast keeps that sum from
  // overflowing int.
  if (last >= kMaxPlanWaypoints) {
    result.message = PhraseErrorOfReadingTheFile(language) + shortName +
                     QStringLiteral("\r\nThe plan has %1 waypoints; a flight plan has at most %2")
                         .arg(static_cast<qint64>(last) + 1)
                         .arg(kMaxPlanWaypoints);
    return result;
  }
  const IniFile plan = IniFile::Load(fileName);
  const int altitude = plan.IntValue(kPlanSection, "cruising_altitude", 0);
  const QString departure = plan.Value(kPlanSection, "departure_id", QString());
  const QString destination = plan.Value(kPlanSection, "destination_id", QString());

  NewRoute route;
  route.name = QFileInfo(fileName).completeBaseName();
  // The plan's cruising altitude in feet is stored as the nearest whole metre.
  route.flightLevel = static_cast<int>(R(altitude / kFeetPerMetreForPlans));
  route.depAirport = FieldBeforeComma(departure);
  route.destAirport = FieldBeforeComma(destination);
  route.depId = departure;
  route.destId = destination;
  QString error;
  result.route = AddRoute(db, route, &error);
  if (result.route < 0) {
    result.message = DbErrorText(PhraseErrorSavingRecord(language), "Routes", error);
    return result;
  }

  // -1 means the last line held no waypoint number. 0 means the plan's only waypoint is
  // waypoint.0, which is refused as a wrong format.
  if (last < 0) {
    result.message = PhraseErrorOfReadingTheFile(language) + shortName;
    return result;
  }
  if (last == 0) {
    result.message = PhraseWrongFormatOfTheFile(language) + shortName;
    return result;
  }
  const bool longForm = HasLeadingEmptyFields(fileName);

  // The box text of the first failure; the transaction's own failures are the database's.
  QString box;
  auto readError = [&](const QString& message) {
    box = PhraseErrorOfReadingTheFile(language) + shortName + QStringLiteral("\r\n") + message;
    return false;
  };
  const bool ok = db.InTransaction(
      [&](QString* failure) {
        // Keys run from waypoint.0 to the last one, and each is stored as Number k + 1, so the
        // points are numbered 1 to last + 1. A missing key aborts the whole transaction.
        for (int k = 0; k <= last; ++k) {
          const QString key = QStringLiteral("waypoint.%1").arg(k);
          if (!plan.HasKey(kPlanSection, key))
            return readError(key + QStringLiteral(" is missing"));
          const QString value = plan.Value(kPlanSection, key, QString());
          PlanWaypoint w;
          QString why;
          // The form is judged once, from the last line, and applies to every waypoint.
          if (!ParsePlanWaypoint(longForm ? DropLeadingFields(value, 3) : value, &w, &why)) {
            return readError(key + QStringLiteral(": ") + why);
          }
          // The grid is read for every waypoint, but the variation is stored as MS only when a new
          // Punkts row is added.
          const std::optional<double> variation = MagVarFromBgl(magVarPath, w.lat, w.lon);
          if (!variation) {
            return readError(key + QStringLiteral(": the magnetic variation at %1 %2 cannot be "
                                                  "read from %3")
                                       .arg(w.lat, w.lon, magVarPath));
          }

          QSqlQuery find(db.Connection());
          // Airports match on ID and type alone. Other points must also match the LAT and LON
          // texts, so same-named points at different places become separate rows. The lowest Code
          // wins when several match.
          const bool airport = w.type == u"Airport";
          const bool found =
              airport
                  ? db.Exec(find,
                            "SELECT Code FROM Punkts WHERE ID = :id AND Type = :type "
                            "ORDER BY Code LIMIT 1",
                            {{":id", w.id}, {":type", w.type}}, failure)
                  : db.Exec(find,
                            "SELECT Code FROM Punkts WHERE ID = :id AND Type = :type "
                            "AND LAT = :lat AND LON = :lon ORDER BY Code LIMIT 1",
                            {{":id", w.id}, {":type", w.type}, {":lat", w.lat}, {":lon", w.lon}},
                            failure);
          // failure already holds the database's message; box turns it into the text of the final
          // box.
          if (!found) {
            box = DbErrorText(PhraseErrorQueryOpen(language), "Punkts", *failure);
            return false;
          }
          qint64 punkt = -1;
          if (find.next()) {
            punkt = find.value(0).toLongLong();
          } else {
            QSqlQuery add(db.Connection());
            if (!db.Exec(add,
                         "INSERT INTO Punkts (ID, Type, LAT, LON, MS, H) "
                         "VALUES (:id, :type, :lat, :lon, :ms, :h)",
                         {{":id", w.id},
                          {":type", w.type},
                          {":lat", w.lat},
                          {":lon", w.lon},
                          {":ms", *variation},
                          {":h", w.altitude}},
                         failure)) {
              box = DbErrorText(PhraseErrorSavingRecord(language), "Punkts", *failure);
              return false;
            }
            punkt = add.lastInsertId().toLongLong();
          }
          if (!db.Exec("INSERT INTO Points (Route, Number, Punkt) VALUES (:route, :number, :punkt)",
                       {{":route", result.route}, {":number", k + 1}, {":punkt", punkt}},
                       failure)) {
            box = DbErrorText(PhraseErrorSavingRecord(language), "Points", *failure);
            return false;
          }
        }
        return true;
      },
      &error);
  // An empty box means the failure came from starting or committing the transaction, not from a
  // waypoint step.
  if (!ok) {
    // A failed commit or a failed start of the transaction leaves no box text of its own.
    result.message =
        box.isEmpty() ? DbErrorText(PhraseErrorSavingRecord(language), "Points", error) : box;
    return result;
  }
  result.ok = true;
  return result;
}

// The header must exist first, and a NULL FL exports as altitude 0. Nothing touches fileName until
// the whole text is built.
ExchangeOutcome ExportPln(const RouteDb& db, const Language& language, qint64 route,
                          const QString& fileName) {
  ExchangeOutcome outcome;
  auto saveError = [&](const QString& message) {
    outcome.message = PhraseErrorOfSavingToFile(language) + QStringLiteral("\r\n") + message;
    return outcome;
  };
  QString error;
  QSqlQuery header(db.Connection());
  if (!db.Exec(header, "SELECT AP_V, AP_P, FL, Dep_ID, Dest_ID FROM Routes WHERE Code = :route",
               {{":route", route}}, &error)) {
    return saveError(error);
  }
  if (!header.next()) return saveError(QStringLiteral("The route is not in the database"));
  const QString depAirport = header.value(0).toString();
  const QString destAirport = header.value(1).toString();
  const std::optional<int> feet =
      CruisingAltitudeFeet(header.value(2).isNull() ? 0.0 : header.value(2).toDouble());
  if (!feet) return saveError(QStringLiteral("The flight level cannot be written"));

  QString text = QStringLiteral("[flightplan]") + kCrLf;
  auto line = [&text](const QString& key, const QString& value) {
    text += key + u'=' + value + kCrLf;
  };
  // AP_V is the departure and AP_P the destination: "UUEE" and "USSS" give the title "UUEE to
  // USSS" and the description "UUEE, USSS".
  line("title", depAirport + QStringLiteral(" to ") + destAirport);
  line("description", depAirport + QStringLiteral(", ") + destAirport);
  line("type", "VFR");
  line("routetype", "1");
  line("cruising_altitude", QString::number(*feet));
  line("departure_id", header.value(3).toString());
  line("destination_id", header.value(4).toString());

  QSqlQuery points(db.Connection());
  if (!db.Exec(points, kPlanPoints, {{":route", route}}, &error)) return saveError(error);
  int k = 0;
  while (points.next()) {
    QString value;
    if (!PlanWaypointValue(points.value(3).toString(), points.value(4).toString(),
                           points.value(5).toString(), points.value(6).toString(), points.value(7),
                           &value, &error)) {
      return saveError(error);
    }
    // Waypoints are numbered from 0 in route order, whatever the gaps in Points.Number.
    line(QStringLiteral("waypoint.%1").arg(k++), value);
  }
  // A route without points gives the query-open error under "Routes", with no database message.
  if (k == 0) {
    outcome.message = DbErrorText(PhraseErrorQueryOpen(language), "Routes", QString());
    return outcome;
  }
  // The text is written as UTF-8.
  if (!WriteFileWhole(fileName, text.toUtf8(), &error)) return saveError(error);
  outcome.ok = true;
  return outcome;
}

}  // namespace plotwise
