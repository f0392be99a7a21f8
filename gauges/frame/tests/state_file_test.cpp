// The state file of the save/load service: its 40-byte records, their order, what a damaged file
// yields, and saves that fail without touching the file they would replace.
#include "frame/state_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "platform/whole_file.h"
#include "test_folder.h"

namespace fs = std::filesystem;

namespace frame {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The names in a folder: a save leaves no temporary file behind.
std::set<std::string> Names(const fs::path& folder) {
  // A set is sorted, so a whole folder can be compared against a one-name set; any leftover
  // temporary file shows up as an extra name.
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// One record as the file holds it: name bytes (zero-padded to 32), then the double.
std::string Record(const std::string& nameField, double value) {
  // The record starts as kStateRecordSize zero bytes, so every name byte not copied over stays
  // zero.
  std::string record(kStateRecordSize, '\0');
  // At most 32 bytes are copied, so a 32-byte name fills the field with no terminating zero, as
  // one read case needs.
  std::memcpy(record.data(), nameField.data(), std::min<std::size_t>(nameField.size(), 32));
  // The double is copied byte for byte at kStateValueOffset, in the machine's own byte order.
  std::memcpy(record.data() + kStateValueOffset, &value, sizeof value);
  return record;
}

// WriteStateFile gets the map out of order and writes it sorted by bytes, so "B" (0x42) comes
// before "S", "a" and "b"; the long name keeps only its first 30 characters.
TEST(StateFile, RecordsStandInNameOrderWithNamesCutToThirtyCharacters) {
  test::TempFolder folder;
  const std::string path = folder.File("flight.flt.qv730msave");
  const std::string longName = "SORB_a_key_that_is_longer_than_thirty";
  ASSERT_TRUE(WriteStateFile(path, {{"b", 2.0}, {longName, 3.0}, {"B", 4.0}, {"a", 1.0}}));

  const std::string bytes = test::ReadBytes(path);
  ASSERT_EQ(bytes.size(), 4 * kStateRecordSize);
  EXPECT_EQ(bytes.substr(0, 40), Record("B", 4.0));  // byte order: upper case first
  // The second record starts at byte 40, and its name field holds
  // "SORB_a_key_that_is_longer_than", which is exactly 30 characters.
  EXPECT_EQ(bytes.substr(40, 40), Record("SORB_a_key_that_is_longer_than", 3.0));
  // Name bytes 30 and 31 of that record are zero, so the cut name ends inside its 32-byte field.
  EXPECT_EQ(bytes[40 + 30], '\0');
  EXPECT_EQ(bytes[40 + 31], '\0');
  EXPECT_EQ(bytes.substr(80, 40), Record("a", 1.0));
  EXPECT_EQ(bytes.substr(120, 40), Record("b", 2.0));
}

// Sorted, stem_a is written before stem_b, and both are cut to the same 30 k's on the way out. On
// reading, the later record replaces the earlier one, so stem_b's 2.0 is the value that survives.
TEST(StateFile, NamesThatAgreeInTheirFirstThirtyCharactersLoadAsTheGreaterOne) {
  test::TempFolder folder;
  const std::string path = folder.File("state");
  const std::string stem(30, 'k');
  ASSERT_TRUE(WriteStateFile(path, {{stem + "_b", 2.0}, {stem + "_a", 1.0}}));
  // Both records are still written: 2 × 40 = 80 bytes. They only merge when read.
  EXPECT_EQ(test::ReadBytes(path).size(), 2 * kStateRecordSize);
  StateValues values;
  ASSERT_TRUE(ReadStateFile(path, values));
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[stem], 2.0);
}

TEST(StateFile, ReadingKeepsTheCompleteRecordsOfShortOrDamagedFiles) {
  struct Case {
    const char* what;
    std::string bytes;
    StateValues expected;
  };
  const std::string full32(32, 'n');
  // Worked sizes: 100 bytes = 2 × 40 + 20, so two records are read and the 20 bytes are dropped;
  // 39 bytes make no complete record, so nothing is read.
  const Case cases[] = {
      {"empty file", "", {}},
      {"100 bytes: two records, the last 20 bytes dropped",
       Record("one", 1.0) + Record("two", 2.0) + std::string(20, 'x'),
       {{"one", 1.0}, {"two", 2.0}}},
      {"one byte short of a record", Record("one", 1.0).substr(0, 39), {}},
      {"a name filling the field without a zero", Record(full32, 5.0), {{full32, 5.0}}},
      {"bytes after the name's zero are ignored",
       Record(std::string("ab\0cd", 5), 6.0),
       {{"ab", 6.0}}},
      {"a later record of a name replaces an earlier one",
       Record("dup", 1.0) + Record("dup", 7.0),
       {{"dup", 7.0}}},
      {"an empty name", Record("", 8.0), {{"", 8.0}}},
      {"a value that is not finite is left out",
       Record("nan", std::nan("")) + Record("inf", kInfinity) + Record("ninf", -kInfinity) +
           Record("kept", 1.0),
       {{"kept", 1.0}}},
      {"a later record that is not finite takes the name's value away",
       Record("dup", 1.0) + Record("dup", std::nan("")),
       {}},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    // Every case reuses the one path; WriteBytes truncates, so no bytes carry over from the
    // previous case.
    const std::string path = folder.File("state");
    test::WriteBytes(path, c.bytes);
    StateValues values;
    // A file that is empty or damaged still reads successfully; only its incomplete or non-finite
    // records are left out.
    EXPECT_TRUE(ReadStateFile(path, values)) << c.what;
    EXPECT_EQ(values, c.expected) << c.what;
  }
}

TEST(StateFile, FiniteValuesComeBackBitForBit) {
  test::TempFolder folder;
  const std::string path = folder.File("state");
  const double tiny = std::numeric_limits<double>::denorm_min();
  ASSERT_TRUE(
      WriteStateFile(path, {{"nan", std::nan("")}, {"neg", -0.0}, {"big", 1e300}, {"tiny", tiny}}));
  StateValues values;
  ASSERT_TRUE(ReadStateFile(path, values));
  // NaN is written but skipped when read back, like any non-finite value.
  EXPECT_EQ(values.count("nan"), 0u);  // written as it was, never restored
  // -0.0 == 0.0 compares true, so only signbit shows that the sign survived the round trip.
  EXPECT_TRUE(std::signbit(values["neg"]));
  EXPECT_EQ(values["big"], 1e300);
  EXPECT_EQ(values["tiny"], tiny);
}

// The names std::to_string(i) are all distinct, so each of the kStateFileMaxRecords records adds
// its own entry.
TEST(StateFile, AFileLargerThanTheLimitIsRefusedLikeAMissingOne) {
  test::TempFolder folder;
  const std::string path = folder.File("state");
  // The limit itself: every record is read.
  std::string bytes;
  for (std::size_t i = 0; i < kStateFileMaxRecords; ++i) bytes += Record(std::to_string(i), 1.0);
  // Makes the file exactly kStateFileMaxBytes long, the largest size that is still read.
  bytes.resize(kStateFileMaxBytes, '\0');
  test::WriteBytes(path, bytes);
  StateValues values;
  ASSERT_TRUE(ReadStateFile(path, values));
  EXPECT_EQ(values.size(), kStateFileMaxRecords);
  // One byte more: refused, and nothing is taken.
  test::WriteBytes(path, bytes + "x");
  // The map is filled beforehand to show that a refused read neither clears it nor adds to it.
  StateValues refused = {{"mine", 2.0}};
  EXPECT_FALSE(ReadStateFile(path, refused));
  EXPECT_EQ(refused, (StateValues{{"mine", 2.0}}));
}

TEST(StateFile, AFileThatIsMissingOrAFolderDoesNotOpen) {
  test::TempFolder folder;
  StateValues values;
  // None of these reads opens a file, so values stays empty.
  EXPECT_FALSE(ReadStateFile(folder.File("missing"), values));
  fs::create_directory(folder.File("folder"));
  EXPECT_FALSE(ReadStateFile(folder.File("folder"), values));
  EXPECT_FALSE(ReadStateFile("", values));
  EXPECT_TRUE(values.empty());
}

TEST(StateFile, ASaveReplacesTheWholeFile) {
  test::TempFolder folder;
  const std::string path = folder.File("state");
  ASSERT_TRUE(WriteStateFile(path, {{"a", 1.0}, {"b", 2.0}, {"c", 3.0}}));
  // The second write has fewer records, and the file ends up holding only that record: nothing of
  // the first write remains.
  ASSERT_TRUE(WriteStateFile(path, {{"z", 9.0}}));
  EXPECT_EQ(test::ReadBytes(path), Record("z", 9.0));
  // An empty map gives a file of zero bytes.
  ASSERT_TRUE(WriteStateFile(path, {}));
  EXPECT_EQ(test::ReadBytes(path), "");
  EXPECT_EQ(Names(fs::path(path).parent_path()), std::set<std::string>{"state"});
}

TEST(StateFile, AFailedSaveLeavesThePreviousFileWhole) {
  test::TempFolder folder;
  const std::string path = folder.File("flight.flt.qv730msave");
  ASSERT_TRUE(WriteStateFile(path, {{"kept", 1.0}}));
  const std::string before = test::ReadBytes(path);

  // A read-only disk takes no temporary file; a full one takes part of it.
  for (const auto& [step, code] : {std::pair{platform::WholeFileStep::kCreate, EROFS},
                                   std::pair{platform::WholeFileStep::kWrite, ENOSPC},
                                   std::pair{platform::WholeFileStep::kFlush, ENOSPC}}) {
    // A new fault is built on each pass, so each pass fails one step with one errno code. The
    // checks then show that the old bytes and the folder's single name are unchanged.
    platform::ScopedWholeFileFault fault(step, code);
    EXPECT_FALSE(WriteStateFile(path, {{"lost", 2.0}}));
    EXPECT_EQ(test::ReadBytes(path), before);
    EXPECT_EQ(Names(fs::path(path).parent_path()), std::set<std::string>{"flight.flt.qv730msave"});
  }

  // A folder that does not exist, a path naming a folder, and no name at all.
  EXPECT_FALSE(WriteStateFile(folder.File("no-such-folder/state"), {{"x", 1.0}}));
  // The path is tried with a trailing slash and with a trailing backslash; both must fail.
  EXPECT_FALSE(WriteStateFile(folder.File("flights") + "/", {{"x", 1.0}}));
  EXPECT_FALSE(WriteStateFile(folder.File("flights") + "\\", {{"x", 1.0}}));
  EXPECT_FALSE(WriteStateFile("", {{"x", 1.0}}));
  EXPECT_EQ(Names(fs::path(path).parent_path()), std::set<std::string>{"flight.flt.qv730msave"});
}

TEST(StateFile, ASaveThatCannotReplaceTheOldFileLeavesNoTemporaryFile) {
  test::TempFolder folder;
  // The target is a folder with something in it: the rename over it fails.
  const std::string path = folder.File("target");
  // The target is a folder that is not empty, so the final rename over it cannot succeed. The
  // checks show that the folder is kept and no temporary file remains.
  fs::create_directories(fs::path(path) / "inside");
  EXPECT_FALSE(WriteStateFile(path, {{"x", 1.0}}));
  EXPECT_TRUE(fs::is_directory(fs::path(path) / "inside"));
  EXPECT_EQ(Names(fs::path(path).parent_path()), std::set<std::string>{"target"});
}

}  // namespace
}  // namespace frame
