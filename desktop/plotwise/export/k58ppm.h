// The K-58 navigation device's waypoint list: its configuration "K58_PPM.CFG" in the folder that
// the setting K58Path names below the simulator folder. Everything up to and including the first
// line that contains "[ppm" is the device's own and stays byte for byte; the waypoints follow,
// one line each ("ppm_01=57*20.00,061*55.00"), numbered 01 to 09, 11 to 19 and so on up to 99
// with an empty line after each group of nine. The configuration found at the first export is
// kept beside it as "K58_PPM.CFG.org", with the configuration's permissions and owner.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "data/routedb.h"
#include "export/exchange.h"
#include "main/language.h"
#include "main/settings.h"

namespace plotwise {

inline constexpr char kK58FileName[] = "K58_PPM.CFG";
inline constexpr char kK58CopySuffix[] = ".org";
inline constexpr int kK58LastNumber = 99;

struct K58Point {
  QString lat;  // coordinate texts, "N57*20.00", "E061*55.00"
  QString lon;
};

// A coordinate as the device reads it: "," as ".", the hemisphere letter dropped and "-" in
// front for the south and the west: "S33*56.00" -> "-33*56.00".
QString K58Coordinate(const QString& text);

// The new configuration: the kept head of the old one, then the waypoints of the route's points
// after the first (the departure), CR LF line ends.
QByteArray K58Configuration(const QByteArray& old, const std::vector<K58Point>& route);

// The folder of the configuration (simulator folder and K58Path, names matched without regard
// to case).
QString K58Folder(const Settings& settings);

// Rewrites the configuration's waypoints from the route, whole: a failure leaves the old file as
// it was.
ExchangeOutcome ExportK58Ppm(const RouteDb& db, const Language& language, const Settings& settings,
                             qint64 route);

}  // namespace plotwise
