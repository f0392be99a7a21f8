// The coordinate counters through the stand-in: the signed drums of the set panels with their
// shutters and lamps, and the extra counter's source, drums, switch and selector.
#include <gtest/gtest.h>

#include <string>

#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";

class NavcomplexCounters : public testbed::ModuleTest {
 protected:
  NavcomplexCounters() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  void PowerUp(int on = 1) {
    WriteSlot(109, on);
    WriteSlot(113, on);
    Set("InDcPower", on);
    Set("InBus5Powered", on);
    Set("SORB_nvu_v51_key_set", on);
  }
  std::string Drums(const std::string& counters, int counter, int count) {
    std::string text;
    for (int k = count - 1; k >= 0; --k) {
      text += std::to_string(static_cast<int>(
                  P(counters + "[" + std::to_string(counter) + "][" + std::to_string(k) + "]"))) +
              (k > 0 ? " " : "");
    }
    return text;
  }
};

TEST_F(NavcomplexCounters, SetPanelSplitsSignedValuesByTheCounterScale) {
  PowerUp();
  Set("NvuCounterScale", 1.0);
  Set("SORB_nvu_v52_1_in_dig_z", -12345.0);
  Set("SORB_nvu_v52_1_in_dig_s", 1950.0);
  Set("SORB_nvu_v52_1_in_dig_z_p", -5.0);
  Tick();
  // Z negative reads 012.3: drums highest first.
  EXPECT_EQ(Drums("NvuV52Pult1Drum", 1, 4), "0 100 200 345");
  EXPECT_EQ(P("NvuV52Pult1Counter[0]"), 0.0);
  EXPECT_EQ(P("NvuV52Pult1Shutter[0]"), 1.0);  // the positive Z drums are covered
  EXPECT_EQ(P("NvuV52Pult1Shutter[1]"), 0.0);
  // S of 1950 m: the second drum halfway from 1 to 2.
  EXPECT_EQ(Drums("NvuV52Pult1Drum", 2, 4), "0 0 150 950");
  // An offset Z of -5 m shows neither shutter.
  EXPECT_EQ(P("NvuV52Pult1Shutter[4]"), 0.0);
  EXPECT_EQ(P("NvuV52Pult1Shutter[5]"), 0.0);

  Set("NvuCounterScale", 0.1);
  Tick();
  EXPECT_EQ(Drums("NvuV52Pult1Drum", 1, 4), "0 0 100 234");
}

TEST_F(NavcomplexCounters, LampsFollowTheWorkingSetAndGoDarkUnpowered) {
  PowerUp();
  Set("SORB_nvu_v52_2_in_dig_s", 4200.0);
  Tick(2);
  EXPECT_EQ(P("NvuV52Pult1WorkLamp"), 1.0);
  EXPECT_EQ(P("NvuV52Pult1StandbyLamp"), 0.0);
  EXPECT_EQ(P("NvuV52Pult2WorkLamp"), 0.0);
  EXPECT_EQ(P("NvuV52Pult2StandbyLamp"), 1.0);
  const std::string drums = Drums("NvuV52Pult2Drum", 2, 4);
  PowerUp(0);
  Tick(2);
  for (const char* lamp : {"NvuV52Pult1WorkLamp", "NvuV52Pult1StandbyLamp", "NvuV52Pult2WorkLamp",
                           "NvuV52Pult2StandbyLamp"}) {
    EXPECT_EQ(P(lamp), 0.0) << lamp;
  }
  EXPECT_EQ(Drums("NvuV52Pult2Drum", 2, 4), drums);
}

TEST_F(NavcomplexCounters, ValueBeyondTheIntegerRangeLeavesTheDrums) {
  PowerUp();
  Set("NvuCounterScale", 1.0);
  Set("SORB_nvu_v52_1_in_dig_s", 1950.0);
  Tick();
  Set("SORB_nvu_v52_1_in_dig_s", 1e15);
  Tick();
  EXPECT_EQ(P("NvuV52Pult1Counter[2]"), 1950.0);
  EXPECT_EQ(Drums("NvuV52Pult1Drum", 2, 4), "0 0 150 950");
}

TEST_F(NavcomplexCounters, ExtraCounterKeepsItsSourceWhileUnpowered) {
  PowerUp();
  Set("SORB_nvu_v52_1_in_dig_s", -7500.0);
  Set("SORB_nvu_v51_per_left", 3);
  Tick(3);  // the selector reaches the counter through the panel's copy
  EXPECT_EQ(P("NvuV52DopSource"), 1.0);
  EXPECT_EQ(P("NvuV52DopValue"), -7500.0);
  EXPECT_EQ(Drums("NvuV52DopDrum", 1, 5), "0 0 0 700 500");
  EXPECT_EQ(P("NvuV52DopShutter[0]"), 0.0);
  EXPECT_EQ(P("NvuV52DopShutter[1]"), 1.0);

  PowerUp(0);
  Set("SORB_nvu_v51_per_left", 4);
  Tick(3);
  EXPECT_EQ(P("NvuV52DopSource"), 1.0);
  EXPECT_EQ(P("NvuV52DopValue"), -7500.0);

  // Selector 0 on a powered computer: no source, both shutters shown.
  PowerUp();
  Set("SORB_nvu_v51_per_left", 0);
  Tick(3);
  EXPECT_EQ(P("NvuV52DopSource"), 0.0);
  EXPECT_EQ(P("NvuV52DopShutter[0]"), 1.0);
  EXPECT_EQ(P("NvuV52DopShutter[1]"), 1.0);
}

TEST_F(NavcomplexCounters, ExtraCounterSwitchHidesItsDrumsAtTheNextGaugeCallback) {
  ASSERT_TRUE(OpenGauge("NVU_V52_Dop_Pult"));
  Tick();
  EXPECT_TRUE(Element("NVU_V52_Dop_Pult", 3).hidden);  // the switch starts off
  Click("NVU_V52_Dop_Pult", Area(0));
  EXPECT_EQ(P("SORB_nvu_v52_d_on"), 1.0);
  Tick();
  for (int i = 1; i <= 13; ++i) EXPECT_FALSE(Element("NVU_V52_Dop_Pult", i).hidden) << i;
  Click("NVU_V52_Dop_Pult", Area(0));
  Tick();
  for (int i = 1; i <= 13; ++i) EXPECT_TRUE(Element("NVU_V52_Dop_Pult", i).hidden) << i;
  // The positive drums' shutter and the source lamp follow their own values.
  EXPECT_FALSE(Element("NVU_V52_Dop_Pult", 14).hidden);
  EXPECT_FALSE(Element("NVU_V52_Dop_Pult", 15).hidden);

  // The selector arrows stop at 4 and -4.
  for (int i = 0; i < 6; ++i) Click("NVU_V52_Dop_Pult", Area(1));
  EXPECT_EQ(P("SORB_nvu_v51_per_left"), 4.0);
  for (int i = 0; i < 9; ++i) Click("NVU_V52_Dop_Pult", Area(2));
  EXPECT_EQ(P("SORB_nvu_v51_per_left"), -4.0);
}

TEST_F(NavcomplexCounters, SetDrumsFollowEveryValueChangeAndStandWithARefusedOne) {
  // Z of set 1 through a sequence, ticked once each: a value held, left and returned to, and a
  // product beyond the integer range (the counters and drums keep the last good value). The
  // other values of the set stand still throughout.
  PowerUp();
  Set("NvuCounterScale", 1.0);
  Set("SORB_nvu_v52_1_in_dig_s", 1950.0);
  struct Step {
    double z;
    const char* positive;  // drums of the positive Z counter, highest first
    const char* negative;
    double shutterPositive;  // covers the positive drums while the negative side counts
  };
  const Step steps[] = {
      {1950.0, "0 0 150 950", "0 0 0 0", 0.0},
      {1950.0, "0 0 150 950", "0 0 0 0", 0.0},
      {-12345.0, "0 0 0 0", "0 100 200 345", 1.0},
      {1950.0, "0 0 150 950", "0 0 0 0", 0.0},
      {0.0, "0 0 0 0", "0 0 0 0", 0.0},
      {1950.0, "0 0 150 950", "0 0 0 0", 0.0},
      {1e300, "0 0 150 950", "0 0 0 0", 0.0},
      {-1e300, "0 0 150 950", "0 0 0 0", 0.0},
      {99950.0, "50 950 950 950", "0 0 0 0", 0.0},
  };
  int i = 0;
  for (const Step& s : steps) {
    Set("SORB_nvu_v52_1_in_dig_z", s.z);
    Tick();
    EXPECT_EQ(Drums("NvuV52Pult1Drum", 0, 4), s.positive) << "step " << i;
    EXPECT_EQ(Drums("NvuV52Pult1Drum", 1, 4), s.negative) << "step " << i;
    EXPECT_EQ(P("NvuV52Pult1Shutter[0]"), s.shutterPositive) << "step " << i;
    EXPECT_EQ(Drums("NvuV52Pult1Drum", 2, 4), "0 0 150 950") << "step " << i;
    ++i;
  }
}

}  // namespace
}  // namespace navcomplex
