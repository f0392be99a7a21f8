// The stand-in's scenario language, parsed as the runner reads a script: line by line, without a
// host. A line parses or is refused with a reason; a parsed line's arguments are what their
// parameters promise, and every number a script may write reads back from its own printing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "simhost/scenario_language.h"

namespace {

using simhost::ArgKind;

void CheckArgument(ArgKind kind, const simhost::Argument& a,
                   const std::vector<std::string>& words) {
  switch (kind) {
    case ArgKind::kNumber:
      fuzz::Require(std::isfinite(a.number), "a number argument that is not finite");
      break;
    case ArgKind::kValue:
    case ArgKind::kVarValue:
      // A value the simulator hands may be nan or an infinity, written as such: a number written
      // is finite.
      if (!std::isfinite(a.number)) {
        const bool named = std::any_of(words.begin(), words.end(), [&](const std::string& w) {
          return std::isnan(a.number) ? w == "nan" : w == (a.number > 0 ? "inf" : "-inf");
        });
        fuzz::Require(named, "a value that is not finite without its word");
      }
      break;
    case ArgKind::kId:
    case ArgKind::kKeyValue:
      fuzz::Require(a.integer >= 0 && a.integer <= UINT32_MAX,
                    "an id or key value outside 32 bits");
      break;
    case ArgKind::kCount:
      fuzz::Require(a.integer >= 0 && a.integer <= INT32_MAX, "a negative count");
      break;
    case ArgKind::kSlot:
      fuzz::Require(a.integer >= INT32_MIN && a.integer <= INT32_MAX, "a slot outside int");
      break;
    case ArgKind::kArea:
      fuzz::Require(a.area.isPoint || a.area.index >= 0, "a negative area index");
      break;
    default:
      break;
  }
}

void CheckNumberReadsBack(const std::string& word) {
  const auto v = simhost::ParseNumber(word);
  if (!v) return;
  fuzz::Require(std::isfinite(*v), "a number that is not finite");
  char printed[64];
  std::snprintf(printed, sizeof printed, "%.17g", *v);
  const auto again = simhost::ParseNumber(printed);
  fuzz::Require(again.has_value() && *again == *v, "a number does not read back from its printing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in{std::string(fuzz::AsText(data, size))};
  std::string line;
  while (std::getline(in, line)) {
    simhost::Statement s;
    std::string error;
    if (!simhost::ParseStatement(line, &s, &error)) {
      fuzz::Require(!error.empty() && s.command == nullptr, "a refused line without its reason");
      continue;
    }
    fuzz::Require((s.command == nullptr) == s.words.empty(), "a command without words, or both");
    for (const std::string& word : s.words) CheckNumberReadsBack(word);
    if (s.command == nullptr) continue;
    fuzz::Require(s.words[0] == s.command->name, "a command found under another name");
    fuzz::Require(s.args.size() <= s.command->params.size(), "more arguments than parameters");
    for (std::size_t i = 0; i < s.args.size(); ++i)
      CheckArgument(s.command->params[i].kind, s.args[i], s.words);
    if (s.query.spec != nullptr) {
      for (std::size_t i = 0; i < s.query.args.size(); ++i) {
        CheckArgument(s.query.spec->params[i].kind, s.query.args[i], s.words);
      }
      fuzz::Require(s.comparison.tolerance >= 0.0 && std::isfinite(s.comparison.tolerance),
                    "a tolerance that is negative or not finite");
      fuzz::Require(!simhost::Usage(*s.query.spec).empty(), "a query without usage");
    }
  }
  return 0;
}
