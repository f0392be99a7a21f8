// The scenario language's parser and reference texts: everything that reads the tables without a
// host.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "frame/convert.h"
#include "simhost/scenario_language.h"

namespace simhost {

namespace {

// Thrown by each parse step and caught in ParseStatement, which turns its text into the error
// message; as a distinct type it leaves other exceptions uncaught there.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits, an optional fraction and an optional exponent, with at least one digit before
// the exponent: what strtod reads apart from its hexadecimal, infinity and NaN forms.
bool IsDecimal(std::string_view s) {
  // For example "1.5e3" counts two digits, passes its exponent and ends at the size; ".e3" has no
  // digits and "1e" has an empty exponent, so both fail.
  std::size_t i = 0, digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exponentStart = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == exponentStart) return false;
  }
  return i == s.size();
}

// Turns ParseNumber's empty result into a ParseError, so callers inside the parse just use the
// value.
double NumberOrThrow(const std::string& w) {
  const auto v = ParseNumber(w);
  if (!v) throw ParseError("not a number: " + w);
  return *v;
}

// A number, or one of the three words for the values that are none: what a simulator variable
// may hold for a moment.
double ValueOrThrow(const std::string& w) {
  // These three words are checked before ParseNumber, which refuses non-finite results.
  if (w == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (w == "inf") return std::numeric_limits<double>::infinity();
  if (w == "-inf") return -std::numeric_limits<double>::infinity();
  const auto v = ParseNumber(w);
  if (!v) throw ParseError("not a value (a number, nan, inf or -inf): " + w);
  return *v;
}

// Keeps the word as written and fills the Argument field its kind uses; numeric kinds go through
// NumberOrThrow, and a false result from frame::CheckedTrunc becomes a ParseError naming the kind.
Argument Convert(ArgKind kind, const std::string& w) {
  Argument a;
  a.word = w;
  switch (kind) {
    case ArgKind::kNumber:
      a.number = NumberOrThrow(w);
      break;
    case ArgKind::kValue:
      a.number = ValueOrThrow(w);
      break;
    case ArgKind::kId: {
      uint32_t id = 0;
      if (!frame::CheckedTrunc(NumberOrThrow(w), id)) throw ParseError("not an id: " + w);
      a.integer = id;
      break;
    }
    case ArgKind::kCount: {
      int n = 0;
      // Zero is a valid count; negatives are refused once the truncation succeeds.
      if (!frame::CheckedTrunc(NumberOrThrow(w), n) || n < 0) {
        throw ParseError("not a count: " + w);
      }
      a.integer = n;
      break;
    }
    case ArgKind::kKeyValue: {
      // The simulator takes a 32-bit word; negative values wrap.
      int64_t v = 0;
      // The range takes both signed and unsigned 32-bit words: -1 passes and, after the cast
      // below, is stored as 4294967295.
      if (!frame::CheckedTrunc(NumberOrThrow(w), v) || v < INT32_MIN || v > UINT32_MAX) {
        throw ParseError("not a 32-bit value: " + w);
      }
      a.integer = static_cast<uint32_t>(v);
      break;
    }
    case ArgKind::kSlot: {
      // Slots outside 0..115 are kept, so a script can show their refusal.
      const double v = NumberOrThrow(w);
      int n = 0;
      // v != n refuses fractions, so 2.5 is not a slot even though truncation could give 2.
      if (!frame::CheckedTrunc(v, n) || v != n) throw ParseError("not a slot: " + w);
      a.integer = n;
      break;
    }
    case ArgKind::kVarValue:
      // The word handler is kept only as a word, and the number is left untouched.
      if (w != "handler") a.number = ValueOrThrow(w);
      break;
    case ArgKind::kArea: {
      // A word without a comma is an area index read as a count; "3,4" instead becomes a point
      // with x 3 and y 4, each half read as a number.
      const auto comma = w.find(',');
      if (comma == std::string::npos) {
        a.area.index = static_cast<int>(Convert(ArgKind::kCount, w).integer);
        break;
      }
      a.area.isPoint = true;
      if (!frame::CheckedTrunc(NumberOrThrow(w.substr(0, comma)), a.area.x) ||
          !frame::CheckedTrunc(NumberOrThrow(w.substr(comma + 1)), a.area.y)) {
        throw ParseError("not a point: " + w);
      }
      break;
    }
    case ArgKind::kOnOff:
      if (w != "on" && w != "off") throw ParseError("expected on or off: " + w);
      a.on = w == "on";
      break;
    case ArgKind::kMouseEvent: {
      static constexpr std::pair<std::string_view, MouseEvent> kEvents[] = {
          {"left", MouseEvent::kLeft},     {"right", MouseEvent::kRight},
          {"repeat", MouseEvent::kRepeat}, {"release", MouseEvent::kRelease},
          {"leave", MouseEvent::kLeave},   {"wheelup", MouseEvent::kWheelUp},
          {"wheeldown", MouseEvent::kWheelDown},
      };
      // The match is exact, so a word differing only in case is refused.
      const auto* it = std::find_if(std::begin(kEvents), std::end(kEvents),
                                    [&](const auto& e) { return e.first == w; });
      if (it == std::end(kEvents)) throw ParseError("unknown mouse event: " + w);
      a.event = it->second;
      break;
    }
    default:
      break;  // names and paths stay as written
  }
  return a;
}

// Joins words[from, to) with single spaces, so spaces inside a quoted word survive but runs of
// blanks between words become one.
std::string Join(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) text += (i > from ? " " : "") + words[i];
  return text;
}

// Reads the operator at w[at] and the wanted answer at w[at + 1], then an optional 'within TOL'
// pair; the caller has already checked that two or four words remain.
Comparison ParseComparison(const QuerySpec& query, const std::vector<std::string>& w,
                           std::size_t at) {
  static constexpr std::pair<std::string_view, CompareOp> kOps[] = {
      {"==", CompareOp::kEqual},     {"!=", CompareOp::kNotEqual}, {"<", CompareOp::kLess},
      {"<=", CompareOp::kLessEqual}, {">", CompareOp::kGreater},   {">=", CompareOp::kGreaterEqual},
  };
  Comparison c;
  const auto* op = std::find_if(std::begin(kOps), std::end(kOps),
                                [&](const auto& o) { return o.first == w[at]; });
  if (op == std::end(kOps)) throw ParseError("unknown operator: " + w[at]);
  c.op = op->second;
  const std::string& want = w[at + 1];
  // hidden and none are special answers for any query; other words are text when the query answers
  // text, and must be numbers otherwise.
  if (want == "hidden") {
    c.want = Answer::Of(Answer::kHidden);
  } else if (want == "none") {
    c.want = Answer::Of(Answer::kNone);
  } else if (query.answersText) {
    c.want = Answer::Text(want);
  } else {
    c.want = Answer::Number(NumberOrThrow(want));
  }
  // Words and texts compare for equality only.
  if (c.want.kind != Answer::kNumber && c.op != CompareOp::kEqual && c.op != CompareOp::kNotEqual) {
    throw ParseError(w[at] + " needs a number");
  }
  if (at + 2 < w.size()) {
    if (w[at + 2] != "within") throw ParseError("expected 'within TOL'");
    // The tolerance's sign is dropped, so 'within -0.5' means 0.5.
    c.tolerance = std::fabs(NumberOrThrow(w[at + 3]));
  }
  return c;
}

// The first kNone entry ends the list; a full array counts every entry.
std::size_t ParamCount(const Params& params) {
  std::size_t n = 0;
  while (n < params.size() && params[n].kind != ArgKind::kNone) ++n;
  return n;
}

// Walks the command's parameters in order, consuming words from index 1 (index 0 is the command
// name), appending converted arguments to s.args or filling s.query and s.comparison; missing or
// leftover words throw a usage error.
void ParseCommand(const CommandSpec& command, Statement& s) {
  const std::vector<std::string>& w = s.words;
  auto usage = [&] { return ParseError("usage: " + Usage(command)); };
  std::size_t at = 1;
  for (std::size_t i = 0; i < ParamCount(command.params); ++i) {
    const Param& p = command.params[i];
    // Running out of words is allowed only at an optional parameter and stops the walk there, so
    // later parameters are not read either.
    if (at == w.size()) {
      if (p.optional) break;
      throw usage();
    }
    switch (p.kind) {
      case ArgKind::kText:
        // Text takes the rest of the line as one argument, leaving no words for later parameters.
        s.args.push_back({});
        s.args.back().word = Join(w, at, w.size());
        at = w.size();
        break;
      case ArgKind::kQuery: {
        const QuerySpec* q = FindQuery(w[at]);
        if (q == nullptr) throw ParseError("unknown query: " + w[at]);
        const std::size_t all = ParamCount(q->params);
        std::size_t required = 0;
        while (required < all && !q->params[required].optional) ++required;
        // Only the words after the query name count against the query's required parameters.
        if (w.size() - at - 1 < required) {
          throw ParseError("usage: " + Usage(command) + " (with " + Usage(*q) + ")");
        }
        // Optional words follow while the line has words left that are not a comparison.
        static constexpr std::string_view kOperators[] = {"==", "!=", "<", "<=", ">", ">="};
        // For example, with a query whose one parameter is optional, 'expect q 5 == 3' takes 5 as
        // its argument while 'expect q == 3' stops at == and takes none.
        std::size_t n = required;
        while (n < all && at + 1 + n < w.size() &&
               std::find(std::begin(kOperators), std::end(kOperators), w[at + 1 + n]) ==
                   std::end(kOperators)) {
          ++n;
        }
        s.query.spec = q;
        s.query.text = Join(w, at, at + 1 + n);
        for (std::size_t k = 0; k < n; ++k) {
          s.query.args.push_back(Convert(q->params[k].kind, w[at + 1 + k]));
        }
        at += 1 + n;
        break;
      }
      case ArgKind::kCompare: {
        const std::size_t left = w.size() - at;
        // Two words are operator and value; four add 'within TOL'. The command must list a query
        // before this parameter, since s.query.spec is dereferenced here.
        if (left != 2 && left != 4) throw usage();
        s.comparison = ParseComparison(*s.query.spec, w, at);
        at = w.size();
        break;
      }
      case ArgKind::kKeyword:
        if (w[at] != p.name) throw ParseError("expected " + std::string(p.name) + ": " + w[at]);
        s.args.push_back(Convert(p.kind, w[at++]));
        break;
      default:
        s.args.push_back(Convert(p.kind, w[at++]));
        break;
    }
  }
  // Extra words after the last parameter fail; the message adds the query's usage when one was
  // read.
  if (at != w.size()) {
    if (s.query.spec != nullptr) {
      throw ParseError("usage: " + Usage(command) + " (with " + Usage(*s.query.spec) + ")");
    }
    throw usage();
  }
}

// Required parameters show as ' name' and optional ones as ' [name]', so a command wait with a
// required ms and an optional x reads 'wait ms [x]'.
std::string UsageOf(std::string_view name, const Params& params) {
  std::string text(name);
  for (std::size_t i = 0; i < ParamCount(params); ++i) {
    const Param& p = params[i];
    text += p.optional ? std::string(" [") + p.name + "]" : std::string(" ") + p.name;
  }
  return text;
}

std::string WithoutBackticks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '`') out += c;
  }
  return out;
}

// A table cell: '|' escaped so it does not end the cell.
std::string Cell(std::string_view text) {
  std::string out;
  for (char c : text) {
    // For example a|b becomes a\|b in the cell.
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

// ---- answers and comparisons ------------------------------------------------------------------

Answer Answer::Number(double v) {
  Answer a;
  a.kind = kNumber;
  a.number = v;
  return a;
}

Answer Answer::Text(std::string t) {
  Answer a;
  a.kind = kText;
  a.text = std::move(t);
  return a;
}

Answer Answer::Of(Kind k) {
  Answer a;
  a.kind = k;
  return a;
}

std::string Answer::Show() const {
  switch (kind) {
    case kNumber: {
      char b[64];
      // Ten significant digits: 0.1 + 0.2 shows as 0.3, and very large or small values switch to
      // exponent form.
      std::snprintf(b, sizeof b, "%.10g", number);
      return b;
    }
    case kText:
      return "\"" + text + "\"";
    case kHidden:
      return "hidden";
    case kNone:
      return "none";
  }
  return {};
}

bool Comparison::HeldBy(const Answer& got) const {
  // For hidden, none and text the answers match on kind, and texts also on content; == holds when
  // they match and != when they do not, the only operators ParseComparison allows here.
  if (want.kind != Answer::kNumber) {
    const bool same = got.kind == want.kind && (got.kind != Answer::kText || got.text == want.text);
    return (op == CompareOp::kEqual) == same;
  }
  // A number comparison never holds for an answer that is not a number, even with !=.
  if (got.kind != Answer::kNumber) return false;
  const double v = got.number, x = want.number;
  switch (op) {
    case CompareOp::kEqual:
      // Tolerance loosens each operator: with want 5 and tolerance 0.5, == holds for 4.5 through
      // 5.5 and < holds for any v below 5.5.
      return std::fabs(v - x) <= tolerance;
    case CompareOp::kNotEqual:
      return std::fabs(v - x) > tolerance;
    case CompareOp::kLess:
      return v < x + tolerance;
    case CompareOp::kLessEqual:
      return v <= x + tolerance;
    case CompareOp::kGreater:
      return v > x - tolerance;
    case CompareOp::kGreaterEqual:
      return v >= x - tolerance;
  }
  return false;
}

// ---- words and numbers ------------------------------------------------------------------------

bool SplitWords(std::string_view line, std::vector<std::string>* words, std::string* error) {
  // Quotes may join bare text into one word, so a"b c"d gives the single word ab cd; a quoted
  // empty string still yields an empty word because inWord is set.
  words->clear();
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
      continue;
    }
    // '#' starts a comment only where no word has begun; in a#b, or inside quotes, it is kept.
    if (c == '#' && !inWord) break;
    if (c == '"') {
      quoted = true;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words->push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) {
    if (error) *error = "unterminated quote";
    return false;
  }
  if (inWord) words->push_back(word);
  return true;
}

// Reads an optional sign, then either 0x hexadecimal into a 64-bit unsigned or a decimal that
// IsDecimal accepts; '-0x10' gives -16, and '1e999' is refused because from_chars reports it out
// of range.
std::optional<double> ParseNumber(std::string_view word) {
  std::string_view s = word;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    // Hexadecimal digits only: no second sign or prefix after the 0x.
    s.remove_prefix(2);
    uint64_t u = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), u, 16);
    // An empty rest, as in '0x', or any trailing character refuses the word.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    const double v = static_cast<double>(u);
    return negative ? -v : v;
  }
  if (!IsDecimal(s)) return std::nullopt;
  double v = 0.0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return negative ? -v : v;
}

// ---- lines ------------------------------------------------------------------------------------

bool ParseStatement(std::string_view line, Statement* out, std::string* error) {
  *out = Statement{};
  if (!SplitWords(line, &out->words, error)) return false;
  // A blank or comment-only line is a valid statement with no words and no command.
  if (out->words.empty()) return true;
  try {
    const CommandSpec* command = FindCommand(out->words[0]);
    if (command == nullptr) throw ParseError("unknown command: " + out->words[0]);
    out->command = command;
    ParseCommand(*command, *out);
  } catch (const ParseError& e) {
    if (error) *error = e.what();
    // The command is cleared on failure, so a caller sees a null command both for errors and for
    // blank lines; the words stay filled.
    out->command = nullptr;
    return false;
  }
  return true;
}

// ---- the tables -------------------------------------------------------------------------------

const CommandSpec* FindCommand(std::string_view name) {
  for (const CommandSpec& c : Commands()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

const QuerySpec* FindQuery(std::string_view name) {
  for (const QuerySpec& q : Queries()) {
    if (q.name == name) return &q;
  }
  return nullptr;
}

std::string Usage(const CommandSpec& command) { return UsageOf(command.name, command.params); }

std::string Usage(const QuerySpec& query) { return UsageOf(query.name, query.params); }

// Pads each usage to the widest command or query usage plus two spaces so the summaries line up,
// and strips the backticks that the markdown tables keep.
std::string LanguageHelp() {
  std::size_t width = 0;
  for (const CommandSpec& c : Commands()) width = std::max(width, Usage(c).size());
  for (const QuerySpec& q : Queries()) width = std::max(width, Usage(q).size());
  auto line = [&](const std::string& usage, std::string_view summary) {
    return "  " + usage + std::string(width + 2 - usage.size(), ' ') + WithoutBackticks(summary) +
           "\n";
  };
  std::string text = "commands, one a line ('#' starts a comment):\n";
  for (const CommandSpec& c : Commands()) text += line(Usage(c), c.summary);
  text += "queries, for print and expect:\n";
  for (const QuerySpec& q : Queries()) text += line(Usage(q), q.summary);
  return text;
}

std::string CommandTableMarkdown() {
  // Usage is set in backticks as code; both cells escape '|' so it cannot split the row.
  std::string text = "| command | what it does |\n|---|---|\n";
  for (const CommandSpec& c : Commands()) {
    text += "| `" + Cell(Usage(c)) + "` | " + Cell(c.summary) + " |\n";
  }
  return text;
}

std::string QueryTableMarkdown() {
  std::string text = "| query | answer |\n|---|---|\n";
  for (const QuerySpec& q : Queries()) {
    text += "| `" + Cell(Usage(q)) + "` | " + Cell(q.summary) + " |\n";
  }
  return text;
}

}  // namespace simhost
