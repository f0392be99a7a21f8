// Variables a scenario publishes in another module's place: the lines that say so, and what the
// stand-in refuses. Calls of a recording handler by a module are in stand_ins.scn.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "simhost/host.h"
#include "simhost/scenario_language.h"

namespace {

using simhost::ParseStatement;
using simhost::Statement;

// After the name, publish takes a number (hexadecimal and a sign allowed) and an optional int, or
// the word handler; any other third word or a fourth word is refused. An expected last call may be
// a quoted text or none.
TEST(StandInLines, PublishTakesANumberOrHandlerAndAnOptionalInt) {
  struct Case {
    const char* line;
    bool parses;
  } cases[] = {
      {"publish HYDRO_SET_1_P 180", true},
      {"publish HYDRO_RA56_PITCH1 1 int", true},
      {"publish HYDRO_SET_1_P -0x10", true},
      {"publish HAPUSwAndBtns handler", true},
      {"publish HYDRO_SET_1_P", false},
      {"publish HYDRO_SET_1_P abc", false},
      {"publish HYDRO_SET_1_P 1 float", false},
      {"publish HYDRO_SET_1_P 1 int extra", false},
      {"withdraw HYDRO_SET_1_P", true},
      {"withdraw", false},
      {"expect calls HAPUSwAndBtns == 2", true},
      {"expect lastcall HAPUSwAndBtns == \"9 1 0\"", true},
      {"expect lastcall HAPUSwAndBtns == none", true},
  };
  for (const Case& c : cases) {
    Statement s;
    std::string error;
    EXPECT_EQ(ParseStatement(c.line, &s, &error), c.parses) << c.line << ": " << error;
  }
}

TEST(StandInHost, RefusesWhatWouldMixAVariableWithAHandler) {
  simhost::Host host;
  std::string error;
  // A name holds either a handler or a value, whichever came first, never both; call counts are
  // refused for a value or an unknown name.
  ASSERT_TRUE(host.PublishStandInHandler("Handler", &error)) << error;
  EXPECT_FALSE(host.PublishStandIn("Handler", 1.0, false, &error));
  ASSERT_TRUE(host.PublishStandIn("Value", 1.0, false, &error)) << error;
  EXPECT_FALSE(host.PublishStandInHandler("Value", &error));
  uint64_t calls = 0;
  EXPECT_FALSE(host.HandlerCalls("Value", &calls, &error));
  EXPECT_FALSE(host.HandlerCalls("Nothing", &calls, &error));
  // called starts true so its clearing is seen: a handler never called reads as not called.
  bool called = true;
  std::array<int32_t, 3> args{};
  ASSERT_TRUE(host.HandlerLastCall("Handler", &called, &args, &error)) << error;
  EXPECT_FALSE(called);
}

TEST(StandInHost, AnIntegerMustFit32Bits) {
  simhost::Host host;
  std::string error;
  // 2^32 does not fit 32 bits and is refused with nothing published; -2^31, the smallest 32-bit
  // int, is kept exactly.
  EXPECT_FALSE(host.PublishStandIn("Big", 4294967296.0, true, &error));
  EXPECT_NE(error.find("32-bit"), std::string::npos) << error;
  double value = 0.0;
  EXPECT_FALSE(host.PublishedValue("Big", &value));
  ASSERT_TRUE(host.PublishStandIn("Big", -2147483648.0, true, &error)) << error;
  EXPECT_TRUE(host.PublishedValue("Big", &value));
  EXPECT_EQ(value, -2147483648.0);
}

TEST(StandInHost, OnlyWhatTheScenarioPublishedIsWithdrawnAndOnlyOnce) {
  simhost::Host host;
  std::string error;
  // Withdrawal succeeds only for a name the scenario published and still publishes.
  EXPECT_FALSE(host.WithdrawStandIn("Never", &error));
  ASSERT_TRUE(host.PublishStandIn("Once", 1.0, false, &error)) << error;
  EXPECT_TRUE(host.WithdrawStandIn("Once", &error)) << error;
  EXPECT_FALSE(host.WithdrawStandIn("Once", &error));
}

TEST(StandInHost, HandlerNamesAreAFixedSetNamesPublishedAgainKeepTheirs) {
  simhost::Host host;
  std::string error;
  // 32 handlers are taken, and the 33rd name is refused.
  for (int i = 0; i < 32; ++i) {
    std::string name = "H";  // appended, not "H" + ...: mingw's gcc warns on that insert
    name += std::to_string(i);
    ASSERT_TRUE(host.PublishStandInHandler(name, &error)) << error;
  }
  EXPECT_FALSE(host.PublishStandInHandler("OneTooMany", &error));
  // A name withdrawn and published again keeps its handler, so it takes no new one.
  ASSERT_TRUE(host.WithdrawStandIn("H0", &error)) << error;
  EXPECT_TRUE(host.PublishStandInHandler("H0", &error)) << error;
}

}  // namespace
