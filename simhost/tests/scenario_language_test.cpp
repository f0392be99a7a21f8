// The scenario language without a host: numbers, line parsing against the tables, and the README
// tables that follow them.
#include "simhost/scenario_language.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using simhost::ParseNumber;
using simhost::ParseStatement;
using simhost::Statement;

// The words show what ParseNumber takes by itself: a sign before a 0x or 0X prefix, a dot with
// digits on one side only, an exponent with or without a sign, leading zeros read as decimal (007
// is 7), and hexadecimal past 32 bits (0x1FFFFFFFF is 2^33 - 1); whether a number fits an argument
// is left to the tables.
TEST(ScenarioNumber, AcceptsDecimalAndHexadecimal) {
  const struct {
    const char* word;
    double value;
  } cases[] = {
      {"0", 0},
      {"16", 16},
      {"-1", -1},
      {"+2", 2},
      {"0x10", 16},
      {"0X1f", 31},
      {"-0x10", -16},
      {"+0xA", 10},
      {"1.5", 1.5},
      {".5", 0.5},
      {"1.", 1},
      {"1e3", 1000},
      {"-2.5E-2", -0.025},
      {"1e+3", 1000},
      {"0x1FFFFFFFF", 8589934591.0},
      {"007", 7},
  };
  for (const auto& c : cases) {
    const auto v = ParseNumber(c.word);
    // ASSERT rather than EXPECT, so the optional below is never read empty; a refused word ends
    // the whole test.
    ASSERT_TRUE(v.has_value()) << c.word;
    EXPECT_DOUBLE_EQ(*v, c.value) << c.word;
  }
}

// A word must be a number from its first character to its last: no surrounding spaces, separators
// or trailing letters; after 0x only hexadecimal digits, with no sign, fraction or binary
// exponent; inf, nan and values past a double or 64 bits are refused, not rounded.
TEST(ScenarioNumber, RefusesMalformedWords) {
  const char* cases[] = {
      "",      "-",     "+",     ".",      "0x-1",  "-0x-1",
      "0x+1",  "0x",    "-0x",   "0x0x10", "0x 1",  "0x1g",
      "0x1p3", "0x1.8", "--1",   "+-1",    "-+1",   "1x",
      "12abc", "1,5",   " 1",    "1 ",     "1e",    "1e+",
      "e5",    "inf",   "-inf",  "nan",    "1e999", "0x10000000000000000",
      "1..2",  "1.2.3", "1_000",
  };
  // The quotes make the empty word and the words with spaces readable in a failure message.
  for (const char* word : cases) EXPECT_FALSE(ParseNumber(word).has_value()) << '"' << word << '"';
}

TEST(ScenarioParse, ConvertsArgumentsByTheTables) {
  Statement s;
  std::string error;
  // The extra space and the trailing comment are dropped; -1 as a key value wraps to 2^32 - 1,
  // 0xFFFFFFFF.
  ASSERT_TRUE(ParseStatement("key 0x10042 -1  # wraps", &s, &error)) << error;
  ASSERT_NE(s.command, nullptr);
  EXPECT_EQ(s.command->name, "key");
  ASSERT_EQ(s.args.size(), 2u);
  EXPECT_EQ(s.args[0].integer, 0x10042);
  EXPECT_EQ(s.args[1].integer, 0xFFFFFFFF);

  // The same Statement is filled again, so each parse replaces what the line before left; 12,17
  // reads as a point area.
  ASSERT_TRUE(ParseStatement("click Panel 12,17 release", &s, &error)) << error;
  EXPECT_TRUE(s.args[1].area.isPoint);
  EXPECT_EQ(s.args[1].area.x, 12);
  EXPECT_EQ(s.args[1].area.y, 17);
  EXPECT_EQ(s.args[2].event, simhost::MouseEvent::kRelease);

  // With its optional count left out, tick has no argument, and none remain from the line before.
  ASSERT_TRUE(ParseStatement("tick", &s, &error)) << error;
  EXPECT_TRUE(s.args.empty());

  // The query text is the words before the operator; the quotes keep "0 07" a text, space and
  // leading zero included, and within sets the tolerance.
  ASSERT_TRUE(ParseStatement("expect text Panel 3 == \"0 07\" within 2", &s, &error)) << error;
  ASSERT_NE(s.query.spec, nullptr);
  EXPECT_EQ(s.query.text, "text Panel 3");
  EXPECT_EQ(s.comparison.want.kind, simhost::Answer::kText);
  EXPECT_EQ(s.comparison.want.text, "0 07");
  EXPECT_EQ(s.comparison.tolerance, 2.0);

  // A comment-only line parses as true but names no command, so a caller checks command before
  // using it.
  ASSERT_TRUE(ParseStatement("   # only a comment", &s, &error)) << error;
  EXPECT_EQ(s.command, nullptr);
}

// The setters of simulator variables take the values that are no numbers, as the simulator may
// hand them; every other number stays finite.
TEST(ScenarioParse, SettersTakeNanAndInfinities) {
  const struct {
    const char* line;
    std::size_t arg;
  } cases[] = {
      {"token 0x38F nan", 1},      {"token 326 inf", 1},   {"token 73 -inf", 1},
      {"aircraftvar 95 0 nan", 2}, {"named X inf", 1},     {"var V -inf", 1},
      {"publish V nan", 1},        {"tank 1 inf", 1},      {"enginerec 0 nan", 1},
      {"thrust u -inf", 1},        {"hydraulic 1 nan", 1}, {"slot 85 inf", 1},
  };
  for (const auto& c : cases) {
    Statement s;
    std::string error;
    ASSERT_TRUE(ParseStatement(c.line, &s, &error)) << c.line << ": " << error;
    ASSERT_GT(s.args.size(), c.arg) << c.line;
    EXPECT_FALSE(std::isfinite(s.args[c.arg].number)) << c.line;
  }
  Statement s;
  std::string error;
  // isfinite cannot tell the infinities apart, so the sign of -inf is checked on its own.
  ASSERT_TRUE(ParseStatement("token 73 -inf", &s, &error)) << error;
  EXPECT_LT(s.args[1].number, 0.0);
  ASSERT_TRUE(ParseStatement("token 73 1e300", &s, &error)) << error;
  EXPECT_EQ(s.args[1].number, 1e300);
  // Non-finite words are taken only as the values of setters, spelled nan, inf or -inf: ids,
  // counts, positions, probes and expected values refuse them, as do NaN, +inf and infinity.
  for (const char* line :
       {"token nan 1", "tick inf", "position nan 0 0", "token 73 NaN", "token 73 +inf",
        "token 73 infinity", "probe M X nan", "expect token 1 == nan"}) {
    EXPECT_FALSE(ParseStatement(line, &s, &error)) << line;
  }
}

// A reason is looked for anywhere in the error, so a case may give only part of the message, as
// "usage: expect" does.
TEST(ScenarioParse, RefusesMalformedLinesWithTheirReason) {
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {"frobnicate", "unknown command: frobnicate"},
      {"token 1", "usage: token ID VALUE"},
      {"token 1 2 3", "usage: token ID VALUE"},
      {"token x 1", "not a number: x"},
      {"token 0x-1 1", "not a number: 0x-1"},
      {"token 1 x", "not a value (a number, nan, inf or -inf): x"},
      {"token -1 1", "not an id: -1"},
      {"tick -1", "not a count: -1"},
      {"tick 1 2", "usage: tick [N]"},
      {"key 0x10000 0x1FFFFFFFF", "not a 32-bit value"},
      {"option maybe", "expected on or off: maybe"},
      {"click G 0 middle", "unknown mouse event: middle"},
      {"click G 1,y left", "not a number: y"},
      {"slot 2.5 1", "not a slot: 2.5"},
      {"print", "usage: print QUERY"},
      {"print frob", "unknown query: frob"},
      {"print token", "usage: print QUERY (with token ID)"},
      {"print token 1 2", "usage: print QUERY (with token ID)"},
      {"print time 1", "usage: print QUERY (with time)"},
      {"expect token 1", "usage: expect QUERY OP VALUE [within TOL]"},
      {"expect token 1 ~ 3", "unknown operator: ~"},
      {"expect token 1 == abc", "not a number: abc"},
      {"expect token 1 == 3 inside 1", "expected 'within TOL'"},
      {"expect token 1 == 3 within", "usage: expect"},
      {"expect token 1 < hidden", "< needs a number"},
      {"expect tooltip G 0 < 5", "< needs a number"},
      {"echo \"unterminated", "unterminated quote"},
  };
  for (const auto& c : cases) {
    Statement s;
    std::string error;
    EXPECT_FALSE(ParseStatement(c.line, &s, &error)) << c.line;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
  }
}

// A parameter list ends at its first kNone; once one parameter is optional every later one must be
// too, since optional stays set for the rest of the list.
TEST(ScenarioLanguageTables, NamesAreUniqueAndOptionalsComeLast) {
  std::set<std::string_view> commands, queries;
  for (const auto& c : simhost::Commands()) {
    EXPECT_TRUE(commands.insert(c.name).second) << c.name;
    bool optional = false;
    for (const auto& p : c.params) {
      if (p.kind == simhost::ArgKind::kNone) break;
      EXPECT_TRUE(p.optional || !optional) << c.name;
      optional = optional || p.optional;
    }
  }
  for (const auto& q : simhost::Queries()) {
    EXPECT_TRUE(queries.insert(q.name).second) << q.name;
    bool optional = false;
    for (const auto& p : q.params) {
      if (p.kind == simhost::ArgKind::kNone) break;
      EXPECT_TRUE(p.optional || !optional) << q.name;
      optional = optional || p.optional;
    }
  }
}

// The markdown generated from the tables must appear word for word in the README, so a change to a
// table fails here until the README holds the new table, which the failure message prints.
TEST(ScenarioLanguageTables, ReadmeShowsTheTables) {
  std::ifstream in(VK_SIMHOST_README);
  ASSERT_TRUE(in) << VK_SIMHOST_README;
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  EXPECT_NE(readme.find(simhost::CommandTableMarkdown()), std::string::npos)
      << "simhost/README.md should hold the command table:\n"
      << simhost::CommandTableMarkdown();
  EXPECT_NE(readme.find(simhost::QueryTableMarkdown()), std::string::npos)
      << "simhost/README.md should hold the query table:\n"
      << simhost::QueryTableMarkdown();
}

}  // namespace
