/*
 * Tests reading and writing the settings file, each test in its own empty temporary folder. The
 * defaults are written when the file is missing, and keys are read without regard to case. Folder
 * values gain a trailing backslash, and empty or missing values take their defaults. Window
 * geometry keeps the last normal size and ignores a state outside the range. Folders and the
 * language survive a write followed by a read.
 */
#include "main/settings.h"

#include <QTemporaryDir>

#include "main/inifile.h"
#include "test_support.h"

namespace plotwise {
namespace {

using testing::WriteFile;

class SettingsTest : public ::testing::Test {
 protected:
  QString Dir() const { return dir_.path(); }
  // The settings file's path inside this test's folder, as SettingsFilePath gives it.
  QString Ini() const { return SettingsFilePath(dir_.path()); }
  QTemporaryDir dir_;
};

TEST_F(SettingsTest, DefaultsWrittenWhenMissingAndReadBack) {
  EXPECT_FALSE(SettingsFileExists(Dir()));
  ASSERT_TRUE(WriteDefaultSettings(Dir()));
  EXPECT_TRUE(SettingsFileExists(Dir()));
  const IniFile ini = IniFile::Load(Ini());
  EXPECT_TRUE(ini.HasKey("SETUP", "Language"));
  // The fallback "x" would be returned if the key were missing, so "" shows that FSPath is written
  // with an empty value.
  EXPECT_EQ(ini.Value("SETUP", "FSPath", "x"), "");
  EXPECT_EQ(ini.Value("SETUP", "NADataPath_QVVk-730B2", ""), "Gauges\\Vk730m_cfg\\");
  EXPECT_EQ(ini.Value("SETUP", "NADataPath_QVRm-48M", ""), "Gauges\\NVU_Calc_Dat\\");
  EXPECT_EQ(ini.Value("SETUP", "NADataPath_Pz-33RV", ""),
            "Aircraft\\Pz-33RV\\Utils\\RoutePlanner\\Data\\");
  EXPECT_EQ(ini.Value("SETUP", "K58Path", ""), "Gauges\\k58_cfg\\");

  MainFormGeometry geometry;
  const Settings s = ReadSettings(Dir(), &geometry);
  EXPECT_EQ(s.fsPath, "");
  EXPECT_EQ(s.naDataPathVk730, "Gauges\\Vk730m_cfg\\");
  EXPECT_EQ(geometry.width, 780);
  EXPECT_EQ(geometry.height, 580);
  EXPECT_EQ(geometry.windowState, 0);
}

TEST_F(SettingsTest, ReadsWithoutRegardToCaseAndFixesFolders) {
  // Section and key names are written in mixed case, and one folder lacks its trailing backslash.
  ASSERT_TRUE(WriteFile(Ini(),
                        "[setup]\n"
                        "fspath=C:\\FS9\\\n"
                        "nadatapath_qvvk-730b2=Gauges\\Vk730m_cfg\n"
                        "NADataPath_QVRm-48M=\n"
                        "K58PATH=\n"
                        "LANGUAGE=rus.lng\n"
                        "[MainForm]\nwidth=900\nHEIGHT=700\nwindowstate=1\n"));
  MainFormGeometry geometry;
  const Settings s = ReadSettings(Dir(), &geometry);
  EXPECT_EQ(s.fsPath, "C:\\FS9\\");
  EXPECT_EQ(s.naDataPathVk730, "Gauges\\Vk730m_cfg\\");   // backslash appended
  EXPECT_EQ(s.naDataPathRm48, "Gauges\\NVU_Calc_Dat\\");  // empty takes the default
  EXPECT_EQ(s.naDataPathPz33, "Aircraft\\Pz-33RV\\Utils\\RoutePlanner\\Data\\");  // missing
  EXPECT_EQ(s.k58Path, "\\Gauges\\k58_cfg\\");  // empty reads with a leading backslash
  EXPECT_EQ(ReadLanguageSetting(Dir()), "rus.lng");
  EXPECT_EQ(geometry.width, 900);
  EXPECT_EQ(geometry.height, 700);
  EXPECT_EQ(geometry.windowState, 1);
}

// An empty size, as a hand-edited file may have it, opens the window at its default size.
TEST_F(SettingsTest, EmptyWindowSizeTakesTheDefault) {
  // CRLF line ends, and a value of only spaces; both sizes still take the default.
  ASSERT_TRUE(WriteFile(Ini(), "[MAINFORM]\r\nWidth=\r\nHeight=  \r\nWindowState=\r\n"));
  MainFormGeometry geometry;
  ReadSettings(Dir(), &geometry);
  EXPECT_EQ(geometry.width, kDefaultMainWidth);
  EXPECT_EQ(geometry.height, kDefaultMainHeight);
  EXPECT_EQ(geometry.windowState, 0);
}

TEST_F(SettingsTest, WindowStateOutsideRangeIsIgnored) {
  // A state of 2 leaves windowState unset rather than clamped to 0 or 1.
  ASSERT_TRUE(WriteFile(Ini(), "[MAINFORM]\nWindowState=2\n"));
  MainFormGeometry geometry;
  ReadSettings(Dir(), &geometry);
  EXPECT_FALSE(geometry.windowState.has_value());
}

TEST_F(SettingsTest, MaximisedCloseKeepsLastNormalSize) {
  ASSERT_TRUE(WriteDefaultSettings(Dir()));
  Settings s = ReadSettings(Dir());
  // The first write stores a normal 1000x800 window. The second is maximised (state 1) at screen
  // size, and the file keeps 1000x800 with state 1.
  ASSERT_TRUE(WriteSettings(Dir(), s, {1000, 800, 0}));
  ASSERT_TRUE(WriteSettings(Dir(), s, {1920, 1080, 1}));
  MainFormGeometry geometry;
  ReadSettings(Dir(), &geometry);
  EXPECT_EQ(geometry.width, 1000);
  EXPECT_EQ(geometry.height, 800);
  EXPECT_EQ(geometry.windowState, 1);
}

TEST_F(SettingsTest, FoldersAndLanguageSurviveRestart) {
  ASSERT_TRUE(WriteDefaultSettings(Dir()));
  Settings s = ReadSettings(Dir());
  s.fsPath = "/sim/";
  s.k58Path = "Gauges\\Mine\\";
  // An empty geometry is passed, and the language is written and read by its own functions.
  ASSERT_TRUE(WriteSettings(Dir(), s, {}));
  ASSERT_TRUE(WriteLanguageSetting(Dir(), "ukr.lng"));
  const Settings back = ReadSettings(Dir());
  EXPECT_EQ(back.fsPath, "/sim/");
  EXPECT_EQ(back.k58Path, "Gauges\\Mine\\");
  EXPECT_EQ(ReadLanguageSetting(Dir()), "ukr.lng");
}

}  // namespace
}  // namespace plotwise
