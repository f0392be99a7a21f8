// The data exchanger as a module uses it each tick: one slot read and one slot write, each a
// guard taken and given back around one 8-byte access.
#include <benchmark/benchmark.h>

#include "exchanger_session.h"
#include "frame/exchanger.h"

namespace {

constexpr int kSlot = 41;

void ExchangerReadSlot(benchmark::State& state) {
  frame::DataExchanger exchanger;
  exchanger.Open();
  if (!exchanger.WriteSlot(kSlot, 12.5)) {
    state.SkipWithError("the exchanger did not open");
    return;
  }
  double value = 0;
  for (auto _ : state) {
    value = exchanger.ReadSlot(kSlot);
    benchmark::DoNotOptimize(value);
  }
  if (value != 12.5) state.SkipWithError("a read found the slot busy");
}
BENCHMARK(ExchangerReadSlot);

void ExchangerWriteSlot(benchmark::State& state) {
  frame::DataExchanger exchanger;
  exchanger.Open();
  double value = 0;
  bool stored = true;
  for (auto _ : state) {
    stored = exchanger.WriteSlot(kSlot, value) && stored;
    value += 1.0;
  }
  if (!stored) state.SkipWithError("a write was refused");
}
BENCHMARK(ExchangerWriteSlot);

}  // namespace

int main(int argc, char** argv) {
  bench::UseOwnExchanger();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
