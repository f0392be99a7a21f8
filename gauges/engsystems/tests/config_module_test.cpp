// "eqm.cfg" and the start variant as module initialisation applies them, with and without the
// file.
#include <gtest/gtest.h>

#include <string>

#include "engsystems_test.h"

namespace engsystems {
namespace {

// One fuel cutoff key for each of the three engines, and the fuel selector key; KeyCount counts
// how often each was sent and LastKey reads the value last sent with it.
constexpr uint32_t kCutoffKeys[] = {0x101C3, 0x101C8, 0x101CD};
constexpr uint32_t kFuelSelectorKey = 0x101A9;

// The empty list keeps the base from loading the module, so each test writes its file first and
// then loads the module through LoadWith.
class EngsystemsConfig : public EngsystemsTest {
 protected:
  EngsystemsConfig() : EngsystemsTest({}) {}

  // The module loaded with `text` as its "eqm.cfg" (none when null).
  void LoadWith(const char* text) {
    // Only a file written before Load is seen, because the module reads it during initialisation.
    // With null no file is written and every key falls back to its default.
    if (text != nullptr) WriteFile("gauges/Vk730m_cfg/eqm.cfg", text);
    ASSERT_TRUE(Load("engsystems"));
  }
};

// Each global the file sets, with its value without the file (scaled, and the electric pump's
// times multiplied by 18).
const struct {
  // The name P reads the global back by.
  const char* probe;
  double value;
} kDefaults[] = {
    {"mfHS1P", 0.0},
    {"mfHS3P", 0.0},
    {"mfHS1V", 24.0},
    {"mfHS3V", 24.0},
    {"tank_1_min", 5.0},
    {"tank_3_min", 5.0},
    {"engine_station_nominal_N2", 65.0},
    {"rns_flow", 30.0},
    {"ens_flow", 35.0},
    {"ens_startup_time", 18.0},
    {"ens_shutdown_time", 9.0},
    {"join_flow_koeff", 0.7},
    {"rp_koeff", 1.2},
    {"autorotating_rns_min_flow", 0.02},
    {"autorotating_rns_v_koeff", 0.01},
    {"sau_pitch_drain_koeff", 1.0},
    {"sau_bank_drain_koeff", 1.0},
    {"nose_gear_tm_drain_koeff", 1.0},
    {"EgtTemperatureFactor", 1.0},
    {"shut_on_load", 1},
    {"apu_inlets", 0},
    {"engine_supplementary_air_doors", 0},
    {"ground_air_cond_available", 0},
    {"ite_1t_1_pcode", 0},
    {"ecb_panel_1_pcode", 0},
    {"eq_toppanel", 0},
    {"use_fsuipc_se", 0},
    {"variant_of_start", 0},
    {"efBrakeEmP", 0.0},
};

TEST_F(EngsystemsConfig, WithoutTheFileEveryKeyTakesItsDefault) {
  LoadWith(nullptr);
  for (const auto& d : kDefaults) EXPECT_DOUBLE_EQ(P(d.probe), d.value) << d.probe;
  // "shut_on_load" 1: the three engines' fuel is cut off once at initialisation.
  for (uint32_t key : kCutoffKeys) {
    // With the default shut_on_load of 1, each cutoff key is sent exactly once with value 0. The
    // fuel selector key goes out once as well, and battery 4's switch stays at 2 because no start
    // variant applies.
    EXPECT_EQ(KeyCount(key), 1u) << std::hex << key;
    EXPECT_EQ(LastKey(key), 0u);
  }
  EXPECT_EQ(KeyCount(kFuelSelectorKey), 1u);
  EXPECT_EQ(P("ElecSwitchPos[4]"), 2);  // no start variant
  Tick(4);
  EXPECT_EQ(P("GearWarnMode"), 2);
}

TEST_F(EngsystemsConfig, EveryKeyIsReadFromTheFile) {
  LoadWith(
      "[hydraulics]\n"
      "init_1_P=100\ninit_2_P=110\ninit_3_P=120\n"
      "init_1_V=20\ninit_2_V=21\ninit_3_V=22\n"
      "tank_1_min=6\ntank_3_min=7\nengine_station_nominal_N2=60\n"
      "rns_flow=31\nens_flow=36\nens_startup_time=25\nens_shutdown_time=10\n"
      "join_flow_koeff=8\nrp_koeff=15\n"
      "autorotating_rns_min_flow=30\nautorotating_rns_v_koeff=40\n"
      "sau_pitch_drain_koeff=500\nsau_bank_drain_koeff=1500\nnose_gear_tm_drain_koeff=250\n"
      "[engines]\n"
      "egt_to_ambient_temp_correlation_koeff=900\nshut_on_load=0\n"
      "ground_air_cond_available=1\n"
      "[animation]\napu_inlets=1\nengine_supplementary_air_doors=1\n"
      "[panel]\nite_1t_1_pcode=12345\necb_panel_1_pcode=7\neq_toppanel=8\n"
      "[core]\nuse_fsuipc_se=1\nvariant_of_start=0\n"
      "[avionics]\ngear_warn_mode=0\n");
  const struct {
    const char* probe;
    double value;
  } cases[] = {
      {"mfHS1P", 100.0},
      {"mfHS2P", 110.0},
      {"mfHS3P", 120.0},
      {"mfHS1V", 20.0},
      {"mfHS2V", 21.0},
      {"mfHS3V", 22.0},
      {"tank_1_min", 6.0},
      {"tank_3_min", 7.0},
      {"engine_station_nominal_N2", 60.0},
      {"rns_flow", 31.0},
      {"ens_flow", 36.0},
      {"ens_startup_time", 45.0},  // 2.5 s, times 18
      {"ens_shutdown_time", 18.0},
      {"join_flow_koeff", 0.8},
      {"rp_koeff", 1.5},
      {"autorotating_rns_min_flow", 0.03},
      {"autorotating_rns_v_koeff", 0.04},
      {"sau_pitch_drain_koeff", 0.5},
      {"sau_bank_drain_koeff", 1.5},
      {"nose_gear_tm_drain_koeff", 0.25},
      {"EgtTemperatureFactor", 0.9},
      {"shut_on_load", 0},
      {"ground_air_cond_available", 1},
      {"apu_inlets", 1},
      {"engine_supplementary_air_doors", 1},
      {"ite_1t_1_pcode", 12345},
      {"ecb_panel_1_pcode", 7},
      {"eq_toppanel", 8},
      {"use_fsuipc_se", 1},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(P(c.probe), c.value) << c.probe;
  // shut_on_load 0 sends no cutoff key at all, while the fuel selector key is still sent once.
  for (uint32_t key : kCutoffKeys) EXPECT_EQ(KeyCount(key), 0u) << std::hex << key;
  EXPECT_EQ(KeyCount(kFuelSelectorKey), 1u);
  Tick(4);
  EXPECT_EQ(P("GearWarnMode"), 0);
}

// A negative number where a quantity cannot be negative takes the key's default; read as
// unsigned it would have been near 4.29e9. A flag outside 0 and 1 takes its default too; an ident
// keeps the word it names.
TEST_F(EngsystemsConfig, NegativeQuantitiesTakeTheirDefaults) {
  LoadWith(
      "[hydraulics]\ninit_1_P=-5\ninit_2_V=-1\nrns_flow=-30\nens_startup_time=-10\n"
      "join_flow_koeff=-7\nsau_bank_drain_koeff=-1000\ntank_3_min=4294967295\n"
      "[engines]\negt_to_ambient_temp_correlation_koeff=-2\nshut_on_load=-1\n"
      "[panel]\nite_1t_1_pcode=-3\n[core]\nvariant_of_start=-1\n");
  const struct {
    const char* probe;
    double value;
  } cases[] = {
      {"mfHS1P", 0.0},          {"mfHS2V", 24.0},
      {"rns_flow", 30.0},       {"ens_startup_time", 18.0},
      {"join_flow_koeff", 0.7}, {"sau_bank_drain_koeff", 1.0},
      {"tank_3_min", 5.0},      {"EgtTemperatureFactor", 1.0},
      {"shut_on_load", 1},      {"ite_1t_1_pcode", -3},
      {"variant_of_start", 0},
  };
  // tank_3_min at 4294967295 is out of range and takes its default of 5. shut_on_load -1 is no
  // flag, so it becomes 1, and ite_1t_1_pcode keeps -3 as written.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(P(c.probe), c.value) << c.probe;
  // The default "shut_on_load" cuts the fuel off; the default start variant applies nothing.
  for (uint32_t key : kCutoffKeys) EXPECT_EQ(KeyCount(key), 1u);
  EXPECT_EQ(P("ElecSwitchPos[4]"), 2);
}

// A value that is no whole number, or one outside what the systems can use, takes the key's
// default (the profile functions' integer would have read "inf" as 0 and wrapped the oversized
// number to 1661992959).
TEST_F(EngsystemsConfig, ValuesOutsideTheirRangeTakeTheirDefaults) {
  // Examples: init_P accepts 240 but not 241. ite_1t_1_pcode 4294967295 fits 32 bits and reads
  // back as -1, while 4294967296 does not fit and takes its default of 0.
  // engine_station_nominal_N2 rejects both 0 and 111, and "12abc", "0x10" and "2.5" are no whole
  // numbers.
  const struct {
    const char* section;
    const char* key;
    const char* text;
    const char* probe;
    double value;
  } cases[] = {
      {"hydraulics", "init_1_V", "99999999999999999999", "mfHS1V", 24.0},
      {"hydraulics", "init_2_V", "inf", "mfHS2V", 24.0},
      {"hydraulics", "init_3_V", "1e30", "mfHS3V", 24.0},
      {"hydraulics", "init_1_P", "abc", "mfHS1P", 0.0},
      {"hydraulics", "init_2_P", "241", "mfHS2P", 0.0},  // above the model's ceiling of 240
      {"hydraulics", "init_3_P", "240", "mfHS3P", 240.0},
      {"hydraulics", "tank_1_min", "0x10", "tank_1_min", 5.0},
      {"hydraulics", "engine_station_nominal_N2", "0", "engine_station_nominal_N2", 65.0},
      {"hydraulics", "engine_station_nominal_N2", "111", "engine_station_nominal_N2", 65.0},
      {"hydraulics", "rns_flow", "12abc", "rns_flow", 30.0},
      {"hydraulics", "ens_flow", "nan", "ens_flow", 35.0},
      {"hydraulics", "ens_startup_time", "0", "ens_startup_time", 18.0},
      {"hydraulics", "ens_shutdown_time", "36001", "ens_shutdown_time", 9.0},
      {"hydraulics", "join_flow_koeff", "2.5", "join_flow_koeff", 0.7},
      {"hydraulics", "rp_koeff", "4294967296", "rp_koeff", 1.2},
      {"hydraulics", "autorotating_rns_min_flow", "100001", "autorotating_rns_min_flow", 0.02},
      {"hydraulics", "nose_gear_tm_drain_koeff", "-inf", "nose_gear_tm_drain_koeff", 1.0},
      {"engines", "egt_to_ambient_temp_correlation_koeff", "10001", "EgtTemperatureFactor", 1.0},
      {"engines", "ground_air_cond_available", "2", "ground_air_cond_available", 0},
      {"animation", "apu_inlets", "abc", "apu_inlets", 0},
      {"panel", "ite_1t_1_pcode", "4294967296", "ite_1t_1_pcode", 0},
      {"panel", "ite_1t_1_pcode", "4294967295", "ite_1t_1_pcode", -1},
      {"panel", "eq_toppanel", "inf", "eq_toppanel", 0},
      {"core", "variant_of_start", "99999999999999999999", "variant_of_start", 0},
  };
  for (const auto& c : cases) {
    // Each case loads a fresh module from a one-key file and unloads it afterwards, so no case
    // sees another's values. The ASSERT ends the loop if an unload fails.
    LoadWith((std::string("[") + c.section + "]\n" + c.key + "=" + c.text + "\n").c_str());
    EXPECT_DOUBLE_EQ(P(c.probe), c.value) << c.key << "=" << c.text;
    ASSERT_TRUE(Unload("engsystems"));
  }
}

// "shut_on_load" that is no flag takes its default of 1: the engines are cut off.
TEST_F(EngsystemsConfig, AShutOnLoadThatIsNoFlagCutsTheEnginesOff) {
  LoadWith("[engines]\nshut_on_load=abc\n");
  for (uint32_t key : kCutoffKeys) EXPECT_EQ(KeyCount(key), 1u) << std::hex << key;
}

TEST_F(EngsystemsConfig, StartVariantOnePresetsAReadyAircraft) {
  LoadWith("[core]\nvariant_of_start=1\n[hydraulics]\ninit_1_P=50\n");
  // Variant 1 puts the four battery switches, positions 4 to 7, at 0 and marks BatterySwitchOn 0
  // to 3, while ElecSwitchPos[0] stays at 2.
  for (int battery = 4; battery <= 7; ++battery) {
    EXPECT_EQ(P(testbed::Indexed("ElecSwitchPos", battery)), 0) << battery;
    EXPECT_EQ(P(testbed::Indexed("BatterySwitchOn", battery - 4)), 1) << battery;
  }
  EXPECT_EQ(P("AnyBatterySwitchOn"), 1);
  for (int i : {8, 9, 17, 18, 19}) EXPECT_EQ(P("ElecSwitchPos[" + std::to_string(i) + "]"), 0);
  EXPECT_EQ(P("ElecSwitchPos[0]"), 2);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(P("EngineControlSwitch[" + std::to_string(n) + "]"), 0) << n;
  }
  for (const char* fuel :
       {"FUELbROD1", "FUELbROD2", "FUELbROD3", "FUELbPkran_0_", "FUELbPkran_1_", "FUELbPkran_2_",
        "FUELbPump325_0_", "FUELbPump325_3_", "FUELbFuelPumps2TL", "FUELbFuelPumps3TR",
        "FUELbFuelAutomatSwitch", "FUELbFuelAutomatModeSwitch", "FUELbUS3T_5T_Switch",
        "FUELbFuelmeter", "FUELbFuelLevelAutomatSwitch"}) {
    EXPECT_EQ(P(fuel), 1) << fuel;
  }
  // The variant's pressures win over the file's.
  for (const char* p : {"mfHS1P", "mfHS2P", "mfHS3P"}) EXPECT_EQ(P(p), 210.0) << p;
  for (const char* v : {"mfHS1V", "mfHS2V", "mfHS3V"}) EXPECT_EQ(P(v), 24.0) << v;
  EXPECT_EQ(P("efBrakeEmP"), 230.0);
  for (const char* s : {"ebRA56_Switch_Pitch1", "ebRA56_Switch_Bank2", "ebRA56_Switch_Yaw3"}) {
    EXPECT_EQ(P(s), 1) << s;
  }
}

TEST_F(EngsystemsConfig, OtherStartVariantsApplyNothing) {
  // Each variant is loaded and unloaded in turn. Variants 0 and 2 both leave every preset at its
  // unloaded value: switches at 2, fuel flags at 0 and pressures at 0.
  for (const char* variant : {"0", "2"}) {
    SCOPED_TRACE(variant);
    LoadWith((std::string("[core]\nvariant_of_start=") + variant + "\n").c_str());
    EXPECT_EQ(P("ElecSwitchPos[4]"), 2);
    EXPECT_EQ(P("EngineControlSwitch[0]"), 2);
    EXPECT_EQ(P("FUELbROD1"), 0);
    EXPECT_EQ(P("mfHS1P"), 0.0);
    EXPECT_EQ(P("efBrakeEmP"), 0.0);
    EXPECT_EQ(P("ebRA56_Switch_Pitch1"), 0);
    ASSERT_TRUE(Unload("engsystems"));
  }
}

TEST_F(EngsystemsConfig, AnyNonZeroGearWarnModeCountsAsTwo) {
  const struct {
    const char* text;
    double mode;
  } cases[] = {{"gear_warn_mode=1\n", 2},
               {"gear_warn_mode=2\n", 2},
               {"gear_warn_mode=0\n", 0},
               {"gear_warn_mode=-4\n", 2},
               {"gear_warn_mode=abc\n", 2},
               {"gear_warn_mode=4294967296\n", 2},
               {"", 2}};
  for (const auto& c : cases) {
    LoadWith((std::string("[avionics]\n") + c.text).c_str());
    Tick(4);  // the gear control reads it when the controls come into step
    EXPECT_EQ(P("GearWarnMode"), c.mode) << c.text;
    ASSERT_TRUE(Unload("engsystems"));
  }
}

}  // namespace
}  // namespace engsystems
