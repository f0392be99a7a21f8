// Cost of one simulator tick through the stand-in: the stand-in with no module, each gauge module
// alone, every module of this build loaded together, and the whole cockpit really working with
// its panels open and closed (whole_cockpit.h; goals in scripts/bench).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scripted_controllers.h"
#include "simhost/host.h"
#include "simhost/scenario.h"
#include "whole_cockpit.h"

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

// The navigation complex with two full controllers (8 axes, 128 buttons, 4 hats each), every
// axis channel and every button command assigned, the sticks moving each tick: the joystick
// input's whole cost per tick.
void TickWithControllers(benchmark::State& state) {
  simhost::Host host;
  using platform::ScriptedAxis;
  const std::vector<ScriptedAxis> axes = {
      ScriptedAxis::kX,  ScriptedAxis::kY,  ScriptedAxis::kZ,      ScriptedAxis::kRx,
      ScriptedAxis::kRy, ScriptedAxis::kRz, ScriptedAxis::kSlider, ScriptedAxis::kSlider};
  const char* const guids[2] = {"{12345678-ABCD-0123-0123-456789ABCDEF}",
                                "{12345678-ABCD-0123-0123-456789ABCDE0}"};
  const char* const sections[2] = {"Pad {12345678_ABCD_0123_0123456789ABCDEF}",
                                   "Pad {12345678_ABCD_0123_0123456789ABCDE0}"};
  std::ostringstream file;
  for (int d = 0; d < 2; ++d) {
    platform::ControllerGuid guid;
    platform::ParseControllerGuid(guids[d], &guid);
    host.Controllers().Add("Pad", guid, axes, 128, 4);
    file << "[" << sections[d] << "]\r\n";
    for (int c = 1 + 6 * d; c <= 6 + 6 * d; ++c) {
      file << "AxesKanal_" << c << "=" << c % 8 << "\r\nZone0Kanal_" << c << "=5\r\nKoefKanal_" << c
           << "=1.00\r\nCenterKanal_" << c << "=0.00\r\nFilterKanal_" << c
           << "=20.00\r\nLinearKanal_" << c << "=1.50\r\nInvKanal_" << c << "=1\r\n";
    }
    for (int n = 1 + 95 * d; n <= 95 + 95 * d && n <= 190; ++n) {
      file << "KeyButton_" << n << "=" << n % 128 << "\r\nSwitch_" << n << "=" << n % 2 << "\r\n";
    }
  }
  const std::filesystem::path folder =
      std::filesystem::path(host.folder()) / "gauges" / "vk730m_cfg" / "joy";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "joy.cfg", std::ios::binary) << file.str();
  std::string error;
  if (!host.LoadModule("navcomplex", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  host.Tick(18);
  int32_t position = 0;
  for (auto _ : state) {
    position = (position + 997) % 32768;
    for (auto& device : host.Controllers().devices()) device.state.x = position - 16384;
    host.Tick();
  }
}

// The whole cockpit really working (whole_cockpit.h), timed a tick at a time with its 18 panels
// open (systems and frames) or with every panel closed (the modules' callbacks alone).
void TickWholeCockpit(benchmark::State& state, bool panelsOpen) {
  simhost::Host host;
  std::string error;
  if (!bench::SetUpWholeCockpit(host, VK_SCENARIOS_DIR, panelsOpen, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) host.Tick();
}

bool AllFiveBuilt(const std::vector<std::string>& modules) {
  for (const char* name : {"navcomplex", "engsystems", "tcasgauge", "soundgauge", "auxgauge"}) {
    bool found = false;
    for (const std::string& module : modules) found = found || module == name;
    if (!found) return false;
  }
  return true;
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
  for (const std::string& module : modules) {
    if (module == "navcomplex") {
      benchmark::RegisterBenchmark("Tick/navcomplex_with_controllers", TickWithControllers)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  std::string together;
  for (const std::string& module : modules) together += (together.empty() ? "" : " ") + module;
  benchmark::RegisterBenchmark("Tick/AllModules", [modules, together](benchmark::State& state) {
    TickModules(state, modules);
    state.SetLabel(together);
  })->Unit(benchmark::kMicrosecond);
  if (AllFiveBuilt(modules)) {
    benchmark::RegisterBenchmark("Tick/WholeCockpitPowered/PanelsOpen", TickWholeCockpit, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Tick/WholeCockpitPowered/PanelsClosed", TickWholeCockpit, false)
        ->Unit(benchmark::kMicrosecond);
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
