// The load planner's words for a failed whole-file write; the writer itself is tested in the
// platform layer (platform/tests/whole_file_test.cc).
#include "whole_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/whole_file.h"
#include "test_util.h"

namespace loadsheet {
namespace {

namespace fs = std::filesystem;
using testing::FolderNames;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// Each failing step names the file the user can act on (the temporary file where making or
// writing it failed) and the system's reason; the old file stays.
TEST(LoadsheetWholeFile, AFailingStepIsSaidWithTheFileAndTheReason) {
  struct Case {
    platform::WholeFileStep step;
    int code;
    const char* text;  // before the file's name
    bool namesTemporary;
  };
  const Case cases[] = {
      {platform::WholeFileStep::kCheckTarget, EACCES, "Cannot write \"", false},
      {platform::WholeFileStep::kReadAccessList, EACCES, "Cannot read the access list of \"",
       false},
      {platform::WholeFileStep::kCreate, EACCES, "Cannot create \"", true},
      {platform::WholeFileStep::kWrite, ENOSPC, "Writing \"", true},
      {platform::WholeFileStep::kKeepOwner, EIO, "Cannot keep the owner of \"", false},
      {platform::WholeFileStep::kKeepMode, EPERM, "Cannot keep the permissions of \"", false},
      {platform::WholeFileStep::kFlush, EIO, "Writing \"", true},
      {platform::WholeFileStep::kCheckSize, EIO, "Writing \"", true},
      {platform::WholeFileStep::kClose, EIO, "Writing \"", true},
      {platform::WholeFileStep::kRename, EXDEV, "Cannot replace \"", false},
  };
  ScratchDir dir;
  const std::string path = dir / "Aircraft.cfg";
  WriteBytes(path, "[WEIGHT_AND_BALANCE]\r\nempty_weight = 121254\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    std::string error;
    {
      platform::ScopedWholeFileFault fault(c.step, c.code);
      EXPECT_FALSE(WriteFileWhole(path, "[WEIGHT_AND_BALANCE]\r\nstation_load.0=1\r\n", &error));
    }
    const std::string named = c.namesTemporary ? dir / ".Aircraft.cfg." : path + "\"";
    EXPECT_EQ(error.rfind(c.text + named, 0), 0u) << error;
    EXPECT_TRUE(error.ends_with(std::strerror(c.code))) << error;
    EXPECT_EQ(ReadBytes(path), "[WEIGHT_AND_BALANCE]\r\nempty_weight = 121254\r\n");
    EXPECT_EQ(FolderNames(dir.path()), std::set<std::string>{"Aircraft.cfg"});
  }
}

// A file whose owner cannot be handed on is written in place; where that write fails and cannot
// be undone, the message also names the backup file that holds the old content.
TEST(LoadsheetWholeFile, AWriteInPlaceThatCannotBeUndoneNamesTheBackup) {
  ScratchDir dir;
  const std::string path = dir / "Aircraft.cfg";
  WriteBytes(path, "[WEIGHT_AND_BALANCE]\r\nempty_weight = 121254\r\n");
  platform::SetWholeFileFaultHookForTesting([](platform::WholeFileStep step) {
    switch (step) {
      case platform::WholeFileStep::kKeepOwner:
        return EPERM;
      case platform::WholeFileStep::kWrite:
        return ENOSPC;
      case platform::WholeFileStep::kRestore:
        return EIO;
      default:
        return 0;
    }
  });
  std::string error;
  const bool written = WriteFileWhole(path, "[WEIGHT_AND_BALANCE]\r\nstation_load.0=1\r\n", &error);
  platform::SetWholeFileFaultHookForTesting(nullptr);
  EXPECT_FALSE(written);
  const std::set<std::string> names = FolderNames(dir.path());
  ASSERT_EQ(names.size(), 2u);
  const std::string backup = dir / *names.begin();  // ".Aircraft.cfg...bak" sorts first
  EXPECT_EQ(error, "Writing \"" + path + "\" failed: " + std::strerror(ENOSPC) +
                       ". Its earlier content is kept in \"" + backup + "\".");
  EXPECT_EQ(ReadBytes(backup), "[WEIGHT_AND_BALANCE]\r\nempty_weight = 121254\r\n");
}

// What is refused before anything is written, each with its own message.
TEST(LoadsheetWholeFile, RefusedFilesAreSaidByName) {
  ScratchDir dir;
  fs::create_symlink("b.cfg", dir.path() / "a.cfg");
  fs::create_symlink("a.cfg", dir.path() / "b.cfg");
  fs::create_directories(dir.path() / "folder.cfg");
  WriteBytes(dir / "Aircraft.cfg", "old");
  fs::permissions(dir / "Aircraft.cfg", fs::perms::owner_read | fs::perms::group_read);
  struct Case {
    std::string path;
    std::string message;
  };
  // Built by appending: gcc 12 warns wrongly (-Wrestrict) on a literal + a temporary string.
  auto quoted = [](const std::string& path, const char* rest) {
    std::string text = "\"";
    text += path;
    text += "\"";
    text += rest;
    return text;
  };
  const Case cases[] = {
      {dir / "a.cfg", quoted(dir / "a.cfg", " is a symbolic link that leads nowhere.")},
      {dir / "folder.cfg", quoted(dir / "folder.cfg", " is not a regular file.")},
      {dir / "Aircraft.cfg", quoted(dir / "Aircraft.cfg", " is read-only.")},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(WriteFileWhole(c.path, "x", &error));
    EXPECT_EQ(error, c.message);
  }
  EXPECT_EQ(ReadBytes(dir / "Aircraft.cfg"), "old");
}

}  // namespace
}  // namespace loadsheet
