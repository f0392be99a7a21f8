/*
 * Runs each test against a fresh simhost::Host: SetUp first sets a new exchanger session name in
 * the environment, then makes the host and loads the start modules in order; TearDown unloads
 * whatever is still loaded, newest first, and expects no leftovers. Every helper calls the host
 * and, when the host refuses, adds a gtest failure at the caller's Where and answers a neutral
 * value. Paths given to the file helpers are taken below the host's folder unless already
 * absolute.
 */
#include "testbed.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "frame/exchanger.h"
#include "frame/save_load.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace testbed {
namespace {

// The answer of a failed probe, so that a comparison with any expected number fails as well.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Each test gets exchanger objects of its own, whatever an earlier test left open.
void NewExchangerSession() {
  // Shared by all tests of the process, so each session name is new: pid 1234 gives
  // "testbed-1234-0", then "testbed-1234-1".
  static std::atomic<int> counter{0};
#if defined(_WIN32)
  const std::string tag =
      "testbed-" + std::to_string(::_getpid()) + "-" + std::to_string(counter++);
  ::_putenv_s(frame::kStandInSessionVariable, tag.c_str());
#else
  const std::string tag = "testbed-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  ::setenv(frame::kStandInSessionVariable, tag.c_str(), 1);
#endif
}

// The folder of the test program, where the build puts the modules too.
fs::path ProgramFolder() {
#if defined(_WIN32)
  char buffer[MAX_PATH] = {};
  // A null module handle names the program's own file; `n` is the count of characters written.
  const DWORD n = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  return fs::path(std::string(buffer, n)).parent_path();
#else
  std::error_code ec;
  // On failure `ec` is set and the empty path's parent is empty too.
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
#endif
}

std::string ModuleFile(const std::string& name) {
#if defined(_WIN32)
  return name + ".dll";
#else
  return name + ".so";
#endif
}

}  // namespace

void Fail(const Where& where, const std::string& message) {
  ADD_FAILURE_AT(where.file, where.line) << message;
}

ModuleTest::ModuleTest(std::initializer_list<std::string> modules) : startModules_(modules) {}

ModuleTest::~ModuleTest() = default;

void ModuleTest::SetUp() {
  // Done before the host is made, so every test of the process runs under a session name not used
  // before.
  NewExchangerSession();
  host_ = std::make_unique<simhost::Host>();
  for (const std::string& module : startModules_) {
    std::string error;
    // FAIL returns from SetUp at the first module that does not load, so later ones are not tried;
    // gtest then skips the test body but still runs TearDown.
    if (!host_->LoadModule(module, &error)) FAIL() << error;
  }
}

void ModuleTest::TearDown() {
  // The host is null only when SetUp stopped before making it.
  if (host_ == nullptr) return;
  std::vector<std::string> loaded = host_->LoadedModules();
  // Newest first, the reverse of the loading order; unload errors are not reported here, only the
  // leftovers check below.
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) host_->UnloadModule(*it, nullptr);
  // Checked once every module is unloaded, so a leftover of any of them counts.
  EXPECT_EQ(host_->leftovers(), 0)
      << "a module left callbacks, key handlers or published variables behind at unload";
  host_.reset();
}

bool ModuleTest::Load(const std::string& module, Where where) {
  std::string error;
  if (host_->LoadModule(module, &error)) return true;
  Fail(where, error);
  return false;
}

bool ModuleTest::Unload(const std::string& module, Where where) {
  std::string error;
  if (host_->UnloadModule(module, &error)) return true;
  Fail(where, error);
  return false;
}

bool ModuleTest::LoadCopy(const std::string& module, const std::string& copy, Where where) {
  const fs::path from = ProgramFolder() / ModuleFile(module);
  // E.g. module "navcomplex" with copy "navcomplex2" puts navcomplex2.dll (or .so) in the
  // simulator folder, overwriting any earlier copy.
  const fs::path to = fs::path(Folder()) / ModuleFile(copy);
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    Fail(where, "cannot copy " + from.string() + ": " + ec.message());
    return false;
  }
  // Loaded by full path, so the copy and not the original file is what the host opens.
  return Load(to.string(), where);
}

void ModuleTest::ExpectOneRunPerAdvancedTick(const std::string& module, const std::string& runs,
                                             Where where) {
  // Counts are taken against this baseline, so runs before the check do not matter.
  const double before = Probe(module, runs, where);
  auto ran = [&](double expected, const char* after) {
    const double count = Probe(module, runs, where) - before;
    if (count != expected) {
      Fail(where, std::string(runs) + " ran " + std::to_string(count) + " times, not " +
                      std::to_string(expected) + ", " + after);
    }
  };
  host_->Poll();
  ran(0, "after a call without an advance");
  Tick();
  ran(1, "after one advance");
  host_->Poll(4);
  ran(1, "after four calls without an advance");
  Tick(3);
  ran(4, "after three more advances");
  // A jump of 40 with two calls must still run the work only once (4 to 5); setting the counter to
  // 2 is then a fall and runs nothing; the next tick runs again (5 to 6).
  SetToken(1, Token(1) + 40);
  host_->Poll(2);
  ran(5, "after a jump of the counter and a call without an advance");
  SetToken(1, 2);
  host_->Poll();
  ran(5, "after a fall of the counter");
  Tick();
  ran(6, "after the advance after the fall");
}

double ModuleTest::Probe(const std::string& module, const std::string& name, Where where) {
  double value = kNoValue;
  std::string error;
  if (!host_->Probe(module, name, &value, &error)) {
    Fail(where, error);
    return kNoValue;
  }
  return value;
}

void ModuleTest::SetProbe(const std::string& module, const std::string& name, double value,
                          Where where) {
  std::string error;
  if (!host_->SetProbe(module, name, value, &error)) Fail(where, error);
}

std::string ModuleTest::ProbeText(const std::string& module, const std::string& name, Where where) {
  std::string text;
  // Reads "Name[0]", "Name[1]", ... as character codes: 65, 66, 0 gives "AB".
  for (std::size_t i = 0;; ++i) {
    double c = 0.0;
    std::string error;
    if (!host_->Probe(module, name + "[" + std::to_string(i) + "]", &c, &error)) {
      // The end of the array ends the text too; an array that is not there is a failure.
      if (i == 0) Fail(where, error);
      break;
    }
    if (c == 0.0) break;
    text += static_cast<char>(static_cast<int>(c));
  }
  return text;
}

std::optional<double> ModuleTest::Slot(int slot) {
  double value = 0.0;
  // The host answers false when no module holds the exchanger.
  if (!host_->ReadSlot(slot, &value)) return std::nullopt;
  return value;
}

std::optional<bool> ModuleTest::WriteSlot(int slot, double value) {
  bool stored = false;
  if (!host_->WriteSlot(slot, value, &stored)) return std::nullopt;
  return stored;
}

void ModuleTest::SetSlotBusy(int slot, bool busy, Where where) {
  std::string error;
  if (!host_->SetSlotBusy(slot, busy, &error)) Fail(where, error);
}

bool ModuleTest::OpenGauge(const std::string& gauge, Where where) {
  std::string error;
  if (host_->OpenGaugeByName(gauge, &error)) return true;
  Fail(where, error);
  return false;
}

simhost::ElementReading ModuleTest::Element(const std::string& gauge, int index, Where where) {
  simhost::ElementReading reading;
  std::string error;
  if (!host_->ReadElement(gauge, index, &reading, &error)) Fail(where, error);
  return reading;
}

std::string ModuleTest::Tooltip(const std::string& gauge, const simhost::AreaRef& area,
                                Where where) {
  std::string text, error;
  if (!host_->Tooltip(gauge, area, &text, &error)) Fail(where, error);
  return text;
}

void ModuleTest::Click(const std::string& gauge, const simhost::AreaRef& area,
                       simhost::MouseEvent event, Where where) {
  std::string error;
  if (!host_->Click(gauge, area, event, &error)) Fail(where, error);
}

std::optional<double> ModuleTest::Named(const std::string& name) const {
  double value = 0.0;
  if (!host_->NamedValue(name, &value)) return std::nullopt;
  return value;
}

std::optional<double> ModuleTest::Published(const std::string& name) const {
  double value = 0.0;
  if (!host_->PublishedValue(name, &value)) return std::nullopt;
  return value;
}

std::optional<uint32_t> ModuleTest::LastKey(uint32_t id) const {
  uint32_t value = 0;
  if (!host_->LastKey(id, &value)) return std::nullopt;
  return value;
}

std::string ModuleTest::FlightPath(const std::string& path) const { return Native(path); }

std::string ModuleTest::StateFileOf(const std::string& flight) const {
  return FlightPath(flight) + frame::kStateFileSuffix;
}

frame::StateValues ModuleTest::SaveFlightAndRead(const std::string& flight, Where where) {
  SaveFlight(flight);
  frame::StateValues values;
  if (!frame::ReadStateFile(StateFileOf(flight), values)) {
    // The values are answered even on failure, then empty.
    Fail(where, "no state file " + StateFileOf(flight));
  }
  return values;
}

std::string ModuleTest::InFolder(const std::string& relative) const {
  return host_->PathBelowFolder(relative);
}

std::string ModuleTest::Native(const std::string& path) const {
  // A second character ':' takes "C:..." as absolute even where fs::path does not count it so.
  if (fs::path(path).is_absolute() || (path.size() > 1 && path[1] == ':')) return path;
  return InFolder(path);
}

void ModuleTest::WriteFile(const std::string& path, const std::string& bytes, Where where) const {
  const fs::path file = Native(path);
  std::error_code ec;
  // Errors in making the folders are not reported themselves; the write that then fails is.
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail(where, "cannot write " + file.string());
}

std::string ModuleTest::ReadFile(const std::string& path) const {
  std::ifstream in(fs::path(Native(path)), std::ios::binary);
  std::ostringstream bytes;
  // A file that does not open reads as an empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

bool ModuleTest::FileExists(const std::string& path) const {
  std::error_code ec;
  return fs::exists(fs::path(Native(path)), ec);
}

std::vector<std::string> ModuleTest::FolderEntries(const std::string& relative) const {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that does not exist sets `ec` and yields no entries.
  for (const auto& entry : fs::directory_iterator(InFolder(relative), ec)) {
    names.push_back(entry.path().filename().string());
  }
  // Sorted, because the directory's own order is unspecified.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testbed
