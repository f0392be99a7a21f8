// simhost: runs scenario scripts against the simulator stand-in.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "crash_report.h"
#include "simhost/host.h"
#include "simhost/scenario.h"
#include "simhost/scenario_language.h"

namespace {

void Usage(std::ostream& out) {
  out << "usage: simhost [-M DIR]... [-k] [-q] [-v] [--wav FILE] SCRIPT...\n"
         "  SCRIPT  a scenario file, or - for standard input; scripts run in order on one host\n"
         "  -M DIR  look for modules in DIR first (default: beside simhost)\n"
         "  -k      keep the temporary simulator folder\n"
         "  -q      do not print module lifecycle messages\n"
         "  -v      print every key event\n"
         "  --wav FILE  mix every sound the modules play into the wave file FILE\n"
         "exit status: 0 every expect held, 1 an expect failed, 2 a script error\n"
      << simhost::LanguageHelp();
}

}  // namespace

// Parses the options, sets up one Host, runs every script on it in order, prints the expectation
// totals and finishes the sound mix. Exits with 0 when everything held, with the failed status
// when any expectation failed, and with 2 or the script-error status otherwise.
int main(int argc, char** argv) {
  simhost::InstallCrashReport();
  std::vector<std::string> scripts;
  std::vector<std::string> moduleDirs;
  std::string wavFile;
  bool keep = false, quiet = false, verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // -M and --wav take the next argument only when one follows; a trailing -M or --wav falls
    // through to the unknown-option branch, so it prints usage and exits with 2.
    if (a == "-M" && i + 1 < argc) {
      moduleDirs.push_back(argv[++i]);
    } else if (a == "--wav" && i + 1 < argc) {
      wavFile = argv[++i];
    } else if (a == "-k") {
      keep = true;
    } else if (a == "-q") {
      quiet = true;
    } else if (a == "-v") {
      verbose = true;
    } else if (a == "-h" || a == "--help") {
      Usage(std::cout);
      return 0;
    } else if (a.size() > 1 && a[0] == '-') {
      Usage(std::cerr);
      return 2;
    } else {
      scripts.push_back(a);
    }
  }
  if (scripts.empty()) {
    Usage(std::cerr);
    return 2;
  }
  simhost::Host host;
  host.KeepFolder(keep);
  // AddModuleDir puts each folder in front, so adding them last to first keeps the command-line
  // order: -M a -M b searches a, then b, then the defaults.
  for (auto it = moduleDirs.rbegin(); it != moduleDirs.rend(); ++it) host.AddModuleDir(*it);
  if (!quiet) host.SetLog([](const std::string& m) { std::cout << "  [" << m << "]\n"; });
  if (verbose) host.SetKeyLog([](const std::string& m) { std::cout << "  [" << m << "]\n"; });
  if (keep) std::cout << "simulator folder: " << host.folder() << "\n";
  // A mix that cannot be opened ends the run with 2 before any script runs.
  if (!wavFile.empty()) {
    std::string error;
    if (!host.MixSoundsInto(wavFile, &error)) {
      std::cerr << "simhost: " << error << "\n";
      return 2;
    }
  }

  simhost::ScenarioRunner runner(host, std::cout, std::cerr);
  int result = simhost::kScenarioPassed;
  for (const std::string& s : scripts) {
    const auto r = runner.RunFile(s);
    // A script error stops the run at once, skipping the totals and the mix finish; a failed
    // expectation only marks the result, and later scripts still run.
    if (r == simhost::kScenarioError) return simhost::kScenarioError;
    if (r == simhost::kScenarioFailed) result = simhost::kScenarioFailed;
  }
  std::cout << "expectations: " << runner.expectationsHeld() << " held, "
            << runner.expectationsFailed() << " failed\n";
  // Finishes a mix that --wav or a script's `mix` started.
  if (!host.FinishSoundMix()) {
    std::cerr << "simhost: writing " << (wavFile.empty() ? "the sound mix" : wavFile)
              << " failed\n";
    // A failed write replaces a passed or failed result with the script-error status.
    return simhost::kScenarioError;
  }
  std::cout.flush();
  return result;
}
