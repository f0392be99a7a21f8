/*
 * Fills the route report's ReportData from the route database and the current language file. The
 * points query comes first: its rows become the data set FRDB1 and supply both end points'
 * variables (first row departure, last row destination) and the airport codes for the two runway
 * queries. The Routes row then supplies the header variables, and the language file supplies the
 * captions. Every step that fails stores its message in outcome.error and returns at once, so ok
 * is set only after all queries have succeeded.
 */
#include "report/routereport.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "data/statements.h"

namespace plotwise {
namespace {

// A [REPORT] caption: the variable, the key and the English default.
struct Caption {
  const char* variable;
  const char* key;
  const char* english;
};
// Some keys are shared, as VORDMERSBN for both LRSBN and RSBN, so those variables get the same
// text.
constexpr Caption kCaptions[] = {
    {"LRoute", "Route", "Route"},
    {"LDistanceKm", "DistanceKm", "Distance, km."},
    {"LForkDeg", "ForkDeg", "Fork, deg."},
    {"LFLM", "FLM", "FL, m."},
    {"LPoint", "Point", "Point"},
    {"LType", "Type", "Type"},
    {"LFrequency", "Frequency", "Frequency"},
    {"LLat", "Latitude", "Latitude"},
    {"LLon", "Longitude", "Longitude"},
    {"LMD", "MD", "MD"},
    {"LOZMPUv", "OZMPUv", "OZMPUv"},
    {"LOZMPUp", "OZMPUp", "OZMPUp"},
    {"LS", "S", "S"},
    {"LLUR", "LPT", "LPT"},
    {"LPv", "Pv", "Pv"},
    {"LPp", "Pp", "Pp"},
    {"LMPU", "MPU", "MPU"},
    {"LIPU", "IPU", "IPU"},
    {"LRSBN", "VORDMERSBN", "VORDME/RSBN"},
    {"LSm", "Sm", "Sm"},
    {"LZm", "Zm", "Zm"},
    {"LMapAngle", "MapAngle", "Map angle"},
    {"LATarg", "ATarg", "A targ"},
    {"LDTarg", "DTarg", "D targ"},
    {"LSPas", "SPas", "S pas"},
    {"LSRem", "SRem", "S rem"},
    {"DepAirport", "DepAirport", "Dep. airport"},
    {"DestAirport", "DestAirport", "Dest. airport"},
    {"HAP", "HAP", "H a/p"},
    {"ATIS", "ATIS", "ATIS"},
    {"RSBN", "VORDMERSBN", "VORDME/RSBN"},
    {"FLTransition", "FLTransition", "Transition FL"},
    {"HTransition", "HTransition", "Transition H"},
    {"Runway", "Runway", "Runway"},
    {"DPRM", "DPRM", "DPRM"},
    {"BPRM", "BPRM", "BPRM"},
    {"ILS", "ILS", "ILS"},
    {"Course", "MagCourse", "Mag. course"},
    {"RSBNCorrection", "VORDMERSBNCorrection", "VORDME/RSBN correction"},
    {"IZPU", "IZPU", "IZPU"},
    {"m", "M", "m"},
    {"ft", "F", "ft"},
    {"MMHg", "MMHg", "mm Hg"},
    {"InchHg", "InchHg", "\" Hg"},
    {"MHz", "Mhz", "MHz"},
    {"mBar", "MBar", "mBar"},
};

// The column names come from the record before any row is read, so a query without rows still
// gives a data set with its columns. The record's count sets each row's length.
ReportDataSet ReadDataSet(QSqlQuery& query) {
  ReportDataSet set;
  const QSqlRecord record = query.record();
  QStringList names;
  for (int i = 0; i < record.count(); ++i) names << record.fieldName(i);
  set.columns = UniqueColumnNames(names);
  while (query.next()) {
    QVariantList values;
    values.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) values << query.value(i);
    set.rows.push_back(std::move(values));
  }
  return set;
}

// ReportValueText prints Null as nothing, so numeric fields read as Null show "0" instead of an
// empty cell.
QVariant NumberOrZero(const QVariant& value) { return value.isNull() ? QVariant(0) : value; }

// The variables of one end point (prefix "V" departure, "P" destination) from its row of QP.
void SetEndPoint(ReportData& data, const QString& prefix, const ReportDataSet& points, int row) {
  const QVariant id = points.Value(row, "ID");
  const QVariant name = points.Value(row, "Name");
  // For ID "A1", Name "North" this gives "A1  North"; a Null Name gives just "A1". An empty,
  // non-Null Name still adds the two spaces.
  data.variables[prefix + "Name"] =
      name.isNull() ? id.toString() : id.toString() + QStringLiteral("  ") + name.toString();
  data.variables[prefix + "H"] = NumberOrZero(points.Value(row, "H"));
  data.variables[prefix + "ATIS"] = NumberOrZero(points.Value(row, "ATIS"));
  data.variables[prefix + "FLPer"] = NumberOrZero(points.Value(row, "FL_PER"));
  data.variables[prefix + "HPer"] = NumberOrZero(points.Value(row, "H_PER"));
  // Read as text: a Null correction prints as nothing, not as 0.
  data.variables[prefix + "RSBN"] = points.Value(row, "RSBNKorr").toString();
}

}  // namespace

QStringList UniqueColumnNames(const QStringList& names) {
  QStringList unique;
  for (const QString& name : names) {
    QString candidate = name;
    // The counter restarts at 1 for each name and skips any name already taken: "ID", "ID", "ID"
    // become "ID", "ID_1", "ID_2", and "ID", "ID_1", "ID" become "ID", "ID_1", "ID_2".
    for (int n = 1; unique.contains(candidate); ++n) candidate = name + u'_' + QString::number(n);
    unique << candidate;
  }
  return unique;
}

QString RouteReportOpeningError(const Language& language, const QString& message) {
  return language.Phrase("ErrorOfReportOpening", "Error of report opening") + QStringLiteral(" ") +
         kRouteReportTemplate + QStringLiteral("\r\n") + message;
}

RouteReportOutcome RouteReportData(const RouteDb& db, const Language& language, qint64 route) {
  RouteReportOutcome outcome;
  ReportData& data = outcome.data;
  QString error;
  {
    QSqlQuery qp(db.Connection());
    qp.setForwardOnly(true);
    if (!db.Exec(qp, sql::kQP, {{":route", route}}, &error)) {
      outcome.error = DbErrorText(PhraseErrorQueryOpen(language), "DM.QP", error);
      return outcome;
    }
    data.dataSets["FRDB1"] = ReadDataSet(qp);
  }
  // The reference stays valid while FRDB2 and FRDB3 are inserted later, since inserting into a
  // std::map does not move existing elements.
  const ReportDataSet& points = data.dataSets["FRDB1"];
  if (points.rows.empty()) {
    outcome.error = RouteReportOpeningError(language, QStringLiteral("The route has no points"));
    return outcome;
  }
  const int last = static_cast<int>(points.rows.size()) - 1;
  // With a single point, both ends are read from row 0.
  SetEndPoint(data, "P", points, last);
  SetEndPoint(data, "V", points, 0);
  // The departure runways are looked up by the first point's Punkt, and the destination runways by
  // the last point's.
  const std::pair<const char*, int> runways[] = {{"FRDB2", 0}, {"FRDB3", last}};
  for (const auto& [name, row] : runways) {
    QSqlQuery q(db.Connection());
    q.setForwardOnly(true);
    // Unlike the points query, this failure is shown in the report opening box with the database's
    // own message.
    if (!db.Exec(q, sql::kQRunways, {{":ap", points.Value(row, "Punkt")}}, &error)) {
      outcome.error = RouteReportOpeningError(language, error);
      return outcome;
    }
    data.dataSets[name] = ReadDataSet(q);
  }
  {
    QSqlQuery q(db.Connection());
    q.setForwardOnly(true);
    if (!db.Exec(q, "SELECT Name, AP_V, AP_P, S, Vilka, FL FROM Routes WHERE Code = :route",
                 {{":route", route}}, &error)) {
      outcome.error = RouteReportOpeningError(language, error);
      return outcome;
    }
    // No row means the route code matches nothing in Routes.
    if (!q.next()) {
      outcome.error = RouteReportOpeningError(language, QStringLiteral("The route is gone"));
      return outcome;
    }
    data.variables["Name"] = q.value(0).toString();
    data.variables["AP_V"] = q.value(1).toString();
    data.variables["AP_P"] = q.value(2).toString();
    data.variables["SO"] = NumberOrZero(q.value(3));
    data.variables["Vilka"] = NumberOrZero(q.value(4));
    data.variables["FL"] = NumberOrZero(q.value(5));
  }
  // A key missing from the file gives the English default, so every caption variable is always set
  // and no placeholder fails as unknown.
  const IniFile file = language.Open();
  data.variables["TypeV"] = file.Value(kSectionLanguage, "VORDME", "VORDME");
  data.variables["TypeR"] = file.Value(kSectionLanguage, "RSBN", "RSBN");
  for (const Caption& caption : kCaptions) {
    data.variables[caption.variable] = file.Value(kSectionReport, caption.key, caption.english);
  }
  outcome.ok = true;
  return outcome;
}

}  // namespace plotwise
