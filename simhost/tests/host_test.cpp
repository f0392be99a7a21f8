// The stand-in's host: one library loads as one module, and a new host clears what crashed
// stand-ins left in shared memory.
#include "simhost/host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/exchanger.h"
#include "loader.h"
#include "platform/clock.h"
#include "platform/shared_memory.h"

#if defined(__linux__)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

double ProbeValue(simhost::Host& host, const std::string& module, const std::string& name) {
  double v = -1.0;
  std::string error;
  EXPECT_TRUE(host.Probe(module, name, &v, &error)) << error;
  return v;
}

// The system gives back the instance it has for a file it already loaded, whatever the name it
// is reached by; a second module over it would share the first one's globals.
TEST(HostModules, LibraryLoadedUnderAnotherNameIsRefused) {
  const fs::path library =
      fs::path(simhost::ExecutableFolder()) / simhost::ModuleFileName("testgauge");
  const struct {
    const char* how;
    void (*make)(const fs::path& target, const fs::path& link, std::error_code& ec);
  } cases[] = {
      {"symbolic link", [](const fs::path& t, const fs::path& l,
                           std::error_code& ec) { fs::create_symlink(t, l, ec); }},
      {"hard link", [](const fs::path& t, const fs::path& l,
                       std::error_code& ec) { fs::create_hard_link(t, l, ec); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    simhost::Host host;
    const fs::path alias = fs::path(host.folder()) / simhost::ModuleFileName("aliasgauge");
    std::error_code ec;
    c.make(library, alias, ec);
    if (ec) {
      std::cout << "cannot make a " << c.how << " here: " << ec.message() << "\n";
      continue;
    }
    std::string error;
    ASSERT_TRUE(host.LoadModule("testgauge", &error)) << error;
    EXPECT_FALSE(host.LoadModule(alias.string(), &error));
    EXPECT_NE(error.find("already loaded as module testgauge"), std::string::npos) << error;
    EXPECT_EQ(host.LoadedModules(), std::vector<std::string>{"testgauge"});
    EXPECT_EQ(ProbeValue(host, "testgauge", "Inits"), 1.0);
    // The refusal gave back its reference: the library still unloads when its module does.
    ASSERT_TRUE(host.UnloadModule("testgauge", &error)) << error;
    ASSERT_TRUE(host.LoadModule("testgauge", &error)) << error;
    EXPECT_EQ(ProbeValue(host, "testgauge", "Inits"), 1.0);
  }
}

#if defined(__linux__)

// The shared-memory files of a session ('@' before the tag is stored as %40).
std::vector<std::string> SessionFiles(const std::string& tag) {
  std::vector<std::string> files;
  const std::string suffix = "%40" + tag;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/dev/shm", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      files.push_back(name);
    }
  }
  return files;
}

// A stand-in that crashes with the exchanger open: a child process opens the block and a slot
// event and dies without closing them. Its session tag is `tag`, or when that is empty its own
// "simhost-<pid>" followed by `suffix`. Returns the tag.
std::string CrashWithExchangerOpen(const std::string& tag, const std::string& suffix = "") {
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string own = tag.empty() ? "simhost-" + std::to_string(::getpid()) + suffix : tag;
    ::setenv(frame::kStandInSessionVariable, own.c_str(), 1);
    auto block = platform::SharedMemory::OpenOrCreate(frame::ExchangerBlockName(),
                                                      frame::kExchangerBlockSize);
    auto event = platform::NamedEvent::OpenOrCreate(frame::ExchangerEventName(7));
    ::_exit(block != nullptr && event != nullptr ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return tag.empty() ? "simhost-" + std::to_string(child) + suffix : tag;
}

TEST(HostSession, StartRemovesLeftoversOfCrashedStandIns) {
  std::string ownTag;
  {
    simhost::Host first;  // gives this process its session tag
    ownTag = std::getenv(frame::kStandInSessionVariable);
  }
  // Another stand-in starting meanwhile may already sweep the dead session's files; this
  // session's own are only this process's to remove.
  const std::string deadTag = CrashWithExchangerOpen("");
  const std::string deadNumberedTag = CrashWithExchangerOpen("", "-3");
  CrashWithExchangerOpen(ownTag);
  ASSERT_EQ(SessionFiles(ownTag).size(), 2u);

  simhost::Host host;
  EXPECT_TRUE(SessionFiles(deadTag).empty());
  EXPECT_TRUE(SessionFiles(deadNumberedTag).empty());
  EXPECT_TRUE(SessionFiles(ownTag).empty());
}

TEST(HostSession, StartLeavesObjectsSomeoneHolds) {
  { simhost::Host first; }
  auto held =
      platform::SharedMemory::OpenOrCreate(frame::ExchangerBlockName(), frame::kExchangerBlockSize);
  ASSERT_NE(held, nullptr);
  static_cast<double*>(held->data())[3] = 2.5;

  simhost::Host host;
  double v = 0.0;
  ASSERT_TRUE(host.ReadSlot(3, &v));  // the block is still the one held, not a fresh one
  EXPECT_EQ(v, 2.5);
}

#endif

// A stall of the simulator: the modules' clocks move, the tick counter and simulation time stand.
TEST(HostTime, WaitMovesOnlyTheModulesClocks) {
  simhost::Host host;
  host.Tick(2);
  const uint64_t counter = platform::QueryCounter();
  const uint32_t ms = platform::TickCountMs();
  const uint64_t frequency = platform::CounterFrequency();
  const double seconds = host.SimSeconds();
  host.Wait(1500);
  EXPECT_EQ(platform::QueryCounter() - counter, frequency * 3 / 2);
  EXPECT_EQ(platform::TickCountMs() - ms, 1500u);
  EXPECT_EQ(host.SimSeconds(), seconds);
  EXPECT_EQ(host.Token(1), 2.0);
  host.Tick();
  EXPECT_EQ(platform::QueryCounter() - counter, frequency * 3 / 2 + frequency / 18);
  EXPECT_EQ(host.Token(1), 3.0);
}

}  // namespace

namespace {

// The clock of day (tokens 3, 4, 5) stands until started; then it runs with simulation time: a
// second every 18 ticks, carried into the minute and the hour and past midnight; setting a token
// starts its second afresh; paused, it stands.
TEST(HostClock, SecondsMoveWithSimulationTimeAndCarry) {
  simhost::Host host;
  host.SetToken(5, 10);
  host.Tick(36);
  EXPECT_EQ(host.Token(5), 10);
  host.StartClock(23, 59, 58);
  host.Tick(17);
  EXPECT_EQ(host.Token(5), 58);
  host.Tick(1);
  EXPECT_EQ(host.Token(5), 59);
  host.Tick(18);
  EXPECT_EQ(host.Token(3), 0);
  EXPECT_EQ(host.Token(4), 0);
  EXPECT_EQ(host.Token(5), 0);
  host.Tick(9);
  host.SetToken(5, 30);
  host.Tick(17);
  EXPECT_EQ(host.Token(5), 30);
  host.Tick(1);
  EXPECT_EQ(host.Token(5), 31);
  host.SetPaused(true);
  host.Tick(36);
  EXPECT_EQ(host.Token(5), 31);
}

}  // namespace
