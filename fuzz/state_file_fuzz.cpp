// The save/load service's state file, as the service reads it when the simulator loads a flight:
// the bytes become the file, ReadStateFile takes its records (finite values only), and every
// value passes the checked conversion that load listeners apply before a value reaches an
// integer. What was read, written back and read again must give the same values (names cut to 30
// characters, as a save cuts them).
//
// Then the same file is the saved state of a flight that the stand-in loads into live modules:
// the navigation complex (which owns the save/load service) and one module chosen by the length
// of the file's final partial record, which the reader drops. After the load and two seconds of
// ticks every value the module's probes reach is finite, every key it saves is within the range
// it declares, and every multi-frame image asks for a frame its picture has.
//
// The modules run in a child process of their own: libFuzzer keeps the coverage counters of every
// library it has seen, and a module library unloaded (as each run must, so that the next load
// starts afresh) would leave those counters unmapped. The child reports a broken property by its
// exit status; a crash in it is one too.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "frame/convert.h"
#include "frame/save_load.h"
#include "frame/state_file.h"
#include "frame/state_key.h"
#include "fuzz_support.h"
#include "loader.h"
#include "module_checks.h"
#include "simhost/host.h"

namespace {

template <typename Int>
void Convert(double value) {
  Int out{};
  if (frame::CheckedTrunc(value, out)) {
    // Accepted values are whole numbers of the integer's range, so they come back exactly.
    fuzz::Require(static_cast<double>(out) == std::trunc(value), "CheckedTrunc changed the value");
  }
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckReader(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput("flight.flt.qv730msave", fuzz::AsText(data, size));
  frame::StateValues values;
  if (!frame::ReadStateFile(path, values)) {
    fuzz::Require(size > frame::kStateFileMaxBytes, "a state file of a readable size was refused");
    return;
  }
  fuzz::Require(values.size() <= size / frame::kStateRecordSize, "more values than records");

  for (const auto& [name, value] : values) {
    fuzz::Require(name.size() <= frame::kStateValueOffset, "a name longer than its field");
    fuzz::Require(name.find('\0') == std::string::npos, "a name holding a zero byte");
    fuzz::Require(std::isfinite(value), "a value that is not finite was kept");
    Convert<int8_t>(value);
    Convert<uint8_t>(value);
    Convert<int16_t>(value);
    Convert<uint16_t>(value);
    Convert<int32_t>(value);
    Convert<uint32_t>(value);
    Convert<int64_t>(value);
    Convert<uint64_t>(value);
    frame::TruncToWord(value);
  }

  // A save writes the names cut to 30 characters in name order, so of names that agree in
  // their first 30 characters the greater one's value is read back.
  frame::StateValues expected;
  for (const auto& [name, value] : values) expected[name.substr(0, frame::kStateNameChars)] = value;
  fuzz::Require(frame::WriteStateFile(path, values), "the state file could not be written");
  frame::StateValues again;
  fuzz::Require(frame::ReadStateFile(path, again), "the written state file did not open");
  fuzz::Require(again.size() == expected.size(), "a written value was lost");
  for (const auto& [name, value] : expected) {
    const auto found = again.find(name);
    fuzz::Require(found != again.end() && SameBits(found->second, value),
                  "a written value read back differently");
  }
}

// ---- the live modules ---------------------------------------------------------------------------

constexpr const char* kModules[] = {"navcomplex", "engsystems", "tcasgauge", "soundgauge",
                                    "auxgauge"};
constexpr char kOwner[] = "navcomplex";
constexpr char kFlight[] = "leg.flt";
constexpr int kLoadTick = 7;  // the owner loads the flight's state at its seventh tick
constexpr int kTicksAfterLoad = 36;
constexpr unsigned kChildSeconds = 60;

// The broken properties of the module after the load and the ticks, one line each.
std::vector<std::string> Violations(simhost::Host& host, const std::string& module) {
  std::vector<std::string> found;
  std::string error;
  // The module's library while the stand-in has it loaded: the system hands back the same
  // instance.
  void* library = simhost::OpenLibrary(
      simhost::ExecutableFolder() + "/" + simhost::ModuleFileName(module), &error);
  if (library == nullptr) return {"cannot open " + module + ": " + error};

  const auto add = [&found](const std::vector<std::string>& lines) {
    found.insert(found.end(), lines.begin(), lines.end());
  };
  add(modulecheck::ProbesNotFinite(host, library, module));

  const std::string flight = host.PathBelowFolder(kFlight);
  host.SaveFlight(flight);
  frame::StateValues saved;
  if (!frame::ReadStateFile(flight + frame::kStateFileSuffix, saved)) {
    found.push_back("the saved state file does not open");
  }
  add(modulecheck::KeysOutOfRange(saved, modulecheck::DeclaredKeys(library, found)));
  add(modulecheck::FramesOutsidePictures(host, library));
  simhost::CloseLibrary(library);
  return found;
}

// In the child: the flight's state is the input; the modules load it, run and are checked.
int RunModules(const uint8_t* data, size_t size, const std::string& module) {
  std::vector<std::string> found;
  {
    simhost::Host host;
    const std::string flight = host.PathBelowFolder(kFlight);
    std::FILE* out = std::fopen((flight + frame::kStateFileSuffix).c_str(), "wb");
    if (out == nullptr || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) {
      std::fprintf(stderr, "cannot write the flight's state file\n");
      return 2;
    }
    host.SetFlightPath(flight);
    host.SetToken(342, 16208);  // the ambient pressure, 760 mm Hg in sixteenths of a hectopascal
    std::string error;
    std::vector<std::string> modules = {kOwner};
    if (module != kOwner) modules.push_back(module);
    for (const std::string& m : modules) {
      if (!host.LoadModule(m, &error)) {
        std::fprintf(stderr, "cannot load %s: %s\n", m.c_str(), error.c_str());
        return 2;
      }
    }
    host.Tick(kLoadTick + kTicksAfterLoad);
    found = Violations(host, module);
  }  // the host unloads the modules and removes its folder
  for (const std::string& line : found)
    std::fprintf(stderr, "%s: %s\n", module.c_str(), line.c_str());
  return found.empty() ? 0 : 1;
}

void CheckLiveModule(const uint8_t* data, size_t size) {
  if (size > frame::kStateFileMaxBytes) return;  // refused as if missing: nothing to load
  const std::string module = kModules[(size % frame::kStateRecordSize) % std::size(kModules)];
  std::fflush(nullptr);
  const pid_t child = ::fork();
  fuzz::Require(child >= 0, "fork failed");
  if (child == 0) {
    // A child that hangs ends on its own, even when the fuzzer has given up waiting for it.
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(kChildSeconds);
    ::_exit(RunModules(data, size, module));
  }
  int status = 0;
  pid_t waited = -1;
  do {
    waited = ::waitpid(child, &status, 0);  // libFuzzer's timeout alarm interrupts the wait
  } while (waited < 0 && errno == EINTR);
  fuzz::Require(waited == child, "waitpid failed");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 1) {
    fuzz::Require(false, "a module loaded from the state file broke a property");
  }
  fuzz::Require(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                "a module loaded from the state file crashed or could not run");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckReader(data, size);
  CheckLiveModule(data, size);
  return 0;
}
