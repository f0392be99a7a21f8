// The direction finders through the stand-in: tuning the simulator's ADFs from the panels, the
// digit wheels, the needle by mode with the loop button, the panels' lamps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr char kPult1[] = "ARK15_1_Pult";
constexpr uint32_t kTuneAdf1 = 0x103AF;
constexpr uint32_t kTuneAdf2 = 0x103FC;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Mouse areas of a panel: each channel's wheels (down, up for hundreds, tens, units), the
// channel switch, the mode knob up and down, the loop button.
constexpr int kLeftHundredsDown = 0, kLeftHundredsUp = 1, kLeftUnitsDown = 4, kLeftUnitsUp = 5;
constexpr int kChannelSwitch = 12, kModeUp = 13, kModeDown = 14, kLoopButton = 15;
// Elements: the root, the mode knob, six drums, the channel switch, the lamps, the loop button.
constexpr int kElemMode = 1, kElemLeftHundreds = 2, kElemLeftUnits = 4, kElemLeftLamp = 9,
              kElemRightLamp = 10, kElemLoopButton = 11;

class NavcomplexArk : public testbed::ModuleTest {
 protected:
  NavcomplexArk() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  // Main DC power and both receivers' buses, read by the module at the end of the next tick.
  void PowerUp() {
    WriteSlot(109, 1.0);
    WriteSlot(111, 1.0);
    WriteSlot(113, 1.0);
    Tick();
  }
  void Station(uint32_t receiver, double bearingDegrees, double signal) {
    host().SetAircraftVar(486, receiver, bearingDegrees * kRadiansPerDegree, "radian");
    host().SetAircraftVar(485, receiver, signal, "number");
  }
  void ClickTimes(int area, int times) {
    for (int i = 0; i < times; ++i) Click(kPult1, Area(area));
  }
};

TEST_F(NavcomplexArk, FirstTickTunesBothReceiversAndTheAnsweredFrequencyStopsTheKey) {
  Tick();
  EXPECT_EQ(KeyCount(kTuneAdf1), 1u);
  EXPECT_EQ(LastKey(kTuneAdf1), 0x04140000u);
  EXPECT_EQ(LastKey(kTuneAdf2), 0x03680000u);
  Tick(3);
  EXPECT_EQ(KeyCount(kTuneAdf1), 1u);
  EXPECT_EQ(KeyCount(kTuneAdf2), 1u);
  EXPECT_EQ(P("Adf1HostFrequency"), 4140.0);
  EXPECT_EQ(P("Adf1PanelFrequency"), 4140.0);
  // Unpowered: tuning does not wait for power.
  EXPECT_EQ(P("Adf1Powered"), 0.0);
}

TEST_F(NavcomplexArk, SimulatorRetunedElsewhereIsTunedBackOnTheNextTick) {
  Tick(2);
  host().SetAircraftVar(480, 1, 0x200, "Frequency BCD16");
  Tick();
  EXPECT_EQ(KeyCount(kTuneAdf1), 2u);
  EXPECT_EQ(LastKey(kTuneAdf1), 0x04140000u);
}

// A frequency word that is no whole number keeps the last one read, so the tuning stays put.
TEST_F(NavcomplexArk, RefusedFrequencyWordKeepsThePreviousOne) {
  Tick(2);
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e30, 65536.0, -1.0}) {
    host().SetAircraftVar(480, 1, bad);
    Tick();
    EXPECT_EQ(P("Adf1HostFrequencyWord"), 0x414) << bad;
    EXPECT_EQ(P("Adf1HostFrequency"), 4140.0) << bad;
    EXPECT_EQ(KeyCount(kTuneAdf1), 1u) << bad;
  }
}

TEST_F(NavcomplexArk, WheelsWrapAndTheTopFrequencyIsSent) {
  OpenGauge(kPult1);
  Tick();
  // 4 -> 16 by the wrap below 1, then 95 by the wrap below 0 at the units.
  ClickTimes(kLeftHundredsDown, 4);
  EXPECT_EQ(P("two_ark_1_pult_left_dig_s"), 16.0);
  EXPECT_EQ(Element(kPult1, kElemLeftHundreds).value, 16.0);
  Set("two_ark_1_pult_left_dig_d", 9);
  Set("two_ark_1_pult_left_dig_0", 0);
  ClickTimes(kLeftUnitsDown, 1);
  EXPECT_EQ(P("two_ark_1_pult_left_dig_0"), 95.0);
  EXPECT_EQ(Element(kPult1, kElemLeftUnits).value, 95.0);
  Tick();
  EXPECT_EQ(LastKey(kTuneAdf1), 0x16995000u);
  EXPECT_EQ(P("Ark1ChannelDecimal[0]"), 16995.0);
  EXPECT_EQ(P("two_ark_1_pult_left_dig_dr"), 5.0);
  Tick();
  EXPECT_EQ(host().AircraftVar(480, 1), 0x699);
  EXPECT_EQ(host().AircraftVar(481, 1), 0x105);
  EXPECT_EQ(P("Adf1HostFrequency"), 16995.0);
  // And back up over the top.
  ClickTimes(kLeftHundredsUp, 1);
  ClickTimes(kLeftUnitsUp, 1);
  EXPECT_EQ(P("two_ark_1_pult_left_dig_s"), 1.0);
  EXPECT_EQ(P("two_ark_1_pult_left_dig_0"), 0.0);
}

TEST_F(NavcomplexArk, ChannelSwitchRetunesOnTheNextTick) {
  OpenGauge(kPult1);
  Tick(2);
  Click(kPult1, Area(kChannelSwitch));
  EXPECT_EQ(P("SORB_t_ark_1_key"), 1.0);
  Tick();
  EXPECT_EQ(LastKey(kTuneAdf1), 0x02000000u);
  EXPECT_EQ(P("Adf1PanelFrequency"), 2000.0);
}

TEST_F(NavcomplexArk, ModeKnobStopsAtItsEndsAndOffDarkensBothLamps) {
  OpenGauge(kPult1);
  PowerUp();
  ClickTimes(kModeDown, 1);
  EXPECT_EQ(P("SORB_ark_1_vkl"), 0.0);
  ClickTimes(kModeUp, 5);
  EXPECT_EQ(P("SORB_ark_1_vkl"), 3.0);
  EXPECT_EQ(Element(kPult1, kElemMode).value, 3.0);
  Tick();
  EXPECT_EQ(P("Adf1Powered"), 1.0);
  EXPECT_EQ(Element(kPult1, kElemLeftLamp).value, 0.0);
  EXPECT_EQ(Element(kPult1, kElemRightLamp).value, -1.0);
  Click(kPult1, Area(kChannelSwitch));
  EXPECT_EQ(Element(kPult1, kElemLeftLamp).value, -1.0);
  EXPECT_EQ(Element(kPult1, kElemRightLamp).value, 0.0);
  ClickTimes(kModeDown, 3);
  Tick();
  EXPECT_EQ(P("Adf1Powered"), 0.0);
  EXPECT_EQ(Element(kPult1, kElemLeftLamp).value, -1.0);
  EXPECT_EQ(Element(kPult1, kElemRightLamp).value, -1.0);
}

// The receiver's bus alone decides: bus 7 for ADF 1, bus 5 for ADF 2.
TEST_F(NavcomplexArk, EachReceiverNeedsItsOwnBus) {
  Set("SORB_ark_1_vkl", 1);
  Set("SORB_ark_2_vkl", 1);
  WriteSlot(109, 1.0);
  WriteSlot(111, 1.0);
  Tick(2);
  EXPECT_EQ(P("Adf1Powered"), 1.0);
  EXPECT_EQ(P("Adf2Powered"), 0.0);
  WriteSlot(111, 0.0);
  WriteSlot(113, 1.0);
  Tick(2);
  EXPECT_EQ(P("Adf1Powered"), 0.0);
  EXPECT_EQ(P("Adf2Powered"), 1.0);
}

TEST_F(NavcomplexArk, LoopButtonHeldTurnsTheNeedleUntilReleasedOrLeft) {
  OpenGauge(kPult1);
  PowerUp();
  Station(1, 90.5, 5.0);
  Set("SORB_ark_1_vkl", 3);
  Tick();
  EXPECT_EQ(P("Adf1Needle"), 0.0);
  EXPECT_NEAR(P("Adf1Bearing"), 90.5, 1e-5);
  Click(kPult1, Area(kLoopButton));
  EXPECT_EQ(Element(kPult1, kElemLoopButton).value, 0.0);
  Tick(80);
  EXPECT_EQ(P("Adf1Needle"), 80.0);
  EXPECT_EQ(P("Adf1LoopNull"), 0.0);
  Tick();
  EXPECT_EQ(P("Adf1Needle"), 81.0);
  EXPECT_EQ(P("Adf1LoopNull"), 1.0);
  Click(kPult1, Area(kLoopButton), simhost::MouseEvent::kRelease);
  EXPECT_EQ(Element(kPult1, kElemLoopButton).value, -1.0);
  Tick(5);
  EXPECT_EQ(P("Adf1Needle"), 81.0);
  // Held again, it turns on through the station's null and off it; the pointer leaving the
  // button lets it go.
  Click(kPult1, Area(kLoopButton));
  Tick(19);
  EXPECT_EQ(P("Adf1Needle"), 100.0);
  EXPECT_EQ(P("Adf1LoopNull"), 1.0);
  Tick();
  EXPECT_EQ(P("Adf1LoopNull"), 0.0);
  Click(kPult1, Area(kLoopButton), simhost::MouseEvent::kLeave);
  EXPECT_EQ(P("Ark1LoopButton"), 0.0);
  Tick();
  EXPECT_EQ(P("Adf1Needle"), 101.0);
}

TEST_F(NavcomplexArk, AntennaModeFreezesTheNeedleAndClearsTheFlag) {
  PowerUp();
  Station(1, 0.0, 5.0);
  Set("SORB_ark_1_vkl", 3);
  Tick();
  ASSERT_EQ(P("Adf1LoopNull"), 1.0);
  Set("Ark1LoopButton", 1);
  Set("SORB_ark_1_vkl", 2);
  Tick(10);
  EXPECT_EQ(P("Adf1Needle"), 0.0);
  EXPECT_EQ(P("Adf1LoopNull"), 0.0);
}

TEST_F(NavcomplexArk, CompassModeShowsAStationWithinADegreeAndFreezesWithoutPower) {
  PowerUp();
  Station(2, 200.0, 3.0);
  Set("SORB_ark_2_vkl", 1);
  for (int i = 0; i < 40; ++i) {
    Tick();
    EXPECT_NEAR(P("Adf2Needle"), 200.0, 1.0);
  }
  Set("SORB_ark_2_vkl", 0);
  const double frozen = P("Adf2Needle");
  Tick(5);
  EXPECT_EQ(P("Adf2Needle"), frozen);
}

TEST_F(NavcomplexArk, ChannelFormsFollowTheWheelsAndARestoredTenthsWheelIsPutBack) {
  // The left channel of ARK 1 through a sequence of wheel positions, ticked once each: held,
  // turned and turned back; a tenths wheel set out of step with the units wheel (as a restored
  // position can be) shows the units wheel's digit again after the next tick.
  Set("two_ark_1_pult_left_dig_s", 4);
  Set("two_ark_1_pult_left_dig_d", 1);
  struct Step {
    int units;
    int tenthsBefore;  // -1: left as the module put it
    double tenths;
    double decimal;
    double bcd;
  };
  const Step steps[] = {
      {45, -1, 5, 4145, 0x04145000}, {45, -1, 5, 4145, 0x04145000}, {47, -1, 7, 4147, 0x04147000},
      {45, -1, 5, 4145, 0x04145000}, {45, 9, 5, 4145, 0x04145000},  {0, -1, 0, 4100, 0x04100000},
      {99, 2, 9, 4199, 0x04199000},  {45, -1, 5, 4145, 0x04145000},
  };
  int i = 0;
  for (const Step& s : steps) {
    Set("two_ark_1_pult_left_dig_0", s.units);
    if (s.tenthsBefore >= 0) Set("two_ark_1_pult_left_dig_dr", s.tenthsBefore);
    Tick();
    EXPECT_EQ(P("two_ark_1_pult_left_dig_dr"), s.tenths) << "step " << i;
    EXPECT_EQ(P("Ark1ChannelDecimal[0]"), s.decimal) << "step " << i;
    EXPECT_EQ(P("Ark1ChannelBcd[0]"), s.bcd) << "step " << i;
    ++i;
  }
}

}  // namespace
}  // namespace navcomplex
