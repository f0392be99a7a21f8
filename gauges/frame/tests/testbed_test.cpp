// The test bed itself: a fresh stand-in per test with exchanger objects of its own, helpers that
// reach modules as the simulator does, and failures reported at the caller's line.
#include "testbed.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace testbed {
namespace {

class TestBed : public ModuleTest {
 protected:
  TestBed() : ModuleTest({"testgauge"}) {}
};

TEST_F(TestBed, ReachesGaugesAsTheSimulatorDoes) {
  EXPECT_EQ(Element("TestPanel", 1).value, -1.0);
  SetProbe("testgauge", "Lamp", 0);
  EXPECT_EQ(Element("TestPanel", 1).value, 0.0);
  ASSERT_TRUE(OpenGauge("TestPanel"));
  SetProbe("testgauge", "HideSecond", 1);
  Tick();
  EXPECT_TRUE(Element("TestPanel", 2).hidden);
  SetToken(101, 7);
  EXPECT_EQ(Element("TestPanel", 3).text, "007");
  EXPECT_EQ(Tooltip("TestPanel", Area(2)), "1013.0 MB    29.92 IN HG");
  Click("TestPanel", Point(12, 17));
  EXPECT_EQ(Probe("testgauge", "Left"), 1.0);
  EXPECT_EQ(Probe("testgauge", "LastX"), 2.0);
  EXPECT_EQ(Probe("testgauge", "LastY"), 7.0);
}

// Each test opens exchanger objects of its own, so a slot starts at zero whatever another test
// (or a stand-in running beside this one) wrote.
TEST_F(TestBed, GivesEachTestAnExchangerOfItsOwn) {
  EXPECT_EQ(Slot(109), std::nullopt);  // no module holds it
  ASSERT_TRUE(Load("serviceclient"));
  EXPECT_EQ(Slot(109), 0.0);
  EXPECT_EQ(WriteSlot(109, 1.0), true);
  SetSlotBusy(109, true);
  EXPECT_EQ(Slot(109), -1.0);
  EXPECT_EQ(WriteSlot(109, 2.0), false);
  SetSlotBusy(109, false);
  EXPECT_EQ(Slot(109), 1.0);
}

TEST_F(TestBed, SendsKeysToEveryModule) {
  ASSERT_TRUE(Load("navcomplex"));
  SendKey(0x1003C);  // throttles to full
  EXPECT_EQ(KeyCount(0x1003C), 1u);
  EXPECT_EQ(LastKey(0x1003C), 0u);
  EXPECT_EQ(Probe("navcomplex", "RUD_2_POS"), 16383.0);
  EXPECT_EQ(LastKey(0x1003E), std::nullopt);
}

// A helper that cannot do what it was asked adds one failure, located where it was called, and
// answers a neutral value.
TEST_F(TestBed, HelpersReportWhatTheyCannotDoAtTheCallersLine) {
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"a probe the module lacks",
       [this] { EXPECT_TRUE(std::isnan(Probe("testgauge", "NoSuch"))); }, "has no value NoSuch"},
      {"a probe of a module not loaded", [this] { SetProbe("navcomplex", "X", 1); }, "navcomplex"},
      {"a text probe the module lacks", [this] { EXPECT_EQ(ProbeText("testgauge", "NoSuch"), ""); },
       "NoSuch"},
      {"a module that does not exist", [this] { EXPECT_FALSE(Load("no_such")); }, "no_such"},
      {"a gauge that does not exist", [this] { Element("NoPanel", 0); }, "NoPanel"},
      {"a slot outside the table", [this] { SetSlotBusy(116, true); }, "116"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      c.call();
    }
    ASSERT_EQ(failures.size(), 1);
    const ::testing::TestPartResult& failure = failures.GetTestPartResult(0);
    EXPECT_TRUE(failure.nonfatally_failed());
    EXPECT_NE(std::string(failure.message()).find(c.message), std::string::npos)
        << failure.message();
    EXPECT_NE(std::string(failure.file_name()).find("testbed_test.cpp"), std::string::npos)
        << failure.file_name();
  }
}

}  // namespace
}  // namespace testbed
