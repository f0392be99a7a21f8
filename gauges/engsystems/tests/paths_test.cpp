// The module's paths from the host executable's path, built within their 260-byte buffers.
#include "paths.h"

#include <gtest/gtest.h>

#include <string>

namespace engsystems {
namespace {

TEST(EngsystemsPaths, AreBuiltBelowTheExecutablesFolder) {
  BuildConfigPathsFrom("C:\\Sim\\sim.exe");
  EXPECT_STREQ(FsRootDir, "C:\\Sim");
  EXPECT_STREQ(ConfigFolderPath, "C:\\Sim\\gauges\\vk730m_cfg\\");
  EXPECT_STREQ(GaugeConfigPath, "C:\\Sim\\gauges\\vk730m_cfg\\\\vk730_gau.cfg");
  EXPECT_STREQ(EqmConfigPath, "C:\\Sim\\gauges\\vk730m_cfg\\eqm.cfg");
}

TEST(EngsystemsPaths, AFolderWithoutABackslashAfterItsFirstCharacterGivesNoPaths) {
  const struct {
    const char* executable;
    const char* root;
  } cases[] = {
      {"sim.exe", ""},
      {"\\sim.exe", ""},
      {"C\\sim.exe", "C"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.executable);
    BuildConfigPathsFrom("C:\\Earlier\\sim.exe");
    BuildConfigPathsFrom(c.executable);
    EXPECT_STREQ(FsRootDir, c.root);
    EXPECT_STREQ(ConfigFolderPath, "");
    EXPECT_STREQ(GaugeConfigPath, "");
    EXPECT_STREQ(EqmConfigPath, "");
  }
}

// A long install folder: each path that would not fit in 259 characters stays empty rather than
// being cut (or overflowing its buffer); the shorter ones are still built.
TEST(EngsystemsPaths, APathThatDoesNotFitStaysEmpty) {
  const std::size_t folderPart = std::string("\\gauges\\vk730m_cfg\\").size();       // 19
  const std::size_t gaugePart = folderPart + std::string("\\vk730_gau.cfg").size();  // 33
  const std::size_t eqmPart = std::string("\\gauges\\vk730m_cfg\\eqm.cfg").size();   // 26
  const struct {
    std::size_t rootLength;
    bool folder, gauge, eqm;
  } cases[] = {
      {259 - gaugePart, true, true, true},    {260 - gaugePart, true, false, true},
      {259 - eqmPart, true, false, true},     {260 - eqmPart, true, false, false},
      {259 - folderPart, true, false, false}, {260 - folderPart, false, false, false},
      {259 - 8, false, false, false},  // the longest folder whose "\\sim.exe" fits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rootLength);
    const std::string root = "C:\\" + std::string(c.rootLength - 3, 'x');
    BuildConfigPathsFrom(root + "\\sim.exe");
    EXPECT_EQ(std::string(FsRootDir), root);
    EXPECT_EQ(std::string(ConfigFolderPath).empty(), !c.folder);
    EXPECT_EQ(std::string(GaugeConfigPath).empty(), !c.gauge);
    EXPECT_EQ(std::string(EqmConfigPath).empty(), !c.eqm);
    if (c.eqm) {
      EXPECT_EQ(std::string(EqmConfigPath), root + "\\gauges\\vk730m_cfg\\eqm.cfg");
    }
  }
  // An executable path too long for the buffer gives no folder at all.
  BuildConfigPathsFrom("C:\\" + std::string(300, 'x') + "\\sim.exe");
  EXPECT_STREQ(FsRootDir, "");
  EXPECT_STREQ(EqmConfigPath, "");
}

TEST(EngsystemsPaths, IndexedKeyIsThePrefixAndTheIndexInOneBuffer) {
  const char* key = IndexedKey("SKV_T_", 12);
  EXPECT_STREQ(key, "SKV_T_12");
  EXPECT_STREQ(IndexedKey("P", -3), "P-3");
  EXPECT_EQ(IndexedKey("Q", 1), key);  // the same buffer, overwritten
  EXPECT_STREQ(key, "Q1");
  EXPECT_EQ(std::string(IndexedKey(std::string(400, 'k').c_str(), 5)).size(), 259u);
}

}  // namespace
}  // namespace engsystems
