/*
 * Checks that the clock, executable-path and window-lookup functions answer from the hooks in
 * gTestHooks when a hook is set, and from the system otherwise. HostHooks finds that table in the
 * test executable itself. The HostTest fixture resets the table before and after each test, so
 * each test sets only the hooks it needs and leaves none behind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/clock.h"
#include "platform/host_hooks.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "test_support.h"

namespace platform {
namespace {

using test::gTestHooks;

// Clears the hooks before and after each test, so every test starts from the system's answers.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    // The version comes first and the seven hooks follow as nulls. With them null, the tests below
    // get the system's clocks, path and windows.
    gTestHooks = {
        kVkHostHooksVersion, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  }
};

// Only its address matters: the find_window hook answers it as a window, and the test compares
// against it.
int gWindow = 0;

TEST_F(HostTest, HooksAreFoundInTheHostExecutable) { EXPECT_EQ(HostHooks(), &gTestHooks); }

TEST_F(HostTest, ClocksFollowTheHooksWhenGiven) {
  gTestHooks.counter = [] { return uint64_t{123456789}; };
  gTestHooks.counter_frequency = [] { return uint64_t{1000}; };
  // 0xFFFFFFF0 lies 15 below the 32-bit maximum, and TickCountMs passes it through unchanged.
  gTestHooks.tick_ms = [] { return uint32_t{0xFFFFFFF0u}; };
  EXPECT_EQ(QueryCounter(), 123456789u);
  EXPECT_EQ(CounterFrequency(), 1000u);
  EXPECT_EQ(TickCountMs(), 0xFFFFFFF0u);
}

TEST_F(HostTest, SystemClocksAdvanceTogether) {
  uint64_t frequency = CounterFrequency();
  ASSERT_GT(frequency, 0u);
#ifndef _WIN32
  // On POSIX the counter runs in nanoseconds, 1,000,000,000 per second.
  EXPECT_EQ(frequency, 1000000000u);
#endif
  uint64_t counterBefore = QueryCounter();
  uint32_t tickBefore = TickCountMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  uint64_t counterAfter = QueryCounter();
  uint32_t tickAfter = TickCountMs();
  ASSERT_GE(counterAfter, counterBefore);
  // Ticks are scaled to milliseconds: at 1,000,000,000 Hz, 50,000,000 ticks give 50 ms.
  double counterMs =
      static_cast<double>(counterAfter - counterBefore) * 1000.0 / static_cast<double>(frequency);
  // The difference is taken in uint32_t so a wrap between readings still gives the elapsed time:
  // 0xFFFFFFF0 to 0x00000010 gives 32.
  double tickMs = static_cast<double>(static_cast<uint32_t>(tickAfter - tickBefore));
  EXPECT_GE(counterMs, 40.0);
  // The tick count may run in coarse steps (Windows: 10 to 16 ms).
  EXPECT_NEAR(tickMs, counterMs, 40.0);
}

TEST_F(HostTest, ExecutablePathFromTheHookWins) {
  gTestHooks.executable_path = [](char* buffer, uint32_t size) -> uint32_t {
    const char kPath[] = "C:\\Sim\\sim.exe";
    // Answers 0 when the buffer cannot hold the path with its zero. Otherwise it copies the zero
    // too and answers the length without it: 14.
    if (size < sizeof kPath) return 0;
    std::memcpy(buffer, kPath, sizeof kPath);
    return sizeof kPath - 1;
  };
  EXPECT_EQ(HostExecutablePath(), "C:\\Sim\\sim.exe");
}

TEST_F(HostTest, ExecutablePathFallsBackToTheSystemWithBackslashes) {
  // A hook that knows nothing answers 0: the system's path is used.
  gTestHooks.executable_path = [](char*, uint32_t) -> uint32_t { return 0; };
  std::string path = HostExecutablePath();
  // The system's path names the test executable and holds no forward slash.
  EXPECT_NE(path.find("platform_tests"), std::string::npos) << path;
  EXPECT_EQ(path.find('/'), std::string::npos) << path;
#ifndef _WIN32
  // On POSIX the slashes become backslashes, so an absolute path begins with one, and FileExists
  // accepts that form.
  EXPECT_EQ(path.front(), '\\');
  // The backslashed path leads back to the executable.
  EXPECT_TRUE(FileExists(path)) << path;
#endif
}

TEST_F(HostTest, WindowLookupAsksTheHookWhenGiven) {
  gTestHooks.find_window = [](const char* className) -> void* {
    return std::strcmp(className, "FS98MAIN") == 0 ? &gWindow : nullptr;
  };
  EXPECT_EQ(FindWindowByClass("FS98MAIN"), &gWindow);
  EXPECT_EQ(FindWindowByClass("OTHER"), nullptr);
}

TEST_F(HostTest, NoWindowOfAnUnknownClass) {
  EXPECT_EQ(FindWindowByClass("VkNoSuchWindowClass"), nullptr);
  // A null class name finds nothing rather than failing.
  EXPECT_EQ(FindWindowByClass(nullptr), nullptr);
}

}  // namespace
}  // namespace platform
