/*
 * Tests IniFile, the load planner's INI document: reading values by the lookup rules of the
 * profile functions, writing that changes only the bytes it must, removing keys, and saving
 * through the whole-file writer. A document is made from text with FromText or read from disk with
 * Load, then checked through ReadString, ReadStrictInt and Text. The last three tests run the
 * shared case table in ini_cases.h and skip the cases that IniFile does not cover.
 */
#include "ini_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/whole_file.h"
#include "ini_cases.h"
#include "test_util.h"

namespace loadsheet {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

TEST(LoadsheetIniFile, ReadsWithProfileSemantics) {
  // The BOM is skipped and names match in any case. Blanks around a value are trimmed, along with
  // one pair of matching quotes, while an unclosed quote stays. The first "title" wins, and the
  // second [main] section is never searched.
  IniFile file = IniFile::FromText(
      "\xEF\xBB\xBF[Main]\r\n"
      "  Title =  \"Quoted value\"  \r\n"
      "title=second is shadowed\r\n"
      "single='x'\r\n"
      "half=\"open\r\n"
      "; comment=not a key of interest\r\n"
      "number = 12\r\n"
      "bad = 12x\r\n"
      "[main]\r\n"
      "other=in the second section of the same name\r\n");
  EXPECT_EQ(file.ReadString("MAIN", "TITLE", "d"), "Quoted value");
  EXPECT_EQ(file.ReadString("main", "single", "d"), "x");
  EXPECT_EQ(file.ReadString("main", "half", "d"), "\"open");
  EXPECT_EQ(file.ReadString("main", "other", "d"), "d");
  EXPECT_EQ(file.ReadString("nothing", "title", "d"), "d");
  EXPECT_EQ(file.ReadStrictInt("main", "number", 0), 12);
  // "12x" is not an integer, so the default 7 comes back.
  EXPECT_EQ(file.ReadStrictInt("main", "bad", 7), 7);
  EXPECT_EQ(file.ReadStrictInt("main", "missing", -1), -1);
}

TEST(LoadsheetIniFile, UnchangedDocumentKeepsEveryByte) {
  // Mixed CR, LF and CRLF line ends and a missing final line end all come back byte for byte.
  const std::string text = "a\r\n\n[s]\rk = v \r\n;c\n\n[t]\r\nx=1";
  EXPECT_EQ(IniFile::FromText(text).Text(), text);
}

TEST(LoadsheetIniFile, UnchangedDocumentWithByteOrderMarkKeepsEveryByte) {
  const std::string text = "\xEF\xBB\xBFtop=1\r\n[s]\r\nk=1";
  IniFile file = IniFile::FromText(text);
  // Keys before the first section belong to the section named "".
  EXPECT_EQ(file.ReadString("", "top", "d"), "1");
  EXPECT_EQ(file.Text(), text);
  file.WriteString("", "top", "2");
  EXPECT_EQ(file.Text(), "\xEF\xBB\xBFtop=2\r\n[s]\r\nk=1");
}

TEST(LoadsheetIniFile, WriteReplacesOnlyTheValue) {
  IniFile file = IniFile::FromText("[s]\r\nKey = old ; trailing\r\nnext=1\r\n");
  // Section and key match in any case; the key keeps its spelling and spacing, but the trailing
  // comment goes with the old value.
  file.WriteString("S", "key", "new");
  EXPECT_EQ(file.Text(), "[s]\r\nKey = new\r\nnext=1\r\n");
}

TEST(LoadsheetIniFile, NewKeyGoesAfterTheSectionsLastKey) {
  IniFile file = IniFile::FromText("[s]\na=1\n\n; about t\n[t]\nb=2");
  file.WriteString("s", "c", "3");
  file.WriteString("t", "d", "4");
  file.WriteString("u", "e", "5");
  // A new key goes after the section's last key, ahead of the blank and comment lines before [t].
  // A missing section is appended at the end. "b=2" had no line end, so the document's \n is added
  // first.
  EXPECT_EQ(file.Text(), "[s]\na=1\nc=3\n\n; about t\n[t]\nb=2\nd=4\n[u]\ne=5\n");
}

TEST(LoadsheetIniFile, RemoveKeysTouchesOnlyTheFirstMatchingSection) {
  IniFile file = IniFile::FromText("[s]\r\nx.1=a\r\nkeep=b\r\nX.2=c\r\n[t]\r\nx.1=d\r\n");
  // The predicate sees keys as written, hence the test for both 'x' and 'X'; the call returns how
  // many keys it removed.
  int removed =
      file.RemoveKeys("s", [](std::string_view key) { return key[0] == 'x' || key[0] == 'X'; });
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(file.Text(), "[s]\r\nkeep=b\r\n[t]\r\nx.1=d\r\n");
}

TEST(LoadsheetIniFile, SaveReplacesTheFileWhole) {
  ScratchDir dir;
  std::string path = dir / "config.cfg";
  WriteBytes(path, "[main]\r\nlast_cfg=1\r\n");
  std::string error;
  std::optional<IniFile> file = IniFile::Load(path, &error);
  ASSERT_TRUE(file);
  file->WriteString("main", "last_cfg", "2");
  ASSERT_TRUE(file->Save(path, &error)) << error;
  EXPECT_EQ(ReadBytes(path), "[main]\r\nlast_cfg=2\r\n");
  // Only config.cfg remains, so no temporary file is left behind.
  EXPECT_EQ(testing::FolderNames(dir.path()), std::set<std::string>{"config.cfg"});
}

TEST(LoadsheetIniFile, FailedSaveLeavesTheOldFile) {
  ScratchDir dir;
  std::string path = dir / "Aircraft.cfg";
  WriteBytes(path, "[main]\r\nx=1\r\n");
  // Every save in this scope fails at the write step with ENOSPC, as on a full disk.
  platform::ScopedWholeFileFault diskFull(platform::WholeFileStep::kWrite, ENOSPC);
  IniFile file = IniFile::FromText("[main]\r\nx=2\r\n");
  std::string error;
  EXPECT_FALSE(file.Save(path, &error));
  EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(path), "[main]\r\nx=1\r\n");
  EXPECT_EQ(testing::FolderNames(dir.path()), std::set<std::string>{"Aircraft.cfg"});
}

TEST(LoadsheetIniFile, MissingFileReadsAsEmpty) {
  ScratchDir dir;
  std::string error;
  // A missing file loads as an empty document, not as nullopt.
  std::optional<IniFile> file = IniFile::Load(dir / "none.cfg", &error);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->ReadString("main", "title", "d"), "d");
}

// The shared INI case table (platform/tests/cases/ini_cases.h).
TEST(LoadsheetIniFile, ReadsAsTheProfileFunctions) {
  for (const ini_cases::ReadCase& c : ini_cases::kReadCases) {
    if (!ini_cases::ReadsOneValue(c)) continue;
    SCOPED_TRACE(c.what);
    IniFile file = IniFile::FromText(ini_cases::TextOf(c));
    // Only the first c.length characters of the expected text are compared.
    EXPECT_EQ(file.ReadString(c.section, c.key, c.defaultValue), c.expected.substr(0, c.length));
  }
}

// Integers are read strictly here, by design: a layout value such as "12x" is no number.
TEST(LoadsheetIniFile, ReadsIntegersStrictly) {
  for (const ini_cases::IntCase& c : ini_cases::kIntCases) {
    if (c.section == nullptr || c.key == nullptr) continue;
    SCOPED_TRACE(c.what);
    IniFile file = IniFile::FromText(ini_cases::TextOf(c));
    // A case with no strict value expects the default.
    EXPECT_EQ(file.ReadStrictInt(c.section, c.key, c.defaultValue),
              c.strict.value_or(c.defaultValue));
  }
}

TEST(LoadsheetIniFile, WritesAsTheProfileFunctions) {
  for (const ini_cases::WriteCase& c : ini_cases::kWriteCases) {
    if (!ini_cases::OnlySetsValues(c)) continue;
    SCOPED_TRACE(c.what);
    IniFile file = IniFile::FromText(c.before != nullptr ? c.before : "");
    for (const ini_cases::WriteStep& step : c.steps) {
      file.WriteString(step.section, step.key, step.value);
    }
    // Where afterLineStore is given, it replaces after as the expected text.
    EXPECT_EQ(file.Text(), c.afterLineStore != nullptr ? c.afterLineStore : c.after);
    for (const ini_cases::Lookup& lookup : c.lookups) {
      EXPECT_EQ(file.ReadString(lookup.section, lookup.key, "-"), lookup.expected)
          << lookup.section << "/" << lookup.key;
    }
  }
}

}  // namespace
}  // namespace loadsheet
