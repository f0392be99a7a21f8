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
#include <sstream>
#include <string>
#include <vector>

#include "frame/convert.h"
#include "frame/save_load.h"
#include "frame/state_file.h"
#include "frame/state_key.h"
#include "fuzz_support.h"
#include "loader.h"
#include "sdk/panels.h"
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

using TextExport = int32_t (*)(char* buffer, int32_t size);

std::vector<std::string> ExportedLines(void* library, const char* name) {
  std::vector<std::string> lines;
  const auto fn = reinterpret_cast<TextExport>(simhost::LibrarySymbol(library, name));
  if (fn == nullptr) return lines;
  const int32_t size = fn(nullptr, 0);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  fn(text.data(), static_cast<int32_t>(text.size()));
  text.resize(static_cast<std::size_t>(size));
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Elements in the stand-in's order: each element, then its children.
void Flatten(sdk::ElementHeader* e, std::vector<sdk::ElementHeader*>& out) {
  if (e == nullptr) return;
  out.push_back(e);
  if (e->child_list == nullptr) return;
  for (sdk::ElementHeader** c = e->child_list; *c != nullptr; ++c) Flatten(*c, out);
}

// The broken properties of the module after the load and the ticks, one line each.
std::vector<std::string> Violations(simhost::Host& host, const std::string& module) {
  std::vector<std::string> found;
  std::string error;
  // The module's library while the stand-in has it loaded: the system hands back the same
  // instance.
  void* library = simhost::OpenLibrary(
      simhost::ExecutableFolder() + "/" + simhost::ModuleFileName(module), &error);
  if (library == nullptr) return {"cannot open " + module + ": " + error};

  const std::vector<std::string> probes = ExportedLines(library, "VkProbeNames");
  if (probes.empty()) found.push_back("no probes");
  for (const std::string& name : probes) {
    double value = 0.0;
    if (!host.Probe(module, name, &value, &error)) {
      found.push_back("probe " + name + ": " + error);
    } else if (!std::isfinite(value)) {
      found.push_back("probe " + name + " is not finite");
    }
  }

  const std::string flight = host.PathBelowFolder(kFlight);
  host.SaveFlight(flight);
  frame::StateValues saved;
  if (!frame::ReadStateFile(flight + frame::kStateFileSuffix, saved)) {
    found.push_back("the saved state file does not open");
  }
  for (const std::string& line : ExportedLines(library, "VkStateKeys")) {
    std::string name;
    frame::KeyRange range = frame::kSwitch;
    if (!frame::ParseStateKeyLine(line, name, range)) {
      found.push_back("catalogue line " + line);
      continue;
    }
    const auto value = saved.find(name);
    if (value != saved.end() && !range.Admits(value->second)) {
      found.push_back("saved key " + name + " = " + std::to_string(value->second) +
                      " outside its range");
    }
  }

  const auto* linkage =
      static_cast<const sdk::ModuleLinkageHead*>(simhost::LibrarySymbol(library, "Linkage"));
  if (linkage == nullptr) found.push_back("no linkage");
  for (sdk::GaugeHeader* const* g = linkage != nullptr ? sdk::LinkageGauges(linkage) : nullptr;
       g != nullptr && *g != nullptr; ++g) {
    const std::string gauge = (*g)->name;
    if (!host.OpenGaugeByName(gauge, &error)) {
      found.push_back("gauge " + gauge + ": " + error);
      continue;
    }
    std::vector<sdk::ElementHeader*> elements;
    if ((*g)->elements_list != nullptr) Flatten(*(*g)->elements_list, elements);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (elements[i]->kind != sdk::kElementIcon) continue;
      const auto* icon = reinterpret_cast<const sdk::IconElement*>(elements[i]);
      simhost::ElementReading reading;
      if (!host.ReadElement(gauge, static_cast<int>(i), &reading, &error)) {
        found.push_back("element " + gauge + " " + std::to_string(i) + ": " + error);
        continue;
      }
      if (reading.hidden) continue;
      // -1 is the blank frame some marks ask for by design (no picture drawn).
      const uint32_t frame = frame::TruncToWord(reading.value);
      if (frame != 0xFFFFFFFFu && frame >= icon->picture_count) {
        found.push_back(gauge + " element " + std::to_string(i) + " asks for frame " +
                        std::to_string(frame) + " of " + std::to_string(icon->picture_count));
      }
    }
    host.CloseGaugeByName(gauge, &error);
  }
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
