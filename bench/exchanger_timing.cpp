// The exchanger's slot read and write timed with a plain loop, for the Windows builds, which have
// no Google Benchmark: run under wine64 it gives the figure of the Win32 backend (events and a
// file mapping). Prints one line per operation: name, nanoseconds per call, "ns".
//
//   exchanger_timing [calls]     (calls a round, default 100000; the best of 5 rounds counts)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "exchanger_session.h"
#include "frame/exchanger.h"

namespace {

constexpr int kSlot = 41;
constexpr int kRounds = 5;

// The best of kRounds rounds of `calls` calls of op, in nanoseconds per call.
template <typename Op>
double BestNanosecondsPerCall(long calls, Op op) {
  double best = 0;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i) op(i);
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    const double perCall = spent.count() / static_cast<double>(calls);
    if (round == 0 || perCall < best) best = perCall;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const long calls = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
  if (calls <= 0) {
    std::fprintf(stderr, "usage: exchanger_timing [calls]\n");
    return 2;
  }
  bench::UseOwnExchanger();
  frame::DataExchanger exchanger;
  exchanger.Open();
  if (!exchanger.WriteSlot(kSlot, 12.5)) {
    std::fprintf(stderr, "the exchanger did not open\n");
    return 1;
  }
  volatile double sink = 0;
  bool ok = true;
  const double read = BestNanosecondsPerCall(calls, [&](long) {
    const double value = exchanger.ReadSlot(kSlot);
    ok = ok && value == 12.5;
    sink = value;
  });
  const double write = BestNanosecondsPerCall(
      calls, [&](long i) { ok = exchanger.WriteSlot(kSlot, static_cast<double>(i)) && ok; });
  (void)sink;
  if (!ok) {
    std::fprintf(stderr, "a slot was found busy\n");
    return 1;
  }
  std::printf("ExchangerReadSlot %.1f ns\nExchangerWriteSlot %.1f ns\n", read, write);
  return 0;
}
