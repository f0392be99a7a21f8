// The routes of the route calculator's benchmarks: a 32-point (31-leg) route from Moscow eastwards
// to Vladivostok, zigzagging, the magnetic variation turning from east to west on the way, with a
// correction beacon on every other leg; and long routes of thousands of points in a database file.
#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

#include "bench_support.h"
#include "calc/routecalc.h"
#include "data/coords.h"
#include "data/routedb.h"

namespace bench {

inline constexpr int kRoutePoints = 32;

struct BenchPoint {
  double latDegrees, lonDegrees, variation;
};

inline BenchPoint RoutePoint(int i) {
  const double t = static_cast<double>(i) / (kRoutePoints - 1);
  return {55.97 - 12.5 * t + ((i % 2) != 0 ? 0.4 : -0.4), 37.41 + 94.7 * t, 11.0 - 21.0 * t};
}

// The beacon of the leg from point i, or none: half a degree north-east of the leg's end.
inline std::optional<BenchPoint> LegBeacon(int i) {
  if (i % 2 != 0) return std::nullopt;
  const BenchPoint b = RoutePoint(i + 1);
  return BenchPoint{b.latDegrees + 0.5, b.lonDegrees + 0.5, 30.0 + i};
}

// A coordinate text: "N55*58.20", "E037*24.60".
inline QString CoordText(double degrees, bool latitude) {
  const char hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
  const long hundredths = std::lround(std::fabs(degrees) * 6000.0);  // of a minute
  const long whole = hundredths / 6000;
  const double minutes = static_cast<double>(hundredths % 6000) / 100.0;
  return QString::asprintf(latitude ? "%c%02ld*%05.2f" : "%c%03ld*%05.2f", hemisphere, whole,
                           minutes);
}

// A name no report column fits in any font, in a cell that keeps its lines whole.
inline const QString kUnfittableName =
    QStringLiteral("Sheremetyevo-Alexander-Pushkin-International-Airport-Terminal-C");

// The towns a real route from Moscow to St Petersburg passes, some with long names, one with a
// hyphen.
inline const QStringList kTownNames = {QStringLiteral("Khimki"),
                                       QStringLiteral("Zelenograd"),
                                       QStringLiteral("Solnechnogorsk"),
                                       QStringLiteral("Spas-Zaulok"),
                                       QStringLiteral("Klin"),
                                       QStringLiteral("Tver"),
                                       QStringLiteral("Torzhok"),
                                       QStringLiteral("Vyshny Volochyok"),
                                       QStringLiteral("Bologoye"),
                                       QStringLiteral("Valday"),
                                       QStringLiteral("Krestsy"),
                                       QStringLiteral("Veliky Novgorod"),
                                       QStringLiteral("Chudovo"),
                                       QStringLiteral("Lyuban"),
                                       QStringLiteral("Tosno"),
                                       QStringLiteral("Kolpino"),
                                       QStringLiteral("Novoye Devyatkino Vsevolozhsky District")};

// The sample database's waypoints, by identifier, name and type, in the order a route takes them:
// every 7th a VOR.
struct SampleWaypoint {
  const char *id, *name, *type;
};
inline constexpr SampleWaypoint kSampleWaypoints[] = {{"TVR", "Tver", "Intersection"},
                                                      {"CHD", "Chudovo", "NDB"},
                                                      {"VLD", "Vladimir", "NDB"},
                                                      {"BLG", "Bologoye", "VOR"},
                                                      {"PRM", "Perm crossing", "Intersection"},
                                                      {"TVR", "Tver", "Intersection"},
                                                      {"CHD", "Chudovo", "NDB"},
                                                      {"VLD", "Vladimir", "NDB"},
                                                      {"PRM", "Perm crossing", "Intersection"},
                                                      {"KZN", "Kazan", "VOR"},
                                                      {"TVR", "Tver", "Intersection"},
                                                      {"CHD", "Chudovo", "NDB"},
                                                      {"VLD", "Vladimir", "NDB"},
                                                      {"PRM", "Perm crossing", "Intersection"}};

// What a long route is made of besides its length.
struct RouteShape {
  QString firstName;       // of UUEE, when not its own
  bool townNames = false;  // points named after towns (kTownNames in turn), not after their ids
  int beaconEvery = 2;     // a short-range beacon on every such leg
  int beaconFirst = 0;     // from this leg on (0: the first point's leg has one)
  QString beaconName;      // every beacon's id, when not "M<point>"
  QString beaconTitle;     // every beacon's name, when not its point's identifier
  // The points are the sample's waypoints (kSampleWaypoints in turn), under their own
  // identifiers, names and types.
  bool sampleWaypoints = false;
};

// The benchmark's usual route, UUEE named firstName when it is given.
inline RouteShape FirstNamed(const QString& firstName) {
  RouteShape shape;
  shape.firstName = firstName;
  return shape;
}

// A long route of `points` points stored in a database file, made once per size: from the sample
// database's airport UUEE "Moscow Sheremetyevo" (or UUEE under shape.firstName) in a zigzag over
// central Asia to ULLI "St Petersburg Pulkovo", its second point named kUnfittableName (unless
// its points are named after towns or are the sample's waypoints), a short-range beacon on every
// other leg (or as the shape says), all rows written in one transaction.
class LongRouteDatabase {
 public:
  explicit LongRouteDatabase(int points, const QString& firstName = {})
      : LongRouteDatabase(points, FirstNamed(firstName)) {}
  LongRouteDatabase(int points, const RouteShape& shape)
      : path_(QString::fromStdString(folder_.File(plotwise::kDatabaseFileName))), points_(points) {
    const QString& firstName = shape.firstName;
    if (!db_.Create(path_, &error_)) return;
    route_ = plotwise::AddRoute(db_, {"LONG", 10100, "UUEE", "ULLI", {}, {}}, &error_);
    if (route_ < 0) return;
    ready_ = db_.InTransaction(
        [&](QString* failure) {
          QSqlQuery punkt(db_.Connection()), beacon(db_.Connection()), point(db_.Connection());
          if (!punkt.prepare("INSERT INTO Punkts (ID, Name, Type, LAT, LON, MS) "
                             "VALUES (?, ?, ?, ?, ?, ?)") ||
              !beacon.prepare("INSERT INTO RSBN (ID, Name, LAT, LON, Angle, FVOR, Channel) "
                              "VALUES (?, ?, ?, ?, 0, 0, '35')") ||
              !point.prepare(
                  "INSERT INTO Points (Route, Number, Punkt, RSBN) VALUES (?, ?, ?, ?)")) {
            *failure = QStringLiteral("prepare");
            return false;
          }
          for (int i = 0; i < points; ++i) {
            const double lat = 40.0 + (i % 2 != 0 ? 0.2 : 0.0) + (i / 1000) * 0.5;
            const double lon = 40.0 + (i % 1000) * 0.08;
            QString id = QStringLiteral("P%1").arg(i), name = id;
            QString type = QStringLiteral("Intersection");
            const bool airport = i == 0 || i == points - 1;
            if (i == 0) {
              id = QStringLiteral("UUEE");
              name = firstName.isEmpty() ? QStringLiteral("Moscow Sheremetyevo") : firstName;
            } else if (i == points - 1) {
              id = QStringLiteral("ULLI");
              name = QStringLiteral("St Petersburg Pulkovo");
            } else if (shape.sampleWaypoints) {
              const SampleWaypoint& waypoint = kSampleWaypoints[i % std::size(kSampleWaypoints)];
              id = QString::fromLatin1(waypoint.id);
              name = QString::fromLatin1(waypoint.name);
              type = QString::fromLatin1(waypoint.type);
            } else if (shape.townNames) {
              name = kTownNames[i % kTownNames.size()];
            } else if (i == 1) {
              name = kUnfittableName;
            }
            punkt.addBindValue(id);
            punkt.addBindValue(name);
            punkt.addBindValue(airport ? QStringLiteral("Airport") : type);
            punkt.addBindValue(CoordText(lat, true));
            punkt.addBindValue(CoordText(lon, false));
            punkt.addBindValue(10.0 - (i % 1000) * 0.01);
            if (!punkt.exec()) return false;
            const qint64 punktCode = punkt.lastInsertId().toLongLong();
            QVariant beaconCode{QMetaType(QMetaType::Int)};
            if (i % shape.beaconEvery == shape.beaconFirst) {
              beacon.addBindValue(shape.beaconName.isEmpty() ? QStringLiteral("M%1").arg(i)
                                                             : shape.beaconName);
              beacon.addBindValue(shape.beaconTitle.isEmpty() ? id : shape.beaconTitle);
              beacon.addBindValue(CoordText(lat + 0.3, true));
              beacon.addBindValue(CoordText(lon + 0.3, false));
              if (!beacon.exec()) return false;
              beaconCode = beacon.lastInsertId();
            }
            point.addBindValue(route_);
            point.addBindValue(i + 1);
            point.addBindValue(punktCode);
            point.addBindValue(beaconCode);
            if (!point.exec()) return false;
          }
          return true;
        },
        &error_);
  }
  bool ready() const { return ready_; }
  const plotwise::RouteDb& db() const { return db_; }
  qint64 route() const { return route_; }
  const QString& error() const { return error_; }
  // The database file, in a folder of its own.
  const QString& path() const { return path_; }
  int points() const { return points_; }

 private:
  TempFolder folder_;
  QString path_;
  int points_;
  plotwise::RouteDb db_;
  qint64 route_ = -1;
  QString error_;
  bool ready_ = false;
};

}  // namespace bench
