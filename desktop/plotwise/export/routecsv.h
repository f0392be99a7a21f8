// The route planner's route of the third aircraft: a comma-separated text file
// "<AP_V>-<AP_P>.dat" in the folder that the setting NADataPath_Pz-33RV names below the simulator
// folder, one line per leg with thirteen fields:
//   desired track (two decimals), 0, 0, 0, length in metres, beacon channel, 5, azimuth x 10,
//   beacon distance x 10, true track x 10, azimuth x 10, beacon distance x 10, "FROM-TO".
// Numbers other than the track are written in the shortest general form with up to 15
// significant digits, "." as the decimal separator whatever the locale.
#pragma once

#include <QSqlRecord>
#include <QString>
#include <vector>

#include "data/routedb.h"
#include "export/exchange.h"
#include "main/language.h"
#include "main/settings.h"

namespace plotwise {

// The line of the leg from `from` to `to` (records of the route points with OZMPU_V, S, Channel,
// Am, Dm, IPU and ID), without its line end. False, with the reason in error, for a beacon
// channel that is not a whole number.
bool RoutePlannerCsvLine(const QSqlRecord& from, const QSqlRecord& to, QString* line,
                         QString* error);

// The folder of the files (simulator folder and NADataPath_Pz-33RV, names matched without regard
// to case) and the file's name in it, the airport identifiers made safe for a file name.
QString RoutePlannerFolder(const Settings& settings);
QString RoutePlannerFileName(const QString& depAirport, const QString& destAirport);

// Writes the calculated route's file, whole (the folder made with its parents when missing): a
// failure leaves an older file as it was.
ExchangeOutcome ExportRoutePlannerCsv(const RouteDb& db, const Language& language,
                                      const Settings& settings, qint64 route);

}  // namespace plotwise
