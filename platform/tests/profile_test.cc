// The profile functions against one table of cases. On Win32 the public functions are the
// system's own, so the same table shows that the INI rules (run directly in both builds) read
// files as Windows does.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ini.h"
#include "test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace platform {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

struct ReadCase {
  const char* what;
  const char* text;  // null: no file
  const char* section;
  const char* key;
  const char* defaultValue;
  uint32_t size;
  const char* expected;
  uint32_t expectedLength;
};

const ReadCase kReadCases[] = {
    {"value trimmed, CRLF", "[s]\r\nk =  v w  \r\n", "s", "k", "d", 64, "v w", 3},
    {"names without regard to case", "[Sound]\nKey_Sound_On=1\n", "SOUND", "key_sound_on", "d", 64,
     "1", 1},
    {"first key wins", "[s]\nk=1\nK=2\n", "s", "k", "d", 64, "1", 1},
    {"blanks around the name", "[s]\n  k\t=\tv\n", "s", "k", "d", 64, "v", 1},
    {"equals sign inside the value", "[s]\nk=a=b\n", "s", "k", "d", 64, "a=b", 3},
    {"double quotes removed, inside kept", "[s]\nk= \"  q  \" \n", "s", "k", "d", 64, "  q  ", 5},
    {"single quotes removed", "[s]\nk='x'\n", "s", "k", "d", 64, "x", 1},
    {"one pair only", "[s]\nk=\"\"x\"\"\n", "s", "k", "d", 64, "\"x\"", 3},
    {"unpaired quotes kept", "[s]\nk=\"x'\n", "s", "k", "d", 64, "\"x'", 3},
    {"lone quote kept", "[s]\nk=\"\n", "s", "k", "d", 64, "\"", 1},
    {"empty value is not the default", "[s]\nk=\nj=1\n", "s", "k", "d", 64, "", 0},
    {"missing key gives the default", "[s]\nk=1\n", "s", "x", "dflt", 64, "dflt", 4},
    {"default loses trailing blanks", "[s]\n", "s", "x", "dflt   ", 64, "dflt", 4},
    {"null default is empty", "[s]\n", "s", "x", nullptr, 64, "", 0},
    {"missing section gives the default", "[s]\nk=1\n", "t", "k", "d", 64, "d", 1},
    {"missing file gives the default", nullptr, "s", "k", "dflt", 64, "dflt", 4},
    {"key of another section is not found", "[a]\nk=1\n[b]\nj=2\n", "b", "k", "d", 64, "d", 1},
    {"section ends at the next header", "[a]\n[b]\nk=2\n", "a", "k", "d", 64, "d", 1},
    {"line without '=' has no value", "[s]\nflag\n", "s", "flag", "d", 64, "d", 1},
    {"comment lines are skipped", "[s]\n;k=1\nk=2\n", "s", "k", "d", 64, "2", 1},
    {"value cut to size - 1", "[s]\nk=abcdef\n", "s", "k", "d", 4, "abc", 3},
    {"value that just fits", "[s]\nk=abc\n", "s", "k", "d", 4, "abc", 3},
    {"default cut too", "[s]\n", "s", "k", "abcdef", 3, "ab", 2},
    {"size 1 gives an empty string", "[s]\nk=abc\n", "s", "k", "d", 1, "", 0},
};

// A file per case, so no cached copy of an earlier case can answer.
class ProfileTest : public ::testing::Test {
 protected:
  std::string NewFile() { return folder_.Join("case" + std::to_string(count_++) + ".ini"); }

  TempFolder folder_;
  int count_ = 0;
};

TEST_F(ProfileTest, ReadsAsTheSystemDoes) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    std::string file = NewFile();
    if (c.text != nullptr) WriteText(file, c.text);
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    uint32_t length =
        GetProfileString(c.section, c.key, c.defaultValue, buffer, c.size, file.c_str());
    EXPECT_EQ(length, c.expectedLength);
    EXPECT_EQ(std::string(buffer, std::min<std::size_t>(length + 1, sizeof buffer)),
              std::string(c.expected, c.expectedLength + 1));

    std::memset(buffer, '#', sizeof buffer);
    length = ini::GetString(c.text != nullptr ? c.text : "", c.section, c.key, c.defaultValue,
                            buffer, c.size);
    EXPECT_EQ(length, c.expectedLength) << "INI rules";
    EXPECT_STREQ(buffer, c.expected) << "INI rules";

    if (c.size == 64) {
      EXPECT_EQ(ProfileString(c.section, c.key, c.defaultValue ? c.defaultValue : "", file),
                c.expected);
    }
  }
}

TEST_F(ProfileTest, SizeZeroCopiesNothing) {
  std::string file = NewFile();
  WriteText(file, "[s]\nk=abc\n");
  char buffer[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(GetProfileString("s", "k", "d", buffer, 0, file.c_str()), 0u);
  EXPECT_EQ(buffer[0], '#');
}

TEST_F(ProfileTest, NullSectionOrKeyListsNames) {
  std::string file = NewFile();
  WriteText(file, "[Alpha]\r\nk1=1\r\n;k9=9\r\nk2 = 2\r\n\r\n[beta]\r\nk3=3\r\n");
  // The answer counts the zero after each name but not the one that ends the list.
  char buffer[64];
  uint32_t length = GetProfileString(nullptr, "ignored", "d", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(std::string(buffer, length + 1), std::string("Alpha\0beta\0\0", 12));
  length = GetProfileString("ALPHA", nullptr, "d", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(std::string(buffer, length + 1), std::string("k1\0k2\0\0", 7));
  // A section that does not exist gives the default.
  length = GetProfileString("gamma", nullptr, "d", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(std::string(buffer, length), "d");
}

TEST(IniRulesTest, CutListEndsWithTwoZeros) {
  char buffer[6];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(ini::GetString("[a]\nk1=1\nk2=2\n", "a", nullptr, "", buffer, 6), 4u);
  EXPECT_EQ(std::string(buffer, 6), std::string("k1\0k\0\0", 6));
}

struct IntCase {
  const char* value;  // null: no such key
  int32_t defaultValue;
  uint32_t expected;
};

const IntCase kIntCases[] = {
    {"42", 7, 42},
    {"  42  ", 7, 42},
    {"-5", 7, 0xFFFFFFFBu},
    {"+3", 7, 3},
    {"0x1F", 7, 31},
    {"0x1f", 7, 31},
    {"-0x10", 7, 0xFFFFFFF0u},
    {"12abc", 7, 12},
    {"10.00", 7, 10},
    {"abc", 7, 0},
    {"- 5", 7, 0},
    {"\"7\"", 0, 7},
    {"4294967295", 7, 4294967295u},
    {nullptr, -777, static_cast<uint32_t>(-777)},
    {nullptr, 70, 70},
};

TEST_F(ProfileTest, ReadsIntegersAsTheSystemDoes) {
  for (const IntCase& c : kIntCases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "(missing)");
    std::string file = NewFile();
    std::string text = "[sound]\r\n";
    if (c.value != nullptr) text += std::string("level=") + c.value + "\r\n";
    WriteText(file, text);
    EXPECT_EQ(GetProfileInt("sound", "LEVEL", c.defaultValue, file.c_str()), c.expected);
    EXPECT_EQ(ini::GetInt(text, "sound", "LEVEL", c.defaultValue), c.expected) << "INI rules";
  }
  EXPECT_EQ(GetProfileInt("sound", "level", 70, NewFile().c_str()), 70u) << "missing file";
}

struct WriteStep {
  const char* section;
  const char* key;
  const char* value;  // null: remove the key (or the section when key is null too)
};

struct Lookup {
  const char* section;
  const char* key;
  const char* expected;  // "-" when missing
};

struct WriteCase {
  const char* what;
  const char* before;  // null: no file
  std::vector<WriteStep> steps;
  std::vector<Lookup> lookups;
  const char* after;  // the exact text (POSIX, where the file is ours)
};

const WriteCase kWriteCases[] = {
    {"creates the file",
     nullptr,
     {{"system", "mode", "1"}},
     {{"system", "mode", "1"}},
     "[system]\r\nmode=1\r\n"},
    {"updates in place and keeps every other line",
     "; settings\r\n[a]\r\nx=1\r\nk = old\r\n; note\r\n\r\n[b]\r\nk=b\r\n",
     {{"A", "K", "new"}},
     {{"a", "k", "new"}, {"a", "x", "1"}, {"b", "k", "b"}},
     "; settings\r\n[a]\r\nx=1\r\nk=new\r\n; note\r\n\r\n[b]\r\nk=b\r\n"},
    {"adds a key to its section, before the blank lines",
     "[a]\r\nx=1\r\n\r\n[b]\r\nk=b\r\n",
     {{"a", "y", "2"}},
     {{"a", "y", "2"}, {"a", "x", "1"}, {"b", "k", "b"}},
     "[a]\r\nx=1\r\ny=2\r\n\r\n[b]\r\nk=b\r\n"},
    {"keeps LF line ends",
     "[a]\nx=1\n",
     {{"a", "y", "2"}, {"c", "z", "3"}},
     {{"a", "y", "2"}, {"c", "z", "3"}},
     "[a]\nx=1\ny=2\n[c]\nz=3\n"},
    {"null value removes the key",
     "[a]\r\nx=1\r\ny=2\r\n",
     {{"a", "X", nullptr}},
     {{"a", "x", "-"}, {"a", "y", "2"}},
     "[a]\r\ny=2\r\n"},
    {"null key removes the section",
     "[a]\r\nx=1\r\n[b]\r\ny=2\r\n",
     {{"A", nullptr, nullptr}},
     {{"a", "x", "-"}, {"b", "y", "2"}},
     "[b]\r\ny=2\r\n"},
    {"removing what is not there changes nothing",
     "[a]\r\nx=1\r\n",
     {{"a", "y", nullptr}, {"b", nullptr, nullptr}},
     {{"a", "x", "1"}},
     "[a]\r\nx=1\r\n"},
    {"value written without leading blanks",
     nullptr,
     {{"a", "x", "  v"}},
     {{"a", "x", "v"}},
     "[a]\r\nx=v\r\n"},
};

TEST_F(ProfileTest, WritesAsTheSystemDoes) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.what);
    std::string file = NewFile();
    if (c.before != nullptr) WriteText(file, c.before);
    for (const WriteStep& step : c.steps) {
      EXPECT_TRUE(WriteProfileString(step.section, step.key, step.value, file.c_str()));
    }
    for (const Lookup& lookup : c.lookups) {
      char buffer[64];
      GetProfileString(lookup.section, lookup.key, "-", buffer, sizeof buffer, file.c_str());
      EXPECT_STREQ(buffer, lookup.expected) << lookup.section << "/" << lookup.key;
    }
#ifndef _WIN32
    EXPECT_EQ(ReadText(file), c.after);
#endif
  }
}

TEST_F(ProfileTest, WriteFailsWhenTheFolderIsMissing) {
  std::string file = folder_.Join("missing") + "/x.ini";
  EXPECT_FALSE(WriteProfileString("a", "x", "1", file.c_str()));
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("missing")));
}

TEST_F(ProfileTest, WriteLeavesNoTemporaryFileBehind) {
  std::string file = NewFile();
  ASSERT_TRUE(WriteProfileString("a", "x", "1", file.c_str()));
  ASSERT_TRUE(WriteProfileString("a", "x", "2", file.c_str()));
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

std::string KeyName(int thread, int index) {
  std::string key(1, 'k');
  key += std::to_string(thread);
  key += '_';
  key += std::to_string(index);
  return key;
}

TEST_F(ProfileTest, ConcurrentWritersLoseNoKey) {
  std::string file = NewFile();
  constexpr int kKeys = 40;
  std::vector<std::thread> writers;
  for (int t = 0; t < 2; ++t) {
    writers.emplace_back([&file, t] {
      for (int i = 0; i < kKeys; ++i) {
        std::string key = KeyName(t, i);
        WriteProfileString("s", key.c_str(), "1", file.c_str());
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  for (int t = 0; t < 2; ++t) {
    for (int i = 0; i < kKeys; ++i) {
      std::string key = KeyName(t, i);
      EXPECT_EQ(GetProfileInt("s", key.c_str(), 0, file.c_str()), 1u) << key;
    }
  }
}

TEST_F(ProfileTest, FolderAndFileNamesMatchWithoutRegardToCase) {
  std::filesystem::create_directories(folder_.Join("Vk730m_cfg"));
  WriteText(folder_.Join("Vk730m_cfg/vk730_gau.cfg"), "[Sound]\r\nsound=0\r\n");
  std::string path = test::Backslashed(folder_.path()) + "\\vk730m_cfg\\VK730_GAU.CFG";
  EXPECT_EQ(GetProfileInt("sound", "sound", 1, path.c_str()), 0u);
  EXPECT_TRUE(WriteProfileString("sound", "sound", "1", path.c_str()));
  EXPECT_EQ(GetProfileInt("SOUND", "SOUND", 7, path.c_str()), 1u);
  // The existing file was rewritten, not a second one beside it.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Join("Vk730m_cfg"))) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
#ifndef _WIN32
  EXPECT_EQ(ReadText(folder_.Join("Vk730m_cfg/vk730_gau.cfg")), "[Sound]\r\nsound=1\r\n");
#endif
}

#ifndef _WIN32
TEST_F(ProfileTest, RewrittenFileKeepsItsPermissionsAndNewFilesFollowTheUmask) {
  mode_t mask = ::umask(022);
  std::string fresh = NewFile();
  ASSERT_TRUE(WriteProfileString("a", "x", "1", fresh.c_str()));
  struct stat info;
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);

  std::string existing = NewFile();
  WriteText(existing, "[a]\n");
  ::chmod(existing.c_str(), 0600);
  ASSERT_TRUE(WriteProfileString("a", "x", "1", existing.c_str()));
  ASSERT_EQ(::stat(existing.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ::umask(mask);
}
#endif

TEST_F(ProfileTest, ProfileStringIsNotCut) {
  std::string file = NewFile();
  std::string longValue(5000, 'v');
  ASSERT_TRUE(WriteProfileString("s", "k", longValue.c_str(), file.c_str()));
  EXPECT_EQ(ProfileString("s", "k", "d", file), longValue);
  EXPECT_EQ(ProfileString("s", "missing", "d  ", file), "d");
}

}  // namespace
}  // namespace platform
