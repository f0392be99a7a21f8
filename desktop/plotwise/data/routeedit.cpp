/*
 * Carries out the route editor's changes to Routes and Points, each as one transaction built with
 * the local Edit helper. Each public function makes an Edit and passes Run a body that chains
 * Edit::Exec calls. It gets back an EditOutcome with ok, the box text on failure and, for inserts,
 * the new row's code. Edit records each statement's phrase and data set before running it, so the
 * failure text matches the statement that failed. Point edits clear the route's FCalc in the same
 * transaction unless they change nothing.
 */
#include "data/routeedit.h"

#include <QSqlQuery>

#include "data/coords.h"

namespace plotwise {
namespace {

// A null of type Int, bound where a statement sets a column to NULL, as RSBN in ClearPointBeacon.
QVariant NullInt() { return QVariant(QMetaType(QMetaType::Int)); }

// The statements of one edit, run in one transaction. Each statement names the phrase and the
// data set of the box its failure shows; a failed commit shows the last statement's.
class Edit {
 public:
  Edit(const RouteDb& db, const Language& language) : db_(db), language_(language) {}

  // Recording happens before the statement runs, so Run reports the one that failed, or after a
  // failed commit the last one run.
  bool Exec(QSqlQuery& query, const QString& phrase, const char* dataSet, const QString& statement,
            Bindings bindings, QString* failure) {
    phrase_ = phrase;
    dataSet_ = dataSet;
    return db_.Exec(query, statement, bindings, failure);
  }
  bool Exec(const QString& phrase, const char* dataSet, const QString& statement, Bindings bindings,
            QString* failure) {
    QSqlQuery query(db_.Connection());
    return Exec(query, phrase, dataSet, statement, bindings, failure);
  }
  bool ClearCalculated(qint64 route, QString* failure) {
    return Exec(PhraseErrorSavingRecord(language_), "Routes",
                "UPDATE Routes SET FCalc = 0 WHERE Code = :route", {{":route", route}}, failure);
  }

  EditOutcome Run(const std::function<bool(QString* failure)>& body) {
    EditOutcome outcome;
    QString message;
    outcome.ok = db_.InTransaction(body, &message);
    if (!outcome.ok) {
      // A fresh Edit has an empty phrase, so a failure before any Exec, such as at BEGIN, shows
      // the saving-record phrase with no data set.
      outcome.error = DbErrorText(phrase_.isEmpty() ? PhraseErrorSavingRecord(language_) : phrase_,
                                  dataSet_, message);
    }
    return outcome;
  }

  QSqlDatabase Connection() const { return db_.Connection(); }

 private:
  const RouteDb& db_;
  const Language& language_;
  QString phrase_;
  QString dataSet_;
};

}  // namespace

EditOutcome SaveRouteHeader(const RouteDb& db, const Language& language, qint64 route,
                            const QString& name, int flightLevel) {
  Edit edit(db, language);
  return edit.Run([&](QString* failure) {
    return edit.Exec(
        PhraseErrorSavingRecord(language), "Routes",
        "UPDATE Routes SET Name = :name, FL = :fl WHERE Code = :route",
        {{":name", ApostropheToBackquote(name)}, {":fl", flightLevel}, {":route", route}}, failure);
  });
}

EditOutcome AddRoutePoint(const RouteDb& db, const Language& language, qint64 route,
                          int afterNumber, qint64 punkt) {
  Edit edit(db, language);
  qint64 code = 0;
  EditOutcome outcome = edit.Run([&](QString* failure) {
    // Later points move up first, freeing afterNumber + 1. Example: numbers 1,2,3 with afterNumber
    // 1 become 1,3,4, and the new point takes 2. afterNumber 0 puts it first.
    if (!edit.Exec(PhraseErrorQueryOpen(language), "Points",
                   "UPDATE Points SET Number = Number + 1 WHERE Route = :route AND Number > :n",
                   {{":route", route}, {":n", afterNumber}}, failure)) {
      return false;
    }
    QSqlQuery insert(edit.Connection());
    if (!edit.Exec(insert, PhraseErrorSavingRecord(language), "Points",
                   "INSERT INTO Points (Route, Number, Punkt) VALUES (:route, :number, :punkt)",
                   {{":route", route}, {":number", afterNumber + 1}, {":punkt", punkt}}, failure)) {
      return false;
    }
    // Taken from the insert query; copied to the outcome only after a commit.
    code = insert.lastInsertId().toLongLong();
    return edit.ClearCalculated(route, failure);
  });
  if (outcome.ok) outcome.code = code;
  return outcome;
}

EditOutcome ChangeRoutePoint(const RouteDb& db, const Language& language, qint64 route,
                             qint64 point, qint64 punkt) {
  Edit edit(db, language);
  return edit.Run([&](QString* failure) {
    // MPU, S, RSBN and Dm are cleared with the point change. The Route condition leaves other
    // routes' points untouched, and FCalc is cleared even if no row matched.
    return edit.Exec(PhraseErrorSavingRecord(language), "Points",
                     "UPDATE Points SET Punkt = :punkt, MPU = NULL, S = NULL, RSBN = NULL, "
                     "Dm = NULL WHERE Code = :point AND Route = :route",
                     {{":punkt", punkt}, {":point", point}, {":route", route}}, failure) &&
           edit.ClearCalculated(route, failure);
  });
}

EditOutcome DeleteRoutePoint(const RouteDb& db, const Language& language, qint64 route,
                             qint64 point) {
  Edit edit(db, language);
  return edit.Run([&](QString* failure) {
    QSqlQuery number(edit.Connection());
    if (!edit.Exec(number, PhraseErrorQueryOpen(language), "Points",
                   "SELECT Number FROM Points WHERE Code = :point AND Route = :route",
                   {{":point", point}, {":route", route}}, failure)) {
      return false;
    }
    // A missing point commits an empty transaction with ok true and FCalc unchanged.
    if (!number.next()) return true;  // already gone: nothing to renumber
    const int n = number.value(0).toInt();
    // Releases the select's result before the connection runs the delete.
    number.finish();
    // Delete, then close the gap: removing number 2 of 1..4 turns 3 and 4 into 2 and 3.
    return edit.Exec(PhraseErrorQueryOpen(language), "Points",
                     "DELETE FROM Points WHERE Code = :point", {{":point", point}}, failure) &&
           edit.Exec(PhraseErrorQueryOpen(language), "Points",
                     "UPDATE Points SET Number = Number - 1 WHERE Route = :route AND Number > :n",
                     {{":route", route}, {":n", n}}, failure) &&
           edit.ClearCalculated(route, failure);
  });
}

EditOutcome SetPointBeacon(const RouteDb& db, const Language& language, qint64 route, qint64 point,
                           qint64 beacon) {
  Edit edit(db, language);
  return edit.Run([&](QString* failure) {
    QSqlQuery previous(edit.Connection());
    if (!edit.Exec(previous, PhraseErrorQueryOpen(language), "Points",
                   "SELECT RSBN FROM Points WHERE Code = :point AND Route = :route",
                   {{":point", point}, {":route", route}}, failure)) {
      return false;
    }
    // True only for an existing non-null RSBN equal to beacon; a missing row or a null counts as a
    // change.
    const bool same =
        previous.next() && !previous.value(0).isNull() && previous.value(0).toLongLong() == beacon;
    previous.finish();
    if (!edit.Exec(PhraseErrorQueryOpen(language), "Points",
                   "UPDATE Points SET RSBN = :beacon WHERE Code = :point AND Route = :route",
                   {{":beacon", beacon}, {":point", point}, {":route", route}}, failure)) {
      return false;
    }
    // An unchanged beacon is still rewritten, but FCalc is left as it is.
    return same || edit.ClearCalculated(route, failure);
  });
}

EditOutcome ClearPointBeacon(const RouteDb& db, const Language& language, qint64 route,
                             qint64 point) {
  Edit edit(db, language);
  return edit.Run([&](QString* failure) {
    // FCalc is cleared even when RSBN was already null.
    return edit.Exec(PhraseErrorQueryOpen(language), "Points",
                     "UPDATE Points SET RSBN = :none WHERE Code = :point AND Route = :route",
                     {{":none", NullInt()}, {":point", point}, {":route", route}}, failure) &&
           edit.ClearCalculated(route, failure);
  });
}

QString AirportPlanLine(const Airport& airport) {
  // A null elevation is written as 0.
  const double elevation = airport.elevation.isNull() ? 0.0 : airport.elevation.toDouble();
  // Joins the id, both coordinates and FormatPlnElevation's text with ", ", with an apostrophe
  // after each coordinate.
  return airport.id + QStringLiteral(", ") + SpaceAfterDegreeMark(airport.lat) +
         QStringLiteral("', ") + DropLongitudeLeadingZero(SpaceAfterDegreeMark(airport.lon)) +
         QStringLiteral("', ") + FormatPlnElevation(elevation);
}

EditOutcome CreateRouteBetween(const RouteDb& db, const Language& language,
                               const Airport& departure, const Airport& destination) {
  Edit edit(db, language);
  qint64 code = 0;
  EditOutcome outcome = edit.Run([&](QString* failure) {
    const QString phrase = PhraseErrorSavingRecord(language);
    QSqlQuery route(edit.Connection());
    // The route starts not calculated and named "departure - destination". The airport ids go in
    // AP_V and AP_P, their plan lines in Dep_ID and Dest_ID.
    if (!edit.Exec(route, phrase, "Routes",
                   "INSERT INTO Routes (Name, AP_V, AP_P, Dep_ID, Dest_ID, FCalc) "
                   "VALUES (:name, :apv, :app, :dep, :dest, 0)",
                   {{":name", ApostropheToBackquote(departure.name + QStringLiteral(" - ") +
                                                    destination.name)},
                    {":apv", departure.id},
                    {":app", destination.id},
                    {":dep", AirportPlanLine(departure)},
                    {":dest", AirportPlanLine(destination)}},
                   failure)) {
      return false;
    }
    code = route.lastInsertId().toLongLong();
    const char* insertPoint =
        "INSERT INTO Points (Route, Number, Punkt) VALUES (:route, :number, :punkt)";
    // The airports become points 1 and 2. Their failures report data set Routes, like the route
    // insert.
    return edit.Exec(phrase, "Routes", insertPoint,
                     {{":route", code}, {":number", 1}, {":punkt", departure.code}}, failure) &&
           edit.Exec(phrase, "Routes", insertPoint,
                     {{":route", code}, {":number", 2}, {":punkt", destination.code}}, failure);
  });
  if (outcome.ok) outcome.code = code;
  return outcome;
}

}  // namespace plotwise
