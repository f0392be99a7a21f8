// The route report's data: what the template "pp.fr3" in the program folder is filled from. The
// data set FRDB1 holds the route's points with every column of QP, FRDB2 and FRDB3 the runways of
// the departure and the destination airport; the variables carry the route's header, both end
// points and every caption in the current language. Read as plain data, every query closed again
// before it returns.
#pragma once

#include <QString>

#include "data/routedb.h"
#include "main/language.h"
#include "report/reporttemplate.h"

namespace plotwise {

inline constexpr char kRouteReportTemplate[] = "pp.fr3";

struct RouteReportOutcome {
  bool ok = false;
  // The box to show on failure: "Error of query opening [DM.QP]" when the points cannot be read,
  // else the report opening box (RouteReportOpeningError).
  QString error;
  ReportData data;
};

// Reads the data of the route's report.
RouteReportOutcome RouteReportData(const RouteDb& db, const Language& language, qint64 route);

// "Error of report opening pp.fr3", CR LF and the message.
QString RouteReportOpeningError(const Language& language, const QString& message);

// The columns of a query as a data set. A name that repeats an earlier column's gets "_1", "_2"
// ... (QP has two ID, Name, Freq, Channel and FVOR columns: the point's or the leg beacon's
// first).
QStringList UniqueColumnNames(const QStringList& names);

}  // namespace plotwise
