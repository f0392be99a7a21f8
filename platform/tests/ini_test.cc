// The INI rules' own parts: lines, lists in small buffers, the edits Write makes, and the parsed
// form against the line functions. What the rules answer for whole files is in the shared case
// table (profile_test.cc runs it).
#include "platform/ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ini_cases.h"

namespace platform::ini {
namespace {

using namespace std::string_view_literals;

// Each line's text holds no CR or LF; its end holds the terminator, so text and end joined back
// together restore the input. The inputs cover empty text, no final terminator, a lone CR, CRLF
// and a trailing \x1a byte.
TEST(IniRulesTest, SplitLinesGivesTheTextBackByteForByte) {
  for (std::string_view text :
       {""sv, "a"sv, "a\r\n"sv, "a\nb\rc\r\nd"sv, "\r\r\n\n\n\r"sv, "[s]\r\nk=1\r\n\x1a"sv}) {
    std::string joined;
    for (const TextLine& line : SplitLines(text)) {
      EXPECT_EQ(line.text.find_first_of("\r\n"), std::string_view::npos);
      joined.append(line.text).append(line.end);
    }
    EXPECT_EQ(joined, text);
  }
  std::vector<TextLine> lines = SplitLines("a\rb\r\nc\nd");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].end, "\r");
  EXPECT_EQ(lines[1].end, "\r\n");
  EXPECT_EQ(lines[2].end, "\n");
  EXPECT_EQ(lines[3].end, "");
}

TEST(IniRulesTest, NewLinesTakeTheFirstLineEnd) {
  // The end of the first line is used, and CRLF when the text has no line end. "[a]\rx\n" gives
  // "\r" because the lone CR comes first.
  EXPECT_EQ(NewLineEnd(""), "\r\n");
  EXPECT_EQ(NewLineEnd("[a]"), "\r\n");
  EXPECT_EQ(NewLineEnd("[a]\nx\r\n"), "\n");
  EXPECT_EQ(NewLineEnd("[a]\r\nx\n"), "\r\n");
  EXPECT_EQ(NewLineEnd("[a]\rx\n"), "\r");
}

TEST(IniRulesTest, ParsesEachKindOfLine) {
  struct Case {
    std::string_view raw;
    LineKind kind;
    std::string_view name;
    std::string_view value;
    bool hasValue;
    std::size_t valueBegin;
  };
  // valueBegin is the offset in raw where the trimmed value starts. In "  Key = \"v w\" " that is
  // 8, the opening quote. With no "=", it is the line's length: 5 for "[open", 4 for "flag". A
  // section name runs from the first '[' to the last ']', so "[a]b]" names "a]b", and text after
  // it such as "; note" is ignored. Comment lines still split at "=".
  const Case cases[] = {
      {"", LineKind::kBlank, "", "", false, 0},
      {" \t\x1a", LineKind::kBlank, "", "", false, 0},
      {" [ Main ] ; note", LineKind::kSection, "Main", "", false, 0},
      {"[a]b]", LineKind::kSection, "a]b", "", false, 0},
      {"[]", LineKind::kSection, "", "", false, 0},
      {"[open", LineKind::kKey, "[open", "", false, 5},
      {"  Key = \"v w\" ", LineKind::kKey, "Key", "\"v w\"", true, 8},
      {"k=", LineKind::kKey, "k", "", true, 2},
      {"=v", LineKind::kKey, "", "v", true, 1},
      {"flag", LineKind::kKey, "flag", "", false, 4},
      {"; k = 1", LineKind::kComment, "; k", "1", true, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    Line line = ParseLine(c.raw);
    EXPECT_EQ(line.kind, c.kind);
    EXPECT_EQ(line.name, c.name);
    EXPECT_EQ(line.value, c.value);
    EXPECT_EQ(line.hasValue, c.hasValue);
    // valueBegin is checked only for key and comment lines.
    if (c.kind == LineKind::kKey || c.kind == LineKind::kComment) {
      EXPECT_EQ(line.valueBegin, c.valueBegin);
    }
  }
}

// A list that fills the buffer up to its last byte while another name follows once copied
// (size_t)-1 bytes. Each answer must stay inside a buffer of exactly its size, with a zero after
// it.
TEST(IniRulesTest, ListsStayInsideTheBuffer) {
  std::vector<char> three(3, '#');
  // The list "a\0b\0\0" would need 5 bytes. In 3, only "a" fits with its zero and the list's
  // closing zero, and the answer counts 1.
  EXPECT_EQ(GetString("[a]\n[b]\n", nullptr, nullptr, "", three.data(), 3), 1u);
  EXPECT_EQ(std::string(three.data(), 3), std::string("a\0\0", 3));

  const char* texts[] = {"[a]\n[b]\n", "[abc]\n[de]\n[f]\n", "[s]\nabc=1\nde=2\nf=3\n",
                         "[s]\nk=1\n=2\nlong_key_name=3\n"};
  for (const char* text : texts) {
    for (const char* section : {static_cast<const char*>(nullptr), "s"}) {
      // Sizes 1 to 24 cut each list at every point. The answer must stay below size with a zero at
      // buffer[length]. The parsed Document must then write the same bytes, untouched '#'
      // included.
      for (uint32_t size = 1; size <= 24; ++size) {
        SCOPED_TRACE(std::string(text) + " size " + std::to_string(size));
        std::vector<char> buffer(size, '#');
        uint32_t length = GetString(text, section, nullptr, "dflt", buffer.data(), size);
        ASSERT_LT(length, size);
        EXPECT_EQ(buffer[length], '\0');
        const std::vector<char> byTheRules = buffer;
        std::fill(buffer.begin(), buffer.end(), '#');
        EXPECT_EQ(Document(text).GetString(section, nullptr, "dflt", buffer.data(), size), length);
        EXPECT_EQ(buffer, byTheRules) << "parsed form";
      }
    }
  }
}

TEST(IniRulesTest, CutListEndsWithTwoZeros) {
  char buffer[6];
  std::memset(buffer, '#', sizeof buffer);
  // The full list "k1\0k2\0\0" needs 7 bytes. In 6, k2 is cut to "k" and the list still ends in
  // two zeros; the answer 4 counts "k1\0k".
  EXPECT_EQ(GetString("[a]\nk1=1\nk2=2\n", "a", nullptr, "", buffer, 6), 4u);
  EXPECT_EQ(std::string(buffer, 6), std::string("k1\0k\0\0", 6));
}

TEST(IniRulesTest, UnchangedTextGivesNoNewText) {
  // An empty optional means the text would stay the same: the value already there, a missing key
  // or section removed, or a null section name, which changes nothing even with a key and value.
  EXPECT_FALSE(Write("[a]\r\nx=1\r\n", "a", "x", "1"));
  EXPECT_FALSE(Write("[a]\r\nx=1\r\n", "a", "y", nullptr));
  EXPECT_FALSE(Write("[a]\r\nx=1\r\n", "b", nullptr, nullptr));
  EXPECT_FALSE(Write("[a]\r\nx=1\r\n", nullptr, "x", "2"));
}

TEST(IniRulesTest, RepeatedWritesDoNotGrowTheText) {
  // "" is the nameless top part, "s" a section already there, and "new" one the first write must
  // add.
  for (const char* section : {"", "s", "new"}) {
    SCOPED_TRACE(section);
    std::string text = "; top\r\n[s]\r\nk=1\r\n";
    text = Write(text, section, "key", "value").value_or(text);
    const std::string once = text;
    // Writing "KEY" again changes nothing: key names match without regard to case, so the first
    // write's line is found.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Write(text, section, "KEY", "value"));
    EXPECT_EQ(GetValue(once, section, "key"), "value");
  }
}

TEST(IniRulesTest, FindsTheLinesOfASection) {
  std::vector<std::string_view> lines = {"top=1", "; c", "[a]", "x=1", "", "[b]", "y=2", "[A]"};
  Section nameless = FindSection(lines, " ");
  EXPECT_TRUE(nameless.found);
  EXPECT_FALSE(nameless.hasHeader);
  EXPECT_EQ(nameless.begin, 0u);
  EXPECT_EQ(nameless.end, 2u);
  Section a = FindSection(lines, "A");
  EXPECT_TRUE(a.found);
  EXPECT_EQ(a.header, 2u);
  EXPECT_EQ(a.begin, 3u);
  EXPECT_EQ(a.end, 5u);
  // A new key goes after the section's last key line, ahead of the blank line or comment that
  // follows it.
  EXPECT_EQ(NewKeyLine(lines, a), 4u);
  EXPECT_EQ(NewKeyLine(lines, nameless), 1u);
  EXPECT_FALSE(FindSection(lines, "c").found);
  EXPECT_EQ(FindKey(lines, FindSection(lines, "b"), "Y"), 6u);
}

// Every text of the case table and a few more, asked for every section and key name that stands
// in it (as written, in other case, with blanks) and for names that do not: the parsed form
// answers as the functions over the lines do.
TEST(IniDocumentTest, AnswersAsTheLineFunctionsForEveryName) {
  std::vector<std::string> texts = {
      "top=1\r\n; c=2\r\n[a]\r\nx=1\r\nflag\r\n\r\n[b]\r\ny=\"2\"\r\n[A]\r\nx=3\r\nz=4\r\n",
      "[s]\r\nk\r\nk=1\r\n",            // the first line of a name has no "="
      "[]\r\nk=0\r\n[s]\r\n[]\r\nk=1\r\n",  // "[]" ends a section and opens none
      "\r\n[s]\r\nk=1",                   // a blank line above the first header
      "\xEF\xBB\xBF",
  };
  for (const ini_cases::ReadCase& c : ini_cases::kReadCases) texts.push_back(ini_cases::TextOf(c));
  for (const ini_cases::WriteCase& c : ini_cases::kWriteCases) {
    if (c.before != nullptr) texts.emplace_back(c.before);
    texts.emplace_back(c.after);
  }
  // Each name is asked as written, upper-cased, and padded with a tab and spaces, to check that
  // lookups ignore case and trim blanks.
  auto variants = [](std::string_view name) {
    std::string upper(name), padded = " \t" + std::string(name) + " ";
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return std::vector<std::string>{std::string(name), upper, padded};
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const Document document(text);
    std::vector<std::string_view> lines;
    // The line functions get the lines after SkipByteOrderMark, so they see what Document parses.
    for (const TextLine& line : SplitLines(SkipByteOrderMark(text))) lines.push_back(line.text);
    EXPECT_EQ(document.SectionNames(), SectionNames(lines));

    std::vector<std::string> sections = {"", "missing"};
    std::vector<std::string> keys = {"", "missing"};
    for (std::string_view raw : lines) {
      const Line line = ParseLine(raw);
      // Header names go to sections; every other line's name goes to keys, comment and blank lines
      // included.
      for (const std::string& name : variants(line.name)) {
        (line.kind == LineKind::kSection ? sections : keys).push_back(name);
      }
    }
    for (const std::string& section : sections) {
      SCOPED_TRACE("[" + section + "]");
      const Section range = FindSection(lines, section);
      // A nameless part with no lines counts as absent; any section with a header, even an empty
      // one, is present.
      EXPECT_EQ(document.HasSection(section),
                range.found && (range.hasHeader || range.begin < range.end));
      EXPECT_EQ(document.KeyNames(section), KeyNames(lines, range));
      for (const std::string& key : keys) {
        EXPECT_EQ(document.Find(section, key), FindValue(lines, section, key)) << key;
      }
    }
  }
}

TEST(IniDocumentTest, CopiesKeepTheirAnswers) {
  Document copy;
  {
    const Document original("[s]\r\nshort=1\r\nlong=" + std::string(100, 'v') + "\r\n");
    // The original is destroyed before the copy is asked, for a short value and a 100-byte one,
    // and the copy is then moved.
    copy = original;
  }
  const Document moved = std::move(copy);
  EXPECT_EQ(moved.Find("S", "SHORT"), "1");
  EXPECT_EQ(moved.Find("s", "long"), std::string(100, 'v'));
  // A default Document finds no key and has no nameless section.
  EXPECT_EQ(Document().Find("", ""), std::nullopt);
  EXPECT_FALSE(Document().HasSection(""));
}

}  // namespace
}  // namespace platform::ini
