// The scenario language, declared once: one table of commands and one of queries (name,
// parameters, what it does, handler). The parser, the runner, `simhost --help` and the tables in
// simhost/README.md all follow these tables.
//
// Parsing a line needs no host: it splits the words, finds the command and checks and converts
// every argument, so a malformed line is refused before anything runs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simhost/host.h"

namespace simhost {

// What a parameter's words must be.
enum class ArgKind {
  kNone,        // the end of a parameter list
  kName,        // a module, gauge, variable or probe name, as written
  kPath,        // a file name, as written (resolved when the command runs)
  kNumber,      // a finite number: decimal, or 0x hexadecimal
  kValue,       // a value the simulator hands: a number, or nan, inf or -inf (it may hand those
                // for a moment)
  kId,          // a number that is a 32-bit unsigned id
  kCount,       // a number that is a non-negative int
  kKeyValue,    // a 32-bit word: -2^31..2^32-1, negative values wrapped
  kSlot,        // an exchanger slot: any whole int (out-of-range slots are the host's to refuse)
  kVarValue,    // a value (as kValue), or the word `handler`
  kKeyword,     // exactly the parameter's name (a word that switches a form on)
  kArea,        // a child-area index, or a point X,Y
  kOnOff,       // on or off
  kMouseEvent,  // left, right, repeat, release, leave, wheelup or wheeldown
  kText,        // all the remaining words, joined by single spaces
  kQuery,       // a query and its own parameters
  kCompare,     // OP VALUE [within TOL], after a query
};

struct Param {
  ArgKind kind = ArgKind::kNone;
  const char* name = nullptr;  // as the usage shows it
  bool optional = false;       // only at the end of a list
};
using Params = std::array<Param, 4>;

// One checked argument; the fields its kind fills.
struct Argument {
  std::string word;                      // as written (kText: the words joined)
  double number = 0.0;                   // kNumber, kValue, kVarValue
  int64_t integer = 0;                   // kId, kCount, kKeyValue (the wrapped word), kSlot
  AreaRef area;                          // kArea
  bool on = false;                       // kOnOff
  MouseEvent event = MouseEvent::kLeft;  // kMouseEvent
};

// A query's answer: a number, a text, "hidden", or "none" (nothing there).
struct Answer {
  enum Kind { kNumber, kText, kHidden, kNone } kind = kNone;
  double number = 0.0;
  std::string text;

  static Answer Number(double v);
  static Answer Text(std::string t);
  static Answer Of(Kind k);
  std::string Show() const;  // as `print` shows it
};

enum class CompareOp { kEqual, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual };

struct QuerySpec;
struct CommandSpec;
struct ScriptContext;  // what a running command works on (the host, the outputs, the script)

// A query as a line gives it.
struct QueryCall {
  const QuerySpec* spec = nullptr;
  std::vector<Argument> args;
  std::string text;  // the query's words as written, for messages
};

// An expectation: OP VALUE [within TOL]. A wanted number compares with the tolerance; a text,
// hidden or none compares with == and != only.
struct Comparison {
  CompareOp op = CompareOp::kEqual;
  Answer want;
  double tolerance = 0.0;

  bool HeldBy(const Answer& got) const;
};

// One parsed line.
struct Statement {
  const CommandSpec* command = nullptr;  // null: nothing on the line but blanks or a comment
  std::vector<std::string> words;        // the line's words, quotes removed
  std::vector<Argument> args;            // one per plain parameter given, in order
  QueryCall query;                       // print and expect
  Comparison comparison;                 // expect
};

struct QuerySpec {
  std::string_view name;
  Params params;
  bool answersText;  // its answers are texts (or hidden): an expected value is then a text
  std::string_view summary;
  Answer (*ask)(Host& host, const std::vector<Argument>& args);
};

struct CommandSpec {
  std::string_view name;
  Params params;
  std::string_view summary;
  void (*run)(ScriptContext& context, const Statement& statement);
};

std::span<const CommandSpec> Commands();
std::span<const QuerySpec> Queries();
const CommandSpec* FindCommand(std::string_view name);
const QuerySpec* FindQuery(std::string_view name);

// The name and its parameters: "token ID VALUE", "tick [N]".
std::string Usage(const CommandSpec& command);
std::string Usage(const QuerySpec& query);

// Splits a line into words; double quotes group words, '#' outside quotes starts a comment.
// False (with a message) for an unterminated quote.
bool SplitWords(std::string_view line, std::vector<std::string>* words, std::string* error);
// A number as scripts write it: an optional sign, then decimal digits with an optional fraction
// and exponent, or 0x and hexadecimal digits; finite; nothing else in the word.
std::optional<double> ParseNumber(std::string_view word);
// Parses one line against the tables. False with a message when the line is malformed.
bool ParseStatement(std::string_view line, Statement* out, std::string* error);

// The commands and queries as `simhost --help` lists them, and as the Markdown tables of
// simhost/README.md.
std::string LanguageHelp();
std::string CommandTableMarkdown();
std::string QueryTableMarkdown();

}  // namespace simhost
