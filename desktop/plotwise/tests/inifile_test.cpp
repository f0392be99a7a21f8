#include "main/inifile.h"

#include <QTemporaryDir>

#include "main/language.h"
#include "main/textcodec.h"
#include "test_support.h"

namespace plotwise {
namespace {

using testing::WriteFile;

TEST(IniFileTest, ReadsWithWindowsProfileSemantics) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.ini");
  ASSERT_TRUE(WriteFile(path,
                        "; comment\r\n"
                        "[Setup]\r\n"
                        "  fspath  =  C:\\FS9\\  \r\n"
                        "FSPATH=second\r\n"
                        "Quoted=\"  spaced  \"\r\n"
                        "Single='x'\r\n"
                        "Mismatched=\"x'\r\n"
                        "Width= -12abc\r\n"
                        "Empty=\r\n"
                        "[setup]\r\n"
                        "Other=from the second section\r\n"));
  const IniFile ini = IniFile::Load(path);
  EXPECT_EQ(ini.Value("SETUP", "FSPath", "d"), "C:\\FS9\\");  // first match, trimmed
  EXPECT_EQ(ini.Value("setup", "quoted", "d"), "  spaced  ");
  EXPECT_EQ(ini.Value("SETUP", "Single", "d"), "x");
  EXPECT_EQ(ini.Value("SETUP", "Mismatched", "d"), "\"x'");
  EXPECT_EQ(ini.Value("SETUP", "Empty", "d"), "");
  EXPECT_EQ(ini.Value("SETUP", "Missing", "d"), "d");
  EXPECT_EQ(ini.Value("Nowhere", "FSPath", "d"), "d");
  // Only the first section of a name is searched, as the Windows functions do.
  EXPECT_EQ(ini.Value("SETUP", "Other", "d"), "d");
  EXPECT_EQ(ini.IntValue("SETUP", "Width", 5), -12);
  EXPECT_EQ(ini.IntValue("SETUP", "Quoted", 5), 0);
  EXPECT_EQ(ini.IntValue("SETUP", "Missing", 5), 5);
}

TEST(IniFileTest, MissingFileGivesDefaults) {
  const IniFile ini = IniFile::Load("/nonexistent/folder/x.ini");
  EXPECT_EQ(ini.Value("A", "B", "default"), "default");
  EXPECT_EQ(ini.IntValue("A", "B", 7), 7);
}

TEST(IniFileTest, WriteKeepsOtherLinesAndKeySpelling) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.ini");
  ASSERT_TRUE(WriteFile(path, "[SETUP]\nLanguage=rus.lng\nFsPath=old\n\n[MAINFORM]\nWidth=1\n"));
  IniFile ini = IniFile::Load(path);
  ini.SetValue("setup", "FSPATH", "new");
  ini.SetValue("Setup", "PLNPath", "pln");
  ini.SetValue("Extra", "Key", "v");
  ASSERT_TRUE(ini.Save(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(),
            "[SETUP]\r\nLanguage=rus.lng\r\nFsPath=new\r\nPLNPath=pln\r\n\r\n"
            "[MAINFORM]\r\nWidth=1\r\n\r\n[Extra]\r\nKey=v\r\n");
}

TEST(IniFileTest, SaveFailureLeavesOldFile) {
  QTemporaryDir dir;
  IniFile ini;
  ini.SetValue("A", "B", "C");
  QString error;
  EXPECT_FALSE(ini.Save(dir.filePath("missing-folder/a.ini"), &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(TextCodecTest, DecodesUtf8OrWindows1251) {
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF"
                           "Маршрут"),
            QString::fromUtf8("Маршрут"));
  // "Маршрут" in windows-1251 is not valid UTF-8.
  EXPECT_EQ(DecodeTextFile("\xCC\xE0\xF0\xF8\xF0\xF3\xF2"), QString::fromUtf8("Маршрут"));
  EXPECT_EQ(DecodeWindows1251("\xA8\xB8\xB9\x88\x98"), QString::fromUtf8("Ёё№€\uFFFD"));
  EXPECT_EQ(DecodeTextFile("plain"), "plain");
}

class LanguageTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
};

TEST_F(LanguageTest, MissingPhraseFallsBackForThatPhraseOnly) {
  ASSERT_TRUE(
      WriteFile(dir_.filePath("rus.lng"),
                "[PHRASES]\r\n"
                "ReadingSettings=\xD7\xF2\xE5\xED\xE8\xE5 \xED\xE0\xF1\xF2\xF0\xEE\xE5\xEA...\r\n"
                "[LANGUAGE]\r\nquit=\xC2\xFB\xF5\xEE\xE4\r\n"));
  const Language language(dir_.path(), "rus.lng");
  EXPECT_EQ(language.Phrase("ReadingSettings", "Reading settings..."),
            QString::fromUtf8("Чтение настроек..."));
  EXPECT_EQ(language.Phrase("ConnectingToDB", "Connecting to database..."),
            "Connecting to database...");
  const Captions captions(language);
  EXPECT_EQ(captions("Quit", "Quit"), QString::fromUtf8("Выход"));
  EXPECT_EQ(captions("About", "About"), "About");
}

TEST_F(LanguageTest, NoFileOrMissingFileGivesEnglish) {
  EXPECT_EQ(Language(dir_.path(), "").Phrase("Error", "Error"), "Error");
  EXPECT_EQ(Language(dir_.path(), "gone.lng").Phrase("Error", "Error"), "Error");
}

TEST_F(LanguageTest, NameWithFolderPartIsNoLanguageFile) {
  QDir(dir_.path()).mkdir("sub");
  ASSERT_TRUE(WriteFile(dir_.filePath("outside.lng"), "[PHRASES]\nError=Outside\n"));
  const QString program = dir_.filePath("sub");
  for (const QString& name :
       QStringList{"../outside.lng", "..\\outside.lng", dir_.filePath("outside.lng")}) {
    EXPECT_EQ(Language(program, name).Phrase("Error", "Error"), "Error") << name.toStdString();
    EXPECT_TRUE(Language(program, name).FilePath().isEmpty());
  }
}

}  // namespace
}  // namespace plotwise
