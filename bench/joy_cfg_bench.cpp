// The navigation complex reading a large joystick assignment file "joy.cfg": ten controllers'
// sections, each with all 12 channels and 190 commands assigned (464 keys), 4,650 keys in all,
// read for the two controllers attached, whose sections come last. "ProfilePerKey" reads the same
// keys of one controller through the profile functions, each call reading and parsing the file
// again, as the module read it before the file was parsed once: for comparison.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "input/joystick_file_format.h"
#include "platform/profile.h"

namespace {

constexpr int kControllers = 10;
constexpr int kAttached = 2;

std::string Identity(int controller) {
  char text[64];
  std::snprintf(text, sizeof text, "Stick %d {6F1D2B6%d-D5A0-11CF-BFC7-444553540000}", controller,
                controller);
  return text;
}

void WriteJoyCfg(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "[joy_DI]\r\nabsu_otkl_per=150.00\r\nbrake_ap_off=1\r\nrud_revers_on=0\r\n"
         "rv_trimm_time=10.00\r\nap_tang_speed=10.00\r\n";
  for (int c = 0; c < kControllers; ++c) {
    out << "[" << Identity(c) << "]\r\n";
    for (int n = 1; n < navcomplex::kJoyFileChannels; ++n) {
      out << "AxesKanal_" << n << "=" << n % 8 << "\r\nZone0Kanal_" << n << "=5\r\nKoefKanal_" << n
          << "=1.00\r\nCenterKanal_" << n << "=0.00\r\nFilterKanal_" << n
          << "=10.00\r\nLinearKanal_" << n << "=1.00\r\nInvKanal_" << n << "=1\r\n";
    }
    for (int n = 1; n < navcomplex::kJoyFileCommands; ++n) {
      out << "KeyButton_" << n << "=" << n % 32 << "\r\nSwitch_" << n << "=0\r\n";
    }
  }
}

class JoyFile {
 public:
  JoyFile() : path_(folder_.File("joy.cfg")) {
    WriteJoyCfg(path_);
    for (int d = 0; d < kAttached; ++d) names_[d] = Identity(kControllers - kAttached + d);
    for (int d = 0; d < kAttached; ++d) identities_[d] = names_[d].c_str();
  }
  const char* path() const { return path_.c_str(); }
  const char* const* identities() const { return identities_; }

 private:
  bench::TempFolder folder_;
  std::string path_;
  std::string names_[kAttached];
  const char* identities_[kAttached] = {};
};

void JoyCfgReadLargeFile(benchmark::State& state) {
  const JoyFile file;
  bool complete = false;
  navcomplex::JoyCfgTables tables;
  for (auto _ : state) {
    tables = navcomplex::JoyCfgTables();
    complete = navcomplex::JoyCfgReadFile(file.path(), file.identities(), kAttached, tables);
    benchmark::DoNotOptimize(tables);
  }
  if (!complete || tables.commands[190].device != kAttached - 1) {
    state.SkipWithError("the assignments were not read whole");
  }
}
BENCHMARK(JoyCfgReadLargeFile)->Unit(benchmark::kMillisecond);

void JoyCfgProfilePerKey(benchmark::State& state) {
  const JoyFile file;
  const char* section = file.identities()[kAttached - 1];
  uint32_t sum = 0;
  for (auto _ : state) {
    sum = 0;
    for (int n = 1; n < navcomplex::kJoyFileCommands; ++n) {
      const std::string button = "KeyButton_" + std::to_string(n);
      const std::string flag = "Switch_" + std::to_string(n);
      sum += platform::GetProfileInt(section, button.c_str(), -777, file.path());
      sum += platform::GetProfileInt(section, flag.c_str(), -777, file.path());
    }
    benchmark::DoNotOptimize(sum);
  }
  if (sum == 0) state.SkipWithError("the keys were not found");
}
BENCHMARK(JoyCfgProfilePerKey)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
