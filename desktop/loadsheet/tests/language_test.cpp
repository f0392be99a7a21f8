#include "language.h"

#include <gtest/gtest.h>

#include "balance.h"
#include "files.h"
#include "messages.h"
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

TEST(LoadsheetMessages, TextsComeFromTheLanguageWithEnglishBuiltIn) {
  EXPECT_EQ(Message(MessageKey::kCannotOpen, {"a.cfg", "No such file"}),
            "Cannot open \"a.cfg\": No such file");
  SetMessageLookup([](int key) {
    return key == static_cast<int>(MessageKey::kCannotOpen) ? std::string("%2 (%1) %3 100%")
                                                            : std::string();
  });
  EXPECT_EQ(Message(MessageKey::kCannotOpen, {"a.cfg", "gone"}), "gone (a.cfg)  100%");
  // A key the language lacks keeps its English text.
  EXPECT_EQ(Message(MessageKey::kCannotRead, {"b.cfg"}), "Cannot read \"b.cfg\".");
  SetMessageLookup(nullptr);
  EXPECT_EQ(Message(MessageKey::kCannotOpen, {"a.cfg"}), "Cannot open \"a.cfg\": ");
}

// Every message of the program is in the shipped language files: the English file as built in,
// the Russian one translated. So are the "#" texts the program and the sample layouts look up.
TEST(LoadsheetMessages, ShippedLanguagesCarryEveryMessage) {
  const std::string folder = LOADSHEET_DATA;
  const Language english = Language::Open(folder, "English.lng");
  const Language russian = Language::Open(folder, "Russian.lng");
  for (MessageKey key : AllMessageKeys()) {
    const int number = static_cast<int>(key);
    EXPECT_EQ(english.Caption(number), EnglishText(key)) << number;
    EXPECT_FALSE(russian.Caption(number).empty()) << number;
    EXPECT_NE(russian.Caption(number), EnglishText(key)) << number;
  }
  // The overload word: English in the English file, the built-in word in the Russian one.
  EXPECT_EQ(english.Caption(kOverloadKey), "Overload");
  EXPECT_EQ(russian.Caption(kOverloadKey), kOverloadText);
  // The fuel calculator's checks and the load sheet's caption.
  for (const char* title : {"#151", "#152", "#153", "#154", "#800", "#200", "#206"}) {
    EXPECT_FALSE(english.TranslateText(title).empty()) << title;
    EXPECT_NE(russian.TranslateText(title), english.TranslateText(title)) << title;
  }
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

TEST(LoadsheetFiles, AircraftFolderHintFindsTheSimulatorsAircraftFolder) {
  ScratchDir dir;
  const std::filesystem::path sim = dir.path() / "FS9";
  std::filesystem::create_directories(sim / "aircraft" / "QV_Vk-730M");
  std::filesystem::create_directories(sim / "Modules" / "Loadsheet");
  // A configured file that has gone: the nearest folder that is still there.
  EXPECT_EQ(AircraftFolderHint((sim / "aircraft/QV_Vk-730M/Aircraft.cfg").string(), ""),
            (sim / "aircraft/QV_Vk-730M").string());
  EXPECT_EQ(AircraftFolderHint((sim / "aircraft/Gone/Aircraft.cfg").string(), ""),
            (sim / "aircraft").string());
  // Nothing configured: the Aircraft folder of the simulator the program lies in, in any case.
  EXPECT_EQ(AircraftFolderHint("", (sim / "Modules/Loadsheet").string()),
            (sim / "aircraft").string());
  EXPECT_EQ(AircraftFolderHint("", sim.string()), (sim / "aircraft").string());
}

}  // namespace
}  // namespace loadsheet
