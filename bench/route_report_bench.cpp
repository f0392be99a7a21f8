// The route report of a long route, as the route editor's Print opens it: the report's data read,
// the template filled, the document laid out and the report preview shown with its first page
// drawn, for routes of 2,000 and 20,000 points. The goals for 20,000 points: within 5 s, and the
// process's peak memory (counter PeakMB) within 200 MB. A report this long is paginated page by
// page rather than laid out whole, which takes a second or two, so the quick run
// (VK_BENCH_QUICK=1) measures both sizes as well.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QTextDocument>
#include <memory>

#include "bench_support.h"
#include "calc/routecalc.h"
#include "main/appstate.h"
#include "main/prompter.h"
#include "main/reportpages.h"
#include "main/reportpreview.h"
#include "plotwise_route.h"
#include "report/pagedreport.h"
#include "report/reporttemplate.h"
#include "report/routereport.h"

namespace {

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Boxes go nowhere: the benchmark reports a failure as its error.
class SilentPrompter : public plotwise::Prompter {
 public:
  void Error(QWidget*, const QString&) override {}
  void Information(QWidget*, const QString&) override {}
  void Warning(QWidget*, const QString&) override {}
  bool Ask(QWidget*, const QString&) override { return false; }
  void ChooseSimulatorFolder(QWidget*, plotwise::AppState&) override {}
};

void RouteReportLongRoute(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const bench::LongRouteDatabase database(points);
  if (!database.ready()) {
    state.SkipWithError(("the route was not stored: " + database.error().toStdString()).c_str());
    return;
  }
  const plotwise::Language english;
  if (!plotwise::CalculateRoute(database.db(), english, database.route()).ok) {
    state.SkipWithError("the route was not calculated");
    return;
  }
  QString error;
  const std::optional<plotwise::ReportTemplate> report =
      plotwise::ReportTemplate::Load(QStringLiteral(PLOTWISE_REPORT_TEMPLATE), &error);
  if (!report) {
    state.SkipWithError(("the template did not load: " + error.toStdString()).c_str());
    return;
  }
  plotwise::AppState appState;
  SilentPrompter prompter;
  int pages = 0;
  for (auto _ : state) {
    const plotwise::RouteReportOutcome data =
        plotwise::RouteReportData(database.db(), english, database.route());
    std::optional<plotwise::ReportParts> parts =
        data.ok ? report->FillParts(data.data, &error) : std::nullopt;
    if (!parts) {
      state.SkipWithError("the report was not filled");
      return;
    }
    const QPageLayout layout = plotwise::DefaultReportPageLayout();
    auto paged = std::make_unique<plotwise::PagedReport>(std::move(*parts), layout);
    paged->Paginate(layout);
    plotwise::ReportPreview preview(std::move(paged), appState, prompter, nullptr);
    preview.show();
    QApplication::processEvents();
    pages = preview.Preview()->pageCount();
    preview.close();
  }
  state.counters["Pages"] = pages;
  state.counters["PeakMB"] = PeakMegabytes();
  state.SetLabel("goal: 20000 points <= 5 s and <= 200 MB");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::RegisterBenchmark("RouteReportLongRoute", RouteReportLongRoute)
      ->Arg(2000)
      ->Arg(20000)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
