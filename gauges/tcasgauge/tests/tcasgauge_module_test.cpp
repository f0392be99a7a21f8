// The traffic module as the simulator loads it, through the test bed: the call phases and tick
// gate, "tcas_gau.cfg", the state saved with a flight, power and operation, the test, the
// start-up, the sensitivity interval, slots taken from the traffic list, and aircraft that report
// no altitude.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "frame/state_file.h"
#include "tcas_fixture.h"
#include "testbed.h"

namespace {

using namespace tcastest;

class TcasModule : public TcasFixture {
 protected:
  explicit TcasModule(std::initializer_list<std::string> modules = {kModule})
      : TcasFixture(modules) {}

  // Ticks until the traffic list has been read anew (at most 2 s of ticks).
  void UntilRefreshed() {
    const double before = P("TrafficRefreshes");
    for (int i = 0; i < 40 && P("TrafficRefreshes") == before; ++i) Tick();
    ASSERT_GT(P("TrafficRefreshes"), before);
  }
};

// ---- frame ------------------------------------------------------------------------------------

TEST_F(TcasModule, NoWorkOnCallsOneToNineThenOneRunPerAdvancedTick) {
  host().Poll(9);
  EXPECT_EQ(P("TcasCallCount"), 9);
  EXPECT_EQ(P("TcasWorkRuns"), 0);
  EXPECT_EQ(Named("TCAS_STR_ON"), 0.0);
  ExpectOneRunPerAdvancedTick(kModule, "TcasWorkRuns");
}

TEST_F(TcasModule, TheNamedVariableFollowsThePower) {
  OwnAircraft();
  Tick(10);
  EXPECT_EQ(Named("TCAS_STR_ON"), 1.0);
  SetToken(753, 0);
  Tick();
  EXPECT_EQ(Named("TCAS_STR_ON"), 0.0);
}

// ---- configuration ------------------------------------------------------------------------------

struct ConfigKey {
  const char* probe;
  double value;
};

class TcasConfig : public TcasModule {
 protected:
  TcasConfig() : TcasModule({}) {}
  void ExpectKeys(std::initializer_list<ConfigKey> keys) {
    for (const ConfigKey& k : keys) EXPECT_EQ(P(k.probe), k.value) << k.probe;
  }
};

TEST_F(TcasConfig, WithoutTheFileEveryKeyHasItsDefault) {
  ASSERT_TRUE(Load(kModule));
  Tick(10);
  ExpectKeys({{"azs_var_1", 1},
              {"azs_var_2", 1},
              {"azs_proc", 1},
              {"azs_otv", 1},
              {"tcas_iva_dop_ta", 0},
              {"trafic_no_alt", 1},
              {"trafic_no_alt_k", 123},
              {"encoder_impuls_dig", -1},
              {"crash_r", 301},
              {"crash_dh", 301},
              {"online_alt_ver", 0},
              {"sound", 1},
              {"key_sound", 1},
              {"sound_lev", 70},
              {"key_lev", 30}});
  EXPECT_EQ(ProbeText(kModule, "TcasConfigFile"),
            ProbeText(kModule, "FsRootDir") + "\\gauges\\WJ_ZDR_TCAS_CFG\\tcas_gau.cfg");
}

TEST_F(TcasConfig, TheFileGivesItsValuesAndDefaultsFillTheGaps) {
  WriteFile(kConfig,
            "[sys]\r\n"
            "azs_var_1=0\r\n"
            "azs_proc = 5\r\n"
            "tcas_iva_dop_ta=1\r\n"
            "trafic_no_alt=0\r\n"
            "trafic_no_alt_k=7.9\r\n"
            "encoder_impuls_dig=abc\r\n"
            "crash_r=12.5\r\n"
            "crash_dh=1e999\r\n"
            "online_alt_ver=2\r\n"
            "[sound]\r\n"
            "sound=0\r\n"
            "sound_lev=55\r\n");
  ASSERT_TRUE(Load(kModule));
  Tick(10);
  // A text that is no number, or a number outside what the key may hold, gives the default.
  ExpectKeys({{"azs_var_1", 0},
              {"azs_var_2", 1},
              {"azs_proc", 1},
              {"azs_otv", 1},
              {"tcas_iva_dop_ta", 1},
              {"trafic_no_alt", 0},
              {"trafic_no_alt_k", 7},
              {"encoder_impuls_dig", -1},
              {"crash_r", 12.5},
              {"crash_dh", 301},
              {"online_alt_ver", 2},
              {"sound", 0},
              {"key_sound", 1},
              {"sound_lev", 55},
              {"key_lev", 30}});
}

// Each key outside what it may hold, or with a text that is no number, gives its default; a level
// is kept as read (its volume holds it within 0..100).
TEST_F(TcasConfig, ValuesOutsideTheirRangeTakeTheirDefaults) {
  const struct {
    const char* section;
    const char* key;
    const char* text;
    double value;
  } cases[] = {
      {"sound", "sound_lev", "150", 150},   {"sound", "sound_lev", "99999999999999999999", 70},
      {"sound", "key_lev", "-5", -5},       {"sound", "key_lev", "100", 100},
      {"sound", "sound", "abc", 1},         {"sound", "key_sound", "2", 1},
      {"sys", "azs_var_2", "abc", 1},       {"sys", "tcas_iva_dop_ta", "2", 0},
      {"sys", "trafic_no_alt", "7", 1},     {"sys", "trafic_no_alt_k", "1e300", 123},
      {"sys", "trafic_no_alt_k", "-5", -5}, {"sys", "encoder_impuls_dig", "inf", -1},
      {"sys", "crash_r", "-1", 301},        {"sys", "crash_dh", "nan", 301},
      {"sys", "online_alt_ver", "3", 0},    {"sys", "online_alt_ver", "12abc", 0},
  };
  for (const auto& c : cases) {
    WriteFile(kConfig, std::string("[") + c.section + "]\r\n" + c.key + "=" + c.text + "\r\n");
    ASSERT_TRUE(Load(kModule));
    Tick(10);
    EXPECT_EQ(P(c.key), c.value) << c.key << "=" << c.text;
    ASSERT_TRUE(Unload(kModule));
  }
}

TEST_F(TcasConfig, TheTrafficKeysAreReadOnTheFirstTickTheOthersAtInitialisation) {
  ASSERT_TRUE(Load(kModule));
  Tick(9);
  WriteFile(kConfig, "[sys]\r\nazs_var_1=0\r\ntrafic_no_alt_k=77\r\n");
  EXPECT_EQ(P("trafic_no_alt_k"), 123);
  Tick();
  EXPECT_EQ(P("trafic_no_alt_k"), 77);
  EXPECT_EQ(P("azs_var_1"), 1);
  // Read once; the panel's reload asks for them again.
  WriteFile(kConfig, "[sys]\r\ntrafic_no_alt_k=5\r\n");
  Tick();
  EXPECT_EQ(P("trafic_no_alt_k"), 77);
  SetP("TcasConfigReloadDue", 1);
  Tick();
  EXPECT_EQ(P("trafic_no_alt_k"), 5);
}

// ---- saved state --------------------------------------------------------------------------------

class TcasSaved : public TcasModule {
 protected:
  TcasSaved() : TcasModule({"navcomplex", kModule}) {}

  void Restart() {
    ASSERT_TRUE(Unload(kModule));
    ASSERT_TRUE(Unload("navcomplex"));
    ASSERT_TRUE(Load("navcomplex"));
    ASSERT_TRUE(Load(kModule));
    // The navigation complex loads the flight's state at its seventh tick, before the traffic
    // module's work begins.
    Tick(7);
  }
};

TEST_F(TcasSaved, TheEightKeysAreSavedAndRestoredWithTheFlight) {
  SetFlight("leg.flt");
  Tick(6);
  const ConfigKey saved[] = {
      {"tcas_pult_key", 1},
      {"azs_var_1", 0},
      {"azs_var_2", 1},
      {"azs_proc", 0},
      {"azs_otv", 0},
      {"tcas_perekl_prav_pos", 6},
      {"tcas_perekl_prav_pos_old", 4},
      {"tcas_rezim_per", 3},
  };
  for (const ConfigKey& k : saved) SetP(k.probe, k.value);
  SaveFlight("leg.flt");
  Restart();
  for (const ConfigKey& k : saved) EXPECT_EQ(P(k.probe), k.value) << k.probe;
}

// A value that is no position of its switch or selector is not restored: the module keeps what
// it has without the key.
TEST_F(TcasSaved, ValuesOutsideTheirKeysRangeAreNotRestored) {
  const frame::StateValues bad = {{"TCAS_tcas_pult_key", 5.0},
                                  {"TCAS_azs_var_2", -2.0},
                                  {"TCAS_azs_proc", 0.5},
                                  {"TCAS_tcas_perekl_prav_pos", 99.0},
                                  {"TCAS_tcas_perekl_prav_pos_old", 1e300},
                                  {"TCAS_tcas_rezim_per", -4.0}};
  const char* const probes[] = {
      "tcas_pult_key", "azs_var_2", "azs_proc", "tcas_perekl_prav_pos", "tcas_perekl_prav_pos_old",
      "tcas_rezim_per"};
  SetFlight("leg.flt");
  const std::string file = FlightPath("leg.flt") + ".qv730msave";
  ASSERT_TRUE(frame::WriteStateFile(file, {{"TCAS_azs_var_1", 0.0}}));
  Restart();
  std::map<std::string, double> own;
  for (const char* probe : probes) own[probe] = P(probe);
  frame::StateValues withBad = bad;
  withBad["TCAS_azs_var_1"] = 0.0;
  ASSERT_TRUE(frame::WriteStateFile(file, withBad));
  Restart();
  EXPECT_EQ(P("azs_var_1"), 0);  // a switch position is taken
  for (const char* probe : probes) EXPECT_EQ(P(probe), own[probe]) << probe;
}

// ---- power and operation ----------------------------------------------------------------------

TEST_F(TcasModule, PoweredByToken753AndEitherVarBreaker) {
  struct Case {
    double token753;
    int var1, var2;
    double powered;
  } cases[] = {{27, 1, 1, 1}, {20.01, 1, 0, 1}, {20, 1, 1, 0},
               {27, 0, 1, 1}, {27, 0, 0, 0},    {0, 1, 1, 0}};
  OwnAircraft();
  Tick(10);
  for (const Case& c : cases) {
    SetToken(753, c.token753);
    SetP("azs_var_1", c.var1);
    SetP("azs_var_2", c.var2);
    Tick();
    EXPECT_EQ(P("TcasPowered"), c.powered) << c.token753 << " " << c.var1 << c.var2;
    EXPECT_EQ(Named("TCAS_STR_ON"), c.powered);
  }
}

TEST_F(TcasModule, TheSystemStartsOnlyWhenTheKeyIsSwitchedOnWithEverythingPresent) {
  OwnAircraft();
  Tick(10);
  SetP("azs_proc", 0);
  SetP("tcas_pult_key", 1);
  Tick();
  EXPECT_EQ(P("TcasWorking"), 0);
  // The breaker back is not enough: the key must be switched off and on again.
  SetP("azs_proc", 1);
  Tick(3);
  EXPECT_EQ(P("TcasWorking"), 0);
  SetP("tcas_pult_key", 0);
  Tick();
  SetP("tcas_pult_key", 1);
  Tick();
  EXPECT_EQ(P("TcasWorking"), 1);
  EXPECT_EQ(P("tcas_perekl_prav_pos"), 2);
  EXPECT_EQ(P("TcasMode"), 2);
}

TEST_F(TcasModule, AnythingGoneStopsTheSystemAndClearsTheSelector) {
  struct Case {
    const char* what;  // a probe, or the token 753
    const char* also;  // a second probe set to the same value, or null
    double value;
    bool stops;
  } cases[] = {
      {"753", nullptr, 19.9, true},        {"753", nullptr, 20.0, false},
      {"tcas_pult_key", nullptr, 0, true}, {"azs_var_1", nullptr, 0, false},
      {"azs_var_1", "azs_var_2", 0, true}, {"azs_proc", nullptr, 0, true},
      {"azs_otv", nullptr, 0, true},
  };
  for (const Case& c : cases) {
    OwnAircraft();
    for (const char* b : {"azs_var_1", "azs_var_2", "azs_proc", "azs_otv"}) SetP(b, 1);
    SetP("tcas_pult_key", 0);
    Tick(10);
    SetP("tcas_pult_key", 1);
    Tick();
    ASSERT_EQ(P("TcasWorking"), 1) << c.what;
    SetP("tcas_perekl_prav_pos", 7);
    Tick();
    if (std::string(c.what) == "753") {
      SetToken(753, c.value);
    } else {
      SetP(c.what, c.value);
    }
    if (c.also != nullptr) SetP(c.also, c.value);
    Tick();
    EXPECT_EQ(P("TcasWorking"), c.stops ? 0 : 1) << c.what << " " << c.value;
    EXPECT_EQ(P("tcas_perekl_prav_pos"), c.stops ? 0 : 7) << c.what;
  }
}

TEST_F(TcasModule, TheTestRunsSixSecondsAndEndsWithTheOkVoice) {
  OwnAircraft();
  SwitchOn();
  SetP("tcas_perekl_prav_pos", 1);
  Tick();
  // The selector springs back to standby; the test mode holds for 108 ticks.
  EXPECT_EQ(P("tcas_perekl_prav_pos"), 2);
  EXPECT_EQ(P("TcasMode"), 1);
  EXPECT_EQ(P("TcasRaIndicationValue"), 8);
  EXPECT_EQ(P("TcasSlotClass[3]"), 3);
  EXPECT_EQ(P("TcasSlotBearing[2]"), -90);
  EXPECT_NEAR(P("TcasSlotRadius[0]"), 3.6 * 167.5 / 15.0, 1e-9);
  Tick(107);
  EXPECT_EQ(P("TcasMode"), 1);
  EXPECT_EQ(P("TcasVoiceCount[14]"), 0);
  Tick();
  EXPECT_EQ(P("TcasMode"), 2);
  EXPECT_EQ(P("TcasVoiceCount[14]"), 1);
  EXPECT_EQ(P("TcasRaIndicationValue"), 0);
  // The test's targets go with it.
  EXPECT_EQ(ProbeText(kModule, "TcasSlotTag[3]"), "----------");
  EXPECT_EQ(P("TcasSlotClass[3]"), 0);
}

TEST_F(TcasModule, AMovingAircraftComesUpInTaRaAfterLoading) {
  OwnAircraft();
  SetToken(554, 200.0);  // ft/s, 118.5 kt
  Tick(9);
  // Work runs 1 to 54 count the start-up down from 72 to 18.
  Tick(54);
  EXPECT_EQ(P("TcasStartupTicks"), 18);
  EXPECT_EQ(P("tcas_pult_key"), 0);
  Tick();
  EXPECT_EQ(P("tcas_pult_key"), 1);
  EXPECT_EQ(P("TcasWorking"), 1);
  Tick();
  EXPECT_EQ(P("tcas_perekl_prav_pos"), 7);
  EXPECT_EQ(P("TcasMode"), 7);
  // Once counted down the selector is the crew's again.
  Tick(15);
  EXPECT_EQ(P("TcasStartupTicks"), 1);
  SetP("tcas_perekl_prav_pos", 6);
  Tick();
  EXPECT_EQ(P("tcas_perekl_prav_pos"), 6);
}

TEST_F(TcasModule, AnAircraftBelow100KnotsStaysOff) {
  OwnAircraft();
  SetToken(554, 99.9 / (1.09728 / 1.852));
  Tick(82);
  EXPECT_EQ(P("TcasStartupTicks"), 0);
  EXPECT_EQ(P("tcas_pult_key"), 0);
  EXPECT_EQ(P("TcasWorking"), 0);
}

TEST_F(TcasModule, TheSensitivityIsChosenEvery36Ticks) {
  OwnAircraft(8000.0);
  SwitchOn();
  EXPECT_EQ(P("TcasSensLevel"), 5);
  EXPECT_EQ(P("TcasAlim"), 350);
  // Climbing into level 6: the level holds until 36 ticks after the last choice.
  SetToken(74, 12000.0);
  const int32_t since = static_cast<int32_t>(P("TcasSensitivityTicks"));
  Tick(36 - since);
  EXPECT_EQ(P("TcasSensLevel"), 5);
  Tick();
  EXPECT_EQ(P("TcasSensLevel"), 6);
  EXPECT_EQ(P("TcasRaTau"), 30);
}

// ---- traffic into slots
// ---------------------------------------------------------------------------

TEST_F(TcasModule, ANewSlotTakesItsOwnDistanceNotItsPredecessors) {
  OwnAircraft();
  SwitchOn();
  // A first aircraft at 0.5 nm, at the own level, is tracked in slot 0 (an RA), then leaves the
  // list and ages out.
  AddAircraft(1, "RA-11111", 0.5, 0.0);
  UntilRefreshed();
  Tick(5);
  EXPECT_NEAR(P("TcasSlotDistance[0]"), 0.5, 0.05);
  EXPECT_EQ(P("TcasSlotClass[0]"), 3);
  std::string error;
  ASSERT_TRUE(host().RemoveTraffic(1, &error));
  Tick(90);
  ASSERT_EQ(ProbeText(kModule, "TcasSlotTag[0]"), "----------");
  // A second one appears at 8 nm: from its first tracked tick it is 8 nm away and no threat.
  AddAircraft(2, "RA-22222", 8.0, 0.0);
  UntilRefreshed();
  ASSERT_EQ(ProbeText(kModule, "TcasSlotTag[0]"), "RA-22222");
  ASSERT_EQ(P("TcasSlotAge[0]"), 3);
  Tick(2);
  ASSERT_EQ(P("TcasSlotAge[0]"), 5);
  EXPECT_NEAR(P("TcasSlotDistance[0]"), 8.0, 0.05);
  EXPECT_EQ(P("TcasSlotClass[0]"), 0);
}

TEST_F(TcasModule, ALongAtcIdIsCutToTheElevenCharacterTag) {
  OwnAircraft();
  SwitchOn();
  AddAircraft(1, std::string(100, 'Q') + "7", 5.0, 0.0);
  UntilRefreshed();
  EXPECT_EQ(ProbeText(kModule, "TcasSlotTag[0]"), std::string(11, 'Q'));
}

TEST_F(TcasModule, AnAircraftWithoutAltitudeShowsLevelWhenLowAndFarWhenHigh) {
  OwnAircraft(13000.0);
  SwitchOn();
  // N246 (246 = 2 x 123) reports no altitude: 1000 ft below the own aircraft, below 14500 ft.
  AddAircraft(1, "N246", 5.0, -1000.0);
  // The same kind of aircraft at 15000 ft, and one that reports its altitude.
  AddAircraft(2, "N369", 5.0, 2000.0);
  AddAircraft(3, "N245", 5.0, -1000.0);
  UntilRefreshed();
  Tick(5);
  for (int i = 0; i < 3; ++i) {
    const std::string tag = ProbeText(kModule, Indexed("TcasSlotTag", i));
    if (tag == "N246") {
      EXPECT_EQ(P(Indexed("TcasSlotType", i)), 2);
      EXPECT_EQ(P(Indexed("TcasSlotRelAlt", i)), 0.0);
      EXPECT_NEAR(P(Indexed("TcasSlotDistance", i)), 5.0, 0.1);
    } else if (tag == "N369") {
      EXPECT_EQ(P(Indexed("TcasSlotType", i)), 2);
      EXPECT_EQ(P(Indexed("TcasSlotDistance", i)), 100.0);
    } else {
      EXPECT_EQ(tag, "N245");
      EXPECT_EQ(P(Indexed("TcasSlotType", i)), 1);
      EXPECT_NEAR(P(Indexed("TcasSlotRelAlt", i)), -1000.0, 0.5);
    }
  }
}

// What a record's texts give is read once for each list: a change of the no-altitude settings
// between refreshes counts on the next tick, and an aircraft that takes another's place in a
// refreshed list is tracked under its own tag and by its own id.
TEST_F(TcasModule, RecordTextsFollowEachListAndTheNoAltitudeSettings) {
  OwnAircraft(13000.0);
  SwitchOn();
  AddAircraft(1, "N246", 5.0, -1000.0);
  UntilRefreshed();
  Tick(5);
  ASSERT_EQ(ProbeText(kModule, "TcasSlotTag[0]"), "N246");
  EXPECT_EQ(P("TcasSlotType[0]"), 2);
  // 246 is no multiple of 5; then the rule is off; then on again with the file's divisor.
  SetP("trafic_no_alt_k", 5);
  Tick();
  EXPECT_EQ(P("TcasSlotType[0]"), 1);
  SetP("trafic_no_alt_k", 123);
  SetP("trafic_no_alt", 0);
  Tick();
  EXPECT_EQ(P("TcasSlotType[0]"), 1);
  SetP("trafic_no_alt", 1);
  Tick();
  EXPECT_EQ(P("TcasSlotType[0]"), 2);
  // Another aircraft in the list's first place: 245 reports its altitude.
  std::string error;
  ASSERT_TRUE(host().RemoveTraffic(1, &error));
  AddAircraft(2, "N245", 5.0, -1000.0);
  UntilRefreshed();
  Tick(5);
  int slot = -1;
  for (int i = 0; i < 20 && slot < 0; ++i) {
    if (ProbeText(kModule, Indexed("TcasSlotTag", i)) == "N245") slot = i;
  }
  ASSERT_GE(slot, 0);
  EXPECT_EQ(P(Indexed("TcasSlotType", slot)), 1);
  EXPECT_NEAR(P(Indexed("TcasSlotRelAlt", slot)), -1000.0, 0.5);
}

// The slot each record is tracked in is remembered between ticks only while every slot keeps its
// tag: a tag written between ticks (here by a probe, as a freed or taken slot would) makes the
// record look again, so it finds no slot under its own tag and takes the first free one; writing
// the tag back gives the first slot its record again on the next tick.
TEST_F(TcasModule, ARecordLooksForItsSlotAgainWhenATagChanges) {
  OwnAircraft();
  SwitchOn();
  AddAircraft(1, "RA-11111", 5.0, 0.0);
  UntilRefreshed();
  Tick(5);
  ASSERT_EQ(ProbeText(kModule, "TcasSlotTag[0]"), "RA-11111");
  ASSERT_EQ(ProbeText(kModule, "TcasSlotTag[1]"), "----------");
  // The ages step down every fifth tick; held off here so each tick's ages tell who was tracked.
  SetP("TcasAgeTicks", 0);
  const double age = P("TcasSlotAge[0]");
  SetP("TcasSlotTag[0][0]", 'X');
  Tick();
  EXPECT_EQ(ProbeText(kModule, "TcasSlotTag[0]"), "XA-11111");
  EXPECT_EQ(ProbeText(kModule, "TcasSlotTag[1]"), "RA-11111");
  EXPECT_EQ(P("TcasSlotAge[1]"), 3);  // taken at 2, tracked once
  EXPECT_EQ(P("TcasSlotAge[0]"), age);
  SetP("TcasAgeTicks", 0);
  SetP("TcasSlotTag[0][0]", 'R');
  Tick();
  // Both slots hold the tag now; the first one has the record.
  EXPECT_EQ(P("TcasSlotAge[0]"), std::min(age + 1, 10.0));
  EXPECT_EQ(P("TcasSlotAge[1]"), 3);
}

TEST_F(TcasConfig, ADivisorOfZeroPicksNoAircraft) {
  WriteFile(kConfig, "[sys]\r\ntrafic_no_alt_k=0\r\n");
  ASSERT_TRUE(Load(kModule));
  OwnAircraft();
  SwitchOn();
  AddAircraft(1, "N246", 5.0, 1000.0);
  UntilRefreshed();
  Tick(5);
  EXPECT_EQ(P("TcasSlotType[0]"), 1);
  EXPECT_NEAR(P("TcasSlotRelAlt[0]"), 1000.0, 0.5);
}

TEST_F(TcasModule, APausedSimulationFreezesTheSlots) {
  OwnAircraft();
  SwitchOn();
  AddAircraft(1, "RA-33333", 4.0, 500.0, 180.0, 300.0);
  UntilRefreshed();
  Tick(10);
  const double age = P("TcasSlotAge[0]"), distance = P("TcasSlotDistance[0]");
  const double tau = P("TcasSlotRangeTau[0]"), cls = P("TcasSlotClass[0]");
  host().SetPaused(true);
  Tick(200);
  EXPECT_EQ(P("TcasPaused"), 1);
  EXPECT_EQ(P("TcasSlotAge[0]"), age);
  EXPECT_EQ(P("TcasSlotDistance[0]"), distance);
  EXPECT_EQ(P("TcasSlotRangeTau[0]"), tau);
  EXPECT_EQ(P("TcasSlotClass[0]"), cls);
  host().SetPaused(false);
  Tick();
  EXPECT_EQ(P("TcasPaused"), 0);
}

}  // namespace
