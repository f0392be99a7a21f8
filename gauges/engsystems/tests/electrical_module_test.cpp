// The electrical system and its panel "Vk730MElec" through the stand-in: sources, buses, slots,
// trips, lamps, the panel's switches, guards, selectors and needles, the hum and the saved state.
#include <gtest/gtest.h>

#include <string>

#include "engsystems_test.h"

namespace engsystems {
namespace {

using simhost::MouseEvent;

constexpr char kPanel[] = "Vk730MElec";
// Child areas of the panel's mouse table, in its order.
constexpr int kAreaTransformerModeLeft = 1;
constexpr int kAreaBattery4 = 4, kAreaBattery2 = 5, kAreaBattery3 = 6, kAreaBattery1 = 7;
constexpr int kAreaTr1Top = 8, kAreaTr2Top = 11;
constexpr int kAreaDcVoltmeterUp = 16;
constexpr int kAreaBusTie = 21;
constexpr int kAreaGenerator1Top = 25;  // each generator: top, middle, bottom
constexpr int kAreaAcAmmeterSourceUp = 39;
constexpr int kAreaAcAmmeterPhaseUp = 41;
constexpr int kAreaGroundPower = 42;
// Elements in drawing order: lamp n at 28 + n, meter m's needle at 60 + 3 m.
constexpr int LampElement(int n) { return 28 + n; }
constexpr int NeedleElement(int m) { return 60 + 3 * m; }

constexpr double kFeetPerSecondPerKmh = 1.0 / (3.6 * 0.3048);

class Electrical : public EngsystemsTest {
 protected:
  void SetUp() override {
    EngsystemsTest::SetUp();
    ASSERT_TRUE(OpenGauge(kPanel));
    PassStartup();
  }
  void ClickArea(int area, MouseEvent event = MouseEvent::kLeft) {
    Click(kPanel, Area(area), event);
  }
  double I(const std::string& name, int index) {
    return P(name + "[" + std::to_string(index) + "]");
  }
  double ElementValue(int index) { return Element(kPanel, index).value; }
  void N2(double n1, double n2, double n3) {
    SetToken(627, n1);
    SetToken(646, n2);
    SetToken(665, n3);
  }
  // The fuel system's pumps as loads: the feed pumps of tank 1 (which must hold fuel for them to
  // run) and the manual transfer pumps of the source tanks.
  void FeedPumps(std::initializer_list<int> pumps, int on) {
    host().SetUserAircraftValue(simhost::Host::AircraftField::kTank, 0, 3000.0 / 0.453);
    for (int pump : pumps) SetP("FUELbPump325_" + std::to_string(pump) + "_", on);
  }
  void TransferPumps() {
    for (int tank : {2, 3, 4, 6, 1}) {
      host().SetUserAircraftValue(simhost::Host::AircraftField::kTank, tank, 1000.0 / 0.453);
    }
    for (const char* s : {"FUELbFuelPumps2TL", "FUELbFuelPumps2TR", "FUELbFuelPumps3TL",
                          "FUELbFuelPumps3TR", "FUELbFuelPumps4"}) {
      SetP(s, 1);
    }
  }
  // Every generator switch and both TR switches at 0 (from their middle position).
  void AllOnTheLine() {
    for (int g = 0; g < 3; ++g) ClickArea(kAreaGenerator1Top + 3 * g);
    ClickArea(kAreaTr1Top);
    ClickArea(kAreaTr2Top);
  }
};

TEST_F(Electrical, BatteryOneAloneGivesDcPowerOnTheNextModelTick) {
  ClickArea(kAreaBattery1);
  EXPECT_EQ(P("ElecSwitchPos[4]"), 0);
  EXPECT_EQ(P("BatterySwitchOn[0]"), 1);
  EXPECT_EQ(Slot(0), 0.0);
  Tick();
  for (int slot : {0, 13, 109}) EXPECT_EQ(Slot(slot), 1.0) << slot;
  for (int slot : {1, 2, 3, 9, 17, 18, 86, 110, 111, 112, 113, 114, 115}) {
    EXPECT_EQ(Slot(slot), 0.0) << slot;
  }
  EXPECT_EQ(P("ElecBusSource[9]"), 10);
  EXPECT_EQ(P("ElecBusDcVoltage[9]"), 27.0);
  EXPECT_EQ(P("ElecBusPowered[11]"), 0);  // not tied
  EXPECT_EQ(I("ElecLamps", 6), 1);
  EXPECT_EQ(I("ElecLamps", 7), 0);
  EXPECT_EQ(ElementValue(LampElement(6)), 1.0);
  EXPECT_EQ(ElementValue(LampElement(7)), 0.0);
  // The right side has no source: battery 1 carries both DC loads.
  SetNamed("Fary_svet_L", 1.0);
  Tick();
  EXPECT_EQ(P("DcLoadLeft"), 40.0);
  EXPECT_EQ(P("ElecSourceLoad[10]"), P("DcLoadLeft") + P("DcLoadRight"));

  // The tie, once its guard is open, takes bus 11 onto the batteries too.
  ClickArea(kAreaBusTie, MouseEvent::kRight);
  ClickArea(kAreaBusTie);
  EXPECT_EQ(P("ElecSwitchPos[14]"), 0);
  Tick();
  EXPECT_EQ(P("ElecBusPowered[11]"), 1);
  EXPECT_EQ(P("ElecBusSource[11]"), 10);
  EXPECT_EQ(I("ElecLamps", 7), 1);
  EXPECT_EQ(I("ElecLamps", 8), 1);
}

TEST_F(Electrical, BatteriesOneAndThreeShareTheLeftLoad) {
  SetNamed("Fary_svet_R", -1.0);
  ClickArea(kAreaBattery1);
  ClickArea(kAreaBattery3);
  ClickArea(kAreaBattery2);
  Tick();
  EXPECT_EQ(P("DcLoadLeft"), 20.0);
  EXPECT_EQ(P("ElecSourceLoad[10]"), 10.0);
  EXPECT_EQ(P("ElecSourceLoad[12]"), 10.0);
  EXPECT_EQ(P("ElecSourceLoad[11]"), 20.0);  // the right side has its own battery
  EXPECT_EQ(Slot(2), 1.0);
  EXPECT_EQ(Slot(3), 0.0);
}

TEST_F(Electrical, GeneratorsComeOnlineFromN2Of47WithDcPresent) {
  ClickArea(kAreaBattery1);
  AllOnTheLine();
  N2(46.9, 46.9, 46.9);
  Tick(2);
  EXPECT_EQ(Slot(9), 0.0);
  EXPECT_EQ(P("GeneratorConnected[0]"), 0);
  EXPECT_EQ(KeyCount(0x1033B), 0u);
  N2(47.0, 47.0, 47.0);
  Tick();
  EXPECT_EQ(Slot(9), 1.0);
  for (int bus = 0; bus < 3; ++bus) EXPECT_EQ(I("ElecBusSource", bus), bus) << bus;
  EXPECT_EQ(Slot(115), 1.0);
  EXPECT_EQ(Slot(114), 1.0);
  // The simulator's generator switches are toggled once each to follow.
  for (uint32_t key : {0x1033Bu, 0x1033Cu, 0x1033Du}) EXPECT_EQ(KeyCount(key), 1u) << key;
  for (uint32_t token : {565u, 575u, 585u}) EXPECT_EQ(Token(token), 1.0) << token;
  // The transformer-rectifiers see the AC buses one tick later.
  EXPECT_EQ(Slot(86), 0.0);
  EXPECT_EQ(P("ElecBusSource[9]"), 10);
  Tick();
  EXPECT_EQ(Slot(86), 1.0);
  EXPECT_EQ(P("ElecBusSource[9]"), 14);
  EXPECT_EQ(P("ElecBusSource[11]"), 15);
  for (int bus : {5, 6, 7, 8}) EXPECT_EQ(I("ElecBusPowered", bus), 1) << bus;
  Tick(3);
  EXPECT_EQ(KeyCount(0x1033B), 1u);
}

TEST_F(Electrical, WithoutABatteryNoGeneratorComesOnline) {
  AllOnTheLine();
  N2(90.0, 90.0, 90.0);
  Tick(5);
  EXPECT_EQ(Slot(9), 0.0);
  EXPECT_EQ(P("MainDcPower"), 0);
  EXPECT_EQ(P("ElecSourceOnline[0]"), 0);
}

TEST_F(Electrical, GroundPowerNeedsTheAircraftParkedAndABattery) {
  const struct {
    int onGround;
    double brake;
    double kmh;
    int available;
  } cases[] = {
      {1, 32001, 0.0, 1},  {1, 32000, 0.0, 0},  {0, 32001, 0.0, 0},
      {1, 32001, 0.99, 1}, {1, 32001, 1.01, 0},
  };
  ClickArea(kAreaGroundPower);
  for (const auto& c : cases) {
    SetToken(60, c.onGround);
    SetToken(323, c.brake);
    SetToken(551, c.kmh * kFeetPerSecondPerKmh);
    Tick();
    EXPECT_EQ(P("GroundPowerAvailable"), c.available)
        << c.onGround << " " << c.brake << " " << c.kmh;
  }
  // No battery: not online.
  Tick();
  EXPECT_EQ(P("ElecSourceOnline[3]"), 0);
  SetToken(551, 0.0);
  ClickArea(kAreaBattery2);
  Tick(2);
  EXPECT_EQ(P("GroundPowerConnected"), 1);
  for (int bus = 0; bus < 3; ++bus) EXPECT_EQ(I("ElecBusSource", bus), 3) << bus;
  EXPECT_EQ(Slot(18), 1.0);
  EXPECT_EQ(I("ElecLamps", 12), 1);

  // Generator 3 alone: buses 0 and 1 on ground power, bus 2 on the generator.
  ClickArea(kAreaGenerator1Top + 6);
  N2(0.0, 0.0, 60.0);
  Tick();
  EXPECT_EQ(P("ElecBusSource[0]"), 3);
  EXPECT_EQ(P("ElecBusSource[1]"), 3);
  EXPECT_EQ(P("ElecBusSource[2]"), 2);
  // Two generators connected: ground power stays off the buses, its lamp lit.
  ClickArea(kAreaGenerator1Top);
  N2(60.0, 0.0, 60.0);
  Tick();
  EXPECT_EQ(P("GroundPowerConnected"), 0);
  EXPECT_EQ(P("GroundPowerSwitchedOn"), 1);
  EXPECT_EQ(I("ElecLamps", 12), 1);
  EXPECT_EQ(P("ElecBusSource[1]"), 0);
}

// Generator 1 alone, overloaded: it trips on the next tick, stays off while its engine runs, and
// comes back through the middle position and then 0.
TEST_F(Electrical, AnOverloadedGeneratorTripsUntilItsSwitchIsReset) {
  SetNamed("Fary_svet_L", 1.0);
  SetNamed("Fary_svet_R", 1.0);
  SetNamed("sau_stu_elec_on", 1.0);
  for (uint32_t light : {13u, 619u, 368u}) SetToken(light, 1.0);
  FeedPumps({0, 1, 2, 3}, 1);
  TransferPumps();
  ClickArea(kAreaBattery1);
  ClickArea(kAreaGenerator1Top);
  ClickArea(kAreaTr1Top);
  ClickArea(kAreaTr2Top);
  N2(60.0, 0.0, 0.0);
  Tick(3);  // battery, generator, then the TRs
  EXPECT_GT(P("ElecSourceLoad[0]"), 138.0);
  EXPECT_EQ(P("GeneratorTrip[0]"), 0);
  Tick();
  EXPECT_EQ(P("GeneratorTrip[0]"), 1);
  EXPECT_EQ(P("ElecSourceOnline[0]"), 0);
  EXPECT_EQ(I("ElecLamps", 9), 1);
  Tick(10);
  EXPECT_EQ(P("ElecSourceOnline[0]"), 0);
  FeedPumps({0, 1, 2, 3}, 0);
  ClickArea(kAreaGenerator1Top + 1);  // middle: off the line, the trip cleared
  EXPECT_EQ(P("GeneratorTrip[0]"), 0);
  EXPECT_EQ(P("ElecSwitchPos[17]"), 1);
  Tick();
  EXPECT_EQ(P("GeneratorConnected[0]"), 0);
  ClickArea(kAreaGenerator1Top);
  Tick();
  EXPECT_EQ(P("GeneratorConnected[0]"), 1);
  EXPECT_LE(P("ElecSourceLoad[0]"), 138.0);
}

TEST_F(Electrical, GeneratorSwitchGoesStraightToEitherEnd) {
  ClickArea(kAreaGenerator1Top + 2);
  EXPECT_EQ(P("ElecSwitchPos[17]"), 2);
  ClickArea(kAreaGenerator1Top);
  EXPECT_EQ(P("ElecSwitchPos[17]"), 0);
  ClickArea(kAreaGenerator1Top + 2);
  EXPECT_EQ(P("ElecSwitchPos[17]"), 2);
}

// The lamps of the 36 V networks light only for a bus powered from the other side's
// transformer, never for one that only records it.
TEST_F(Electrical, TransformerLampsNeedTheirBusPowered) {
  ClickArea(kAreaBattery1);
  ClickArea(kAreaTransformerModeLeft);
  Tick(2);
  EXPECT_EQ(P("ElecBusSource[5]"), 6);
  EXPECT_EQ(P("ElecBusPowered[5]"), 0);
  EXPECT_EQ(I("ElecLamps", 0), 0);
  EXPECT_EQ(P("ElecBusSource[6]"), 5);
  EXPECT_EQ(I("ElecLamps", 1), 0);
  AllOnTheLine();
  N2(60.0, 60.0, 60.0);
  Tick(2);
  EXPECT_EQ(P("ElecBusSource[5]"), 6);
  EXPECT_EQ(P("ElecBusPowered[5]"), 1);
  EXPECT_EQ(I("ElecLamps", 0), 1);
  EXPECT_EQ(I("ElecLamps", 1), 0);
}

TEST_F(Electrical, LampTestLightsEveryLampWithDcPower) {
  SetP("ApuLampTest", 1);
  Tick();
  EXPECT_EQ(I("ElecLamps", 3), 0);
  ClickArea(kAreaBattery4);
  Tick();
  for (int n = 0; n < 15; ++n) EXPECT_EQ(ElementValue(LampElement(n)), 1.0) << n;
}

// The open panel's needles move once a tick, and once more for each look at them.
TEST_F(Electrical, DcVoltmeterStepsAndDrops) {
  EXPECT_EQ(P("MeterShown[0]"), 0.0);  // the batteries give 27.0 V from the first model tick
  Tick();
  EXPECT_EQ(P("MeterShown[0]"), 5.0);
  Tick(5);
  EXPECT_EQ(P("MeterShown[0]"), 30.0);  // past the reading
  Tick();
  EXPECT_EQ(P("MeterShown[0]"), 27.0);  // battery 1
  ClickArea(kAreaDcVoltmeterUp);        // battery 3: the same reading
  EXPECT_EQ(P("MeterShown[0]"), 19.0);
  EXPECT_EQ(ElementValue(NeedleElement(0)), 24.0);
  EXPECT_EQ(ElementValue(NeedleElement(0)), 29.0);
  EXPECT_EQ(ElementValue(NeedleElement(0)), 27.0);
  ClickArea(kAreaDcVoltmeterUp);  // DC bus 9, unpowered: 0 and no drop
  EXPECT_EQ(P("MeterShown[0]"), 27.0);
  EXPECT_EQ(ElementValue(NeedleElement(0)), 0.0);
}

TEST_F(Electrical, AcAmmeterPhaseSelectorDropsTheNeedleOnly) {
  FeedPumps({0, 2}, 1);  // generator 1 carries the left half, more than the drop
  SetNamed("Fary_svet_L", 1.0);
  ClickArea(kAreaBattery1);
  AllOnTheLine();
  N2(60.0, 60.0, 60.0);
  Tick(3);
  ClickArea(kAreaAcAmmeterSourceUp);  // generator 1
  const double load = P("ElecSourceLoad[0]");
  ASSERT_GT(load, 28.0);
  for (int i = 0; i < 20; ++i) ElementValue(NeedleElement(6));
  EXPECT_EQ(P("MeterShown[6]"), load);
  ClickArea(kAreaAcAmmeterPhaseUp);
  EXPECT_EQ(P("MeterTarget[6]"), load);
  EXPECT_DOUBLE_EQ(P("MeterShown[6]"), load - 28.0);
  EXPECT_DOUBLE_EQ(ElementValue(NeedleElement(6)), load - 28.0 + 18.0);
  // At its highest position the source selector moves not, clicks not, drops nothing.
  SetP("ElecSwitchPos[22]", 4);
  SetP("MeterShown[6]", 5.0);
  ClickArea(kAreaAcAmmeterSourceUp);
  EXPECT_EQ(P("ElecSwitchPos[22]"), 4);
  EXPECT_EQ(P("MeterShown[6]"), 5.0);
}

class ElectricalSounds : public EngsystemsTestLoadedLater {
 protected:
  void Start() {
    ASSERT_TRUE(Load("engsystems"));
    ASSERT_TRUE(OpenGauge(kPanel));
    PassStartup();
  }
  void ClickArea(int area, MouseEvent event = MouseEvent::kLeft) {
    Click(kPanel, Area(area), event);
  }
  bool Looping(const std::string& name) {
    simhost::Host::SoundReading r;
    return host().Sound(name, &r) && r.looping;
  }
};

// Left click on a guarded switch with its guard closed does nothing; right clicks open and close
// the guard, and closing it puts the switch back to 2.
TEST_F(ElectricalSounds, GuardedSwitchMovesOnlyUnderAnOpenGuard) {
  WriteWave("Tumb_fix.wav", 2.0);
  WriteWave("Kolp.wav", 2.0);
  Start();
  ClickArea(kAreaBusTie);
  EXPECT_EQ(P("ElecSwitchPos[14]"), 2);
  EXPECT_EQ(P("ElecGuardClosed[2]"), 1);
  EXPECT_EQ(SoundPlaying("Tumb_fix.wav"), 0);
  EXPECT_EQ(SoundPlaying("Kolp.wav"), 0);
  ClickArea(kAreaBusTie, MouseEvent::kRight);
  EXPECT_EQ(P("ElecGuardClosed[2]"), 0);
  EXPECT_EQ(SoundPlaying("Kolp.wav"), 1);
  EXPECT_EQ(SoundPlaying("Tumb_fix.wav"), 0);
  EXPECT_EQ(P("ElecSwitchPos[14]"), 2);  // opening leaves the switch
  ClickArea(kAreaBusTie);
  EXPECT_EQ(P("ElecSwitchPos[14]"), 0);
  EXPECT_EQ(SoundPlaying("Tumb_fix.wav"), 1);
  ClickArea(kAreaBusTie, MouseEvent::kRight);
  EXPECT_EQ(P("ElecGuardClosed[2]"), 1);
  EXPECT_EQ(P("ElecSwitchPos[14]"), 2);
  EXPECT_EQ(P("ElecSwitchPos[16]"), 2);
  EXPECT_EQ(P("ElecSwitchPos[2]"), 2);
}

TEST_F(ElectricalSounds, HumStartsLoopsAndStopsWithThePause) {
  WriteWave("Electric_Start_1.wav", 3.0);
  WriteWave("Electric_Work_1.wav", 0.5);
  WriteWave("Electric_Stop_1.wav", 3.0);
  host().SetHostState(2);  // the simulator in flight; with state 0 the hum stays silent
  Start();
  ClickArea(kAreaBattery1);
  ClickArea(kAreaTr1Top);
  SetToken(627, 60.0);
  ClickArea(kAreaGenerator1Top);
  Tick(2);  // battery, then the generator
  EXPECT_EQ(SoundPlaying("Electric_Start_1.wav"), 0);
  Tick();  // TR 1 on
  EXPECT_EQ(P("DcFromAc"), 1);
  EXPECT_EQ(SoundPlaying("Electric_Start_1.wav"), 1);
  Tick(17);
  EXPECT_EQ(SoundPlaying("Electric_Work_1.wav"), 0);
  Tick(2);  // 1.0 s after the change, as simulation time adds up its eighteenths
  EXPECT_EQ(SoundPlaying("Electric_Start_1.wav"), 0);
  EXPECT_EQ(SoundPlaying("Electric_Work_1.wav"), 1);
  EXPECT_TRUE(Looping("Electric_Work_1.wav"));
  host().SetPaused(true);
  Tick();
  EXPECT_EQ(SoundPlaying("Electric_Work_1.wav"), 0);
  Tick(5);
  EXPECT_EQ(SoundPlaying("Electric_Work_1.wav"), 0);
  host().SetPaused(false);
  Tick();
  EXPECT_EQ(SoundPlaying("Electric_Work_1.wav"), 1);
  EXPECT_TRUE(Looping("Electric_Work_1.wav"));
  SetToken(627, 0.0);  // the generator goes, then the TR
  Tick(2);
  EXPECT_EQ(P("DcFromAc"), 0);
  EXPECT_EQ(SoundPlaying("Electric_Work_1.wav"), 0);
  EXPECT_EQ(SoundPlaying("Electric_Stop_1.wav"), 1);
  Tick(34);
  EXPECT_EQ(SoundPlaying("Electric_Stop_1.wav"), 1);
  Tick(3);
  EXPECT_EQ(SoundPlaying("Electric_Stop_1.wav"), 0);  // stopped 2.0 s after the change
}

TEST_F(ElectricalSounds, TheDcVoltmeterStartsAt28) {
  ASSERT_TRUE(Load("engsystems"));
  EXPECT_EQ(P("MeterShown[0]"), 28.0);
  EXPECT_EQ(P("MeterTarget[0]"), 28.0);
  ASSERT_TRUE(OpenGauge(kPanel));
  Tick();
  EXPECT_EQ(P("MeterShown[0]"), 0.0);  // no battery voltage before the first model tick
}

class ElectricalState : public EngsystemsTest {
 protected:
  ElectricalState() : EngsystemsTest({}) {}
  void Start() {
    ASSERT_TRUE(Load("navcomplex"));
    ASSERT_TRUE(Load("engsystems"));
  }
  void Stop() {
    ASSERT_TRUE(Unload("engsystems"));
    ASSERT_TRUE(Unload("navcomplex"));
  }
};

// The 22 switch and guard keys go with the flight and come back at the next start; the meter
// selectors start at 0 whatever they were.
TEST_F(ElectricalState, SwitchesAndGuardsAreSavedAndRestored) {
  const struct {
    const char* probe;
    double value;
  } saved[] = {
      {"ElecSwitchPos[0]", 0},  {"ElecSwitchPos[1]", 0},   {"ElecSwitchPos[2]", 0},
      {"ElecSwitchPos[3]", 0},  {"ElecGuardClosed[0]", 0}, {"ElecGuardClosed[1]", 0},
      {"ElecSwitchPos[4]", 0},  {"ElecSwitchPos[5]", 0},   {"ElecSwitchPos[6]", 0},
      {"ElecSwitchPos[7]", 0},  {"ElecSwitchPos[8]", 2},   {"ElecSwitchPos[9]", 0},
      {"ElecSwitchPos[10]", 0}, {"ElecSwitchPos[16]", 0},  {"ElecGuardClosed[3]", 0},
      {"ElecSwitchPos[14]", 0}, {"ElecGuardClosed[2]", 0}, {"ElecSwitchPos[17]", 0},
      {"ElecSwitchPos[18]", 2}, {"ElecSwitchPos[19]", 0},  {"ElecSwitchPos[24]", 0},
      {"ElecSwitchPos[25]", 0},
  };
  SetFlight("leg.flt");
  Start();
  Tick(10);
  for (const auto& s : saved) SetP(s.probe, s.value);
  for (int selector : {11, 12, 13, 15, 20, 21, 22, 23}) {
    SetP("ElecSwitchPos[" + std::to_string(selector) + "]", 1);
  }
  SaveFlight("leg.flt");
  Stop();

  Start();
  Tick(7);  // the navigation complex loads the flight's state at its seventh tick
  for (const auto& s : saved) EXPECT_EQ(P(s.probe), s.value) << s.probe;
  for (int battery = 0; battery < 4; ++battery) {
    EXPECT_EQ(P("BatterySwitchOn[" + std::to_string(battery) + "]"), 1) << battery;
  }
  for (int selector : {11, 12, 13, 15, 20, 21, 22, 23}) {
    EXPECT_EQ(P("ElecSwitchPos[" + std::to_string(selector) + "]"), 0) << selector;
  }
  Tick(3);
  EXPECT_EQ(Slot(13), 1.0);
}

}  // namespace
}  // namespace engsystems
