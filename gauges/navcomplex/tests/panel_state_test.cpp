// The panel state's key table, how a key is saved and taken back, the state file of a flight, the
// simulator's default flight and the altimeter setting a restore sends.
#include "panel_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "frame/probe.h"
#include "navigation/nvu.h"
#include "setup.h"

namespace navcomplex {
namespace {

// The keys the panel state stores as doubles and as signed 8-bit values; one key is unsigned and
// every other a signed 32-bit integer.
const std::set<std::string> kDoubleKeys = {
    "SORB_cgv1_error_tang",
    "SORB_cgv1_error_kren",
    "SORB_cgv2_error_tang",
    "SORB_cgv2_error_kren",
    "SORB_cgv3_error_tang",
    "SORB_cgv3_error_kren",
    "SORB_tks_schirota_zad",
    "SORB_tks_long_old_1",
    "SORB_tks_long_old_2",
    "SORB_tks_ga_1_error",
    "SORB_tks_ga_1_pos",
    "SORB_tks_ga_1_kurs",
    "SORB_tks_ga_2_error",
    "SORB_tks_ga_2_pos",
    "SORB_tks_ga_2_kurs",
    "SORB_tks_bgmk_1_pos",
    "SORB_tks_bgmk_2_pos",
    "SORB_km5_v1_sklon",
    "SORB_km5_v2_sklon",
    "SORB_pdk_sim_ground_vx_old",
    "SORB_pdk_sim_elaps_sec_old",
    "SORB_pdk_prod_usk",
    "SORB_pdk_id3_kren_otn",
    "SORB_pdk_45_kurs_str_pos",
    "SORB_pnp_l_kurs_zad",
    "SORB_pnp_p_kurs_zad",
    "SORB_absu_pnp_l_zpu",
    "SORB_absu_pnp_p_zpu",
    "SORB_absu_v_zad",
    "SORB_absu_glis_tang_sr",
    "SORB_absu_kurs_zap",
    "SORB_absu_kurs_zad",
    "SORB_absu_vysota_zad",
    "SORB_absu_m_zad",
    "SORB_absu_glis_dif_usr",
    "SORB_absu_glis_otkl_usr",
    "SORB_absu_glis_vy_sr",
    "SORB_absu_glis_tang_zad",
    "SORB_absu_m_tang_zad",
    "SORB_absu_h_tang_zad",
    "SORB_absu_v_tang_zad",
    "SORB_absu_uhod_tang_zad",
    "SORB_absu_pult_tang_zad",
    "SORB_lin_dps_met",
    "SORB_ra56_pos_f",
    "SORB_pkp_l_tang_dop",
    "SORB_pkp_p_tang_dop",
    "SORB_koh_zad_pos",
    "SORB_uvo_koh_zad_pos",
    "SORB_rv_5m_num1_warn_alt",
    "SORB_rv_5m_num2_warn_alt",
    "SORB_rv_5m_num1_alt_0",
    "SORB_rv_5m_num2_alt_0",
    "SORB_stab_pos_zad",
    "SORB_nvu_ugol_karty",
    "SORB_nvu_out_skor_avt",
    "SORB_nvu_out_snos_avt",
    "SORB_nvu_v52_1_in_dig_z",
    "SORB_nvu_v52_1_in_dig_s",
    "SORB_nvu_v52_1_in_dig_z_p",
    "SORB_nvu_v52_1_in_dig_s_p",
    "SORB_nvu_v52_2_in_dig_z",
    "SORB_nvu_v52_2_in_dig_s",
    "SORB_nvu_v52_2_in_dig_z_p",
    "SORB_nvu_v52_2_in_dig_s_p",
    "SORB_nvu_v140_zpu_1",
    "SORB_nvu_v140_zpu_2",
    "SORB_nvu_rasst_tochki",
    "SORB_nvu_rasst_tochki_old",
    "SORB_at_usi_ind_pos",
    "SORB_at_usi_2p_ind_pos",
};
const std::set<std::string> kByteKeys = {
    "SORB_azs_fary_rezim_k",
    "SORB_azs_fary_rezim_f",
    "SORB_tks_pult_rezim",
    "SORB_pnp_l_rezim",
    "SORB_pnp_p_perekl",
    "SORB_absu_zad_stab",
    "SORB_absu_pult_perekl",
    "SORB_ap_kren_rezim",
    "SORB_ap_tang_rezim",
    "SORB_stu_kren_rezim",
    "SORB_stu_tang_rezim",
    "SORB_diss_azs_rezim",
    "SORB_ark_1_vkl",
    "SORB_ark_2_vkl",
    "two_ark_1_pult_left_dig_s",
    "two_ark_1_pult_left_dig_d",
    "two_ark_1_pult_left_dig_0",
    "two_ark_1_pult_left_dig_dr",
    "two_ark_1_pult_right_dig_s",
    "two_ark_1_pult_right_dig_d",
    "two_ark_1_pult_right_dig_0",
    "two_ark_1_pult_right_dig_dr",
    "two_ark_2_pult_left_dig_s",
    "two_ark_2_pult_left_dig_d",
    "two_ark_2_pult_left_dig_0",
    "two_ark_2_pult_left_dig_dr",
    "two_ark_2_pult_right_dig_s",
    "two_ark_2_pult_right_dig_d",
    "two_ark_2_pult_right_dig_0",
    "two_ark_2_pult_right_dig_dr",
    "SORB_nvu_v51_per_lbu",
    "SORB_nvu_v51_per_left",
    "SORB_at_rezim",
    "SORB_at_kanal_key",
    "SORB_at_control_dig",
    "SORB_at_control_dig_1",
    "SORB_stu_control_dig",
    "SORB_rsbn_pult_per_1_pos",
    "SORB_rsbn_pult_per_2_pos",
    "SORB_fice_obogr_1",
    "SORB_fice_obogr_2",
    "SORB_fice_obogr_3",
    "SORB_msrp_pult_n0",
    "SORB_msrp_pult_n1",
    "SORB_msrp_pult_n2",
    "SORB_msrp_pult_n3",
    "SORB_msrp_pult_n4",
    "SORB_msrp_pult_n5",
    "SORB_msrp_pult_n6",
    "SORB_msrp_pult_n7",
    "SORB_msrp_pult_n8",
};

TEST(PanelStateKeys, EveryKeyOnceWithItsType) {
  const auto keys = PanelStateKeys();
  ASSERT_EQ(keys.size(), 262u);
  std::set<std::string> names;
  std::set<const void*> globals;
  std::size_t unsignedKeys = 0;
  for (const SavedKey& k : keys) {
    SCOPED_TRACE(k.name);
    EXPECT_TRUE(names.insert(k.name).second);
    EXPECT_LE(std::strlen(k.name), 30u);  // the state file keeps 30 characters of a name
    globals.insert(std::visit([](auto* p) { return static_cast<const void*>(p); }, k.value));
    EXPECT_EQ(std::holds_alternative<double*>(k.value), kDoubleKeys.count(k.name) == 1);
    EXPECT_EQ(std::holds_alternative<int8_t*>(k.value), kByteKeys.count(k.name) == 1);
    if (std::holds_alternative<uint32_t*>(k.value)) {
      ++unsignedKeys;
      EXPECT_STREQ(k.name, "SORB_kurs_pult_chastota_2");
    }
    const bool keptOnLoad = std::strcmp(k.name, "SORB_kurs_pult_chastota_2") == 0 ||
                            std::strcmp(k.name, "SORB_at_on") == 0;
    EXPECT_EQ(k.restored, !keptOnLoad);
  }
  EXPECT_EQ(globals.size(), 262u);  // no global stands for two keys
  EXPECT_EQ(unsignedKeys, 1u);
  EXPECT_EQ(names.count("SORB_rv_5m_num1_progr_alt"), 0u);
  EXPECT_EQ(names.count("SORB_rv_5m_num2_progr_alt"), 0u);
}

// A load in progress over a map of names, for one key at a time.
std::map<std::string, double> gFile;
double VK_FSAPI FileValue(const char* name) {
  const auto it = gFile.find(name);
  return it == gFile.end() ? frame::kSaveValueMissing : it->second;
}
frame::ISaveLoadS gService = {nullptr, nullptr,   nullptr, nullptr,
                              nullptr, FileValue, nullptr, nullptr};

TEST(PanelStateKeys, ALoadedValueIsTakenOnlyWithinItsRange) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double saved;
    int32_t sw;       // a switch 0/1 that was 0
    int8_t selector;  // an 8-bit selector -1..5 that was 3
    double setting;   // a setting -135..135 that was 7.5
  } cases[] = {
      {1.0, 1, 1, 1.0},   {-1.0, 0, -1, -1.0},       {5.0, 0, 5, 5.0},
      {2.9, 0, 3, 2.9},  // between two positions: no position
      {7.0, 0, 3, 7.0},   {-135.0, 0, 3, -135.0},    {135.5, 0, 3, 7.5},
      {257.0, 0, 3, 7.5},  // an 8-bit value would have wrapped to 1
      {1e6, 0, 3, 7.5},   {2147483648.0, 0, 3, 7.5}, {kNaN, 0, 3, 7.5},
      {kInf, 0, 3, 7.5},  {-kInf, 0, 3, 7.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    int32_t sw = 0;
    int8_t selector = 3;
    double setting = 7.5;
    gFile = {{"w", c.saved}, {"s", c.saved}, {"d", c.saved}};
    LoadKey(&gService, {"w", &sw, frame::kSwitch});
    LoadKey(&gService, {"s", &selector, frame::KeyRange::Positions(-1, 5)});
    LoadKey(&gService, {"d", &setting, frame::KeyRange::Finite(-135, 135)});
    EXPECT_EQ(sw, c.sw);
    EXPECT_EQ(selector, c.selector);
    EXPECT_EQ(setting, c.setting);
  }
  // A key the file lacks leaves its global.
  gFile.clear();
  int32_t integer = 7;
  EXPECT_FALSE(LoadKey(&gService, {"i", &integer, frame::kWord}));
  EXPECT_EQ(integer, 7);
}

std::map<std::string, double> gSaved;
void VK_FSAPI KeepValue(const char* name, double value) { gSaved[name] = value; }
frame::ISaveLoadS gSaveService = {nullptr, KeepValue, nullptr, nullptr,
                                  nullptr, FileValue, nullptr, nullptr};

double ProbeValue(const char* name) {
  double value = 0.0;
  EXPECT_EQ(frame::ProbeAccess(name, &value, 0), 1) << name;
  return value;
}

// Each key saves and restores the global of its own name (the probe of that name), with a value
// of its range: the top position of a control, else a number of its range no other key has.
TEST(PanelStateKeys, EachKeyGoesToTheGlobalOfItsNameAndBack) {
  int i = 0;
  for (const SavedKey& k : PanelStateKeys()) {
    ++i;
    if (auto* d = std::get_if<double*>(&k.value)) {
      **d = k.range.low() + (k.range.high() - k.range.low()) * (i + 0.25) / 300.0;
    } else if (auto* b = std::get_if<int8_t*>(&k.value)) {
      **b = static_cast<int8_t>(k.range.high());
    } else if (auto* n = std::get_if<int32_t*>(&k.value)) {
      **n = static_cast<int32_t>(k.range.high());
    } else {
      *std::get<uint32_t*>(k.value) = 4000000000u;
    }
    EXPECT_TRUE(k.range.Admits(SavedValueOf(k))) << k.name;
  }
  gSaved.clear();
  PanelStateSave(&gSaveService);
  ASSERT_EQ(gSaved.size(), 262u);
  for (const SavedKey& k : PanelStateKeys())
    EXPECT_EQ(gSaved[k.name], ProbeValue(k.name)) << k.name;

  // Every global elsewhere, then the load.
  for (const SavedKey& k : PanelStateKeys()) {
    std::visit([](auto* p) { *p = 0; }, k.value);
  }
  gFile = gSaved;
  PanelStateLoad(&gService);
  for (const SavedKey& k : PanelStateKeys()) {
    const double expected = k.restored ? gSaved[k.name] : 0.0;
    EXPECT_EQ(ProbeValue(k.name), expected) << k.name;
  }
}

// A flight saved by an earlier version lacks the navigation computer's keys added since: before
// the entry flags its sets count as entered, and before the keying by hand and the crew's word no
// keying and no wait for a word is under way, whatever the running module had. The keys of the
// rest after a keying that the last version saved are read by nobody. Saved with the keys, a
// flight gets them back, each within its range.
TEST(PanelStateKeys, AFlightSavedByAnEarlierVersionFliesOnAsItWasSaved) {
  const struct {
    const char* version;
    bool withEntryFlags;
    bool withRests;
  } versions[] = {{"without the entry flags and the keying", false, false},
                  {"with the entry flags, without the keying", true, false},
                  {"with the entry flags and the rests after a keying", true, true}};
  for (const auto& v : versions) {
    SCOPED_TRACE(v.version);
    SORB_nvu_rez_kompl_vvod = 0;
    SORB_nvu_rsbn_vvod = 0;
    gSaved.clear();
    PanelStateSave(&gSaveService);
    gSaved.erase("SORB_nvu_rez_kompl_okno");
    gSaved.erase("SORB_nvu_smena_zhdet");
    gSaved.erase("SORB_nvu_rsbn_zhdet");
    if (!v.withEntryFlags) {
      gSaved.erase("SORB_nvu_rez_kompl_vvod");
      gSaved.erase("SORB_nvu_rsbn_vvod");
    }
    if (v.withRests) {
      gSaved["SORB_nvu_rez_kompl_nabor"] = 45.0;
      gSaved["SORB_nvu_rsbn_nabor"] = 45.0;
    }
    gFile = gSaved;
    SORB_nvu_rez_kompl_vvod = 1;
    SORB_nvu_rsbn_vvod = 1;
    SORB_nvu_rez_kompl_okno = 40;
    SORB_nvu_smena_zhdet = 1;
    SORB_nvu_rsbn_zhdet = 1;
    PanelStateLoad(&gService);
    EXPECT_EQ(SORB_nvu_rez_kompl_vvod, v.withEntryFlags ? 0 : 1);
    EXPECT_EQ(SORB_nvu_rsbn_vvod, v.withEntryFlags ? 0 : 1);
    EXPECT_EQ(SORB_nvu_rez_kompl_okno, 0);
    EXPECT_EQ(SORB_nvu_smena_zhdet, 0);
    EXPECT_EQ(SORB_nvu_rsbn_zhdet, 0);
  }
  gFile["SORB_nvu_rez_kompl_vvod"] = 0.0;
  gFile["SORB_nvu_rsbn_vvod"] = 0.0;
  gFile["SORB_nvu_rez_kompl_okno"] = 1080.0;
  gFile["SORB_nvu_smena_zhdet"] = 1.0;
  gFile["SORB_nvu_rsbn_zhdet"] = 1.0;
  PanelStateLoad(&gService);
  EXPECT_EQ(SORB_nvu_rez_kompl_vvod, 0);
  EXPECT_EQ(SORB_nvu_rsbn_vvod, 0);
  EXPECT_EQ(SORB_nvu_rez_kompl_okno, 1080);
  EXPECT_EQ(SORB_nvu_smena_zhdet, 1);
  EXPECT_EQ(SORB_nvu_rsbn_zhdet, 1);
  // A window longer than a minute, or a wait that is no switch, is none the computer could have
  // saved: none is under way.
  gFile["SORB_nvu_rez_kompl_okno"] = 1081.0;
  gFile["SORB_nvu_smena_zhdet"] = 2.0;
  gFile["SORB_nvu_rsbn_zhdet"] = -1.0;
  PanelStateLoad(&gService);
  EXPECT_EQ(SORB_nvu_rez_kompl_okno, 0);
  EXPECT_EQ(SORB_nvu_smena_zhdet, 0);
  EXPECT_EQ(SORB_nvu_rsbn_zhdet, 0);
}

TEST(PanelStateKeys, IntegersAreSavedExactlyAndNothingNotFinite) {
  int8_t byte = -3;
  uint32_t word = 4000000000u;
  int32_t integer = -2147483647 - 1;
  double number = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(SavedValueOf({"b", &byte, frame::kSwitch}), -3.0);
  EXPECT_EQ(SavedValueOf({"u", &word, frame::kSwitch}), 4000000000.0);
  EXPECT_EQ(SavedValueOf({"i", &integer, frame::kSwitch}), -2147483648.0);
  EXPECT_TRUE(std::isnan(SavedValueOf({"d", &number, frame::kSwitch})));
}

// The restored UVO setting (mm Hg) reaches the simulator, in sixteenths of a hectopascal, only
// strictly between 712 and 812.
TEST(PanelState, TheAltimeterSettingIsSentOnlyStrictlyInsideItsBand) {
  const struct {
    double mmHg;
    bool sent;
    int32_t value;
  } cases[] = {
      {711.9, false, 0},      {712.0, false, 0},
      {712.001, true, 15188}, {760.0, true, 16212},
      {811.99, true, 17321},  {812.0, false, 0},
      {812.1, false, 0},      {std::numeric_limits<double>::quiet_NaN(), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mmHg);
    int32_t value = 0;
    EXPECT_EQ(BaroSettingToSend(c.mmHg, &value), c.sent);
    if (c.sent) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(PanelState, TheStateFileLiesBesideTheFlight) {
  EXPECT_EQ(StateFileName("C:\\Flights\\Leg 1.FLT"), "C:\\Flights\\Leg 1.FLT.qv730msave");
  EXPECT_EQ(StateFileName(""), "");
  EXPECT_EQ(StateFileName(nullptr), "");
}

TEST(PanelState, AStateFileNameThatWouldNotFitIsNotMade) {
  // 259 characters is the longest name; cutting a longer one could name the flight itself.
  const std::size_t room = kPathSize - 1 - std::string(".qv730msave").size();
  const std::string fits(room, 'f');
  EXPECT_EQ(StateFileName(fits.c_str()), fits + ".qv730msave");
  const std::string tooLong(room + 1, 'f');
  EXPECT_EQ(StateFileName(tooLong.c_str()), "");
  const std::string flightSizedName(kPathSize - 1, 'f');
  EXPECT_EQ(StateFileName(flightSizedName.c_str()), "");
  const std::string unterminatedLength(2 * kPathSize, 'f');
  EXPECT_EQ(StateFileName(unterminatedLength.c_str()), "");
}

TEST(PanelState, TheDefaultFlightIsKnownInAnyCase) {
  struct Case {
    const char* file;
    bool isDefault;
  } cases[] = {
      {"C:\\Sim\\Flights\\UI GENERATED FLIGHT.FLT.qv730msave", true},
      {"C:\\Sim\\Flights\\ui generated flight.flt.qv730msave", true},
      {"C:\\Sim\\UI Generated Flight\\x.flt.qv730msave", true},
      {"C:\\Sim\\Flights\\UI GENERATED.FLT.qv730msave", false},
      {"C:\\Sim\\Flights\\UI_GENERATED_FLIGHT.FLT.qv730msave", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUiGeneratedFlight(c.file), c.isDefault) << c.file;
}

}  // namespace
}  // namespace navcomplex
