#include "language.h"

#include <gtest/gtest.h>

#include "files.h"
#include "test_util.h"

namespace loadsheet {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

TEST(LoadsheetLanguage, CaptionsAndHashTexts) {
  Language language(IniFile::FromText("[lng]\r\ntitle=English\r\n123=Write\r\n150=Seat\r\n"));
  EXPECT_EQ(language.Title(), "English");
  EXPECT_EQ(language.Caption(123), "Write");
  EXPECT_EQ(language.Caption(124), "");
  EXPECT_EQ(language.TranslateText("#150"), "Seat");
  EXPECT_EQ(language.TranslateText("#999"), "");
  EXPECT_EQ(language.TranslateText("Plain"), "Plain");
  EXPECT_EQ(language.TranslateText(""), "");
  EXPECT_EQ(Language().Caption(123), "");
}

TEST(LoadsheetLanguage, OpensOnlyPlainFileNamesBelowLng) {
  ScratchDir dir;
  WriteBytes(dir.path() / "lng" / "Russian.lng",
             "[lng]\r\ntitle=Russian\r\n123=\xC7\xE0\xEF\xE8\xF1\xE0\xF2\xFC\r\n");
  WriteBytes(dir.path() / "secret.lng", "[lng]\r\n123=outside\r\n");
  EXPECT_EQ(Language::Open(dir.path().string(), "Russian.lng").Caption(123), "Записать");
  EXPECT_EQ(Language::Open(dir.path().string(), "../secret.lng").Caption(123), "");
  EXPECT_EQ(Language::Open(dir.path().string(), "missing.lng").Caption(123), "");
  EXPECT_EQ(ReadLanguageTitle((dir.path() / "lng" / "Russian.lng").string()), "Russian");
}

TEST(LoadsheetFiles, ListsByExtensionAndResolvesWithoutCase) {
  ScratchDir dir;
  WriteBytes(dir.path() / "cfg" / "b.CFG", "");
  WriteBytes(dir.path() / "cfg" / "A.cfg", "");
  WriteBytes(dir.path() / "cfg" / "c.txt", "");
  WriteBytes(dir.path() / "img" / "Cabin.PNG", "x");
  EXPECT_EQ(ListFiles((dir.path() / "cfg").string(), "cfg"),
            (std::vector<std::string>{"A.cfg", "b.CFG"}));
  EXPECT_TRUE(ListFiles((dir.path() / "none").string(), "cfg").empty());
  EXPECT_EQ(ResolvePath(dir.path().string(), "\\IMG\\cabin.png"),
            (dir.path() / "img" / "Cabin.PNG").string());
  EXPECT_EQ(ResolvePath(dir.path().string(), "img/none.png"),
            (dir.path() / "img" / "none.png").string());
}

}  // namespace
}  // namespace loadsheet
