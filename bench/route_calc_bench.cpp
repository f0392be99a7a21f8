// The route calculator's calculation of a 31-leg route: the legs computed from a route held in
// memory (the goal: under 50 microseconds), and the program's whole calculation, which reads the
// route from the database and stores every leg and the route's totals, on an in-memory database
// and on a database file, to show what the database adds. Then long routes, as a flight-plan
// import makes them, calculated on a database file: 2,000 and 20,000 points, to show that the
// cost follows the number of points (the goal: 20,000 points within a second).
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <QVariant>
#include <optional>
#include <vector>

#include "bench_support.h"
#include "calc/geometry.h"
#include "calc/routecalc.h"
#include "data/coords.h"
#include "data/routedb.h"
#include "plotwise_route.h"

namespace {

using plotwise::kRadiansPerDegree;

struct RouteInMemory {
  std::vector<plotwise::RoutePointInput> points;
  std::vector<std::optional<plotwise::CorrectionBeacon>> beacons;  // of the leg from each point
};

RouteInMemory MakeRoute() {
  RouteInMemory route;
  for (int i = 0; i < bench::kRoutePoints; ++i) {
    const bench::BenchPoint p = bench::RoutePoint(i);
    route.points.push_back(
        {{p.latDegrees * kRadiansPerDegree, p.lonDegrees * kRadiansPerDegree}, p.variation});
    const auto b = bench::LegBeacon(i);
    if (b) {
      route.beacons.push_back(plotwise::CorrectionBeacon{
          {b->latDegrees * kRadiansPerDegree, b->lonDegrees * kRadiansPerDegree}, b->variation});
    } else {
      route.beacons.push_back(std::nullopt);
    }
  }
  return route;
}

// What the calculation computes for a route: the fork, every leg, the turn-anticipation
// distances between legs.
void ComputeRoute(const RouteInMemory& route, std::vector<plotwise::LegValues>& legs,
                  std::vector<int>& turns) {
  const auto& points = route.points;
  const double fork = plotwise::RouteForkOf(points.front(), points.back());
  legs.clear();
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    legs.push_back(plotwise::ComputeLeg(points.front(), fork, points[i], points[i + 1].position,
                                        route.beacons[i]));
  }
  turns.clear();
  for (std::size_t i = 0; i + 1 < legs.size(); ++i) {
    turns.push_back(plotwise::TurnAnticipationKm(plotwise::RoundTenth(legs[i].ozmpuV),
                                                 plotwise::RoundTenth(legs[i + 1].ozmpuP)));
  }
}

void RouteCalc31LegsInMemory(benchmark::State& state) {
  const RouteInMemory route = MakeRoute();
  std::vector<plotwise::LegValues> legs;
  std::vector<int> turns;
  legs.reserve(route.points.size());
  turns.reserve(route.points.size());
  for (auto _ : state) {
    ComputeRoute(route, legs, turns);
    benchmark::DoNotOptimize(legs.data());
    benchmark::ClobberMemory();
  }
  if (legs.size() != bench::kRoutePoints - 1) state.SkipWithError("legs missing");
}
BENCHMARK(RouteCalc31LegsInMemory)->Unit(benchmark::kMicrosecond);

// Stores the route, its points and their beacons; returns the route's code, -1 on failure.
qint64 StoreRoute(const plotwise::RouteDb& db) {
  QString error;
  const qint64 route = plotwise::AddRoute(db, {"BENCH", 10100, "UUEE", "UHWW", {}, {}}, &error);
  if (route < 0) return -1;
  auto insert = [&](const QString& statement, plotwise::Bindings bindings) -> qint64 {
    QSqlQuery query(db.Connection());
    if (!db.Exec(query, statement, bindings, nullptr)) return -1;
    return query.lastInsertId().toLongLong();
  };
  for (int i = 0; i < bench::kRoutePoints; ++i) {
    const bench::BenchPoint p = bench::RoutePoint(i);
    const qint64 punkt = insert(
        "INSERT INTO Punkts (ID, Name, Type, LAT, LON, MS) "
        "VALUES (:id, :id, 'Intersection', :lat, :lon, :ms)",
        {{":id", QStringLiteral("P%1").arg(i)},
         {":lat", bench::CoordText(p.latDegrees, true)},
         {":lon", bench::CoordText(p.lonDegrees, false)},
         {":ms", p.variation}});
    QVariant beacon{QMetaType(QMetaType::Int)};
    if (const auto b = bench::LegBeacon(i)) {
      beacon = insert(
          "INSERT INTO RSBN (ID, Name, LAT, LON, Angle, FVOR) "
          "VALUES (:id, :id, :lat, :lon, :angle, 0)",
          {{":id", QStringLiteral("M%1").arg(i)},
           {":lat", bench::CoordText(b->latDegrees, true)},
           {":lon", bench::CoordText(b->lonDegrees, false)},
           {":angle", b->variation}});
    }
    if (punkt < 0 ||
        insert("INSERT INTO Points (Route, Number, Punkt, RSBN) "
               "VALUES (:route, :number, :punkt, :rsbn)",
               {{":route", route}, {":number", i + 1}, {":punkt", punkt}, {":rsbn", beacon}}) < 0) {
      return -1;
    }
  }
  return route;
}

// The program's calculation: reads the route, stores each leg, then the route's totals and the
// turn-anticipation distances.
void CalculateStoredRoute(benchmark::State& state, const QString& databasePath) {
  plotwise::RouteDb db;
  QString error;
  if (!db.Create(databasePath, &error)) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  const qint64 route = StoreRoute(db);
  if (route < 0) {
    state.SkipWithError("the route could not be stored");
    return;
  }
  const plotwise::Language english;
  bool ok = true;
  for (auto _ : state) ok = plotwise::CalculateRoute(db, english, route).ok && ok;
  if (!ok) state.SkipWithError("the calculation failed");
}

void RouteCalc31LegsStoredInMemoryDb(benchmark::State& state) {
  CalculateStoredRoute(state, QStringLiteral(":memory:"));
}
BENCHMARK(RouteCalc31LegsStoredInMemoryDb)->Unit(benchmark::kMicrosecond);

void RouteCalc31LegsStoredInDbFile(benchmark::State& state) {
  const bench::TempFolder folder;
  CalculateStoredRoute(state, QString::fromStdString(folder.File(plotwise::kDatabaseFileName)));
}
BENCHMARK(RouteCalc31LegsStoredInDbFile)->Unit(benchmark::kMicrosecond);

// The program's calculation of a long route, on a database file: every leg, the totals and the
// turn-anticipation distances stored.
void RouteCalcLongRouteInDbFile(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const bench::LongRouteDatabase database(points);
  if (!database.ready()) {
    state.SkipWithError(("the route was not stored: " + database.error().toStdString()).c_str());
    return;
  }
  const plotwise::Language english;
  bool ok = true;
  for (auto _ : state) {
    ok = plotwise::CalculateRoute(database.db(), english, database.route()).ok && ok;
  }
  if (!ok) state.SkipWithError("the calculation failed");
  state.SetComplexityN(points);
  state.SetLabel("goal: 20000 points <= 1 s");
}
BENCHMARK(RouteCalcLongRouteInDbFile)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
