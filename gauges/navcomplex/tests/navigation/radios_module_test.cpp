// The radio heads and the intercom through the stand-in: the digits shown from the simulator's
// frequency while a battery feeds the radio, the knobs' keys, and the intercom's keys each tick.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr char kCom1[] = "COM_1_fr";
constexpr char kCom2[] = "COM_2_fr";
constexpr char kSpu[] = "SPU_Pult";
// Head areas: whole megahertz down and up, fraction down and up, switch A, switch B.
constexpr int kFractionUp = 3, kSwitchA = 4;
// Head elements: the leading 1, d3, d2, d1, d0, the fifth digit, the point, switch A, switch B.
constexpr int kElemLead = 1, kElemPoint = 7, kElemSwitchA = 8, kElemSwitchB = 9;
// Intercom areas: selector up and down, toggle 1, toggle 2.
constexpr int kSelectorUp = 0, kSelectorDown = 1, kToggle1 = 2, kToggle2 = 3;

class NavcomplexRadios : public testbed::ModuleTest {
 protected:
  NavcomplexRadios() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  // Battery 1 on (read at the end of the tick) and both radio breakers on.
  void BatteryOn() {
    WriteSlot(0, 1.0);
    Set("SORB_azs_ukv_1", 1);
    Set("SORB_azs_ukv_2", 1);
    Tick();
  }
  std::vector<double> ShownDigits(const char* gauge) {
    std::vector<double> out;
    for (int e = kElemLead; e <= kElemLead + 5; ++e) out.push_back(Element(gauge, e).value);
    return out;
  }
};

TEST_F(NavcomplexRadios, HeadShowsTheSimulatorFrequencyOnlyWhilePowered) {
  OpenGauge(kCom1);
  SetToken(23, 0x1802);
  BatteryOn();
  Tick();
  EXPECT_EQ(ShownDigits(kCom1), (std::vector<double>{1, 1, 8, 0, 2, 5}));
  EXPECT_EQ(Element(kCom1, kElemPoint).value, 11.0);
  SetToken(23, 0x3695);
  Tick();
  EXPECT_EQ(ShownDigits(kCom1), (std::vector<double>{1, 3, 6, 9, 5, 0}));
  WriteSlot(0, 0.0);
  Tick(2);
  EXPECT_EQ(P("Com1Powered"), 0.0);
  EXPECT_EQ(ShownDigits(kCom1), (std::vector<double>(6, -1.0)));
  EXPECT_EQ(Element(kCom1, kElemPoint).value, -1.0);
}

TEST_F(NavcomplexRadios, BreakerOffHidesTheDigitsWithBatteriesOn) {
  OpenGauge(kCom2);
  SetToken(870, 0x2200);
  BatteryOn();
  Tick();
  EXPECT_EQ(ShownDigits(kCom2), (std::vector<double>{1, 2, 2, 0, 0, 0}));
  Set("SORB_azs_ukv_2", 0);
  Tick();
  EXPECT_EQ(ShownDigits(kCom2), (std::vector<double>(6, -1.0)));
}

// A battery slot that the exchanger refuses (busy) keeps the last power state it gave: on stays
// on, off stays off.
TEST_F(NavcomplexRadios, BusyBatterySlotKeepsTheLastPowerState) {
  BatteryOn();
  Tick();
  ASSERT_EQ(P("Com1Powered"), 1.0);
  SetSlotBusy(0, true);
  Tick(2);
  EXPECT_EQ(P("Com1Powered"), 1.0);
  SetSlotBusy(0, false);
  WriteSlot(0, 0.0);
  Tick(2);
  ASSERT_EQ(P("Com1Powered"), 0.0);
  SetSlotBusy(0, true);
  Tick(2);
  EXPECT_EQ(P("Com1Powered"), 0.0);
  SetSlotBusy(0, false);
}

// A frequency that is no whole number in range keeps the digits last shown.
TEST_F(NavcomplexRadios, RefusedFrequencyKeepsTheDigitsShown) {
  OpenGauge(kCom1);
  SetToken(23, 0x1802);
  BatteryOn();
  Tick();
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), -1.0, 1e12}) {
    SetToken(23, bad);
    Tick();
    EXPECT_EQ(P("Com1FrequencyBcd"), 0x1802) << bad;
    EXPECT_EQ(ShownDigits(kCom1), (std::vector<double>{1, 1, 8, 0, 2, 5})) << bad;
  }
}

TEST_F(NavcomplexRadios, KnobsSendTheirKeysOnlyWhilePowered) {
  struct Knob {
    const char* gauge;
    int area;
    uint32_t key;
  };
  const Knob knobs[] = {
      {kCom1, 0, 0x10064}, {kCom1, 1, 0x10065}, {kCom1, 2, 0x10066}, {kCom1, 3, 0x10067},
      {kCom2, 0, 0x10384}, {kCom2, 1, 0x10385}, {kCom2, 2, 0x10386}, {kCom2, 3, 0x10388},
  };
  OpenGauge(kCom1);
  OpenGauge(kCom2);
  Tick();
  for (const Knob& k : knobs) Click(k.gauge, Area(k.area));
  for (const Knob& k : knobs) EXPECT_EQ(KeyCount(k.key), 0u) << std::hex << k.key;
  BatteryOn();
  Tick();
  for (const Knob& k : knobs) {
    Click(k.gauge, Area(k.area));
    EXPECT_EQ(KeyCount(k.key), 1u) << std::hex << k.key;
    EXPECT_EQ(LastKey(k.key), 0u);
  }
  EXPECT_EQ(KeyCount(0x10387), 0u);
}

TEST_F(NavcomplexRadios, SwitchesOnlyShowTheirPosition) {
  OpenGauge(kCom1);
  EXPECT_EQ(Element(kCom1, kElemSwitchA).value, 1.0);
  EXPECT_EQ(Element(kCom1, kElemSwitchB).value, 0.0);
  Click(kCom1, Area(kSwitchA));
  Click(kCom1, Area(kSwitchA + 1));
  EXPECT_EQ(Element(kCom1, kElemSwitchA).value, 0.0);
  EXPECT_EQ(Element(kCom1, kElemSwitchB).value, 1.0);
  EXPECT_EQ(P("Com2SwitchA"), 1.0);
  Click(kCom1, Area(kFractionUp));  // unpowered: nothing
  EXPECT_EQ(KeyCount(0x10067), 0u);
}

TEST_F(NavcomplexRadios, IntercomOffSendsEveryIdentifierOffEachTick) {
  Tick(3);
  for (uint32_t key : {0x10137u, 0x10138u, 0x1013Bu, 0x10400u}) {
    EXPECT_EQ(KeyCount(key), 3u) << std::hex << key;
    EXPECT_EQ(LastKey(key), 0u) << std::hex << key;
  }
  EXPECT_EQ(KeyCount(0x1039F), 0u);
  EXPECT_EQ(KeyCount(0x103A0), 0u);
}

TEST_F(NavcomplexRadios, SelectorStopsAtItsEndsAndSelectsRadiosWhateverTheIntercomSwitch) {
  OpenGauge(kSpu);
  EXPECT_EQ(Element(kSpu, 3).value, -45.0);  // position 1
  Click(kSpu, Area(kSelectorUp));
  Tick(2);
  EXPECT_EQ(KeyCount(0x1039F), 2u);
  for (int i = 0; i < 4; ++i) Click(kSpu, Area(kSelectorDown));
  EXPECT_EQ(P("SpuSelector"), 0.0);
  EXPECT_EQ(Element(kSpu, 3).value, -75.0);
  Tick();
  EXPECT_EQ(KeyCount(0x103A0), 1u);
  EXPECT_EQ(KeyCount(0x1039F), 2u);
  for (int i = 0; i < 7; ++i) Click(kSpu, Area(kSelectorUp));
  EXPECT_EQ(P("SpuSelector"), 5.0);
  EXPECT_EQ(Element(kSpu, 3).value, 75.0);
}

TEST_F(NavcomplexRadios, TogglesShowTheirPositionAndTheFirstSendsItsKey) {
  OpenGauge(kSpu);
  EXPECT_EQ(Element(kSpu, 1).value, 0.0);
  EXPECT_EQ(Element(kSpu, 2).value, 1.0);
  Click(kSpu, Area(kToggle1));
  Click(kSpu, Area(kToggle2));
  EXPECT_EQ(Element(kSpu, 1).value, 1.0);
  EXPECT_EQ(Element(kSpu, 2).value, 0.0);
  EXPECT_EQ(KeyCount(0x10343), 1u);
  EXPECT_EQ(LastKey(0x10343), 0u);
}

// Position 4 on the first direction finder in loop mode: its identifier sounds off the station
// and falls silent while the loop stands on it.
TEST_F(NavcomplexRadios, DirectionFinderIdentifierFallsSilentOnTheLoopNull) {
  WriteSlot(109, 1.0);
  WriteSlot(111, 1.0);
  Set("SORB_fice_spu", 1);
  Set("SORB_azs_ark_vor_1", 0);
  Set("SpuSelector", 4);
  Set("SORB_ark_1_vkl", 3);
  host().SetAircraftVar(486, 1, 0.5 * 3.14159265358979323846, "radian");  // 90 degrees
  Tick(2);
  ASSERT_EQ(P("Adf1Powered"), 1.0);
  EXPECT_EQ(P("Adf1LoopNull"), 0.0);
  EXPECT_EQ(LastKey(0x1013B), 1u);
  Set("Adf1NeedleState", 85.0);
  Tick();
  EXPECT_EQ(P("Adf1LoopNull"), 1.0);
  EXPECT_EQ(LastKey(0x1013B), 0u);
  Set("Adf1NeedleState", 120.0);
  Tick();
  EXPECT_EQ(LastKey(0x1013B), 1u);
}

}  // namespace
}  // namespace navcomplex
