// The panel state kept with a saved flight, through the stand-in: what a save writes, what the
// start-up load takes back at the seventh tick and the steps that follow it, and the flights and
// files that are never saved or loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "frame/save_load.h"
#include "frame/state_file.h"
#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr uint32_t kKeyAltimeterSetting = 0x101F8;

class NavcomplexPanelState : public testbed::ModuleTest {
 protected:
  NavcomplexPanelState() : ModuleTest({kModule}) {}

  double P(const std::string& name) { return Probe(kModule, name); }
  void Set(const std::string& name, double value) { SetProbe(kModule, name, value); }
  std::string StateFile(const std::string& flight) {
    return FlightPath(flight) + frame::kStateFileSuffix;
  }
  // The module loaded anew with the flight whose state file holds `values`, up to its seventh
  // tick, which loads the file.
  void StartWith(const frame::StateValues& values, const std::string& flight = "leg.flt") {
    ASSERT_TRUE(frame::WriteStateFile(StateFile(flight), values));
    Unload(kModule);
    SetFlight(flight);
    Load(kModule);
    Tick(7);
  }
};

TEST_F(NavcomplexPanelState, ASaveAfterTheFifthTickHoldsEveryKeyInKeyOrder) {
  SetFlight("leg.flt");
  SetToken(27, 0x1390);  // the simulator's NAV 2 on 113.90, which the panel reads back
  Tick(5);
  SaveFlight("leg.flt");
  const std::string bytes = ReadFile(StateFile("leg.flt"));
  ASSERT_EQ(bytes.size(), 10480u);  // 262 records of 40 bytes
  EXPECT_STREQ(bytes.data(), "SORB_absu_bust_1_key");
  EXPECT_STREQ(bytes.data() + 261 * 40, "two_ark_2_pult_right_dig_s");
  frame::StateValues saved;
  ASSERT_TRUE(frame::ReadStateFile(StateFile("leg.flt"), saved));
  EXPECT_EQ(saved.size(), 262u);
  // Start values as their owners give them.
  EXPECT_EQ(saved["SORB_at_g1"], 1.0);
  EXPECT_EQ(saved["SORB_kurs_pult_chastota_2"], 1390.0);
  EXPECT_EQ(saved["SORB_msrp_pult_n1"], 8.0);
  EXPECT_EQ(saved["SORB_uvo_koh_zad_pos"], 760.0);
  EXPECT_EQ(saved["SORB_absu_glis_vy_sr"], -3.5);
  EXPECT_EQ(saved["two_ark_1_pult_left_dig_0"], 40.0);
  EXPECT_EQ(saved["SORB_azs_sirena"], 1.0);
  EXPECT_EQ(saved["SORB_absu_bust_kry"], 1.0);
}

TEST_F(NavcomplexPanelState, ASaveBeforeTheFifthTickHoldsNoRecordOfTheModule) {
  SetFlight("leg.flt");
  Tick(4);
  SaveFlight("leg.flt");
  EXPECT_EQ(ReadFile(StateFile("leg.flt")), "");
  Tick();
  SaveFlight("leg.flt");
  EXPECT_EQ(ReadFile(StateFile("leg.flt")).size(), 10480u);
}

// A file of every key, some of them changed, comes back whole at the seventh tick, but for the
// second receiver's frequency and the autothrottle's engaged flag; the steps after the keys follow.
TEST_F(NavcomplexPanelState, EveryKeyComesBackAtTheSeventhTickButTheTwoThatStay) {
  SetFlight("leg.flt");
  SetToken(27, 0x1390);  // the simulator's NAV 2 on 113.90, which the panel reads back
  Tick(5);
  SaveFlight("leg.flt");
  frame::StateValues values;
  ASSERT_TRUE(frame::ReadStateFile(StateFile("leg.flt"), values));
  ASSERT_EQ(values.size(), 262u);
  const frame::StateValues changes = {
      {"SORB_azs_dek_2", 1},
      {"SORB_cgv1_error_tang", 1.5},
      {"SORB_cgv2_error_kren", -0.75},
      {"SORB_cgv3_error_tang", 0.25},
      {"SORB_tks_pult_rezim", -1},
      {"SORB_tks_schirota_zad", 61.0},
      {"SORB_pnp_l_kurs_zad", 275.5},
      {"SORB_absu_glis_vy_sr", -4.25},
      {"SORB_ap_kren_rezim", 7},
      {"SORB_ap_kren_on", 1},
      {"SORB_azs_sirena", 0},
      {"SORB_absu_bust_kry", 0},
      {"SORB_koh_zad_pos", 1000.0},
      {"SORB_usvp_rezim", 1},
      {"SORB_kurs_pult_chastota_2", 1085},
      {"SORB_rv_5m_num2_alt_0", 2.25},
      {"two_ark_2_pult_left_dig_0", 95},
      {"SORB_nvu_v140_zpu_1", 123.456},
      {"SORB_nvu_v140_zpu_2", 0.5},
      {"SORB_at_on", 1},
      {"SORB_at_kanal_key", 2},
      {"SORB_msrp_pult_n8", 9},
      {"SORB_fice_obogr_2", 2},
      {"SORB_virt_n_rsbn_kanal", 35},
  };
  for (const auto& [name, value] : changes) {
    ASSERT_EQ(values.count(name), 1u) << name;
    values[name] = value;
  }
  StartWith(values);
  for (const auto& [name, value] : changes) {
    if (name == "SORB_kurs_pult_chastota_2" || name == "SORB_at_on") continue;
    EXPECT_EQ(P(name), value) << name;
  }
  EXPECT_EQ(P("SORB_kurs_pult_chastota_2"), 1390.0);  // the simulator's frequency stays
  EXPECT_EQ(Published("AT_ON"), 0.0);
  EXPECT_EQ(Published("AP_KREN_ON"), 1.0);
  EXPECT_EQ(Published("AZS_SIRENA"), 0.0);
  // The gyros show the restored errors.
  EXPECT_EQ(P("Cgv1PitchErrorOut"), 1.5);
  EXPECT_EQ(P("Cgv1BankErrorOut"), values["SORB_cgv1_error_kren"]);
  EXPECT_EQ(P("Cgv2BankErrorOut"), -0.75);
  EXPECT_EQ(P("Cgv3PitchErrorOut"), 0.25);
  // The course setters' drums.
  EXPECT_EQ(P("NvuZpu1Counter"), 123456.0);
  EXPECT_EQ(P("NvuZpu1Digit1"), 456.0);
  EXPECT_EQ(P("NvuZpu1Digit2"), 300.0);
  EXPECT_EQ(P("NvuZpu1Digit3"), 200.0);
  EXPECT_EQ(P("NvuZpu1Digit4"), 100.0);
  EXPECT_EQ(P("NvuZpu2Counter"), 500.0);
  EXPECT_EQ(P("AuaspTimer"), 50.0);

  // Saved again at once, the file holds the same but for the two that stayed.
  SaveFlight("leg.flt");
  frame::StateValues saved;
  ASSERT_TRUE(frame::ReadStateFile(StateFile("leg.flt"), saved));
  values["SORB_at_on"] = 0.0;
  values["SORB_kurs_pult_chastota_2"] = 1390.0;
  EXPECT_EQ(saved, values);
}

TEST_F(NavcomplexPanelState, ARestoreClearsTheGyroFailures) {
  // The comparator powered flags the three gyros, whose start errors disagree, at every tick.
  const auto powerComparator = [this] {
    WriteSlot(109, 1.0);
    WriteSlot(111, 1.0);
    Set("SORB_azs_bkk_pit", 1);
  };
  SetFlight("leg.flt");
  powerComparator();
  Tick(7);  // no state file yet: nothing restored, nothing cleared
  EXPECT_EQ(P("Cgv2Failed"), 1.0);

  ASSERT_TRUE(frame::WriteStateFile(StateFile("leg.flt"), {{"SORB_cgv1_error_tang", 2.0}}));
  Unload(kModule);
  Load(kModule);
  powerComparator();
  Tick(6);
  for (const char* flag : {"Cgv1Failed", "Cgv2Failed", "Cgv3Failed"}) ASSERT_EQ(P(flag), 1.0);
  Tick();
  for (const char* flag : {"Cgv1Failed", "Cgv2Failed", "Cgv3Failed"}) EXPECT_EQ(P(flag), 0.0);
  // Gyro errors the file lacks are taken as the module holds them.
  EXPECT_EQ(P("Cgv1PitchErrorOut"), 2.0);
  EXPECT_EQ(P("Cgv3BankErrorOut"), P("SORB_cgv3_error_kren"));
}

TEST_F(NavcomplexPanelState, TheDopplerAndAirDataSwitchesComeBackAndTheModelsHold) {
  SetFlight("leg.flt");
  Tick(7);
  Set("SORB_diss_azs_vkl", 1);
  Set("SORB_diss_azs_rezim", 2);
  Set("SORB_svs_azs_vkl", 1);
  Set("SORB_svs_azs_obogr", 1);
  SaveFlight("leg.flt");
  Unload(kModule);
  Load(kModule);
  Tick(6);
  EXPECT_EQ(P("SORB_diss_azs_vkl"), 0.0);
  const double runsBefore = P("DriverSystemRuns");
  Tick();
  EXPECT_EQ(P("SORB_diss_azs_vkl"), 1.0);
  EXPECT_EQ(P("SORB_diss_azs_rezim"), 2.0);
  EXPECT_EQ(P("SORB_svs_azs_vkl"), 1.0);
  EXPECT_EQ(P("SORB_svs_azs_obogr"), 1.0);
  EXPECT_EQ(P("StateLoadHoldRequest"), 1.0);
  // The models hold for one second of simulation time from the next tick: 18 ticks.
  Tick(18);
  EXPECT_EQ(P("DriverSystemRuns"), runsBefore + 1);  // the seventh tick's own run
  Tick(2);
  EXPECT_GT(P("DriverSystemRuns"), runsBefore + 1);
}

TEST_F(NavcomplexPanelState, TheSimulatorsDefaultFlightIsNeverLoaded) {
  const frame::StateValues values = {{"SORB_diss_azs_vkl", 1}};
  StartWith(values, "ui Generated Flight.flt");
  EXPECT_EQ(P("SORB_diss_azs_vkl"), 0.0);
  EXPECT_EQ(P("StateLoadHoldRequest"), 0.0);  // no hold either
  EXPECT_EQ(P("PanelStateLoadDone"), 1.0);
  StartWith(values, "ui generated.flt");
  EXPECT_EQ(P("SORB_diss_azs_vkl"), 1.0);
}

TEST_F(NavcomplexPanelState, AFileLackingKeysRestoresThosePresent) {
  StartWith({{"SORB_diss_azs_vkl", 1}, {"SORB_at_g2", 0}, {"SORB_koh_zad_pos", 990.5}});
  EXPECT_EQ(P("SORB_diss_azs_vkl"), 1.0);
  EXPECT_EQ(P("SORB_at_g2"), 0.0);
  EXPECT_EQ(P("SORB_koh_zad_pos"), 990.5);
  EXPECT_EQ(P("SORB_at_g1"), 1.0);  // kept
  EXPECT_EQ(P("SORB_uvo_koh_zad_pos"), 760.0);
  EXPECT_EQ(P("SORB_msrp_pult_n4"), 4.0);
  // The current setting, 760 mm Hg, goes to the simulator's altimeter.
  EXPECT_EQ(LastKey(kKeyAltimeterSetting), 16212u);
}

TEST_F(NavcomplexPanelState, TheEngagedAutothrottleIsNeverRestored) {
  SetFlight("leg.flt");
  Tick(7);
  Set("AT_ON", 1);
  SaveFlight("leg.flt");
  frame::StateValues saved;
  ASSERT_TRUE(frame::ReadStateFile(StateFile("leg.flt"), saved));
  EXPECT_EQ(saved["SORB_at_on"], 1.0);
  Unload(kModule);
  Load(kModule);
  Set("AT_ON", 1);  // engaged before the load: the load disengages it
  Tick(7);
  EXPECT_EQ(Published("AT_ON"), 0.0);
}

TEST_F(NavcomplexPanelState, TheAltimeterSettingIsSentForAPlausiblePressureOnly) {
  const struct {
    double mmHg;
    uint64_t sent;
  } cases[] = {{760.0, 1}, {712.0, 0}, {806.0, 1}, {713.0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mmHg);
    const uint64_t before = KeyCount(kKeyAltimeterSetting);
    StartWith({{"SORB_uvo_koh_zad_pos", c.mmHg}});
    EXPECT_EQ(P("SORB_uvo_koh_zad_pos"), c.mmHg);  // restored either way
    // Besides the restore's setting, the load sends the electronic altimeter's 1013 hPa.
    EXPECT_EQ(KeyCount(kKeyAltimeterSetting) - before, c.sent + 1);
    if (c.mmHg == 760.0) {
      EXPECT_EQ(LastKey(kKeyAltimeterSetting), 16212u);
    }
  }
}

// The state file beside a flight whose path leaves no room for the suffix would have to be cut,
// and a cut name could be the flight itself: nothing is saved and the flight stays as it was, and
// the save shows as failed (StateFileSaveFailed), as any save that writes nothing.
TEST_F(NavcomplexPanelState, AFlightPathTooLongForTheSuffixSavesAndLoadsNothing) {
  const std::size_t room = 259 - std::strlen(frame::kStateFileSuffix);
  const std::string base = FlightPath("x");
  ASSERT_LT(base.size(), room);
  const std::string name(room + 1 - (base.size() - 1), 'f');
  const std::string flight = FlightPath(name);
  ASSERT_EQ(flight.size(), room + 1);
  WriteFile(flight, "the saved flight");
  SetFlight(name);
  Tick(7);
  SaveFlight(name);
  EXPECT_EQ(ReadFile(flight), "the saved flight");
  EXPECT_FALSE(FileExists(flight + frame::kStateFileSuffix));
  // The cut name, 259 characters of it, is not written either.
  EXPECT_FALSE(FileExists((flight + frame::kStateFileSuffix).substr(0, 259)));
  EXPECT_EQ(P("StateFileSaveFailed"), 1.0);

  // One character shorter fits exactly.
  const std::string fits = name.substr(1);
  WriteFile(FlightPath(fits), "the saved flight");
  SaveFlight(fits);
  EXPECT_EQ(ReadFile(FlightPath(fits) + frame::kStateFileSuffix).size(), 10480u);
  EXPECT_EQ(P("StateFileSaveFailed"), 0.0);
  SaveFlight(name);
  EXPECT_EQ(P("StateFileSaveFailed"), 1.0);
}

// A value that is no number, or none its key may hold, leaves the global as a missing key does:
// the module shows what it shows after a load of an empty file.
TEST_F(NavcomplexPanelState, ValuesOutsideTheirKeysRangeLeaveTheirGlobals) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const frame::StateValues bad = {
      {"SORB_koh_zad_pos", nan},
      {"SORB_at_g1", nan},
      {"SORB_at_g2", 1e12},
      {"SORB_at_g3", -std::numeric_limits<double>::infinity()},
      {"SORB_ark_1_vkl", 9},
      {"two_ark_1_pult_left_dig_0", 300},  // its low 8 bits, 44, would be a position
      {"SORB_msrp_pult_n2", -4},
      {"SORB_pkp_l_tang_dop", 1e6},       // horizon adjustment, -135..135
      {"SORB_rv_5m_num1_warn_alt", 1e9},  // decision height, 0..750 m
      {"SORB_stab_pos_zad", 1e9},         // stabilizer position, 0..16384
      {"SORB_nvu_rab_kompl", 7},          // working set, 0/1
      {"SORB_nvu_v140_zpu_1", 1e300},     // desired track, 0..360
      {"SORB_tks_schirota_zad", 1e30},    // latitude, -90..90
      {"SORB_km5_v1_sklon", -1e30},       // variation, -175..175
      {"SORB_absu_pult_perekl", 1},       // the selector has no middle stop
      {"SORB_tks_pult_rezim", 2},         // -1..1
      {"SORB_nvu_v51_per_lbu", -2},       // -1..5
  };
  StartWith({});
  frame::StateValues fresh;
  for (const auto& [name, value] : bad) fresh[name] = P(name);
  StartWith(bad);
  for (const auto& [name, value] : bad) EXPECT_EQ(P(name), fresh[name]) << name;
}

}  // namespace
}  // namespace navcomplex
