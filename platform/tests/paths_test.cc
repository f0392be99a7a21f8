/*
 * Tests that the path functions take Windows-style paths, with backslashes, forward slashes and
 * any letter case, under a real temporary folder, and reach the one file or folder whose name
 * matches without regard to case. Before each test the fixture builds a small tree, and Sim()
 * gives its root in backslash form so that each test appends a relative path the way the modules
 * write one. The tests cover existence checks, opening, resolving to the spelling on disk (off
 * Win32 only), one-level folder creation, replacing and removing files.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "test_support.h"

namespace platform {
namespace {

using test::Backslashed;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

// A simulator folder with "Gauges\Vk730m_cfg\vk730_gau.cfg", addressed the way the modules do.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // create_directories makes both levels at once, so each test starts from the same tree:
    // Gauges, holding Vk730m_cfg, holding the config file.
    std::filesystem::create_directories(folder_.Join("Gauges/Vk730m_cfg"));
    // The eight bytes "[system]" are what the reads below expect; the CRLF after them is never
    // read.
    WriteText(folder_.Join("Gauges/Vk730m_cfg/vk730_gau.cfg"), "[system]\r\n");
  }
  // The simulator folder with backslashes ("\tmp\..." on POSIX).
  std::string Sim() const { return Backslashed(folder_.path()); }

  // gtest builds a new fixture for each test, so each test gets its own folder_ and its own copy
  // of the tree.
  TempFolder folder_;
};

TEST_F(PathsTest, EverySpellingReachesTheSameFile) {
  // The three spellings differ in case, and the last mixes '/' with '\' as separators; each must
  // reach the same file.
  for (const char* relative :
       {"\\Gauges\\Vk730m_cfg\\vk730_gau.cfg", "\\gauges\\vk730m_cfg\\VK730_GAU.CFG",
        "\\GAUGES/Vk730M_Cfg\\vk730_gau.cfg"}) {
    std::string path = Sim() + relative;
    SCOPED_TRACE(path);
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(PathExists(path));
    // The path exists, but it names a file, so FolderExists is false for it.
    EXPECT_FALSE(FolderExists(path));
    std::FILE* file = OpenFile(path, "rb");
    ASSERT_NE(file, nullptr);
    char text[16] = {};
    // Eight bytes are read into a zeroed 16-byte buffer, so text[8] stays zero and EXPECT_STREQ
    // compares exactly "[system]".
    EXPECT_EQ(std::fread(text, 1, 8, file), 8u);
    std::fclose(file);
    EXPECT_STREQ(text, "[system]");
  }
  EXPECT_TRUE(FolderExists(Sim() + "\\gauges\\VK730M_CFG"));
  // A trailing backslash still names the folder.
  EXPECT_TRUE(FolderExists(Sim() + "\\gauges\\VK730M_CFG\\"));
  // FileExists is false for a folder, just as FolderExists is false for a file.
  EXPECT_FALSE(FileExists(Sim() + "\\gauges\\VK730M_CFG"));
  EXPECT_FALSE(PathExists(Sim() + "\\gauges\\missing.cfg"));
}

#ifndef _WIN32
TEST_F(PathsTest, ResolveMatchesExistingComponentsAndKeepsTheRestAsWritten) {
  std::string base = folder_.path();
  EXPECT_EQ(ResolvePath(Sim() + "\\GAUGES\\vk730m_cfg\\VK730_GAU.CFG"),
            base + "/Gauges/Vk730m_cfg/vk730_gau.cfg");
  // "New Folder" does not exist, so it keeps its spelling, and so do the "Gauges" and "x.INI"
  // after it, even though a Gauges folder exists at the top.
  EXPECT_EQ(ResolvePath(Sim() + "\\gauges\\New Folder\\Gauges\\x.INI"),
            base + "/Gauges/New Folder/Gauges/x.INI");
  EXPECT_EQ(ResolvePath(Sim() + "\\gauges\\"), base + "/Gauges/");
  // The leading '/' and the doubled backslash each become a single '/'. The "." is kept as a
  // component, and matching still goes on through it, so vk730m_cfg becomes Vk730m_cfg.
  EXPECT_EQ(ResolvePath(Sim() + "/GAUGES\\\\.\\vk730m_cfg"), base + "/Gauges/./Vk730m_cfg");
  // A lone backslash resolves to the root "/".
  EXPECT_EQ(ResolvePath("\\"), "/");
}

TEST_F(PathsTest, ExactSpellingIsPreferredAmongCaseVariants) {
  std::filesystem::create_directories(folder_.Join("Data"));
  std::filesystem::create_directories(folder_.Join("data"));
  // On a case-sensitive file system both Data and data exist, and an exact spelling picks its own
  // folder.
  EXPECT_EQ(ResolvePath(Sim() + "\\data"), folder_.path() + "/data");
  EXPECT_EQ(ResolvePath(Sim() + "\\Data"), folder_.path() + "/Data");
  // Neither spelled so: the first in byte order, whatever the directory order.
  EXPECT_EQ(ResolvePath(Sim() + "\\DATA"), folder_.path() + "/Data");
}
#endif

TEST_F(PathsTest, CreateFolderIsOneLevelAndTrueWhenItExists) {
  std::string fresh = Sim() + "\\gauges\\vk730m_cfg\\Saves";
  EXPECT_TRUE(CreateFolder(fresh));
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Join("Gauges/Vk730m_cfg/Saves")));
  // Creating a folder that already exists, under any spelling, returns true.
  EXPECT_TRUE(CreateFolder(Sim() + "\\GAUGES\\VK730M_CFG\\SAVES"));
  // The parent "missing" does not exist, so the call fails rather than create two levels.
  EXPECT_FALSE(CreateFolder(Sim() + "\\missing\\deeper"));
  EXPECT_FALSE(CreateFolder(Sim() + "\\gauges\\vk730m_cfg\\vk730_gau.cfg"));  // a file
}

TEST_F(PathsTest, ReplaceFileRenamesOverTheTarget) {
  std::string config = Sim() + "\\gauges\\vk730m_cfg\\VK730_GAU.CFG";
  std::string temp = Sim() + "\\gauges\\vk730m_cfg\\new.tmp";
  std::FILE* file = OpenFile(temp, "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("[sound]\r\n", file);
  std::fclose(file);
  // The target is spelled in upper case, yet the rename lands on the existing lower-case
  // vk730_gau.cfg, as the read below shows.
  EXPECT_TRUE(ReplaceFile(temp, config));
  // The rename leaves no file under the source's name.
  EXPECT_FALSE(PathExists(temp));
  EXPECT_EQ(ReadText(folder_.Join("Gauges/Vk730m_cfg/vk730_gau.cfg")), "[sound]\r\n");
  EXPECT_FALSE(ReplaceFile(temp, config));  // gone
}

TEST_F(PathsTest, RemoveFileRemovesOnlyWhatExists) {
  std::string config = Sim() + "\\GAUGES\\vk730m_cfg\\vk730_gau.CFG";
  EXPECT_TRUE(RemoveFile(config));
  EXPECT_FALSE(FileExists(config));
  // A second removal finds nothing and returns false.
  EXPECT_FALSE(RemoveFile(config));
}

}  // namespace
}  // namespace platform
