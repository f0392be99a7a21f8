// The instrument power feed through the stand-in: bus power from the engineering module's DC
// slot, the annunciator boards' flags and the copies, and what a hold leaves standing.
#include <gtest/gtest.h>

#include <string>

#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";

class NavcomplexPowerFeed : public testbed::ModuleTest {
 protected:
  NavcomplexPowerFeed() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
};

constexpr const char* kBoardPowers[] = {
    "Tablo271Power",   "Tablo272Power",   "Tablo273Power",   "Tablo274Power",   "Tablo275Power",
    "Tablonn71Power",  "Tablonn72Power",  "Tablonn73Power",  "Tablonn74Power",  "Tablonn75Power",
    "Tablonn271Power", "Tablonn272Power", "Tablonn273Power", "Tablonn274Power", "Tablonn275Power",
};

TEST_F(NavcomplexPowerFeed, BusPowerComesOnTheTickAfterTheDcSlotIsRead) {
  EXPECT_EQ(P("BusPower"), 1.0);  // before the first step
  WriteSlot(109, 1.0);
  Tick();  // the heading system copies the DC power read at the end of the previous tick: none
  EXPECT_EQ(P("InDcPower"), 1.0);
  EXPECT_EQ(P("BusPower"), 0.0);
  for (const char* board : kBoardPowers) EXPECT_EQ(P(board), 0.0) << board;
  Tick();
  EXPECT_EQ(P("BusPower"), 1.0);
  for (const char* board : kBoardPowers) EXPECT_EQ(P(board), 1.0) << board;
  WriteSlot(109, 0.0);
  Tick();
  EXPECT_EQ(P("BusPower"), 1.0);
  Tick();
  EXPECT_EQ(P("BusPower"), 0.0);
  for (const char* board : kBoardPowers) EXPECT_EQ(P(board), 0.0) << board;
}

TEST_F(NavcomplexPowerFeed, LampsOfThe72To75FamiliesNeedTheAutopilotPowered) {
  for (const char* flag :
       {"AbsuBlinkPhase", "AbsuLamp71b", "AbsuRollOffLamp", "AbsuPitchOffLamp", "AbsuLamp73a",
        "AbsuApproachWarnLamp", "AbsuLocDevLamp", "AbsuGlideDevLamp", "SORB_absu_pult_key_kren",
        "SORB_absu_pult_key_tang"}) {
    SetProbe(kModule, flag, 1);
  }
  // The blink phase stays on for the next updates; on the ground with the flaps up the take-off
  // configuration warning lights.
  SetProbe(kModule, "AbsuBlinkCounter", 0);
  SetToken(60, 1.0);
  const struct {
    const char* lamp;
    double unpowered, powered;
  } lamps[] = {
      // Lamp 2 of the 71 family is the pitch channel's trim lamp, dark without trim commands.
      {"Tablo271Lamp1", 1, 1},  {"Tablonn271Lamp1", 1, 1}, {"Tablonn71Lamp1", 1, 1},
      {"Tablonn71Lamp2", 0, 0}, {"Tablo272Lamp1", 0, 1},   {"Tablo272Lamp2", 0, 1},
      {"Tablonn72Lamp1", 0, 1}, {"Tablonn272Lamp2", 0, 1}, {"Tablo273Lamp1", 0, 1},
      {"Tablo273Lamp2", 0, 1},  {"Tablonn73Lamp2", 0, 1},  {"Tablonn273Lamp1", 0, 1},
      {"Tablo274Lamp1", 0, 1},  {"Tablonn74Lamp1", 0, 1},  {"Tablonn274Lamp1", 0, 1},
      {"Tablo275Lamp1", 0, 1},  {"Tablonn75Lamp1", 0, 1},  {"Tablonn275Lamp1", 0, 1},
  };
  // Main power and bus 5 keep the autopilot's power as it is set.
  WriteSlot(109, 1.0);
  WriteSlot(113, 1.0);
  Tick();
  SetProbe(kModule, "AbsuPowered", 0);
  Tick();
  for (const auto& l : lamps) EXPECT_EQ(P(l.lamp), l.unpowered) << l.lamp;
  SetProbe(kModule, "AbsuPowered", 1);
  Tick();
  for (const auto& l : lamps) EXPECT_EQ(P(l.lamp), l.powered) << l.lamp;
  // The blinking lamps go dark in the blink's off phase.
  SetProbe(kModule, "AbsuBlinkPhase", 0);
  Tick();
  EXPECT_EQ(P("Tablo271Lamp1"), 0.0);
  EXPECT_EQ(P("Tablo273Lamp2"), 0.0);
  EXPECT_EQ(P("Tablo273Lamp1"), 1.0);
}

TEST_F(NavcomplexPowerFeed, CopiesSwitchesAttitudesAndSpeeds) {
  const struct {
    const char* source;
    const char* copy;
    double value;
  } cases[] = {
      {"SORB_azs_tks_korr_bgmk_o", "TksKorrBgmk1Power", 1},
      {"SORB_azs_tks_korr_bgmk_k", "TksKorrBgmk2Power", 1},
      {"SORB_azs_tks_arret_o", "TksArret1Power", 1},
      {"SORB_azs_tks_arret_k", "TksArret2Power", 1},
      {"SORB_azs_tks_obogrev", "TksHeatingPower", 1},
      {"SORB_azs_tks_pnp_gmk_left", "PnpLeftGmkMode", 1},
      {"SORB_azs_tks_pnp_gmk_right", "PnpRightGmkMode", 1},
      {"DissGroundSpeed", "UsvpGroundSpeed", 780.5},
      {"SvsTrueAirspeed", "UsvpTrueAirspeed", 812.25},
      // The unpowered gyros keep what they indicate, and their indications are the sources.
      {"Cgv1BankErrorOut", "AdiLeftBank", -12.5},
      {"Cgv1PitchErrorOut", "AdiLeftPitch", 4.25},
      {"Cgv2BankErrorOut", "AdiRightBank", 13.5},
      {"Cgv2PitchErrorOut", "AdiRightPitch", -3.75},
  };
  for (const auto& c : cases) SetProbe(kModule, c.source, c.value);
  Tick();
  for (const auto& c : cases) EXPECT_EQ(P(c.copy), c.value) << c.copy;
  // The left indicator's bank goes out as the named variable.
  Tick();
  EXPECT_EQ(Named("INDEX_BANK"), -12.5);
}

TEST_F(NavcomplexPowerFeed, TheTestSwitchSpringsBackToTheMiddle) {
  SetProbe(kModule, "BkkTestSwitch", 2);
  SetProbe(kModule, "BkkTestReturnTimer", 3);
  Tick(2);
  EXPECT_EQ(P("BkkTestSwitch"), 2.0);
  Tick();
  EXPECT_EQ(P("BkkTestSwitch"), 1.0);
}

TEST_F(NavcomplexPowerFeed, AHoldLeavesTheProductsAsTheyWere) {
  WriteSlot(109, 1.0);
  Tick(2);
  ASSERT_EQ(P("Tablo275Power"), 1.0);
  WriteSlot(109, 0.0);
  SetProbe(kModule, "StateLoadHoldRequest", 1);
  Tick(10);  // within the second of the hold
  EXPECT_EQ(P("InDcPower"), 0.0);
  EXPECT_EQ(P("BusPower"), 1.0);
  EXPECT_EQ(P("Tablo275Power"), 1.0);
  Tick(10);  // the hold is over
  EXPECT_EQ(P("Tablo275Power"), 0.0);
}

}  // namespace
}  // namespace navcomplex
