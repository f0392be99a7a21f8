// The scenario language: one command a line, run against a Host. See simhost/README.md.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "simhost/host.h"

namespace simhost {

enum ScenarioResult { kScenarioPassed = 0, kScenarioFailed = 1, kScenarioError = 2 };

class ScenarioRunner {
 public:
  ScenarioRunner(Host& host, std::ostream& out, std::ostream& err);

  // Runs one script; `name` is used in messages and `baseDir` resolves relative file names.
  // Stops at the first script error; failed expectations are counted and the script goes on.
  ScenarioResult Run(std::istream& in, const std::string& name, const std::string& baseDir);
  // Runs a script file ("-" is standard input).
  ScenarioResult RunFile(const std::string& path);

  int expectationsHeld() const { return held_; }
  int expectationsFailed() const { return failed_; }

 private:
  Host& host_;
  std::ostream& out_;
  std::ostream& err_;
  int held_ = 0;
  int failed_ = 0;
};

}  // namespace simhost
