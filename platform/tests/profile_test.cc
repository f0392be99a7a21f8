// The profile functions and the INI rules against the shared INI case table (cases/ini_cases.h).
// On Win32 the public functions are the system's own, so the same table shows that the rules
// (run directly in both builds) and their parsed form read and write files as Windows does.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ini_cases.h"
#include "platform/ini.h"
#include "test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace platform {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// A file per case, so no cached copy of an earlier case can answer.
class ProfileTest : public ::testing::Test {
 protected:
  // count_ goes up with each call, so no two calls in a test share a file: case0.ini, case1.ini,
  // and so on.
  std::string NewFile() { return folder_.Join("case" + std::to_string(count_++) + ".ini"); }

  TempFolder folder_;
  int count_ = 0;
};

// The bytes GetString-like `read` leaves in a buffer of exactly `size` bytes (so that the
// sanitizers see any write past it), through the zero after its answer.
template <typename Read>
std::string ReadInto(uint32_t size, uint32_t& length, Read read) {
  // Each byte the read leaves alone stays '#', so a missing terminator or a stray write shows up
  // in the string returned.
  std::vector<char> buffer(size, '#');
  length = read(buffer.data(), size);
  // An answer of size bytes or more leaves no room for its zero. The string is then not built, so
  // nothing past the buffer is read.
  if (length >= size) return "(answer past the buffer)";
  // length + 1 takes in the zero that should follow the answer. For example, with size 8 and an
  // answer "abc", length is 3 and the string is "abc\0"; a missing zero shows as "abc#".
  return std::string(buffer.data(), length + 1);
}

TEST_F(ProfileTest, ReadsAsTheSystemDoes) {
  // Each case is read three ways: through the profile function on a file, through the INI rules on
  // the text itself, and through a document parsed from the file. All three must give the same
  // length and the same bytes.
  for (const ini_cases::ReadCase& c : ini_cases::kReadCases) {
    SCOPED_TRACE(c.what);
    // expected holds the answer and its zero, so its size must be length + 1; a bad table entry
    // fails here, before anything is read.
    ASSERT_EQ(c.expected.size(), c.length + 1u) << "table entry";
    std::string file = NewFile();
    // A null text leaves no file written, so the case reads from a missing file.
    if (c.text != nullptr) WriteText(file, c.text);
    uint32_t length = 0;
    std::string bytes = ReadInto(c.size, length, [&](char* buffer, uint32_t size) {
      return GetProfileString(c.section, c.key, c.defaultValue, buffer, size, file.c_str());
    });
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(bytes, c.expected);

    bytes = ReadInto(c.size, length, [&](char* buffer, uint32_t size) {
      return ini::GetString(ini_cases::TextOf(c), c.section, c.key, c.defaultValue, buffer, size);
    });
    EXPECT_EQ(length, c.length) << "INI rules";
    EXPECT_EQ(bytes, c.expected) << "INI rules";

    // The file is parsed once, then read through the document's own GetString.
    const ini::Document document = ReadProfileDocument(file.c_str());
    bytes = ReadInto(c.size, length, [&](char* buffer, uint32_t size) {
      return document.GetString(c.section, c.key, c.defaultValue, buffer, size);
    });
    EXPECT_EQ(length, c.length) << "parsed form";
    EXPECT_EQ(bytes, c.expected) << "parsed form";

    // ProfileString is checked only when both section and key are given and the case's buffer
    // holds 64 bytes or more. Its answer is compared with the buffered answer without its zero,
    // and a null default is passed as "".
    if (c.section != nullptr && c.key != nullptr && c.size >= 64) {
      EXPECT_EQ(ProfileString(c.section, c.key, c.defaultValue ? c.defaultValue : "", file),
                c.expected.substr(0, c.length));
    }
  }
}

TEST_F(ProfileTest, SizeZeroCopiesNothing) {
  std::string file = NewFile();
  WriteText(file, "[s]\nk=abc\n");
  char buffer[4] = {'#', '#', '#', '#'};
  // With size 0 the call returns 0 and writes no byte, not even a zero, so buffer[0] keeps its
  // '#'.
  EXPECT_EQ(GetProfileString("s", "k", "d", buffer, 0, file.c_str()), 0u);
  EXPECT_EQ(buffer[0], '#');
}

TEST_F(ProfileTest, ReadsIntegersAsTheSystemDoes) {
  for (const ini_cases::IntCase& c : ini_cases::kIntCases) {
    SCOPED_TRACE(c.what);
    std::string file = NewFile();
    std::string text = ini_cases::TextOf(c);
    WriteText(file, text);
    EXPECT_EQ(GetProfileInt(c.section, c.key, c.defaultValue, file.c_str()), c.expected);
    EXPECT_EQ(ini::GetInt(text, c.section, c.key, c.defaultValue), c.expected) << "INI rules";
    EXPECT_EQ(ReadProfileDocument(file.c_str()).GetInt(c.section, c.key, c.defaultValue),
              c.expected)
        << "parsed form";
  }
  // NewFile only makes up a name, so this reads a file that was never written and gets the default
  // 70.
  EXPECT_EQ(GetProfileInt("sound", "level", 70, NewFile().c_str()), 70u) << "missing file";
  EXPECT_EQ(ReadProfileDocument(NewFile().c_str()).GetInt("sound", "level", 70), 70u)
      << "missing file";
}

// Each step is written both to the file, through WriteProfileString, and to a text, through
// ini::Write. The lookups then read both results through all three readers.
TEST_F(ProfileTest, WritesAsTheSystemDoes) {
  for (const ini_cases::WriteCase& c : ini_cases::kWriteCases) {
    SCOPED_TRACE(c.what);
    std::string file = NewFile();
    // text starts as the file's contents, and is empty when the case has no file.
    std::string text = c.before != nullptr ? c.before : "";
    if (c.before != nullptr) WriteText(file, c.before);
    for (const ini_cases::WriteStep& step : c.steps) {
      EXPECT_TRUE(WriteProfileString(step.section, step.key, step.value, file.c_str()));
      // When ini::Write gives no text, the text from before the step is kept.
      text = ini::Write(text, step.section, step.key, step.value).value_or(text);
    }
    for (const ini_cases::Lookup& lookup : c.lookups) {
      SCOPED_TRACE(std::string(lookup.section) + "/" + lookup.key);
      char buffer[64];
      // The default "-" makes a missing key show up as "-".
      GetProfileString(lookup.section, lookup.key, "-", buffer, sizeof buffer, file.c_str());
      EXPECT_STREQ(buffer, lookup.expected);
      ini::GetString(text, lookup.section, lookup.key, "-", buffer, sizeof buffer);
      EXPECT_STREQ(buffer, lookup.expected) << "INI rules";
      ReadProfileDocument(file.c_str())
          .GetString(lookup.section, lookup.key, "-", buffer, sizeof buffer);
      EXPECT_STREQ(buffer, lookup.expected) << "parsed form of the written file";
    }
    EXPECT_EQ(text, c.after) << "INI rules";
#ifndef _WIN32
    // The file's bytes are compared only off Win32, where the profile functions are this code's
    // own.
    EXPECT_EQ(ReadText(file), c.after);
#endif
  }
}

TEST_F(ProfileTest, WriteFailsWhenTheFolderIsMissing) {
  std::string file = folder_.Join("missing") + "/x.ini";
  // The folder is not created for the file, so the write fails.
  EXPECT_FALSE(WriteProfileString("a", "x", "1", file.c_str()));
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("missing")));
}

TEST_F(ProfileTest, WriteLeavesNoTemporaryFileBehind) {
  std::string file = NewFile();
  // The second write rewrites a file that already exists.
  ASSERT_TRUE(WriteProfileString("a", "x", "1", file.c_str()));
  ASSERT_TRUE(WriteProfileString("a", "x", "2", file.c_str()));
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    (void)entry;
    ++entries;
  }
  // Only the ini file is left in the folder, so nothing else written during the rewrite remains.
  EXPECT_EQ(entries, 1);
}

// Gives keys such as k0_0 to k1_39, one for each pair of thread and index, with no two alike.
std::string KeyName(int thread, int index) {
  std::string key(1, 'k');
  key += std::to_string(thread);
  key += '_';
  key += std::to_string(index);
  return key;
}

// Two threads each write 40 different keys to one file, at the same time. All 80 must be there
// afterwards, so no rewrite may drop a key that the other thread added.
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
      // A lost key would read as the default 0.
      EXPECT_EQ(GetProfileInt("s", key.c_str(), 0, file.c_str()), 1u) << key;
    }
  }
}

// On disk the names are Vk730m_cfg/vk730_gau.cfg, while the path spells the folder and the file in
// other cases. The section and key names are then matched without regard to case as well.
TEST_F(ProfileTest, FolderAndFileNamesMatchWithoutRegardToCase) {
  std::filesystem::create_directories(folder_.Join("Vk730m_cfg"));
  WriteText(folder_.Join("Vk730m_cfg/vk730_gau.cfg"), "[Sound]\r\nsound=0\r\n");
  std::string path = test::Backslashed(folder_.path()) + "\\vk730m_cfg\\VK730_GAU.CFG";
  EXPECT_EQ(GetProfileInt("sound", "sound", 1, path.c_str()), 0u);
  EXPECT_TRUE(WriteProfileString("sound", "sound", "1", path.c_str()));
  // Reading SOUND/SOUND finds the value written under sound/sound; a miss would give 7.
  EXPECT_EQ(GetProfileInt("SOUND", "SOUND", 7, path.c_str()), 1u);
  // The existing file was rewritten, not a second one beside it.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Join("Vk730m_cfg"))) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
#ifndef _WIN32
  // The rewrite keeps the section's spelling "[Sound]" and the CRLF line endings, and changes only
  // the value.
  EXPECT_EQ(ReadText(folder_.Join("Vk730m_cfg/vk730_gau.cfg")), "[Sound]\r\nsound=1\r\n");
#endif
}

#ifndef _WIN32
TEST_F(ProfileTest, RewrittenFileKeepsItsPermissionsAndNewFilesFollowTheUmask) {
  // With the umask at 022, a newly written file is expected to be 0644. The old mask is saved here
  // and put back at the end.
  mode_t mask = ::umask(022);
  std::string fresh = NewFile();
  ASSERT_TRUE(WriteProfileString("a", "x", "1", fresh.c_str()));
  struct stat info;
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);

  std::string existing = NewFile();
  WriteText(existing, "[a]\n");
  ::chmod(existing.c_str(), 0600);
  // The file was set to 0600 before the rewrite, and it must stay 0600 rather than take 0644 from
  // the umask.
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
  // The whole 5000-character value comes back, not a part cut to some buffer's size.
  EXPECT_EQ(ProfileString("s", "k", "d", file), longValue);
  // A missing key gives the default with its trailing spaces removed: "d  " comes back as "d".
  EXPECT_EQ(ProfileString("s", "missing", "d  ", file), "d");
}

}  // namespace
}  // namespace platform
