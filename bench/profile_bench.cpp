// A profile read from a 2,000-line INI file (100 sections of 19 keys): a key in the last section,
// as a module finds a late setting in a large configuration file. Each call reads and parses the
// file afresh, as the system's function does.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench_support.h"
#include "platform/profile.h"

namespace {

constexpr int kSections = 100;
constexpr int kKeysPerSection = 19;  // with the section's line, 20 lines a section

// Writes the file; key k of section s holds the number s * 100 + k, so the last key of the last
// section, "Key18" of "Section99", holds 9918.
void WriteIni(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (int s = 0; s < kSections; ++s) {
    out << "[Section" << s << "]\r\n";
    for (int k = 0; k < kKeysPerSection; ++k) {
      out << "Key" << k << " = " << s * 100 + k << "\r\n";
    }
  }
}

void ProfileStringNearEnd2000Lines(benchmark::State& state) {
  const bench::TempFolder folder;
  const std::string path = folder.File("settings.ini");
  WriteIni(path);
  char buffer[64] = {};
  for (auto _ : state) {
    platform::GetProfileString("section99", "key18", "", buffer, sizeof buffer, path.c_str());
    benchmark::DoNotOptimize(buffer);
  }
  if (std::string(buffer) != "9918") state.SkipWithError("the key was not found");
}
BENCHMARK(ProfileStringNearEnd2000Lines)->Unit(benchmark::kMicrosecond);

void ProfileIntNearEnd2000Lines(benchmark::State& state) {
  const bench::TempFolder folder;
  const std::string path = folder.File("settings.ini");
  WriteIni(path);
  uint32_t value = 0;
  for (auto _ : state) {
    value = platform::GetProfileInt("Section98", "Key17", -1, path.c_str());
    benchmark::DoNotOptimize(value);
  }
  if (value != 9817) state.SkipWithError("the key was not found");
}
BENCHMARK(ProfileIntNearEnd2000Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
