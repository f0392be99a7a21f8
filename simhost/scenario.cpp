#include "simhost/scenario.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "frame/convert.h"

namespace fs = std::filesystem;

namespace simhost {
namespace {

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Splits a line into words; double quotes group words, '#' outside quotes starts a comment.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> words;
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
    if (c == '#' && !inWord) break;
    if (c == '"') {
      quoted = true;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) throw ScriptError("unterminated quote");
  if (inWord) words.push_back(word);
  return words;
}

double Number(const std::string& w) {
  const char* s = w.c_str();
  char* end = nullptr;
  double v;
  const bool negative = *s == '-';
  const char* digits = negative || *s == '+' ? s + 1 : s;
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    errno = 0;
    unsigned long long u = std::strtoull(digits + 2, &end, 16);
    if (errno != 0 || end == digits + 2) end = nullptr;
    v = negative ? -static_cast<double>(u) : static_cast<double>(u);
  } else {
    v = std::strtod(s, &end);
  }
  if (end == nullptr || *end != '\0' || w.empty() || !std::isfinite(v)) {
    throw ScriptError("not a number: " + w);
  }
  return v;
}

uint32_t Id(const std::string& w) {
  uint32_t id = 0;
  if (!frame::CheckedTrunc(Number(w), id)) throw ScriptError("not an id: " + w);
  return id;
}

int Count(const std::string& w) {
  int n = 0;
  if (!frame::CheckedTrunc(Number(w), n) || n < 0) throw ScriptError("not a count: " + w);
  return n;
}

// A key event's value as the simulator takes it: a 32-bit word, negative values wrapped.
uint32_t KeyValue(const std::string& w) {
  int64_t v = 0;
  if (!frame::CheckedTrunc(Number(w), v) || v < INT32_MIN || v > UINT32_MAX) {
    throw ScriptError("not a 32-bit value: " + w);
  }
  return static_cast<uint32_t>(v);
}

// An exchanger slot number; numbers outside 0..115 are kept, so a script can show their refusal.
int SlotNumber(const std::string& w) {
  int n = 0;
  if (!frame::CheckedTrunc(Number(w), n) || Number(w) != n) throw ScriptError("not a slot: " + w);
  return n;
}

AreaRef Area(const std::string& w) {
  AreaRef a;
  const auto comma = w.find(',');
  if (comma == std::string::npos) {
    a.index = Count(w);
    return a;
  }
  a.isPoint = true;
  int x = 0, y = 0;
  if (!frame::CheckedTrunc(Number(w.substr(0, comma)), x) ||
      !frame::CheckedTrunc(Number(w.substr(comma + 1)), y)) {
    throw ScriptError("not a point: " + w);
  }
  a.x = x, a.y = y;
  return a;
}

std::string Format(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.10g", v);
  return b;
}

// A query's answer: a number, a text, "hidden", or "none" (nothing there).
struct Answer {
  enum Kind { kNumber, kText, kHidden, kNone } kind = kNone;
  double number = 0.0;
  std::string text;

  std::string Show() const {
    switch (kind) {
      case kNumber:
        return Format(number);
      case kText:
        return "\"" + text + "\"";
      case kHidden:
        return "hidden";
      case kNone:
        return "none";
    }
    return {};
  }
};

Answer NumberAnswer(double v) {
  Answer a;
  a.kind = Answer::kNumber;
  a.number = v;
  return a;
}

// How many words a query takes after its name.
int QueryArity(const std::string& q) {
  if (q == "token" || q == "named" || q == "var" || q == "keys" || q == "lastkey" || q == "gauge" ||
      q == "slot") {
    return 1;
  }
  if (q == "element" || q == "tooltip" || q == "probe" || q == "text") return 2;
  if (q == "option" || q == "steering" || q == "time" || q == "leftovers") return 0;
  throw ScriptError("unknown query: " + q);
}

Answer Query(Host& host, const std::vector<std::string>& w, std::size_t at) {
  const std::string& q = w[at];
  std::string error;
  if (q == "token") return NumberAnswer(host.Token(Id(w[at + 1])));
  if (q == "named" || q == "var") {
    double v = 0.0;
    const bool found =
        q == "named" ? host.NamedValue(w[at + 1], &v) : host.PublishedValue(w[at + 1], &v);
    return found ? NumberAnswer(v) : Answer{};
  }
  if (q == "keys") return NumberAnswer(static_cast<double>(host.KeyCount(Id(w[at + 1]))));
  if (q == "lastkey") {
    uint32_t v = 0;
    if (!host.LastKey(Id(w[at + 1]), &v)) return Answer{};
    return NumberAnswer(static_cast<int32_t>(v));
  }
  if (q == "gauge") return NumberAnswer(host.HasGauge(w[at + 1]) ? 1.0 : 0.0);
  if (q == "slot") {
    double v = 0.0;
    if (!host.ReadSlot(SlotNumber(w[at + 1]), &v)) return Answer{};
    return NumberAnswer(v);
  }
  if (q == "element" || q == "text") {
    ElementReading r;
    if (!host.ReadElement(w[at + 1], Count(w[at + 2]), &r, &error)) throw ScriptError(error);
    if (r.hidden) {
      Answer a;
      a.kind = Answer::kHidden;
      return a;
    }
    if (q == "text") {
      Answer a;
      a.kind = Answer::kText;
      a.text = r.text;
      return a;
    }
    return NumberAnswer(r.value);
  }
  if (q == "tooltip") {
    Answer a;
    a.kind = Answer::kText;
    if (!host.Tooltip(w[at + 1], Area(w[at + 2]), &a.text, &error)) throw ScriptError(error);
    return a;
  }
  if (q == "probe") {
    double v = 0.0;
    if (!host.Probe(w[at + 1], w[at + 2], &v, &error)) throw ScriptError(error);
    return NumberAnswer(v);
  }
  if (q == "option") return NumberAnswer(host.Option() ? 1.0 : 0.0);
  if (q == "steering") return NumberAnswer(host.SteeringAngle());
  if (q == "time") return NumberAnswer(host.SimSeconds());
  if (q == "leftovers") return NumberAnswer(host.leftovers());
  throw ScriptError("unknown query: " + q);
}

void Need(const std::vector<std::string>& w, std::size_t n, const char* usage) {
  if (w.size() != n) throw ScriptError(std::string("usage: ") + usage);
}

bool OnOff(const std::string& w) {
  if (w == "on") return true;
  if (w == "off") return false;
  throw ScriptError("expected on or off: " + w);
}

// A flight path as the simulator would hand it: relative paths lie below the simulator folder.
std::string FlightPath(const Host& host, const std::string& w) {
  if (fs::path(w).is_absolute() || (w.size() > 1 && w[1] == ':')) return w;
  return host.PathBelowFolder(w);
}

}  // namespace

ScenarioRunner::ScenarioRunner(Host& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err) {}

ScenarioResult ScenarioRunner::RunFile(const std::string& path) {
  if (path == "-") return Run(std::cin, "<stdin>", fs::current_path().string());
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err_ << path << ": cannot open\n";
    return kScenarioError;
  }
  fs::path p(path);
  return Run(in, path, p.has_parent_path() ? p.parent_path().string() : ".");
}

ScenarioResult ScenarioRunner::Run(std::istream& in, const std::string& name,
                                   const std::string& baseDir) {
  std::string line;
  int lineNo = 0;
  const int failedBefore = failed_;
  auto local = [&](const std::string& w) {
    fs::path p(w);
    return p.is_absolute() ? p : fs::path(baseDir) / p;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    try {
      std::vector<std::string> w = Split(line);
      if (w.empty()) continue;
      const std::string& c = w[0];
      std::string error;
      if (c == "folder") {
        Need(w, 2, "folder PATH");
        if (!host_.SetFolder(local(w[1]).string(), &error)) throw ScriptError(error);
      } else if (c == "copy") {
        Need(w, 3, "copy SRC RELPATH");
        const fs::path to = host_.PathBelowFolder(w[2]);
        std::error_code ec;
        fs::create_directories(to.parent_path(), ec);
        fs::copy_file(local(w[1]), to, fs::copy_options::overwrite_existing, ec);
        if (ec) throw ScriptError("cannot copy " + w[1] + ": " + ec.message());
      } else if (c == "load") {
        Need(w, 2, "load MODULE");
        if (!host_.LoadModule(w[1], &error)) throw ScriptError(error);
      } else if (c == "unload") {
        Need(w, 2, "unload MODULE");
        if (!host_.UnloadModule(w[1], &error)) throw ScriptError(error);
      } else if (c == "tick" || c == "poll") {
        if (w.size() > 2) throw ScriptError("usage: " + c + " [N]");
        const int n = w.size() == 2 ? Count(w[1]) : 1;
        if (c == "tick") {
          host_.Tick(n);
        } else {
          host_.Poll(n);
        }
      } else if (c == "token") {
        Need(w, 3, "token ID VALUE");
        host_.SetToken(Id(w[1]), Number(w[2]));
      } else if (c == "aircraftvar") {
        Need(w, 4, "aircraftvar ID INDEX VALUE");
        host_.SetAircraftVar(Id(w[1]), Id(w[2]), Number(w[3]));
      } else if (c == "named") {
        Need(w, 3, "named NAME VALUE");
        host_.SetNamedValue(w[1], Number(w[2]));
      } else if (c == "var") {
        Need(w, 3, "var NAME VALUE");
        if (!host_.SetPublishedValue(w[1], Number(w[2]))) {
          throw ScriptError("no writable published variable " + w[1]);
        }
      } else if (c == "key") {
        Need(w, 3, "key ID VALUE");
        host_.SendKey(Id(w[1]), KeyValue(w[2]));
      } else if (c == "option") {
        Need(w, 2, "option on|off");
        host_.SetOption(OnOff(w[1]));
      } else if (c == "aircraft") {
        Need(w, 2, "aircraft on|off");
        host_.SetAircraftPresent(OnOff(w[1]));
      } else if (c == "flight") {
        Need(w, 2, "flight PATH");
        host_.SetFlightPath(FlightPath(host_, w[1]));
      } else if (c == "save-flight") {
        Need(w, 2, "save-flight PATH");
        host_.SaveFlight(FlightPath(host_, w[1]));
      } else if (c == "open") {
        Need(w, 2, "open GAUGE");
        if (!host_.OpenGaugeByName(w[1], &error)) throw ScriptError(error);
      } else if (c == "close") {
        Need(w, 2, "close GAUGE");
        if (!host_.CloseGaugeByName(w[1], &error)) throw ScriptError(error);
      } else if (c == "click") {
        Need(w, 4, "click GAUGE AREA left|right|repeat|release|leave");
        MouseEvent e;
        if (w[3] == "left") {
          e = MouseEvent::kLeft;
        } else if (w[3] == "right") {
          e = MouseEvent::kRight;
        } else if (w[3] == "repeat") {
          e = MouseEvent::kRepeat;
        } else if (w[3] == "release") {
          e = MouseEvent::kRelease;
        } else if (w[3] == "leave") {
          e = MouseEvent::kLeave;
        } else {
          throw ScriptError("unknown mouse event: " + w[3]);
        }
        if (!host_.Click(w[1], Area(w[2]), e, &error)) throw ScriptError(error);
      } else if (c == "slot") {
        Need(w, 3, "slot N VALUE");
        bool stored = false;
        if (!host_.WriteSlot(SlotNumber(w[1]), Number(w[2]), &stored)) {
          throw ScriptError("no module holds the data exchanger");
        }
      } else if (c == "busy") {
        Need(w, 3, "busy N on|off");
        if (!host_.SetSlotBusy(SlotNumber(w[1]), OnOff(w[2]), &error)) throw ScriptError(error);
      } else if (c == "probe") {
        Need(w, 4, "probe MODULE NAME VALUE");
        if (!host_.SetProbe(w[1], w[2], Number(w[3]), &error)) throw ScriptError(error);
      } else if (c == "echo") {
        std::string text;
        for (std::size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
        out_ << text << "\n";
      } else if (c == "print") {
        if (w.size() < 2) throw ScriptError("usage: print QUERY");
        const std::size_t n = static_cast<std::size_t>(QueryArity(w[1]));
        Need(w, 2 + n, "print QUERY");
        std::string q;
        for (std::size_t i = 1; i < w.size(); ++i) q += (i > 1 ? " " : "") + w[i];
        out_ << q << " = " << Query(host_, w, 1).Show() << "\n";
      } else if (c == "expect") {
        if (w.size() < 2) throw ScriptError("usage: expect QUERY OP VALUE [within TOL]");
        const std::size_t n = static_cast<std::size_t>(QueryArity(w[1]));
        const std::size_t opAt = 2 + n;
        if (w.size() != opAt + 2 && w.size() != opAt + 4) {
          throw ScriptError("usage: expect QUERY OP VALUE [within TOL]");
        }
        const std::string& op = w[opAt];
        const std::string& want = w[opAt + 1];
        double tolerance = 0.0;
        if (w.size() == opAt + 4) {
          if (w[opAt + 2] != "within") throw ScriptError("expected 'within TOL'");
          tolerance = std::fabs(Number(w[opAt + 3]));
        }
        if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=") {
          throw ScriptError("unknown operator: " + op);
        }
        const Answer got = Query(host_, w, 1);
        bool ok = false;
        if (want == "hidden" || want == "none" || got.kind == Answer::kText) {
          // Words and texts compare for equality only.
          if (op != "==" && op != "!=") throw ScriptError(op + " needs a number");
          bool same;
          if (want == "hidden") {
            same = got.kind == Answer::kHidden;
          } else if (want == "none") {
            same = got.kind == Answer::kNone;
          } else {
            same = got.kind == Answer::kText && got.text == want;
          }
          ok = (op == "==") == same;
        } else if (got.kind == Answer::kNumber) {
          const double v = got.number, x = Number(want);
          if (op == "==") ok = std::fabs(v - x) <= tolerance;
          if (op == "!=") ok = std::fabs(v - x) > tolerance;
          if (op == "<") ok = v < x + tolerance;
          if (op == "<=") ok = v <= x + tolerance;
          if (op == ">") ok = v > x - tolerance;
          if (op == ">=") ok = v >= x - tolerance;
        } else {
          Number(want);  // a malformed number is a script error even when the query has none
        }
        if (ok) {
          ++held_;
        } else {
          ++failed_;
          std::string q;
          for (std::size_t i = 1; i < w.size(); ++i) q += (i > 1 ? " " : "") + w[i];
          err_ << name << ":" << lineNo << ": expect failed: " << q << " (got " << got.Show()
               << ")\n";
        }
      } else {
        throw ScriptError("unknown command: " + c);
      }
    } catch (const std::exception& e) {
      err_ << name << ":" << lineNo << ": error: " << e.what() << "\n";
      return kScenarioError;
    }
  }
  return failed_ > failedBefore ? kScenarioFailed : kScenarioPassed;
}

}  // namespace simhost
