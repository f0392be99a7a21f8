/*
 * Fills the MO report template's data from the database and the language file. The query
 * sql::kQPGO is copied into the data set FRDBGO as column names plus rows of values in the same
 * order. The airport is then looked up by its code, and three captions are read with English
 * fallbacks. A failing query returns at once with only the error set, so ok is true only after
 * both queries succeed.
 */
#include "report/moreport.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "data/statements.h"

namespace plotwise {

QString MoReportError(const Language& language, const QString& message) {
  return PhraseErrorQueryOpen(language) + QStringLiteral(" ") + kMoReportTemplate +
         QStringLiteral("\r\n") + message;
}

MoReportOutcome MoReportData(const RouteDb& db, const Language& language, qint64 airport) {
  MoReportOutcome outcome;
  QString message;
  QSqlQuery rows(db.Connection());
  if (!db.Exec(rows, sql::kQPGO, {}, &message)) {
    outcome.error = MoReportError(language, message);
    return outcome;
  }
  ReportDataSet set;
  const QSqlRecord record = rows.record();
  // Column names come from the record before any row is read, so an empty result still yields
  // named columns.
  for (int i = 0; i < record.count(); ++i) set.columns << record.fieldName(i);
  while (rows.next()) {
    QVariantList values;
    for (int i = 0; i < record.count(); ++i) values << rows.value(i);
    set.rows.push_back(std::move(values));
  }
  outcome.data.dataSets["FRDBGO"] = std::move(set);
  QSqlQuery ap(db.Connection());
  if (!db.Exec(ap, "SELECT ID, Name FROM Punkts WHERE Code = :c", {{":c", airport}}, &message)) {
    outcome.error = MoReportError(language, message);
    return outcome;
  }
  // An unknown code leaves Airport empty rather than failing, and only the first match is used.
  const bool found = ap.next();
  outcome.data.variables["Airport"] =
      found ? ap.value(0).toString() + QStringLiteral("  ") + ap.value(1).toString() : QString();
  const IniFile file = language.Open();
  outcome.data.variables["Header01"] =
      file.Value(kSectionReport, "CalculationForPointsOfMO", "Calculation for points of MO");
  outcome.data.variables["ForAirport"] = file.Value(kSectionReport, "ForAirport", "For airport");
  outcome.data.variables["Point"] = file.Value(kSectionReport, "Point", "Point");
  outcome.ok = true;
  return outcome;
}

}  // namespace plotwise
