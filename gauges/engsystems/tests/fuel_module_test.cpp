// The fuel panel and the fuel system through the stand-in: saved keys, restored switches, guards,
// the flowmeter knobs, the quantity indicators' tests and the altimeter's setting needle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engsystems_test.h"

namespace engsystems {
namespace {

using simhost::MouseEvent;

constexpr char kPanel[] = "Vk730M_FuelSys";
constexpr double kLbsPerKg = 1.0 / 0.453;

// Mouse areas in table order.
constexpr int kAreaValve2 = 1;
constexpr int kAreaTank1Full = 12;
constexpr int kAreaTank3Zero = 15;
constexpr int kAreaFlowmeterDown = 19, kAreaFlowmeterUp = 20;
constexpr int kAreaProportioner = 28;

const char* const kSavedKeys[] = {
    "FUELbPkran_0_",
    "FUELbPKran1Kolp",
    "FUELbPkran_1_",
    "FUELbPKran2Kolp",
    "FUELbPkran_2_",
    "FUELbPKran3Kolp",
    "FUELbPump325_0_",
    "FUELbPump325_1_",
    "FUELbPump325_2_",
    "FUELbPump325_3_",
    "FUELbFuelAutomatSwitchKolp",
    "FUELbFuelAutomatSwitch",
    "FUELbFuelAutomatModeSwitch",
    "FUELbFuelmeter",
    "FUELbFuelLevelAutomatSwitch",
    "FUELbFuelPumps2TL",
    "FUELbFuelPumps2TR",
    "FUELbFuelPumps3TL",
    "FUELbFuelPumps3TR",
    "FUELbFuelPumps4",
    "FUELbUS3T_5T_Switch",
    "FUELfUS3T_5T_Value",
    "FUELbFuelReservnPSwitchKolp",
    "FUELbFuelReservnPSwitch",
    "FUELbFuelPrinudPorcSwitchKolp",
    "FUELbFuelPrinudPorcSwitch",
    "FUELbROD1",
    "FUELbROD2",
    "FUELbROD3",
};

// The aircraft ready at start-up ("eqm.cfg" asks for it): batteries, generators and the fuel
// panel's switches on, the guards closed.
class FuelPanel : public EngsystemsTest {
 protected:
  FuelPanel() : EngsystemsTest({}) {}
  void SetUp() override {
    EngsystemsTest::SetUp();
    WriteFile("gauges/vk730m_cfg/eqm.cfg",
              "[core]\nvariant_of_start=1\n[engines]\nshut_on_load=0\n");
  }
  void Start(bool withNavcomplex = false) {
    if (withNavcomplex) {
      ASSERT_TRUE(Load("navcomplex"));
    }
    ASSERT_TRUE(Load("engsystems"));
    ASSERT_TRUE(OpenGauge(kPanel));
  }
  void ClickArea(int area, MouseEvent event = MouseEvent::kLeft) {
    Click(kPanel, Area(area), event);
  }
  void SetTankKg(int hostTank, double kg) {
    host().SetUserAircraftValue(simhost::Host::AircraftField::kTank, hostTank, kg * kLbsPerKg);
  }
  double Needle(int n) { return P(testbed::Indexed("FuelNeedleShown", n)); }
  uint64_t FuelKeys() {
    uint64_t n = 0;
    for (uint32_t key : {0x101BFu, 0x101C3u, 0x101C4u, 0x101C8u, 0x101C9u, 0x101CDu}) {
      n += host().KeyCount(key);
    }
    return n;
  }
  static std::string Record(const char* name, double value) {
    char bytes[40] = {};
    std::strncpy(bytes, name, 30);
    std::memcpy(bytes + 32, &value, sizeof value);
    return std::string(bytes, sizeof bytes);
  }
};

TEST_F(FuelPanel, ASaveCarriesTheTwentyNineKeys) {
  SetFlight("fuel.flt");
  Start(true);
  Tick(10);
  SetP("FlowmeterKg", 12345.5);
  SetP("FUELbFuelPrinudPorcSwitch", 1);
  SetP("FUELbPKran3Kolp", 1);
  SaveFlight("fuel.flt");
  for (const char* key : kSavedKeys) {
    double value = 0.0;
    bool found = false;
    std::string error;
    EXPECT_TRUE(host().SavedValue(key, &value, &found, &error)) << key << ": " << error;
  }
  double value = 0.0;
  bool found = false;
  std::string error;
  ASSERT_TRUE(host().SavedValue("FUELfUS3T_5T_Value", &value, &found, &error));
  EXPECT_EQ(value, 12345.5);
  ASSERT_TRUE(host().SavedValue("FUELbFuelPrinudPorcSwitch", &value, &found, &error));
  EXPECT_EQ(value, 1.0);
  ASSERT_TRUE(host().SavedValue("FUELbPKran3Kolp", &value, &found, &error));
  EXPECT_EQ(value, 1.0);
  ASSERT_TRUE(host().SavedValue("FUELbROD2", &value, &found, &error));
  EXPECT_EQ(value, 1.0);  // at run with the ready start
}

// A file that lacks engine 2's lever leaves it as it is, and the load sends no key: the fuel model
// applies the restored switches from its next tick.
TEST_F(FuelPanel, ALoadLackingALeverKeepsItAndSendsNoKey) {
  WriteFile("old.flt.qv730msave", Record("FUELbROD1", 0.0) + Record("FUELbROD3", 0.0) +
                                      Record("FUELbFuelmeter", 0.0) +
                                      Record("FUELfUS3T_5T_Value", 2500.0));
  SetFlight("old.flt");
  Start(true);
  Tick(6);
  const uint64_t keysBefore = FuelKeys();
  Tick();
  EXPECT_EQ(P("StateRestored"), 1);
  EXPECT_EQ(P("FUELbROD1"), 0);
  EXPECT_EQ(P("FUELbROD2"), 1);
  EXPECT_EQ(P("FUELbROD3"), 0);
  EXPECT_EQ(P("FUELbFuelmeter"), 0);
  EXPECT_EQ(P("FlowmeterKg"), 2500.0);
  EXPECT_EQ(FuelKeys(), keysBefore);
}

// Values from the file pass the key's positions: a switch outside 0..1, between its positions, a
// value that is not a number and a negative counter keep what the panel had.
TEST_F(FuelPanel, RestoredValuesOutsideTheirRangeKeepTheCurrentOnes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  WriteFile("odd.flt.qv730msave", Record("FUELbROD1", 2.0) + Record("FUELbROD2", -1.0) +
                                      Record("FUELbROD3", nan) + Record("FUELbPump325_0_", 0.7) +
                                      Record("FUELbFuelmeter", 1e300) +
                                      Record("FUELfUS3T_5T_Value", -5.0));
  SetFlight("odd.flt");
  Start(true);
  Tick(7);
  EXPECT_EQ(P("StateRestored"), 1);
  EXPECT_EQ(P("FUELbROD1"), 1);
  EXPECT_EQ(P("FUELbROD2"), 1);
  EXPECT_EQ(P("FUELbROD3"), 1);
  EXPECT_EQ(P("FUELbPump325_0_"), 1);  // 0.7 is no position of the switch
  EXPECT_EQ(P("FUELbFuelmeter"), 1);
  EXPECT_EQ(P("FlowmeterKg"), 0.0);
}

TEST_F(FuelPanel, AClosedGuardBlocksItsValve) {
  WriteWave("Tumb_fix.wav", 0.01);
  WriteWave("Kolp.wav", 0.01);
  Start();
  Tick(10);
  ASSERT_EQ(P("FUELbPkran_1_"), 1);
  ClickArea(kAreaValve2);
  EXPECT_EQ(P("FUELbPkran_1_"), 1);
  EXPECT_EQ(host().SoundStarts("Tumb_fix.wav"), 0u);
  EXPECT_EQ(host().LastClickResult(), 1);
  ClickArea(kAreaValve2, MouseEvent::kRight);
  EXPECT_EQ(P("FUELbPKran2Kolp"), 1);
  EXPECT_EQ(host().SoundStarts("Kolp.wav"), 1u);
  const uint64_t cutOffs = host().KeyCount(0x101C8);
  ClickArea(kAreaValve2);
  EXPECT_EQ(P("FUELbPkran_1_"), 0);
  EXPECT_EQ(host().SoundStarts("Tumb_fix.wav"), 1u);
  EXPECT_EQ(host().KeyCount(0x101C8), cutOffs + 1);
}

TEST_F(FuelPanel, ClosingTheProportionerGuardPutsItsSwitchOff) {
  WriteWave("Tumb_fix.wav", 0.01);
  WriteWave("Kolp.wav", 0.01);
  Start();
  Tick(10);
  ClickArea(kAreaProportioner, MouseEvent::kRight);
  Tick();
  ClickArea(kAreaProportioner);
  Tick();
  ASSERT_EQ(P("FUELbFuelPrinudPorcSwitch"), 1);
  ASSERT_EQ(host().SoundStarts("Tumb_fix.wav"), 1u);
  ASSERT_EQ(host().SoundStarts("Kolp.wav"), 1u);
  ClickArea(kAreaProportioner, MouseEvent::kRight);
  EXPECT_EQ(P("FUELbFuelPrinudPorcSwitchKolp"), 0);
  EXPECT_EQ(P("FUELbFuelPrinudPorcSwitch"), 0);
  EXPECT_EQ(host().SoundStarts("Tumb_fix.wav"), 2u);
  EXPECT_EQ(host().SoundStarts("Kolp.wav"), 2u);
  // With the switch off already, closing plays only the guard.
  Tick();
  ClickArea(kAreaProportioner, MouseEvent::kRight);
  Tick();
  ClickArea(kAreaProportioner, MouseEvent::kRight);
  EXPECT_EQ(host().SoundStarts("Tumb_fix.wav"), 2u);
  EXPECT_EQ(host().SoundStarts("Kolp.wav"), 4u);
}

// The knobs test the click bits: left 100, right 1000; down to 0, up to 45000; a repeat alone
// changes nothing. They answer 0.
TEST_F(FuelPanel, FlowmeterKnobs) {
  const struct {
    double from;
    int area;
    MouseEvent event;
    double to;
  } cases[] = {
      {44950, kAreaFlowmeterUp, MouseEvent::kLeft, 45000},
      {44950, kAreaFlowmeterUp, MouseEvent::kRight, 45000},
      {44800, kAreaFlowmeterUp, MouseEvent::kLeft, 44900},
      {48000, kAreaFlowmeterUp, MouseEvent::kLeft, 45000},
      {50, kAreaFlowmeterDown, MouseEvent::kLeft, 0},
      {1500, kAreaFlowmeterDown, MouseEvent::kRight, 500},
      {1500, kAreaFlowmeterDown, MouseEvent::kRepeat, 1500},
      {1500, kAreaFlowmeterUp, MouseEvent::kRepeat, 1500},
  };
  Start();
  Tick(10);
  for (const auto& c : cases) {
    SetP("FlowmeterKg", c.from);
    ClickArea(c.area, c.event);
    EXPECT_EQ(P("FlowmeterKg"), c.to) << c.from << " area " << c.area;
  }
  ClickArea(kAreaFlowmeterUp);
  EXPECT_EQ(host().LastClickResult(), 0);
}

TEST_F(FuelPanel, QuantityTestsMoveTheNeedlesAStepAFrame) {
  Start();
  SetTankKg(0, 3000);
  SetTankKg(2, 5000);
  SetTankKg(3, 5000);
  SetTankKg(4, 2000);
  SetTankKg(6, 2000);
  SetTankKg(1, 1000);
  Tick(40);  // every needle at its tank
  ASSERT_NEAR(Needle(3), 2000.0, 1e-6);
  ASSERT_NEAR(Needle(6), 18000.0, 1e-6);
  // The tank 3 dial's zero test: 3L and 3R fall 200 kg a frame, the total 2000 towards the sum
  // without tanks 3.
  ClickArea(kAreaTank3Zero);
  Tick();
  EXPECT_NEAR(Needle(3), 1800.0, 1e-6);
  EXPECT_NEAR(Needle(4), 1800.0, 1e-6);
  EXPECT_NEAR(Needle(6), 16000.0, 1e-6);
  EXPECT_NEAR(Needle(1), 5000.0, 1e-6);
  Tick();
  EXPECT_NEAR(Needle(6), 14000.0, 1e-6);  // there
  ClickArea(kAreaTank3Zero, MouseEvent::kRelease);
  EXPECT_EQ(P("FuelQtyTestZero[2]"), 0);
  Tick(20);
  // The tank 1 dial's full test: 3300 and 39750.
  ClickArea(kAreaTank1Full);
  Tick(20);
  EXPECT_NEAR(Needle(0), 3300.0, 1e-6);
  EXPECT_NEAR(Needle(6), 39750.0, 1e-6);
  // The indicators switched off: the needles stay where they are.
  SetP("FUELbFuelmeter", 0);
  ClickArea(kAreaTank1Full, MouseEvent::kRelease);
  Tick(5);
  EXPECT_NEAR(Needle(0), 3300.0, 1e-6);
  EXPECT_NEAR(Needle(6), 39750.0, 1e-6);
}

// The fuel model's flags reach the other modules through slots 5, 6 and 7; the feed pumps need
// their AC buses (generators 1 and 3 for pumps 1 and 3, generator 2's bus 3 for pumps 2 and 4)
// and tank 1 above 100 kg.
TEST_F(FuelPanel, TheFuelFlagsReachTheirSlots) {
  Start();
  SetTankKg(0, 3000);
  SetTankKg(2, 5000);
  SetTankKg(3, 5000);
  for (uint32_t n2 : {627u, 646u, 665u}) SetToken(n2, 60.0);
  Tick(12);
  EXPECT_EQ(Slot(5), 1.0);
  EXPECT_EQ(Slot(6), 1.0);
  EXPECT_EQ(Slot(7), 1.0);
  for (int pump = 0; pump < 4; ++pump) EXPECT_EQ(P(testbed::Indexed("FeedPumpOutput", pump)), 10.0);
  SetTankKg(0, 99.9);
  Tick();
  EXPECT_EQ(Slot(5), 0.0);
  SetTankKg(0, 100.5);
  SetP("FUELbFuelAutomatModeSwitch", 0);
  Tick();
  EXPECT_EQ(Slot(5), 1.0);
  EXPECT_EQ(Slot(6), 1.0);
  EXPECT_EQ(Slot(7), 0.0);
  SetP("FUELbFuelAutomatSwitch", 0);
  Tick();
  EXPECT_EQ(Slot(6), 0.0);
}

// An engine below 53 % N2 with its valve open, its lever at run and all four feed pumps
// delivering gets its restore key every tick; with the valve closed, its cut-off key.
TEST_F(FuelPanel, AnIdleEngineHasItsFuelDecidedEveryTick) {
  Start();
  SetTankKg(0, 3000);
  SetToken(627, 60.0);  // generators 1 and 3 power the pumps' buses
  SetToken(665, 60.0);
  SetToken(646, 40.0);
  Tick(12);
  ASSERT_EQ(P("FeedPumpsDelivering"), 1);
  const uint64_t restores = host().KeyCount(0x101C4);
  const uint64_t cutOffs = host().KeyCount(0x101C8);
  Tick(3);
  EXPECT_EQ(host().KeyCount(0x101C4), restores + 3);
  EXPECT_EQ(host().KeyCount(0x101C8), cutOffs);
  EXPECT_EQ(host().KeyCount(0x101BF), 0u);  // engines 1 and 3 run above 53 %
  SetP("FUELbPkran_1_", 0);
  Tick(2);
  EXPECT_EQ(host().KeyCount(0x101C4), restores + 3);
  EXPECT_EQ(host().KeyCount(0x101C8), cutOffs + 2);
}

// In the air the exhaust protection acts only above 5000 m radio height, at more than 680 deg C.
TEST_F(FuelPanel, ExhaustProtectionInTheAir) {
  Start();
  SetTankKg(0, 3000);
  for (uint32_t n2 : {627u, 646u, 665u}) SetToken(n2, 90.0);
  SetToken(341, 0.0);
  const double rankineAt681 = (681.0 + 273.0) * 9.0 / 5.0 + 491.67;
  SetToken(567, rankineAt681);
  SetToken(614, 5000.0);
  Tick(12);
  EXPECT_EQ(host().KeyCount(0x101C3), 0u);
  SetToken(614, 5001.0);
  Tick();
  EXPECT_EQ(host().KeyCount(0x101C3), 1u);
  SetToken(567, rankineAt681 - 9.0 / 5.0 * 1.5);  // 679.5 deg C
  Tick();
  EXPECT_EQ(host().KeyCount(0x101C3), 1u);
}

// The true airspeed needle corrects the speed by the standard and the actual air temperature, and
// holds outside 370..1100 km/h.
TEST_F(FuelPanel, TrueAirspeedNeedleCorrectsForTemperature) {
  Start();
  Tick(10);
  constexpr int kTasNeedle = 85;
  SetP("TrueAirspeedKmh", 800.0);
  SetP("AltitudeAvg", 0.0);
  SetP("OutsideAirTemp", -18.0);
  EXPECT_NEAR(Element(kPanel, kTasNeedle).value, 800.0 * std::sqrt(288.0 / 255.0), 1e-9);
  SetP("TrueAirspeedKmh", 340.0);
  EXPECT_NEAR(Element(kPanel, kTasNeedle).value, 800.0 * std::sqrt(288.0 / 255.0), 1e-9);
  SetP("OutsideAirTemp", -300.0);  // no absolute temperature: the speed as it is
  SetP("TrueAirspeedKmh", 500.0);
  EXPECT_EQ(Element(kPanel, kTasNeedle).value, 500.0);
}

TEST_F(FuelPanel, AltimeterSettingNeedleAt760) {
  Start();
  SetToken(76, 760.0 / 25.4);
  Tick(10);
  EXPECT_NEAR(P("BaroNeedleShown"), -101.2, 1e-6);
}

}  // namespace
}  // namespace engsystems
