// The scenario language's results: held, failed (with file and line) and script errors.
#include <gtest/gtest.h>

#include <sstream>

#include "simhost/host.h"
#include "simhost/scenario.h"

namespace {

struct Outcome {
  simhost::ScenarioResult result;
  std::string out, err;
};

// Runs `text` as a scenario named "test.scn" on a fresh Host, so no state carries over from one
// test to the next. The runner quotes that name in its messages, which is why the tests below
// search for "test.scn:N:". Whatever the runner wrote to its two streams is kept with the result.
Outcome RunScript(const std::string& text) {
  simhost::Host host;
  std::ostringstream out, err;
  simhost::ScenarioRunner runner(host, out, err);
  std::istringstream in(text);
  Outcome o;
  o.result = runner.Run(in, "test.scn", ".");
  o.out = out.str();
  o.err = err.str();
  return o;
}

TEST(ScenarioLanguage, HeldExpectationsPass) {
  // The `within` margin widens equality. 16 != 15 within 0.5 holds because the gap of 1 exceeds
  // 0.5, and 16 == 16.2 within 0.25 holds because the gap of 0.2 stays inside it. Eighteen ticks
  // make one second of simulation time and also set the tick counter, token 1, to 18.
  auto o = RunScript(
      "token 7 0x10 # hex\n"
      "expect token 7 == 16\n"
      "expect token 7 >= 15.5\n"
      "expect token 7 != 15 within 0.5\n"
      "expect token 7 == 16.2 within 0.25\n"
      "expect named nothing == none\n"
      "key 0x10042 -1\n"
      "expect keys 0x10042 == 1\n"
      "expect lastkey 0x10042 == -1\n"
      "tick 18\n"
      "expect time == 1 within 1e-9\n"
      "expect token 1 == 18\n");
  // The error stream is streamed on failure so that the runner's own message shows which
  // expectation broke.
  EXPECT_EQ(o.result, simhost::kScenarioPassed) << o.err;
}

TEST(ScenarioLanguage, FailedExpectationNamesFileAndLine) {
  auto o = RunScript("token 3 1\n\nexpect token 3 == 2\nexpect token 3 == 1\n");
  EXPECT_EQ(o.result, simhost::kScenarioFailed);
  EXPECT_NE(o.err.find("test.scn:3: expect failed"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("got 1"), std::string::npos) << o.err;
}

TEST(ScenarioLanguage, ScriptErrorsStopTheScript) {
  // Each script is a single line that the runner must reject as a script error rather than treat
  // as a failed expectation. The faults include an unknown command, missing or non-numeric
  // arguments, an unknown operator, a module or gauge that is not there, and words outside the
  // ranges the commands take.
  const char* cases[] = {
      "frobnicate\n",
      "token 1\n",
      "token x 1\n",
      "tick -1\n",
      "expect token 1 ~ 3\n",
      "expect token 1 == abc\n",
      "load no_such_module\n",
      "open NoGauge\n",
      "key 0x10000 0x1FFFFFFFF\n",
      "print \"unterminated\n",
      "slot 5 1\n",  // no module holds the exchanger
      "print slot 2.5\n",
      "busy 116 on\n",
      "busy 3 sideways\n",
      "weather 1013 15\n",
      "weather 1013 15 10 hail 2\n",
      "weather 1013 15 10 rain 6\n",
      "weather none 15\n",
      "weather high 15 10\n",
      "tank 8 100\n",
      "print enginerec 3\n",
      "thrust y 1\n",
      "print hydraulic 0\n",
  };
  for (const char* text : cases) {
    auto o = RunScript(text);
    // A script error has its own result, kScenarioError, distinct from kScenarioFailed, and is
    // reported at the faulty line with the word "error".
    EXPECT_EQ(o.result, simhost::kScenarioError) << text;
    EXPECT_NE(o.err.find("test.scn:1: error"), std::string::npos) << text << o.err;
  }
}

// The simulator's private tables as scripts set and read them.
TEST(ScenarioLanguage, UserAircraftFieldsKeyEffectsAndWeather) {
  // Pressing key 0x102C1 twice toggles token 364 to 1 and back to 0. After "aircraft off" the tank
  // still reads back its value. The last three commands have no expectations; the script passes
  // only if they are accepted.
  auto o = RunScript(
      "tank 0 1200.5\n"
      "tank 7 3\n"
      "expect tank 0 == 1200.5\n"
      "expect tank 7 == 3\n"
      "enginerec 2 -4\n"
      "expect enginerec 2 == -4\n"
      "thrust u 3500\n"
      "thrust x 0.25\n"
      "expect thrust u == 3500\n"
      "expect thrust x == 0.25\n"
      "hydraulic 3 430114\n"
      "expect hydraulic 3 == 430114\n"
      "expect friction == 0\n"
      "aircraft off\n"
      "expect tank 0 == 1200.5\n"
      "key 0x102C1 0\n"
      "expect token 364 == 1\n"
      "key 0x102C1 0\n"
      "expect token 364 == 0\n"
      "key 0x1033B 0\n"
      "key 0x1033D 0\n"
      "key 0x1033D 0\n"
      "expect token 565 == 1\n"
      "expect token 575 == 0\n"
      "expect token 585 == 0\n"
      "key 0x10025 0\n"
      "expect option == 1\n"
      "weather 1013.25 -2.5 -4 snow 5\n"
      "weather none\n"
      "hoststate 2\n");
  EXPECT_EQ(o.result, simhost::kScenarioPassed) << o.err;
}

// Radio tuning keys land where the simulator keeps the frequencies and courses, and an aircraft
// variable reads back as held, whatever units it was set for.
TEST(ScenarioLanguage, RadioKeysTuneTokensAndAdfVariables) {
  // Tuning ADF 2 leaves ADF 1's variables as they were. Setting NAV 1's course leaves its
  // frequency in token 24. Variable 486 reads back 2.5 although it was set in radians.
  auto o = RunScript(
      "key 0x100AC 0x1050\n"
      "expect token 24 == 0x1050\n"
      "key 0x100AD 0x1175\n"
      "expect token 27 == 0x1175\n"
      "key 0x100B4 360\n"
      "expect token 45 == 360\n"
      "key 0x100B5 7\n"
      "expect token 54 == 7\n"
      "expect token 24 == 0x1050\n"
      // 1699.5 kHz on ADF 1: T 1, H 6, tens 9, U 9, t 5.
      "key 0x103AF 0x16995000\n"
      "expect aircraftvar 480 1 == 0x699\n"
      "expect aircraftvar 481 1 == 0x105\n"
      "expect aircraftvar 480 2 == 0\n"
      // 414.0 kHz on ADF 2.
      "key 0x103FC 0x04140000\n"
      "expect aircraftvar 480 2 == 0x414\n"
      "expect aircraftvar 481 2 == 0\n"
      "expect aircraftvar 480 1 == 0x699\n"
      "aircraftvar 486 1 2.5 radian\n"
      "expect aircraftvar 486 1 == 2.5\n");
  EXPECT_EQ(o.result, simhost::kScenarioPassed) << o.err;
}

TEST(ScenarioLanguage, PrintShowsQueryAndValue) {
  // A variable that does not exist prints as "none" and does not stop the script.
  auto o = RunScript("token 604 2.5\nprint token 604\nprint var missing\n");
  EXPECT_EQ(o.result, simhost::kScenarioPassed);
  EXPECT_NE(o.out.find("token 604 = 2.5"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("var missing = none"), std::string::npos) << o.out;
}

}  // namespace
