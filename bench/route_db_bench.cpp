// The route database with 100,000 points: opened, its points list opened, and a point looked up
// by the first symbols of its identifier or name, as the points list's incremental search does
// (the first point, in the list's order by the searched column, whose text begins with the
// symbols typed); the name search also at 10,000 and 1,000,000 points. Each database is made once
// per run in a temporary folder, before any timing. The goals are the database opened under
// 100 ms, a point found by identifier under 10 ms and by name under 1 ms at every size.
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "bench_support.h"
#include "data/routedb.h"
#include "data/statements.h"
#include "plotwise_route.h"

namespace {

constexpr int kPoints = 100000;
constexpr int kBeacons = 2000;
constexpr int kListBatch = 256;  // rows a Qt SQL item model fetches at a time

// A five-letter identifier; i * 7919 walks through all 26^5 of them without repeating, so the
// identifiers do not come in insertion order.
QString PointId(int i) {
  long code = (static_cast<long>(i) * 7919 + 12345) % (26L * 26 * 26 * 26 * 26);
  QString id(5, u'A');
  for (int k = 4; k >= 0; --k, code /= 26) id[k] = QChar(u'A' + static_cast<char16_t>(code % 26));
  return id;
}

QString PointName(int i) {
  static const char* const kSyllables[] = {"ka", "lo", "mi", "ru", "se", "ta",  "vo", "ne",
                                           "po", "zi", "ba", "do", "ge", "chu", "ye", "sha"};
  QString name;
  uint32_t n = static_cast<uint32_t>(i) * 2654435761u;  // spreads neighbouring points apart
  for (int k = 0; k < 3; ++k, n >>= 4) name += kSyllables[n % 16];
  name[0] = name[0].toUpper();
  return name + QStringLiteral(" %1").arg(i % 97);
}

QString PointType(int i) {
  if (i % 100 == 0) return QStringLiteral("Airport");
  if (i % 10 == 1) return QStringLiteral("VOR");
  if (i % 10 == 2) return QStringLiteral("NDB");
  return QStringLiteral("Intersection");
}

// A database file of the run with `points` points, made on first use and removed at exit.
class PointDatabase {
 public:
  explicit PointDatabase(int points)
      : path_(QString::fromStdString(folder_.File(plotwise::kDatabaseFileName))) {
    plotwise::RouteDb db;
    if (!db.Create(path_, &error_)) return;
    auto fill = [&](QString* failure) {
      QSqlQuery beacon(db.Connection());
      if (!beacon.prepare("INSERT INTO RSBN (ID, Name, LAT, LON, Freq, FVOR, Angle, Channel) "
                          "VALUES (?, ?, ?, ?, '115.10', ?, 0, '35')")) {
        return false;
      }
      for (int i = 0; i < kBeacons; ++i) {
        beacon.addBindValue(QStringLiteral("M%1").arg(i));
        beacon.addBindValue(PointName(i + kPoints));
        beacon.addBindValue(bench::CoordText(40.0 + (i % 300) * 0.1, true));
        beacon.addBindValue(bench::CoordText(20.0 + (i / 300) * 10.0, false));
        beacon.addBindValue(i % 2);
        if (!beacon.exec()) {
          *failure = QStringLiteral("beacon %1").arg(i);
          return false;
        }
      }
      QSqlQuery point(db.Connection());
      if (!point.prepare("INSERT INTO Punkts (ID, Name, Type, Freq, LAT, LON, MS, H, RSBN) "
                         "VALUES (?, ?, ?, NULL, ?, ?, ?, ?, ?)")) {
        return false;
      }
      for (int i = 0; i < points; ++i) {
        point.addBindValue(PointId(i));
        point.addBindValue(PointName(i));
        point.addBindValue(PointType(i));
        point.addBindValue(bench::CoordText(-60.0 + (i % 1200) * 0.1, true));
        point.addBindValue(bench::CoordText(-179.0 + (i / 1200) * 4.0, false));
        point.addBindValue((i % 400) * 0.1 - 20.0);
        point.addBindValue(i % 3000);
        point.addBindValue(i % 10 == 0 ? QVariant(i / 10 % kBeacons + 1)
                                       : QVariant(QMetaType(QMetaType::Int)));
        if (!point.exec()) {
          *failure = QStringLiteral("point %1").arg(i);
          return false;
        }
      }
      return true;
    };
    ready_ = db.InTransaction(fill, &error_);
  }

  bool ready() const { return ready_; }
  const QString& path() const { return path_; }
  const QString& error() const { return error_; }

 private:
  bench::TempFolder folder_;
  QString path_;
  QString error_;
  bool ready_ = false;
};

const PointDatabase& Database(int points = kPoints) {
  static std::map<int, std::unique_ptr<PointDatabase>> databases;
  std::unique_ptr<PointDatabase>& database = databases[points];
  if (!database) database = std::make_unique<PointDatabase>(points);
  return *database;
}

bool DatabaseReady(benchmark::State& state, int points = kPoints) {
  if (Database(points).ready()) return true;
  state.SkipWithError(
      ("the database was not made: " + Database(points).error().toStdString()).c_str());
  return false;
}

void RouteDbOpen100kPoints(benchmark::State& state) {
  if (!DatabaseReady(state)) return;
  bool ok = true;
  for (auto _ : state) {
    plotwise::RouteDb db;
    ok = db.Open(Database().path(), nullptr) && ok;
  }
  if (!ok) state.SkipWithError("the database did not open");
}
BENCHMARK(RouteDbOpen100kPoints)->Unit(benchmark::kMillisecond);

// The database opened and the points list shown: its statement run and the first batch of rows
// read, as the list's item model does.
void RouteDbOpenPointsList100kPoints(benchmark::State& state) {
  if (!DatabaseReady(state)) return;
  int rows = 0;
  for (auto _ : state) {
    plotwise::RouteDb db;
    db.Open(Database().path(), nullptr);
    QSqlQuery list(db.Connection());
    rows = 0;
    if (db.Exec(list, plotwise::sql::kQPunkts, {}, nullptr)) {
      while (rows < kListBatch && list.next()) ++rows;
    }
  }
  if (rows != kListBatch) state.SkipWithError("the points list did not open");
}
BENCHMARK(RouteDbOpenPointsList100kPoints)->Unit(benchmark::kMillisecond);

// Every row of the points list read, as a view that fetches the whole list would.
void RouteDbReadWholePointsList100kPoints(benchmark::State& state) {
  if (!DatabaseReady(state)) return;
  plotwise::RouteDb db;
  db.Open(Database().path(), nullptr);
  int rows = 0;
  for (auto _ : state) {
    QSqlQuery list(db.Connection());
    list.setForwardOnly(true);
    rows = 0;
    if (db.Exec(list, plotwise::sql::kQPunkts, {}, nullptr)) {
      while (list.next()) {
        benchmark::DoNotOptimize(list.value(1));
        ++rows;
      }
    }
  }
  if (rows != kPoints) state.SkipWithError("rows missing");
}
BENCHMARK(RouteDbReadWholePointsList100kPoints)->Unit(benchmark::kMillisecond);

// The text as a LIKE pattern that matches what begins with it.
QString BeginsWith(QString text) {
  text.replace(u'\\', QStringLiteral("\\\\"));
  text.replace(u'%', QStringLiteral("\\%"));
  text.replace(u'_', QStringLiteral("\\_"));
  return text + u'%';
}

// Looks up `typed` in the points list sorted by `column`, the statement prepared anew as each
// keystroke would prepare it.
void FindPoint(benchmark::State& state, const QString& column, const QString& typed,
               int points = kPoints) {
  if (!DatabaseReady(state, points)) return;
  plotwise::RouteDb db;
  db.Open(Database(points).path(), nullptr);
  const QString statement = QStringLiteral(
                                "SELECT Punkts.Code, Punkts.%1 FROM Punkts "
                                "WHERE Punkts.%1 LIKE :typed ESCAPE '\\' "
                                "ORDER BY Punkts.%1 LIMIT 1")
                                .arg(column);
  const QString pattern = BeginsWith(typed);
  QString found;
  for (auto _ : state) {
    QSqlQuery query(db.Connection());
    found = db.Exec(query, statement, {{":typed", pattern}}, nullptr) && query.next()
                ? query.value(1).toString()
                : QString();
    benchmark::DoNotOptimize(found);
  }
  if (!found.startsWith(typed, Qt::CaseInsensitive)) state.SkipWithError("no point found");
}

void RouteDbFindPointById100kPoints(benchmark::State& state) {
  FindPoint(state, QStringLiteral("ID"), PointId(76543).left(3).toLower());
}
BENCHMARK(RouteDbFindPointById100kPoints)->Unit(benchmark::kMillisecond);

// The name search at the given number of points, a name from the last tenth of the points.
void RouteDbFindPointByName(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  FindPoint(state, QStringLiteral("Name"), PointName(points - points / 13).left(5).toLower(),
            points);
  state.SetLabel("goal: <= 1 ms");
}
BENCHMARK(RouteDbFindPointByName)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
