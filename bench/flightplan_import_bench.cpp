// Importing a simulator flight plan of 1,000 to 20,000 waypoints into the route database, every
// waypoint a point the database lacks: the parsing alone (the plan read and every waypoint key
// looked up and split, as the import does) and the whole import into an empty database (points
// and route points added in one transaction). The goal: the 20,000-waypoint plan parsed well
// under a second. "LinePerKey" parses as a reader without the parsed form would, each key found
// by the INI rules over the whole text, for comparison; its 20,000-waypoint case is left out, as
// it takes minutes.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "bench_support.h"
#include "data/magvar.h"
#include "data/routedb.h"
#include "export/flightplan.h"
#include "main/inifile.h"
#include "main/language.h"
#include "platform/ini.h"

namespace {

// A plan coordinate: "N55* 58.33'", "E037* 24.88'".
QString PlanCoordinate(double degrees, bool latitude) {
  const char hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
  const long hundredths = std::lround(std::fabs(degrees) * 6000.0);  // of a minute
  return QString::asprintf("%c%ld* %05.2f'", hemisphere, hundredths / 6000,
                           static_cast<double>(hundredths % 6000) / 100.0);
}

// A plan of `waypoints` intersections, each with its own identifier and position.
QByteArray PlanText(int waypoints) {
  QByteArray text =
      "[flightplan]\r\ntitle=UUEE to UHWW\r\ndescription=UUEE, UHWW\r\ntype=IFR\r\n"
      "routetype=1\r\ncruising_altitude=33000\r\ndeparture_id=UUEE\r\ndestination_id=UHWW\r\n";
  for (int i = 0; i < waypoints; ++i) {
    const double lat = -60.0 + (i % 1200) * 0.1;
    const double lon = -179.0 + (i / 1200) * 4.0 + (i % 7) * 0.01;
    text += QStringLiteral("waypoint.%1=W%2, I, %3, %4, +%5.00, \r\n")
                .arg(i)
                .arg(i, 6, 10, QChar(u'0'))
                .arg(PlanCoordinate(lat, true), PlanCoordinate(lon, false))
                .arg(i % 3000, 6, 10, QChar(u'0'))
                .toUtf8();
  }
  return text;
}

bool WriteBytes(const std::string& path, const QByteArray& bytes) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The plan's file and a variation grid beside it (0 everywhere).
class PlanFiles {
 public:
  explicit PlanFiles(int waypoints)
      : plan_(folder_.File("plan.pln")), grid_(folder_.File("magdec.bgl")) {
    const qint64 gridBytes =
        plotwise::kMagVarGridOffset + 2LL * plotwise::kMagVarColumns * plotwise::kMagVarRows;
    ready_ = WriteBytes(plan_, PlanText(waypoints)) && WriteBytes(grid_, QByteArray(gridBytes, 0));
  }
  bool ready() const { return ready_; }
  QString plan() const { return QString::fromStdString(plan_); }
  QString grid() const { return QString::fromStdString(grid_); }
  std::string Folder(const std::string& name) const { return folder_.File(name); }

 private:
  bench::TempFolder folder_;
  std::string plan_;
  std::string grid_;
  bool ready_ = false;
};

// The plan read and each waypoint key found and split, as the import reads it.
void FlightPlanParse(benchmark::State& state) {
  const int waypoints = static_cast<int>(state.range(0));
  const PlanFiles files(waypoints);
  if (!files.ready()) return state.SkipWithError("the plan was not written");
  int parsed = 0;
  for (auto _ : state) {
    const plotwise::IniFile plan = plotwise::IniFile::Load(files.plan());
    const int last = plotwise::LastWaypointNumber(files.plan());
    parsed = 0;
    for (int k = 0; k <= last; ++k) {
      const QString key = QStringLiteral("waypoint.%1").arg(k);
      if (!plan.HasKey(plotwise::kPlanSection, key)) break;
      plotwise::PlanWaypoint waypoint;
      if (plotwise::ParsePlanWaypoint(plan.Value(plotwise::kPlanSection, key, QString()),
                                      &waypoint, nullptr)) {
        ++parsed;
      }
    }
  }
  if (parsed != waypoints) state.SkipWithError("waypoints missing");
  state.SetLabel("goal: 20000 well under 1 s");
}
BENCHMARK(FlightPlanParse)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

// The same keys found by the INI rules over the whole text at each read.
void FlightPlanParseLinePerKey(benchmark::State& state) {
  const int waypoints = static_cast<int>(state.range(0));
  const QByteArray bytes = PlanText(waypoints);
  const std::string text = bytes.toStdString();
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (int k = 0; k < waypoints; ++k) {
      const std::string key = "waypoint." + std::to_string(k);
      if (platform::ini::GetValue(text, plotwise::kPlanSection, key)) ++found;
    }
  }
  if (found != waypoints) state.SkipWithError("waypoints missing");
}
BENCHMARK(FlightPlanParseLinePerKey)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

// The whole import into a fresh database: the route, 1 point and 1 route point per waypoint.
void FlightPlanImport(benchmark::State& state) {
  const int waypoints = static_cast<int>(state.range(0));
  const PlanFiles files(waypoints);
  if (!files.ready()) return state.SkipWithError("the plan was not written");
  const plotwise::Language english;
  int run = 0;
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<plotwise::RouteDb>();
    const QString path = QString::fromStdString(files.Folder("db" + std::to_string(run++)));
    ok = db->Create(path, nullptr) && ok;
    state.ResumeTiming();
    const plotwise::PlanImport imported = plotwise::ImportPln(*db, english, files.grid(),
                                                              files.plan());
    ok = imported.ok && ok;
    state.PauseTiming();
    db.reset();
    QFile::remove(path);
    state.ResumeTiming();
  }
  if (!ok) state.SkipWithError("the import failed");
}
BENCHMARK(FlightPlanImport)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
