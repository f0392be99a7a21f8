// The whole cockpit really working (whole_cockpit.h) timed with a plain loop, for the builds
// without Google Benchmark and for callgrind: under wine64 it gives the Windows figure that
// scripts/bench sets beside the native one; natively under callgrind (--instr-atstart=no) it
// counts the instructions of the timed ticks only, the set-up left out.
//
//   cockpit_timing open|closed [ticks] [rounds]   (default 200 ticks, one round)
//
// After the set-up has been checked, runs the rounds one after another, each `ticks` ticks of the
// same flight, and prints
//   WholeCockpit/PanelsOpen <best> us per tick, best of <rounds> rounds of <ticks> ticks;
//   median <median> us; CPU <cpu> us; painted <pictures> pictures of <bytes> bytes a tick
// (or PanelsClosed): the wall time per tick of the fastest round, which is the figure (on a
// shared machine the slower rounds carry waits for a processor, not work of the cockpit), of the
// median round, the process's processor time per tick over every round (all its threads; under
// wine without the time of wine's server, which answers its system calls), and the pictures the
// drawing elements had painted a tick with the bytes of their bitmaps, as the stand-in counts
// them (each kept picture is copied whole onto its bitmap when painted). Exits 1 when the set-up
// fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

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

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

// The processor time of the whole process so far (every thread), in microseconds.
double ProcessCpuMicroseconds() {
#if defined(_WIN32)
  FILETIME creation, exit, kernel, user;
  if (!::GetProcessTimes(::GetCurrentProcess(), &creation, &exit, &kernel, &user)) return 0.0;
  auto hundredNs = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(hundredNs(kernel) + hundredNs(user)) / 10.0;
#else
  timespec now{};
  if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return 0.0;
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const bool open = argc > 1 && std::strcmp(argv[1], "open") == 0;
  const bool closed = argc > 1 && std::strcmp(argv[1], "closed") == 0;
  const long ticks = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 200;
  const long rounds = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 1;
  if ((!open && !closed) || ticks <= 0 || ticks > 1000000 || rounds <= 0 || rounds > 1000) {
    std::fprintf(stderr, "usage: cockpit_timing open|closed [ticks] [rounds]\n");
    return 2;
  }
  simhost::Host host;
  std::string error;
  if (!bench::SetUpWholeCockpit(host, VK_SCENARIOS_DIR, open, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::vector<double> perTick;  // microseconds per tick of each round
  const simhost::Host::PaintedPictures paintedStart = host.Painted();
  const double cpuStart = ProcessCpuMicroseconds();
  VK_CALLGRIND_START();
  for (long round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    host.Tick(static_cast<int>(ticks));
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    perTick.push_back(spent.count() / static_cast<double>(ticks));
  }
  VK_CALLGRIND_STOP();
  const double allTicks = static_cast<double>(ticks * rounds);
  const double cpu = (ProcessCpuMicroseconds() - cpuStart) / allTicks;
  const simhost::Host::PaintedPictures paintedEnd = host.Painted();
  const double pictures = static_cast<double>(paintedEnd.pictures - paintedStart.pictures);
  const double bytes = static_cast<double>(paintedEnd.bytes - paintedStart.bytes);
  std::sort(perTick.begin(), perTick.end());
  std::printf("WholeCockpit/%s %.1f us per tick, best of %ld rounds of %ld ticks; median %.1f us; "
              "CPU %.1f us; painted %.2f pictures of %.0f bytes a tick\n",
              open ? "PanelsOpen" : "PanelsClosed", perTick.front(), rounds, ticks,
              perTick[perTick.size() / 2], cpu, pictures / allTicks, bytes / allTicks);
  return 0;
}
