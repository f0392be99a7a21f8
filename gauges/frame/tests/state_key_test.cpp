// Saved keys and their ranges: what a restore takes from a load in progress, and the catalogue
// a module answers for its keys.
#include "frame/state_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <string>

namespace frame {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Positions admits whole numbers between its two ends, Stops admits only the values listed, and
// Finite admits a closed range. NaN and infinities are refused everywhere. kSwitch admits only 0
// and 1, and kWord admits 0 up to 4294967295 (2^32 − 1).
TEST(KeyRange, AdmitsOnlyFiniteValuesOfItsPositionsOrRange) {
  const KeyRange threeWay = KeyRange::Positions(0, 2);
  const KeyRange selector = KeyRange::Positions(-1, 5);
  const KeyRange springMiddle = KeyRange::Stops({0, 2});
  const KeyRange knob = KeyRange::Finite(520.0, 800.0);
  struct Case {
    const KeyRange* range;
    double value;
    bool admitted;
  } cases[] = {
      {&kSwitch, 0, true},       {&kSwitch, 1, true},          {&kSwitch, 2, false},
      {&kSwitch, -1, false},     {&kSwitch, 0.5, false},       {&kSwitch, kNan, false},
      {&threeWay, 2, true},      {&threeWay, 3, false},        {&threeWay, 1e308, false},
      {&selector, -1, true},     {&selector, -2, false},       {&selector, 5, true},
      {&selector, 4.999, false}, {&springMiddle, 0, true},     {&springMiddle, 1, false},
      {&springMiddle, 2, true},  {&springMiddle, 3, false},    {&knob, 520, true},
      {&knob, 519.999, false},   {&knob, 650.5, true},         {&knob, 800, true},
      {&knob, 800.001, false},   {&knob, kInf, false},         {&knob, -kInf, false},
      {&knob, kNan, false},      {&kWord, 4294967295.0, true}, {&kWord, 4294967296.0, false},
      {&kWord, -1, false},
  };
  for (const Case& c : cases) {
    // A failing case prints the value together with the range's low and high ends.
    EXPECT_EQ(c.range->Admits(c.value), c.admitted)
        << c.value << " in " << c.range->low() << ".." << c.range->high();
  }
}

// A load in progress that holds the values of `file`.
std::map<std::string, double> file;
void VK_FSAPI FakeSetValue(const char*, double) {}
void VK_FSAPI FakeSave(const char*) {}
void VK_FSAPI FakeAdd(SaveLoadListener) {}
void VK_FSAPI FakeLoad(const char*) {}
// Names missing from `file` answer kSaveValueMissing, so a restore sees a name that has no saved
// value.
double VK_FSAPI FakeGetValue(const char* name) {
  const auto found = file.find(name);
  return found != file.end() ? found->second : kSaveValueMissing;
}
// The fields are filled by position in ISaveLoadS's declared order. Only GetValue does anything;
// the other entries are no-op functions with matching signatures.
ISaveLoadS fakeService{FakeAdd,  FakeSetValue, FakeSave, FakeAdd,
                       FakeLoad, FakeGetValue, FakeAdd,  FakeAdd};

TEST(RestoreStateKey, AValueOutsideTheKeyKeepsTheCurrentOne) {
  constexpr StateKey kSwitchKey{"sw", kSwitch};
  constexpr StateKey kSetting{"set", KeyRange::Finite(520.0, 800.0)};
  constexpr StateKey kHuge{"huge", KeyRange::Finite(-1e300, 1e300)};
  struct Case {
    double saved;
    int32_t expectSwitch;
    float expectSetting;
  } cases[] = {
      {1, 1, 7.0f},    {7, 9, 7.0f},     {-5, 9, 7.0f},  {kInf, 9, 7.0f},
      {kNan, 9, 7.0f}, {600, 9, 600.0f}, {100, 9, 7.0f}, {kSaveValueMissing, 9, 7.0f},
  };
  for (const Case& c : cases) {
    // The same saved number goes under both names, so one value is checked against both ranges at
    // once.
    file = {{"sw", c.saved}, {"set", c.saved}};
    int32_t sw = 9;
    float setting = 7.0f;
    RestoreStateKey(&fakeService, kSwitchKey, sw);
    RestoreStateKey(&fakeService, kSetting, setting);
    // Only a saved 1 moves the switch off 9, because kSwitch admits just 0 and 1. Only 600 lies
    // within 520..800 and replaces the setting's 7.
    EXPECT_EQ(sw, c.expectSwitch) << c.saved;
    EXPECT_EQ(setting, c.expectSetting) << c.saved;
  }
  // A value of the range that the variable's type cannot hold is not taken either.
  file = {{"huge", 1e100}};
  float narrow = 3.0f;
  int32_t whole = 3;
  EXPECT_FALSE(RestoreStateKey(&fakeService, kHuge, narrow));
  EXPECT_FALSE(RestoreStateKey(&fakeService, kHuge, whole));
  EXPECT_EQ(narrow, 3.0f);
  EXPECT_EQ(whole, 3);
}

TEST(StateKeyCatalogue, EveryKeySavedOrRestoredIsListedWithItsRange) {
  file = {};
  int32_t sw = 0;
  // Restoring, saving and declaring each add the key to the catalogue. That holds even for the
  // restore, which finds no value because `file` is empty.
  RestoreStateKey(&fakeService, StateKey{"restored", KeyRange::Stops({0, 2})}, sw);
  SaveStateKey(&fakeService, StateKey{"saved", KeyRange::Finite(-0.5, 1e9)}, 1.0);
  DeclareStateKey("made_7", KeyRange::Positions(-1, 5));
  std::map<std::string, KeyRange> read;
  const std::string text = StateKeyCatalogue();
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    // Every line, including the last, must end in '\n'; otherwise the loop fails here.
    ASSERT_NE(end, std::string::npos);
    std::string name;
    KeyRange range = kSwitch;
    ASSERT_TRUE(ParseStateKeyLine(text.substr(at, end - at), name, range));
    read.emplace(name, range);
    at = end + 1;
  }
  ASSERT_EQ(read.count("restored"), 1u);
  EXPECT_EQ(read.at("restored"), KeyRange::Stops({0, 2}));
  EXPECT_EQ(read.at("saved"), KeyRange::Finite(-0.5, 1e9));
  EXPECT_EQ(read.at("made_7"), KeyRange::Positions(-1, 5));
  // Only names given to DeclareStateKey are found; an unknown name answers null.
  ASSERT_NE(DeclaredStateKey("made_7"), nullptr);
  EXPECT_EQ(DeclaredStateKey("nothing"), nullptr);

  // The exported form answers the same text, and only its length into a buffer too small.
  char small[4] = "abc";
  // A 4-byte buffer is too small: the full length is returned and "abc" is left as it was. A
  // buffer of length + 1 takes the text and its terminating zero.
  EXPECT_EQ(VkStateKeys(small, sizeof small), static_cast<int32_t>(text.size()));
  EXPECT_STREQ(small, "abc");
  std::string whole(text.size() + 1, '\0');
  VkStateKeys(whole.data(), static_cast<int32_t>(whole.size()));
  EXPECT_EQ(whole.c_str(), text);
}

TEST(ReadConfigNumber, TheDefaultStandsForTextThatIsNoNumberOfTheRange) {
  const KeyRange percent = KeyRange::Finite(0, 100);
  const KeyRange flag = kSwitch;
  const struct {
    const char* text;
    const KeyRange* range;
    double value;
  } cases[] = {
      {"67", &percent, 67},    {" 12.5 ", &percent, 12.5},
      {"100", &percent, 100},  {"100.01", &percent, -1},
      {"-3", &percent, -1},    {"nan", &percent, -1},
      {"inf", &percent, -1},   {"1e400", &percent, -1},
      {"abc", &percent, -1},   {"", &percent, -1},
      {"12abc", &percent, -1}, {"0x10", &percent, -1},
      {"1", &flag, 1},         {"0", &flag, 0},
      {"xyz", &flag, -1},      {"2", &flag, -1},
      {"0.5", &flag, -1},      {"99999999999999999999", &percent, -1},
  };
  for (const auto& c : cases) {
    // The whole text, with surrounding spaces allowed, must be one number inside the range;
    // otherwise -1 is returned. That covers trailing letters, hex, 1e400 (which overflows) and
    // 1e20 (which is above 100).
    EXPECT_EQ(ReadConfigNumber(c.text, *c.range, -1), c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(ReadConfigNumber(nullptr, percent, -1), -1);
}

TEST(ReadConfigKey, ReadsTheKeyOfItsFileElseTheDefault) {
  // A random number in the file name keeps parallel runs apart.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("vk_config_" + std::to_string(std::random_device()()) + ".cfg");
  {
    std::ofstream out(file);
    out << "[sound]\nkey_lev=45\nsirena_lev=\nsound=abc\ndinamik_lev=\"60\"\n";
  }
  const std::string path = file.string();
  const KeyRange level = KeyRange::Positions(0, 100);
  // Section and key names match regardless of case, and the quoted "60" is read as 60.
  EXPECT_EQ(ReadConfigKey("sound", "key_lev", level, 30, path.c_str()), 45);
  EXPECT_EQ(ReadConfigKey("SOUND", "KEY_LEV", level, 30, path.c_str()), 45);
  EXPECT_EQ(ReadConfigKey("sound", "dinamik_lev", level, 30, path.c_str()), 60);
  // An empty value and a value that is not a number both fall back to the default.
  EXPECT_EQ(ReadConfigKey("sound", "sirena_lev", level, 70, path.c_str()), 70);  // empty
  EXPECT_EQ(ReadConfigKey("sound", "sound", kSwitch, 1, path.c_str()), 1);       // no number
  EXPECT_EQ(ReadConfigKey("sound", "missing", level, 7, path.c_str()), 7);
  EXPECT_EQ(ReadConfigKey("other", "key_lev", level, 7, path.c_str()), 7);
  EXPECT_EQ(ReadConfigKey("sound", "key_lev", level, 7, nullptr), 7);
  // EXPECT does not stop the test, so the file is always removed before the last check runs
  // against a path that is gone.
  std::filesystem::remove(file);
  EXPECT_EQ(ReadConfigKey("sound", "key_lev", level, 7, path.c_str()), 7);  // no file
}

}  // namespace
}  // namespace frame
