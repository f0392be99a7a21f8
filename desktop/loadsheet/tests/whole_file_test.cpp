#include "whole_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "test_util.h"

namespace loadsheet {
namespace {

namespace fs = std::filesystem;
using testing::FolderNames;
using testing::ReadBytes;
using testing::ScopedWriteFault;
using testing::ScratchDir;
using testing::WriteBytes;

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

TEST(LoadsheetWholeFile, WritesThroughSymbolicLinksAndKeepsModeAndOwner) {
  ScratchDir dir;
  const std::string target = dir / "sim/Aircraft/QV_Vk-730M/Aircraft.cfg";
  WriteBytes(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  // Root can hand the file to another user, as the simulator's installer may have; anyone else
  // keeps their own.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
  }
  // A relative link to a link: each is followed from its own folder.
  fs::create_directories(dir.path() / "planner");
  fs::create_symlink("../sim/Aircraft/QV_Vk-730M/Aircraft.cfg", dir.path() / "planner/first.cfg");
  fs::create_symlink("first.cfg", dir.path() / "planner/Aircraft.cfg");

  std::string error;
  ASSERT_TRUE(WriteFileWhole(dir / "planner/Aircraft.cfg", "new content", &error)) << error;

  EXPECT_TRUE(fs::is_symlink(dir.path() / "planner/Aircraft.cfg"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "planner/first.cfg"));
  EXPECT_EQ(fs::read_symlink(dir.path() / "planner/Aircraft.cfg"), "first.cfg");
  EXPECT_EQ(ReadBytes(target), "new content");
  const struct stat written = StatOf(target);
  EXPECT_EQ(written.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(written.st_uid, 4321u);
    EXPECT_EQ(written.st_gid, 4322u);
  }
  EXPECT_EQ(FolderNames(dir.path() / "sim/Aircraft/QV_Vk-730M"),
            std::set<std::string>{"Aircraft.cfg"});
  EXPECT_EQ(FolderNames(dir.path() / "planner"),
            (std::set<std::string>{"Aircraft.cfg", "first.cfg"}));
}

TEST(LoadsheetWholeFile, LinkToAFileNotYetThereCreatesThatFile) {
  ScratchDir dir;
  fs::create_symlink("settings/config.cfg", dir.path() / "config.cfg");
  fs::create_directories(dir.path() / "settings");
  std::string error;
  ASSERT_TRUE(WriteFileWhole(dir / "config.cfg", "[main]\r\n", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir.path() / "config.cfg"));
  EXPECT_EQ(ReadBytes(dir.path() / "settings/config.cfg"), "[main]\r\n");

  // A new file gets the usual permissions of a new file, not the temporary file's.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  EXPECT_EQ(StatOf(dir / "settings/config.cfg").st_mode & 0777, 0666u & ~mask);
}

TEST(LoadsheetWholeFile, LinkLoopsAndFoldersAreRefused) {
  ScratchDir dir;
  fs::create_symlink("b.cfg", dir.path() / "a.cfg");
  fs::create_symlink("a.cfg", dir.path() / "b.cfg");
  std::string error;
  EXPECT_FALSE(WriteFileWhole(dir / "a.cfg", "x", &error));
  EXPECT_NE(error.find("a.cfg"), std::string::npos) << error;

  fs::create_directories(dir.path() / "folder.cfg");
  EXPECT_FALSE(WriteFileWhole(dir / "folder.cfg", "x", &error));
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder.cfg"));
}

// Whichever step fails (a refused permission, a full disk, a failed flush to the disk), the
// write says so, the old file keeps every byte, its mode stays and no temporary file is left.
TEST(LoadsheetWholeFile, AFailingStepKeepsTheOldFile) {
  struct Case {
    WriteStep step;
    int error;
  };
  const Case cases[] = {
      {WriteStep::kCheckTarget, EACCES}, {WriteStep::kCreate, EACCES},
      {WriteStep::kWrite, ENOSPC},       {WriteStep::kWrite, EFBIG},
      {WriteStep::kKeepOwner, EPERM},    {WriteStep::kKeepMode, EPERM},
      {WriteStep::kFlush, EIO},          {WriteStep::kFlush, ENOSPC},
      {WriteStep::kClose, EIO},          {WriteStep::kRename, EXDEV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    ScratchDir dir;
    const std::string path = dir / "Aircraft.cfg";
    WriteBytes(path, "[WEIGHT_AND_BALANCE]\r\nempty_weight = 121254\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    std::string error;
    {
      ScopedWriteFault fault(c.step, c.error);
      EXPECT_FALSE(WriteFileWhole(path, "[WEIGHT_AND_BALANCE]\r\nstation_load.0=1\r\n", &error));
    }
    EXPECT_NE(error.find(std::strerror(c.error)), std::string::npos) << error;
    EXPECT_NE(error.find("Aircraft.cfg"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), "[WEIGHT_AND_BALANCE]\r\nempty_weight = 121254\r\n");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0604u);
    EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"Aircraft.cfg"});
  }
}

// A real limit rather than an injected one: the process may write files of at most 64 bytes, so
// a longer content fails part-way, as on a full disk.
TEST(LoadsheetWholeFile, FileSizeLimitKeepsTheOldFile) {
  ScratchDir dir;
  const std::string path = dir / "config.cfg";
  WriteBytes(path, "[main]\r\nlast_cfg=1\r\n");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool written = WriteFileWhole(path, std::string(1000, 'x'), &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(path), "[main]\r\nlast_cfg=1\r\n");
  EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"config.cfg"});
}

// A file nobody may write is left alone by everyone, root included.
TEST(LoadsheetWholeFile, ReadOnlyFileIsRefused) {
  ScratchDir dir;
  const std::string path = dir / "Aircraft.cfg";
  WriteBytes(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  std::string error;
  EXPECT_FALSE(WriteFileWhole(path, "new", &error));
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(StatOf(path).st_mode & 07777, 0444u);
}

}  // namespace
}  // namespace loadsheet
