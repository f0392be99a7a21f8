// The APU through the stand-in: its command handler as other modules call it, an interrupted start
// and the exhaust temperature's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engsystems_test.h"

namespace engsystems {
namespace {

class Apu : public EngsystemsTest {
 protected:
  Apu() : EngsystemsTest({}) {}
  void SetUp() override {
    EngsystemsTest::SetUp();
    WriteFile("gauges/vk730m_cfg/eqm.cfg",
              "[core]\nvariant_of_start=1\n[engines]\nshut_on_load=0\n");
    ASSERT_TRUE(Load("engsystems"));
    // 3000 kg in tank 1 for the unit to burn.
    host().SetUserAircraftValue(simhost::Host::AircraftField::kTank, 0, 3000.0 / 0.453);
  }
  void Command(int32_t command, int32_t action, int32_t value) {
    std::string error;
    ASSERT_TRUE(host().CallHandler("HAPUSwAndBtns", command, action, value, &error)) << error;
  }
  // Master switch on, the relay closed, the selector at start and in effect.
  void ReadyToStart() {
    Tick(10);
    Command(0, 1, 1);
    Command(1, 1, 1);
    Tick(60);
    ASSERT_EQ(P("ApuMasterRelay"), 1);
    ASSERT_EQ(P("ApuStartModeEffective"), 1);
  }
  void Start() {
    Command(5, 0, 0);
    Tick();
    Command(6, 0, 0);
  }
};

// Any module may call the handler: commands outside 0..11 and actions other than 0 and 1 do
// nothing, and a lever value other than 0 is the run position.
TEST_F(Apu, TheHandlerIgnoresWhatItDoesNotKnow) {
  Tick(9);
  const struct {
    int32_t command, action, value;
  } ignored[] = {{12, 1, 1}, {-1, 1, 1}, {0, 2, 1}, {9, -1, 0}, {10, 2, 0}, {5, 7, 0}};
  for (const auto& c : ignored) {
    Command(c.command, c.action, c.value);
    EXPECT_EQ(P("ApuMasterSwitchOn"), 0) << c.command << " " << c.action;
    EXPECT_EQ(P("ApuStartButton"), 0) << c.command << " " << c.action;
    EXPECT_EQ(P("FUELbROD1"), 1) << c.command << " " << c.action;
    EXPECT_EQ(P("FUELbROD2"), 1) << c.command << " " << c.action;
  }
  EXPECT_EQ(host().KeyCount(0x101C3), 0u);
  EXPECT_EQ(host().KeyCount(0x101C8), 0u);
  Command(9, 1, 0);
  EXPECT_EQ(P("FUELbROD1"), 0);
  EXPECT_EQ(host().KeyCount(0x101C3), 1u);
  Command(9, 1, 7);
  EXPECT_EQ(P("FUELbROD1"), 1);
  Command(10, 0, 0);  // a toggle
  EXPECT_EQ(P("FUELbROD2"), 0);
  EXPECT_EQ(host().KeyCount(0x101C8), 1u);
}

// A start stopped at 16.5 s spools down for 16.5 x 40/33 = 20 s, as its sound says.
TEST_F(Apu, AnInterruptedStartSpoolsDownForWhatItRan) {
  ReadyToStart();
  SetToken(604, 1000.0);
  Start();
  ASSERT_EQ(P("ApuState"), 2);
  SetToken(604, 1016.5);
  Tick();
  Command(7, 0, 0);
  Tick();
  EXPECT_EQ(P("ApuState"), 4);
  // Stopped at 16.5 s and a tick: that much of the start, scaled, is left.
  const double left = (16.5 + 1.0 / 18.0) * 40.0 / 33.0;
  const double stoppedAt = 1016.5 + 2.0 / 18.0;
  EXPECT_NEAR(P("ApuStateTime"), stoppedAt - 40.0 + left, 1e-6);
  Command(8, 0, 0);
  SetToken(604, 1016.5 + 19.9);
  Tick();
  EXPECT_EQ(P("ApuState"), 4);
  SetToken(604, 1016.5 + 20.2);
  Tick();
  EXPECT_EQ(P("ApuState"), 0);
  EXPECT_EQ(P("ApuRpm"), 0.0);
}

// The master switch off while the unit runs fast: the relay opens, the start inhibit is set and
// the unit spools down; the inhibit ends with the unit off.
TEST_F(Apu, TheRelayOpeningInhibitsStartsUntilOff) {
  ReadyToStart();
  Start();
  Tick(33 * 18 + 2);
  ASSERT_EQ(P("ApuState"), 3);
  Command(0, 1, 0);
  Tick(60);
  EXPECT_EQ(P("ApuMasterRelay"), 0);
  EXPECT_EQ(P("ApuStartInhibit"), 1);
  EXPECT_EQ(P("ApuState"), 4);
  Command(0, 1, 1);
  Tick(40 * 18);
  ASSERT_EQ(P("ApuState"), 0);
  EXPECT_EQ(P("ApuStartInhibit"), 0);
}

// The oil starts at the outside air (not below -25 deg C on the ground) and, running, warms
// towards its running temperature (-40 x 4/3 + 40 at -40 deg C) by 1/180 deg C a tick on the
// ground.
TEST_F(Apu, OilTemperatureFollowsTheUnitSlowlyOnTheGround) {
  // The outside air as the module finds it at initialisation.
  ASSERT_TRUE(Unload("engsystems"));
  SetToken(60, 1.0);
  SetToken(341, -40.0);
  ASSERT_TRUE(Load("engsystems"));
  Tick(4);
  EXPECT_EQ(P("ApuOilTemp"), -25.0);
  ReadyToStart();
  EXPECT_EQ(P("ApuOilTemp"), -25.0);
  Start();
  Tick(33 * 18 + 2);
  ASSERT_EQ(P("ApuState"), 3);
  const double before = P("ApuOilTemp");
  Tick(18);
  EXPECT_NEAR(P("ApuOilTemp") - before, 18 * 0.005555555555555556, 1e-9);
}

// Lamp 9 asks for the APU: the gear ventilation breaker set (bit 1 of slot 102), the APU
// generator not switched on, and AC bus 1 or 3 powered.
TEST_F(Apu, StartTheApuLamp) {
  Tick(10);
  ASSERT_TRUE(WriteSlot(102, 2.0).value_or(false));
  SetToken(627, 60.0);
  Tick(3);
  EXPECT_EQ(P("ApuLamps[9]"), 1);
  ASSERT_TRUE(WriteSlot(102, 1.0).value_or(false));
  Tick(2);
  EXPECT_EQ(P("ApuLamps[9]"), 0);
  ASSERT_TRUE(WriteSlot(102, 3.0).value_or(false));
  SetToken(627, 0.0);
  Tick(3);
  EXPECT_EQ(P("ApuLamps[9]"), 0);
}

// The bleed valve takes 140 ticks to open; with the unit running it then gives 110 of air and the
// ready lamp goes dark.
TEST_F(Apu, BleedValveOpensInItsTravelTime) {
  ReadyToStart();
  Start();
  Tick(33 * 18 + 2);
  ASSERT_EQ(P("ApuState"), 3);
  EXPECT_EQ(P("ApuLamps[7]"), 1);
  Command(2, 0, 0);
  Tick(139);
  EXPECT_EQ(P("ApuBleedPressure"), 0.0);
  Tick();
  EXPECT_EQ(P("ApuBleedValveOpen"), 1);
  EXPECT_EQ(P("ApuBleedPressure"), 110.0);
  EXPECT_EQ(P("ApuLamps[7]"), 0);
  Command(3, 0, 0);
  Tick(10);
  EXPECT_EQ(P("ApuBleedPressure"), 110.0);  // released, the valve stays
  Command(4, 0, 0);
  Tick();
  EXPECT_EQ(P("ApuBleedValveOpen"), 1);  // not at either end: still counted open
  Tick(139);
  EXPECT_EQ(P("ApuBleedValveOpen"), 0);
  EXPECT_EQ(P("ApuBleedPressure"), 0.0);
}

// Loaded by engine 2's bleed, the unit hunts between 75 and 97 % while its exhaust climbs; above
// 700 deg C it faults, spools down, and 126 ticks later engine 2's fuel is cut off.
TEST_F(Apu, LoadHuntingOverheatsAndCutsEngine2) {
  ReadyToStart();
  Start();
  Tick(33 * 18 + 2);
  Command(2, 0, 0);
  Tick(140);
  ASSERT_EQ(P("ApuBleedAvailable"), 1);
  BleedAir(2, 60.0);  // engine 2's valve open at 30
  Tick();
  EXPECT_EQ(P("ApuLoadPhase"), 2);
  double low = 101.0, high = 0.0;
  int ticks = 0;
  while (P("ApuLoadPhase") != 6 && ticks < 2000) {
    Tick();
    ++ticks;
    low = std::min(low, P("ApuRpm"));
    high = std::max(high, P("ApuRpm"));
  }
  ASSERT_EQ(P("ApuLoadPhase"), 6);
  // It passed 700 at the tick's start; out of the hunt it falls back at 1.11 a tick.
  EXPECT_GT(P("ApuEgt"), 700.0 - 1.12);
  EXPECT_EQ(P("ApuFault"), 1);
  EXPECT_LT(low, 75.0);
  EXPECT_GE(low, 75.0 - 2.12);
  EXPECT_LT(high, 97.0 + 2.12);
  const uint64_t cutOffs = host().KeyCount(0x101C8);
  Tick(125);
  EXPECT_EQ(P("ApuLoadPhase"), 6);
  EXPECT_EQ(host().KeyCount(0x101C8), cutOffs);
  Tick();
  EXPECT_EQ(P("ApuLoadPhase"), 7);
  EXPECT_EQ(host().KeyCount(0x101C8), cutOffs + 1);
  EXPECT_EQ(P("ApuState"), 4);
}

TEST_F(Apu, ExhaustTemperatureLimits) {
  ReadyToStart();
  for (int i = 0; i < 10; ++i) {
    Tick();
    EXPECT_EQ(P("ApuEgt"), 0.0);  // off and cold stays cold
  }
  Start();
  double last = P("ApuEgt");
  for (int i = 0; i < 30 * 18; ++i) {
    Tick();
    const double egt = P("ApuEgt");
    EXPECT_GE(egt, last) << i;
    EXPECT_LE(egt - last, 1.1111111111111112 + 1e-12) << i;
    last = egt;
  }
  EXPECT_GT(last, 0.0);
}

}  // namespace
}  // namespace engsystems
