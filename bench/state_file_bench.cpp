// The save/load service's state file with 1,000 records, written whole (temporary file, then
// renamed over the old one) and read back.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "frame/state_file.h"

namespace {

constexpr int kRecords = 1000;

// Each name is padded to four digits, so i = 7 gives SYSTEM_0007_STATE_VALUE and all 1,000 keys
// are distinct; the values run from -100.0 at i = 0 to 149.75 at i = 999, in steps of 0.25.
frame::StateValues ThousandValues() {
  frame::StateValues values;
  for (int i = 0; i < kRecords; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "SYSTEM_%04d_STATE_VALUE", i);
    values[name] = i * 0.25 - 100.0;
  }
  return values;
}

void StateFileWrite1000(benchmark::State& state) {
  const bench::TempFolder folder;
  const std::string path = folder.File("flight.flt.save");
  const frame::StateValues values = ThousandValues();
  bool ok = true;
  // The write comes before && so it still runs after a failure, and once ok is false it stays
  // false.
  for (auto _ : state) ok = frame::WriteStateFile(path, values) && ok;
  if (!ok) state.SkipWithError("a write failed");
}
BENCHMARK(StateFileWrite1000)->Unit(benchmark::kMicrosecond);

void StateFileRead1000(benchmark::State& state) {
  const bench::TempFolder folder;
  const std::string path = folder.File("flight.flt.save");
  // The file is written once, before the timed loop, so each iteration times only the read.
  if (!frame::WriteStateFile(path, ThousandValues())) {
    state.SkipWithError("the file could not be written");
    return;
  }
  std::size_t count = 0;
  for (auto _ : state) {
    // A fresh map for each iteration keeps records from earlier reads out of the count.
    frame::StateValues values;
    frame::ReadStateFile(path, values);
    count = values.size();
    benchmark::DoNotOptimize(count);
  }
  // The last read's count must equal kRecords, or the run is reported as an error.
  if (count != kRecords) {
    state.SkipWithError(("a read found " + std::to_string(count) + " records").c_str());
  }
}
BENCHMARK(StateFileRead1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
