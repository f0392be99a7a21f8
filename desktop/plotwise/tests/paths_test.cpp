/*
 * Tests the folder helpers and the grid's number format: resolving a relative path below a base
 * folder with no regard to letter case, cutting a chosen folder down to a path relative to the
 * simulator folder, and formatting numbers for the grid from a table of cases.
 */
#include "main/paths.h"

#include <QDir>
#include <QTemporaryDir>

#include "data/coords.h"
#include "gtest/gtest.h"

namespace plotwise {
namespace {

TEST(PathsTest, ResolvesRelativeFoldersWithoutRegardToCase) {
  QTemporaryDir dir;
  // Only the folders are made, not the file. The expected result takes the case of the folders on
  // disk and keeps the file name as written.
  ASSERT_TRUE(QDir(dir.path()).mkpath("Scenery/Base/scenery"));
  const QString base = dir.path() + "/";
  EXPECT_EQ(QDir::fromNativeSeparators(ResolveBelow(base, "Scenery\\BASE\\Scenery\\magdec.bgl")),
            dir.path() + "/Scenery/Base/scenery/magdec.bgl");
  // Leading and trailing backslashes are dropped, and folders that do not exist keep the case they
  // were given in.
  EXPECT_EQ(QDir::fromNativeSeparators(ResolveBelow(base, "\\Gauges\\k58_cfg\\")),
            dir.path() + "/Gauges/k58_cfg");
}

TEST(PathsTest, ChosenFolderIsCutToTheSimulatorFolder) {
  QTemporaryDir dir;
  const QString fs = dir.path() + "/FS9/";
  // The result uses backslashes and always ends with one, whether or not the chosen folder ended
  // with a slash. The simulator folder itself maps to an empty path.
  EXPECT_EQ(RelativeToSimulatorFolder(fs, dir.path() + "/FS9/Gauges/Data/"), "Gauges\\Data\\");
  EXPECT_EQ(RelativeToSimulatorFolder(fs, dir.path() + "/FS9/Gauges/Data"), "Gauges\\Data\\");
  EXPECT_EQ(RelativeToSimulatorFolder(fs, dir.path() + "/FS9"), "");
  // Outside the simulator folder, also a sibling that merely starts with the same letters.
  EXPECT_FALSE(RelativeToSimulatorFolder(fs, dir.path() + "/FS9old/Gauges/"));
  EXPECT_FALSE(RelativeToSimulatorFolder(fs, dir.path() + "/Other/"));
  // The ".." is taken into account before comparing, so this path leaves the simulator folder. An
  // empty simulator folder accepts no folder.
  EXPECT_FALSE(RelativeToSimulatorFolder(fs, dir.path() + "/FS9/../Other/"));
  EXPECT_FALSE(RelativeToSimulatorFolder("", dir.path()));
}

TEST(GridNumberTest, DisplayFormats) {
  struct Case {
    double value;
    int maxDecimals, minDecimals;
    bool zeroInteger, grouped;
    const char* text;
  };
  // In the grouped cases a space separates the thousands. With zeroInteger false, 0.5 loses its
  // leading zero and 0.0 gives an empty cell. With it true, -0.04 rounds to "0.0" without a minus
  // sign.
  const Case cases[] = {
      {599.0, 1, 0, false, true, "599"},
      {1234.56, 1, 0, false, true, "1 234.6"},
      {1234567.25, 1, 0, false, true, "1 234 567.2"},
      {0.5, 1, 0, false, true, ".5"},
      {0.0, 1, 0, false, true, ""},
      {-5.1, 1, 1, true, false, "-5.1"},
      {0.0, 1, 1, true, false, "0.0"},
      {12.0, 1, 1, true, false, "12.0"},
      {-0.04, 1, 1, true, false, "0.0"},
      {10100, 0, 0, false, true, "10 100"},
      {100, 0, 0, false, true, "100"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatGridNumber(c.value, c.maxDecimals, c.minDecimals, c.zeroInteger, c.grouped),
              c.text)
        << c.value;
  }
}

}  // namespace
}  // namespace plotwise
