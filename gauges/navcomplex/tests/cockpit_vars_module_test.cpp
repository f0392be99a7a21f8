// The named cockpit variables and the exchanger traffic of the navigation complex, through the
// stand-in.
#include <gtest/gtest.h>

#include <string>

#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";

class NavcomplexCockpitVars : public testbed::ModuleTest {
 protected:
  NavcomplexCockpitVars() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
};

constexpr const char* kNames[] = {
    "NVU_V52_Z",
    "NVU_V52_S",
    "BUSTERCOVER",
    "SWITCH_BUSTER1",
    "SWITCH_BUSTER2",
    "SWITCH_BUSTER3",
    "CUSTOM_BANK",
    "CUSTOM_PITCH",
    "Dir_gliss",
    "Dir_kurs",
    "INDEX_BANK",
    "INDEX_GLISS",
    "INDEX_SPEED",
    "INDEX_KURS",
    "ROTATE_PITCH",
    "BLENK_KURS",
    "BLENK_GLISS",
    "BLENK_AG",
    "SLIP_BALL",
    "NP",
    "NPZK",
    "NPZKINDEX",
    "NPZADKURS",
    "NPSTRELKA",
    "NPGLISS",
    "NPKURS",
    "NPK",
    "NPG",
    "NPKS",
    "CUSTOM_ALTITUDE",
    "CUSTOM_PRESSURE",
    "CUSTOM_UVIDALTITUDE",
    "CUSTOM_UVIDPRESSURE",
    "AT",
    "US",
    "RMI_KURS",
    "RMI_STRELKA1",
    "RMI_STRELKA2",
    "RMI_SWITCH1",
    "RMI_SWITCH2",
    "CustomCG",
    "STABCOVER",
    "STAB_MANUAL",
    "vbe_str_pos",
    "vbe_on",
    "PN5_SELECTOR",
    "PN5_PODGNAV",
    "PN5_PODGPOS",
    "PN5_DIRECT",
    "PU_TURN",
    "PU_STABKREN",
    "PU_STABPITCH",
    "KOLONKA_POS",
    "SHTURVAL_POS",
    "RV5_ALT_M",
    "RV5_INDEX_M",
    "RV5_BLENK",
    "AUASP_ALPHA",
    "AUASP_SEKTOR",
    "AUASP_N",
    "AUASP_N_P",
    "AUASP_N_M",
    "AZS_FARY_FUZ_REZIM",
    "AZS_FARY_KR_REZIM",
    "AZS_FARY_FUZ",
    "AZS_FARY_KR",
    "AZS_FARY_POL",
    "AZS_STOYKA",
    "AZS_STOYKA_UGOL",
    "AZS_STOYKA_KR",
    "AZS_STOYKA_UGOL_KR",
    "RV_5M_VC_LAMP",
    "AUASP_VC_LAMP",
    "KlappfensterAgree",
    "CUSTOM_EUP",
};

TEST_F(NavcomplexCockpitVars, EveryNamedVariableExistsFromInitialisationInItsOrder) {
  static_assert(std::size(kNames) == 75);
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    EXPECT_TRUE(Named(kNames[i]).has_value()) << kNames[i];
    EXPECT_EQ(P(testbed::Indexed("CockpitVarIds", i)),
              P("CockpitVarIds[0]") + static_cast<double>(i))
        << kNames[i];
  }
  // The simulator keeps them after the module unloads.
  Unload(kModule);
  EXPECT_TRUE(Named("KlappfensterAgree").has_value());
}

TEST_F(NavcomplexCockpitVars, TheFirstTickWritesWhatTheInstrumentsShowAtRest) {
  SetToken(342, 1013.25 * 16.0);  // sea level: the radio altimeter's flag can show
  Tick();
  const struct {
    const char* name;
    double value;
  } cases[] = {
      {"BUSTERCOVER", 1},
      {"Dir_gliss", 0},
      {"Dir_kurs", 0},
      {"INDEX_SPEED", 0},
      {"BLENK_AG", 1},
      {"SLIP_BALL", 0},
      {"NPGLISS", 56},
      {"NPKURS", 50},
      {"CUSTOM_PRESSURE", 760},
      {"CUSTOM_UVIDPRESSURE", 1013},
      {"AT", -42.5},  // the disengaged index already 0.15 of the way to the 125 km/h at rest
      {"US", 0},
      {"RMI_KURS", 0},      // the corrected heading 2 of the heading system's first step
      {"RMI_STRELKA1", 0},  // both needles on the direction finders, at rest
      {"RMI_STRELKA2", 0},
      {"CustomCG", 0},
      {"STAB_MANUAL", 5},
      {"AUASP_ALPHA", 180},
      {"AUASP_SEKTOR", -12},
      {"AUASP_N", 135},
      {"AUASP_N_P", 90},
      {"AUASP_N_M", 135},  // the lower pointer follows the needle at 0 g
      {"RV5_BLENK", 1},
      {"RV_5M_VC_LAMP", 0},
      {"AUASP_VC_LAMP", 0},
      {"KlappfensterAgree", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Named(c.name), c.value) << c.name;
}

TEST_F(NavcomplexCockpitVars, SharedVariablesKeepTheIdAnotherModuleMade) {
  Unload(kModule);
  SetNamed("CUSTOM_EUP", 256.0);
  SetNamed("KlappfensterAgree", 1.0);
  Load(kModule);
  Tick(2);
  // Neither is written at rest: the turn indicator writes one, the window request the other.
  EXPECT_EQ(Named("CUSTOM_EUP"), 256.0);
  EXPECT_EQ(Named("KlappfensterAgree"), 1.0);
}

TEST_F(NavcomplexCockpitVars, TheWindowRequestIsWrittenOnlyWhenItChanges) {
  SetProbe(kModule, "SideWindowRequest", 1);
  Tick();
  EXPECT_EQ(Named("KlappfensterAgree"), 1.0);
  // The engineering module closes the window; the unchanged request is not written again.
  SetNamed("KlappfensterAgree", 0.0);
  Tick(3);
  EXPECT_EQ(Named("KlappfensterAgree"), 0.0);
  SetProbe(kModule, "SideWindowRequest", 0);
  SetNamed("KlappfensterAgree", 1.0);
  Tick();
  EXPECT_EQ(Named("KlappfensterAgree"), 0.0);
}

TEST_F(NavcomplexCockpitVars, SlotsCarryTheModulesSwitchesAndStates) {
  const struct {
    const char* probe;
    double value;
  } set[] = {
      {"SORB_fice_mars", 1},
      {"SORB_msrp_key_1", 1},
      {"SORB_msrp_key_2", 0},
      {"SORB_absu_zad_stab", 2},
      {"SORB_azs_ga2_vkl", 1},
      {"SORB_ark_1_vkl", 3},
      {"ABSU_BUST_KRY", 0},
      {"SORB_fice_obogr_3", 2},
      {"UvoIndicated", 250},  // kept while the air-data system is off: the needle at 90
      {"SORB_azs_fary_k", 1},
      {"SORB_azs_fary_f", 1},
      {"SORB_azs_fary_rezim_k", 2},
      {"SORB_azs_fary_rezim_f", 1},
      {"SORB_rv_5m_num1_warn_alt", 60},
      {"AZS_SIRENA", 1},
      {"SORB_azs_dek_1", 1},
      {"SORB_azs_dek_3", 1},
  };
  for (const auto& s : set) SetProbe(kModule, s.probe, s.value);
  SetToken(60, 1.0);  // on the ground with the flaps up: the take-off configuration warning
  SetToken(318, 16384.0 / 5.5 * 2.5);  // band 2: x = 2.5
  Tick();
  const struct {
    int slot;
    double value;
  } want[] = {
      {27, 1}, {28, 0},     {34, 2}, {35, 0},  {36, 1},  {38, 3},  {40, 1},
      {49, 2}, {50, 90}, {56, 1}, {57, -1}, {61, 70}, {62, 90}, {64, 1},
      {65, 1}, {69, 1},     {87, 1}, {88, 0},  {89, 2},  {101, 5},
  };
  for (const auto& w : want) EXPECT_EQ(Slot(w.slot), w.value) << "slot " << w.slot;
}

TEST_F(NavcomplexCockpitVars, TheEnginesRunningLatchStaysSetAfterTheGround) {
  SetToken(60, 1.0);
  SetToken(322, 1.0);
  SetToken(551, 2.0);  // not above 2
  Tick();
  EXPECT_EQ(Slot(88), 0.0);
  SetToken(551, 2.5);
  Tick();
  EXPECT_EQ(Slot(88), 1.0);
  SetToken(60, 0.0);
  SetToken(551, 0.0);
  Tick();
  EXPECT_EQ(Slot(88), 1.0);
}

TEST_F(NavcomplexCockpitVars, ARefusedPowerReadKeepsThePreviousValue) {
  // Busy before any good read: unpowered, not -1.
  SetSlotBusy(109, true);
  Tick();
  EXPECT_EQ(P("InDcPower"), 0.0);
  SetSlotBusy(109, false);
  WriteSlot(109, 1.0);
  WriteSlot(110, 1.0);
  WriteSlot(2, 1.0);
  Tick();
  EXPECT_EQ(P("InDcPower"), 1.0);
  EXPECT_EQ(P("InBus8Powered"), 1.0);
  EXPECT_EQ(P("XchgAnyBatteryOn"), 1.0);
  for (int slot : {109, 110, 2}) SetSlotBusy(slot, true);
  Tick(2);
  EXPECT_EQ(P("InDcPower"), 1.0);
  EXPECT_EQ(P("InBus8Powered"), 1.0);
  EXPECT_EQ(P("XchgAnyBatteryOn"), 1.0);
  for (int slot : {109, 110, 2}) SetSlotBusy(slot, false);
  WriteSlot(109, 0.0);
  WriteSlot(2, 0.0);
  Tick();
  EXPECT_EQ(P("InDcPower"), 0.0);
  EXPECT_EQ(P("XchgAnyBatteryOn"), 0.0);
}

}  // namespace
}  // namespace navcomplex
