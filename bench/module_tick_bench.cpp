// Cost of one simulator tick through the stand-in: the stand-in with no module, each gauge module
// alone, and every module of this build loaded together, as the simulator runs them. The goal is
// all five modules together under 20 microseconds a tick.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "simhost/host.h"

namespace {

// The modules this build makes, comma-separated, from bench/CMakeLists.txt.
std::vector<std::string> BuiltModules() {
  std::vector<std::string> modules;
  std::istringstream names(VK_BENCH_MODULES);
  for (std::string name; std::getline(names, name, ',');) {
    if (!name.empty()) modules.push_back(name);
  }
  return modules;
}

// Loads the modules into a fresh stand-in and times one tick per iteration. The first second of
// simulation runs before timing, so that what a module does once after loading is not counted.
void TickModules(benchmark::State& state, const std::vector<std::string>& modules) {
  simhost::Host host;
  for (const std::string& module : modules) {
    std::string error;
    if (!host.LoadModule(module, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  host.Tick(18);
  for (auto _ : state) host.Tick();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> modules = BuiltModules();
  benchmark::RegisterBenchmark("Tick/StandInAlone", TickModules, std::vector<std::string>{})
      ->Unit(benchmark::kMicrosecond);
  for (const std::string& module : modules) {
    benchmark::RegisterBenchmark(("Tick/" + module).c_str(), TickModules,
                                 std::vector<std::string>{module})
        ->Unit(benchmark::kMicrosecond);
  }
  std::string together;
  for (const std::string& module : modules) together += (together.empty() ? "" : " ") + module;
  benchmark::RegisterBenchmark("Tick/AllModules", [modules, together](benchmark::State& state) {
    TickModules(state, modules);
    state.SetLabel(together);
  })->Unit(benchmark::kMicrosecond);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
