// Module setup's functions on their own: the folder of an executable path, configuration paths,
// free log names and the layout of the aircraft records. What the module does with them when the
// stand-in loads it is in setup_module_test.cpp.
#include "setup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "sdk/panels.h"
#include "simhost/host.h"

namespace fs = std::filesystem;

namespace navcomplex {
namespace {

struct TempFolder {
  TempFolder() {
    std::random_device random;
    path = fs::temp_directory_path() / ("vk-navcomplex-" + std::to_string(random()));
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

TEST(ModuleSetup, FolderOfExecutableDropsNameAndBackslash) {
  struct Case {
    const char* exe;
    const char* folder;
  } cases[] = {
      {"C:\\Sim\\sim.exe", "C:\\Sim"},
      {"C:\\Program Files\\Sim 2004\\sim.exe", "C:\\Program Files\\Sim 2004"},
      {"sim.exe", ""},  // no backslash: nothing is left
      {"", ""},
  };
  for (const Case& c : cases) {
    char folder[kPathSize];
    FolderOfExecutable(c.exe, folder);
    EXPECT_STREQ(folder, c.folder) << c.exe;
  }
  // A path longer than the buffer is taken cut to 259 characters.
  std::string longPath = "C:\\" + std::string(300, 'a') + "\\sim.exe";
  char folder[kPathSize];
  FolderOfExecutable(longPath.c_str(), folder);
  EXPECT_STREQ(folder, "C:");
}

TEST(ModuleSetup, FindsTheSimulatorsMainWindow) {
  simhost::Host host;
  ModuleSetup();
  EXPECT_NE(FsMainWindow, nullptr);
}

TEST(ConfigPath, AppendsTheRelativePathToTheFolder) {
  std::strcpy(FsRootDir, "C:\\Sim");
  EXPECT_STREQ(ConfigPath("\\gauges\\vk730m_cfg\\joy\\joy.cfg"),
               "C:\\Sim\\gauges\\vk730m_cfg\\joy\\joy.cfg");
  EXPECT_EQ(ConfigPath("\\x"), ConfigPathBuffer);
  // Cut to 259 characters.
  std::string tail = "\\" + std::string(400, 'b');
  EXPECT_EQ(std::strlen(ConfigPath(tail.c_str())), kPathSize - 1);
}

TEST(MakeFreeFileName, TakesTheFirstNameThatDoesNotExist) {
  const TempFolder folder;
  const fs::path& dir = folder.path;
  const std::string base = (dir / "msrp1").string();
  auto freeName = [&]() {
    char buffer[kPathSize] = {};
    std::snprintf(buffer, sizeof buffer, "%s", base.c_str());
    const bool ok = MakeFreeFileName(buffer, ".txt");
    return ok ? fs::path(buffer).filename().string() : std::string("<none>");
  };
  EXPECT_EQ(freeName(), "msrp1.txt");
  std::FILE* f = std::fopen((dir / "msrp1.txt").string().c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(freeName(), "msrp1_1.txt");
  fs::create_directory(dir / "msrp1_1.txt");  // a folder of that name counts as taken
  EXPECT_EQ(freeName(), "msrp1_2.txt");
  for (int n = 2; n < 100; ++n) {
    std::FILE* g =
        std::fopen((dir / ("msrp1_" + std::to_string(n) + ".txt")).string().c_str(), "w");
    ASSERT_NE(g, nullptr);
    std::fclose(g);
  }
  // All 100 taken: no name, so nothing existing is overwritten.
  EXPECT_EQ(freeName(), "<none>");
}

// The aircraft records are read at the simulator's offsets, whatever the object holds; the stand-in
// always gives a whole object, so the missing parts are tried on one built here.
// An aircraft object laid out as the simulator's: word 0 -> block with the record count and
// array; word at 2072 -> steering record.
struct FakeAircraft {
  std::vector<unsigned char> object = std::vector<unsigned char>(4096, 0);
  std::vector<unsigned char> block =
      std::vector<unsigned char>(sdk::kAircraftRecordArrayOffset + 16, 0);
  std::vector<unsigned char> records = std::vector<unsigned char>(sdk::kAircraftRecordSize * 3, 0);
  std::vector<unsigned char> steering = std::vector<unsigned char>(64, 0);

  FakeAircraft(uint32_t count) {
    Put(object, 0, block.data());
    std::memcpy(block.data() + sdk::kAircraftRecordCountOffset, &count, sizeof count);
    Put(block, sdk::kAircraftRecordArrayOffset, records.data());
    Put(object, sdk::kAircraftSteeringRecordOffset, steering.data());
  }
  static void Put(std::vector<unsigned char>& b, std::size_t at, const void* p) {
    std::memcpy(b.data() + at, &p, sizeof p);
  }
  double Angle() const {
    double v;
    std::memcpy(&v, steering.data() + sdk::kSteeringAngleOffset, sizeof v);
    return v;
  }
};

TEST(HostStructRecord, AnswersRecordsBelowTheCount) {
  FakeAircraft a(3);
  HostStructPtr = a.object.data();
  EXPECT_EQ(HostStructRecord(0), a.records.data());
  EXPECT_EQ(HostStructRecord(2), a.records.data() + 2 * sdk::kAircraftRecordSize);
  EXPECT_EQ(HostStructRecord(3), nullptr);
  EXPECT_EQ(HostStructRecord(0xFFFFFFFFu), nullptr);
  FakeAircraft::Put(a.block, sdk::kAircraftRecordArrayOffset, nullptr);
  EXPECT_EQ(HostStructRecord(0), nullptr);
  FakeAircraft::Put(a.object, 0, nullptr);
  EXPECT_EQ(HostStructRecord(0), nullptr);
  HostStructPtr = nullptr;
  EXPECT_EQ(HostStructRecord(0), nullptr);
}

TEST(HostStructSetAngle, WritesNothingWithoutASteeringRecord) {
  FakeAircraft a(1);
  HostStructPtr = a.object.data();
  HostStructSetAngle(57.297469361769856);
  EXPECT_DOUBLE_EQ(a.Angle(), 1.0);
  FakeAircraft::Put(a.object, sdk::kAircraftSteeringRecordOffset, nullptr);
  HostStructSetAngle(0.0);
  EXPECT_DOUBLE_EQ(a.Angle(), 1.0);
  HostStructPtr = nullptr;
}

}  // namespace
}  // namespace navcomplex
