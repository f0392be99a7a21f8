// The MO report's data: what the template "pgo.fr3" in the program folder is filled from. The
// data set FRDBGO holds every row of GOCalc; the variables Airport (the airport's ID, two blanks
// and its name), Header01, ForAirport and Point are plain text, escaped when printed.
#pragma once

#include <QString>

#include "data/routedb.h"
#include "main/language.h"
#include "report/reporttemplate.h"

namespace plotwise {

inline constexpr char kMoReportTemplate[] = "pgo.fr3";

struct MoReportOutcome {
  bool ok = false;
  QString error;  // "Error of query opening pgo.fr3", CR LF and the message
  ReportData data;
};

MoReportOutcome MoReportData(const RouteDb& db, const Language& language, qint64 airport);

// "Error of query opening pgo.fr3", CR LF and the message.
QString MoReportError(const Language& language, const QString& message);

}  // namespace plotwise
