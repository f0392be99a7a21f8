// The flaps gate through the stand-in: the lever, the navigation complex's commands, the
// simulator's own flap keys pushed back without pressure, the block after a DC loss, and the
// flaps' lamps.
#include <gtest/gtest.h>

#include <string>

#include "engsystems_test.h"

namespace engsystems {
namespace {

using simhost::MouseEvent;

constexpr uint32_t kNoEvent = 0x10000;
constexpr uint32_t kExtendOne = 0x100DE;
constexpr uint32_t kPosition[] = {0x1003B, 0x1003D, 0x1003F, 0x10041, 0x10043};
constexpr int kAreaLeverUp = 0, kAreaLeverDown = 1;  // lever - 1, lever + 1

class Flaps : public EngsystemsTest {
 protected:
  // The simulator's flaps at `index` before the module's start-up takes them.
  void Start(int index, bool powered, bool pressurised) {
    host().SetAircraftVar(95, 0, index);
    PassStartup();
    Battery1(powered);
    SetP("mfHS1P", pressurised ? 210.0 : 0.0);
    Tick();
    ASSERT_TRUE(OpenGauge("FlapsLever"));
  }
  double Index() { return host().AircraftVar(95, 0); }
  double Lever() { return P("FlapsLever"); }
  void LeverDown() { Click("FlapsLever", Area(kAreaLeverDown), MouseEvent::kLeft); }
  void LeverUp() { Click("FlapsLever", Area(kAreaLeverUp), MouseEvent::kLeft); }
  uint64_t FlapKeys() {
    uint64_t n = KeyCount(kExtendOne) + KeyCount(0x100DF);
    for (uint32_t k : kPosition) n += KeyCount(k);
    return n;
  }
};

TEST_F(Flaps, TheLeverSendsItsPositionOnce) {
  Start(1, true, true);
  EXPECT_EQ(Lever(), 1.0);
  EXPECT_EQ(FlapKeys(), 0u);
  LeverDown();
  EXPECT_EQ(host().LastClickResult(), 1);
  EXPECT_EQ(Element("FlapsLever", 1).value, 2.0);
  Tick();
  EXPECT_EQ(KeyCount(kPosition[2]), 1u);
  EXPECT_EQ(Index(), 2.0);
  Tick(6);
  EXPECT_EQ(FlapKeys(), 1u);
  EXPECT_EQ(KeyCount(kNoEvent), 0u);
  // The lever stops at its ends.
  for (int i = 0; i < 4; ++i) LeverUp();
  EXPECT_EQ(Lever(), 0.0);
}

TEST_F(Flaps, AOneStepCommandMovesTheLeverAtOnceAndTheFlapsFourTicksLater) {
  Start(2, true, true);
  std::string error;
  ASSERT_TRUE(host().PublishStandIn("FlapsCmdFSUToEQ", kExtendOne, true, &error)) << error;
  Tick();
  EXPECT_EQ(Lever(), 3.0);
  SetPublished("FlapsCmdFSUToEQ", kNoEvent);
  Tick(3);
  EXPECT_EQ(KeyCount(kExtendOne), 0u);
  Tick();
  EXPECT_EQ(KeyCount(kExtendOne), 1u);
  EXPECT_EQ(Index(), 3.0);
  Tick(6);
  EXPECT_EQ(KeyCount(kExtendOne), 1u);
  EXPECT_EQ(P("FlapsStoredEvent"), kPosition[3]);
  EXPECT_EQ(FlapKeys(), 1u);
  EXPECT_EQ(KeyCount(kNoEvent), 0u);
}

// A step the simulator does not take is sent once, not again every tick.
TEST_F(Flaps, AStepTheSimulatorIgnoresIsNotRepeated) {
  Start(4, true, true);
  std::string error;
  ASSERT_TRUE(host().PublishStandIn("FlapsCmdFSUToEQ", kExtendOne, true, &error)) << error;
  Tick();
  SetPublished("FlapsCmdFSUToEQ", kNoEvent);
  Tick(10);
  EXPECT_EQ(KeyCount(kExtendOne), 1u);
  EXPECT_EQ(Index(), 4.0);
  EXPECT_EQ(Lever(), 4.0);
}

TEST_F(Flaps, APositionCommandSetsTheLeverAndTheFlaps) {
  Start(0, true, true);
  std::string error;
  ASSERT_TRUE(host().PublishStandIn("FlapsCmdFSUToEQ", kPosition[4], true, &error)) << error;
  Tick();
  EXPECT_EQ(Lever(), 4.0);
  EXPECT_EQ(Index(), 4.0);
  EXPECT_EQ(KeyCount(kPosition[4]), 1u);
}

TEST_F(Flaps, WithoutPressureTheSimulatorsFlapsArePushedBack) {
  Start(1, true, false);
  SendKey(kPosition[3]);  // the crew's flap key in the simulator
  EXPECT_EQ(Index(), 3.0);
  Tick();
  EXPECT_EQ(Index(), 1.0);
  EXPECT_EQ(Lever(), 1.0);
  // The flaps coming back are the push-back, not another move: the lever stays.
  Tick(3);
  EXPECT_EQ(Lever(), 1.0);
  EXPECT_EQ(Index(), 1.0);
  EXPECT_EQ(KeyCount(kPosition[1]), 1u);
  // The lever moves without pressure but stores nothing.
  LeverDown();
  Tick(2);
  EXPECT_EQ(Lever(), 2.0);
  EXPECT_EQ(Index(), 1.0);
  EXPECT_EQ(KeyCount(kPosition[2]), 0u);
  EXPECT_EQ(KeyCount(kNoEvent), 0u);
}

TEST_F(Flaps, WithPressureAMoveInTheSimulatorIsTaken) {
  Start(1, true, true);
  SendKey(kPosition[3]);
  Tick(3);
  EXPECT_EQ(Lever(), 3.0);
  EXPECT_EQ(Index(), 3.0);
  EXPECT_EQ(KeyCount(kPosition[3]), 1u);  // the crew's own
}

TEST_F(Flaps, AfterADcLossTheFlapsStayBlockedUntilTheLeverIsAtAnEnd) {
  Start(2, true, true);
  Battery1(false);
  Tick();
  EXPECT_EQ(P("FlapsBlocked"), 1);
  Battery1(true);
  Tick();
  EXPECT_EQ(P("FlapsBlocked"), 1);
  LeverDown();
  Tick(2);
  EXPECT_EQ(Lever(), 3.0);
  EXPECT_EQ(Index(), 2.0);
  EXPECT_EQ(P("FlapsBlocked"), 1);
  LeverDown();
  Tick();
  EXPECT_EQ(P("FlapsBlocked"), 0);
  EXPECT_EQ(Index(), 4.0);
  Tick();
  LeverUp();
  Tick();
  EXPECT_EQ(Index(), 3.0);
  EXPECT_EQ(KeyCount(kNoEvent), 0u);
}

TEST_F(Flaps, LampsShowFlapsInTransitSpoilersAndReversers) {
  Start(0, true, true);
  ASSERT_TRUE(OpenGauge("FlapsSpoilersLamps"));
  ASSERT_TRUE(OpenGauge("LeadingFlapsLamp"));
  SetToken(907, 10.0);
  SetP("mfHS2P", 210.0);
  Tick();
  EXPECT_EQ(Element("FlapsSpoilersLamps", 1).value, 1.0);
  EXPECT_EQ(Element("FlapsSpoilersLamps", 2).value, 2.0);
  EXPECT_EQ(Element("FlapsSpoilersLamps", 3).value, 0.0);
  SetToken(907, 15.0);
  SetToken(326, 100.0);
  SetToken(641, 0.2);
  Tick();
  EXPECT_EQ(Element("FlapsSpoilersLamps", 1).value, 0.0);
  EXPECT_EQ(Element("FlapsSpoilersLamps", 3).value, 1.0);
  EXPECT_EQ(Element("FlapsSpoilersLamps", 4).value, 1.0);
  EXPECT_EQ(Element("FlapsSpoilersLamps", 5).value, 1.0);
  EXPECT_EQ(Element("LeadingFlapsLamp", 1).value, 1.0);
  Battery1(false);
  Tick();
  EXPECT_EQ(Element("FlapsSpoilersLamps", 3).value, 0.0);
  EXPECT_EQ(Element("LeadingFlapsLamp", 1).value, 0.0);
}

}  // namespace
}  // namespace engsystems
