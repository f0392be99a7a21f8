// The whole cockpit really working (whole_cockpit.h) timed with a plain loop, for the builds
// without Google Benchmark and for callgrind: under wine64 it gives the Windows figure that
// scripts/bench sets beside the native one; natively under callgrind (--instr-atstart=no) it
// counts the instructions of the timed ticks only, the set-up left out.
//
//   cockpit_timing open|closed [ticks]   (default 200 ticks)
//
// Prints "WholeCockpit/PanelsOpen <microseconds per tick> us" (or PanelsClosed), after the
// set-up has been checked; exits 1 when it fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if !defined(_WIN32) && __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define VK_CALLGRIND_START() \
  do {                       \
    CALLGRIND_ZERO_STATS;    \
    CALLGRIND_START_INSTRUMENTATION; \
  } while (0)
#define VK_CALLGRIND_STOP()        \
  do {                             \
    CALLGRIND_STOP_INSTRUMENTATION; \
    CALLGRIND_DUMP_STATS_AT("timed ticks"); \
  } while (0)
#else
#define VK_CALLGRIND_START() \
  do {                       \
  } while (0)
#define VK_CALLGRIND_STOP() \
  do {                      \
  } while (0)
#endif

#include "simhost/host.h"
#include "whole_cockpit.h"

int main(int argc, char** argv) {
  const bool open = argc > 1 && std::strcmp(argv[1], "open") == 0;
  const bool closed = argc > 1 && std::strcmp(argv[1], "closed") == 0;
  const long ticks = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 200;
  if ((!open && !closed) || ticks <= 0) {
    std::fprintf(stderr, "usage: cockpit_timing open|closed [ticks]\n");
    return 2;
  }
  simhost::Host host;
  std::string error;
  if (!bench::SetUpWholeCockpit(host, VK_SCENARIOS_DIR, open, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  VK_CALLGRIND_START();
  const auto start = std::chrono::steady_clock::now();
  host.Tick(static_cast<int>(ticks));
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  VK_CALLGRIND_STOP();
  std::printf("WholeCockpit/%s %.1f us\n", open ? "PanelsOpen" : "PanelsClosed",
              spent.count() / static_cast<double>(ticks));
  return 0;
}
