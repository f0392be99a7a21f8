// The heading system through the stand-in: gyro units following the aircraft's true heading and
// slaved at their rates, the magnetic sensor's needle, the outside add-on's values bound by name,
// and the state kept with a flight.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "frame/save_load.h"
#include "frame/state_file.h"
#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr double kLatitudeUnitsPerDegree = 40007000.0 / 360.0;  // token 71

class NavcomplexHeading : public testbed::ModuleTest {
 protected:
  NavcomplexHeading() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  // DC power and the AC buses of both gyro units from the engineering module's slots, gyro unit
  // 1 switched on, the simulation at normal rate, no earth-rate or drift terms (the set latitude
  // is the aircraft's, at the equator).
  void PowerGyro1() {
    for (int slot : {109, 110, 112}) WriteSlot(slot, 1.0);
    Set("SORB_azs_ga1_vkl", 1);
    Set("SORB_tks_schirota_zad", 0.0);
    Set("TksGa1Drift", 0.0);
    SetToken(336, 1.0);
  }
};

TEST_F(NavcomplexHeading, APoweredGyroTurnsWithTheAircraftAndHoldsItsHeadingWhileOff) {
  PowerGyro1();
  SetToken(86, 100.0);
  Tick(3);
  ASSERT_EQ(P("TksGa1Powered"), 1.0);
  const double offset = P("SORB_tks_ga_1_kurs") - 100.0;  // the start position needs aligning

  // Offsets compare as angles: 360 degrees apart is no difference.
  auto sameAngle = [](double a, double b) {
    return std::fabs(std::remainder(a - b, 360.0)) < 1e-9;
  };
  SetToken(86, 130.0);
  Tick();
  EXPECT_TRUE(sameAngle(P("SORB_tks_ga_1_kurs") - 130.0, offset)) << P("SORB_tks_ga_1_kurs");
  Tick();  // the published heading is the previous step's
  EXPECT_TRUE(sameAngle(P("TksGa1Heading") - 130.0, offset)) << P("TksGa1Heading");

  // Switched off, the aircraft turns 90 degrees: the unit holds its heading, failed.
  Set("SORB_azs_ga1_vkl", 0);
  Tick();
  const double held = P("SORB_tks_ga_1_kurs");
  SetToken(86, 220.0);
  Tick(3);
  EXPECT_EQ(P("SORB_tks_ga_1_kurs"), held);
  EXPECT_EQ(P("TksGa1Failed"), 1.0);
  EXPECT_EQ(Published("PP_TKS_GA_1_OTKAZ"), 1.0);
  // Powered again it shows what it held, 90 degrees further off the true heading.
  Set("SORB_azs_ga1_vkl", 1);
  Tick();
  EXPECT_NEAR(P("SORB_tks_ga_1_kurs"), held, 1e-9);
  EXPECT_TRUE(sameAngle(P("SORB_tks_ga_1_kurs") - 220.0, offset - 90.0));
  EXPECT_EQ(P("TksGa1Failed"), 0.0);
}

TEST_F(NavcomplexHeading, TrueHeadingSlavingClosesAtTheAlignmentRates) {
  PowerGyro1();
  Set("SORB_tks_pult_rezim", 1);
  Set("SORB_tks_pult_korr_agr", 1);
  SetToken(86, 100.0);
  Tick(2);
  // The unit's heading put short of the true heading by `off`: the step after, it has closed by
  // the rate of that distance.
  const struct {
    double off;
    int align;
    double simRate;
    double perTick;
  } cases[] = {
      {10.0, 120, 1.0, 0.6}, {3.2, 120, 1.0, 0.6},  {2.8, 120, 1.0, 0.18},
      {1.2, 120, 1.0, 0.18}, {0.8, 120, 1.0, 0.06}, {10.0, 1, 1.0, 0.005},
      {0.5, 1, 1.0, 0.005},  {10.0, 1, 2.0, 0.01},  {10.0, 120, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    Set("TksAlignButton", c.align);
    SetToken(336, c.simRate);
    Set("SORB_tks_ga_1_error", -c.off);
    Tick();
    const double before = P("SORB_tks_ga_1_kurs");
    EXPECT_NEAR(before, 100.0 - c.off, 1e-9) << c.off;
    Tick();
    EXPECT_NEAR(P("SORB_tks_ga_1_kurs") - before, c.perTick, 1e-9)
        << c.off << " with the button at " << c.align;
  }
}

// A gyro unit in a bank reads off by its gimbal error unless its bank stabilisation takes the bank
// from vertical gyro 1: low between north and east, high between east and south, whichever way
// the aircraft banks (a route whose turns all lie in one quadrant builds up a dead-reckoning error
// with the stabilisation off).
TEST_F(NavcomplexHeading, InABankAGyroReadsItsGimbalErrorUnlessStabilised) {
  PowerGyro1();
  // Vertical gyro 1 on its bus and erected: its bank is the aircraft's.
  for (int slot : {111, 113}) WriteSlot(slot, 1.0);
  Set("SORB_azs_pkp_l", 1);
  Set("SORB_cgv1_error_kren", 0.0);
  Set("Cgv1BankErrorOut", 0.0);
  Tick(2);
  ASSERT_EQ(P("Cgv1Powered"), 1.0);
  const struct {
    double heading;
    double bank;  // token 79: positive left, 0..360
    int stabilised;
    double gyro;
  } cases[] = {
      {45.0, 334.0, 0, 45.0 - 3.0507},
      {45.0, 26.0, 0, 45.0 - 3.0507},
      {135.0, 334.0, 0, 135.0 + 3.0507},
      {45.0, 0.0, 0, 45.0},
      {45.0, 334.0, 1, 45.0},
      {45.0, 26.0, 1, 45.0},
      {135.0, 334.0, 1, 135.0},
  };
  for (const auto& c : cases) {
    Set("SORB_azs_tks_arret_o", c.stabilised);  // copied for the heading system's next tick
    SetToken(86, c.heading);
    SetToken(79, c.bank);
    Set("SORB_tks_ga_1_error", 0.0);
    Tick(2);
    EXPECT_NEAR(P("SORB_tks_ga_1_kurs"), c.gyro, 0.005)
        << c.heading << " in a bank of " << c.bank << (c.stabilised ? ", stabilised" : "");
  }
}

TEST_F(NavcomplexHeading, TheMagneticNeedleFollowsTheMagneticHeadingWhilePowered) {
  WriteSlot(109, 1.0);
  Set("SORB_azs_ga1_vkl", 1);  // copied for the next tick
  Set("SORB_km5_v1_sklon", 5.0);
  SetToken(71, 45.0 * kLatitudeUnitsPerDegree);
  SetToken(81, 90.0);
  Tick();  // bus power comes on at the next tick
  EXPECT_EQ(P("MagSensorHeading"), 0.0);
  for (int n = 1; n <= 10; ++n) {
    Tick();
    EXPECT_NEAR(P("MagSensorHeading"), 90.0 * (1.0 - std::pow(0.9, n)), 1e-9) << n;
  }
  EXPECT_NEAR(P("TksMagTrueHeading1"), P("MagSensorHeading") + 5.0, 1e-12);
  // Unpowered it stays where it is, from the tick after the switch's copy.
  Set("SORB_azs_ga1_vkl", 0);
  Tick();
  const double needle = P("MagSensorHeading");
  Tick(3);
  EXPECT_EQ(P("MagSensorHeading"), needle);
}

TEST_F(NavcomplexHeading, InFreeGyroTheCorrectionUnitSlewsTheCorrectedHeading) {
  PowerGyro1();
  Set("SORB_azs_ga1_vkl", 1);  // copied for the next tick
  Set("SORB_azs_tks_korr_bgmk_o", 1);  // copied for the heading system's next tick
  SetToken(71, 45.0 * kLatitudeUnitsPerDegree);
  SetToken(81, 200.0);
  SetToken(86, 10.0);
  Tick(4);
  double last = P("SORB_tks_bgmk_1_pos");
  for (int i = 0; i < 3; ++i) {
    Tick();
    EXPECT_NEAR(P("SORB_tks_bgmk_1_pos") - last, 0.005 * P("TksBgmk1Direction"), 1e-12);
    last = P("SORB_tks_bgmk_1_pos");
  }
  // With its breaker off the corrected heading keeps its offset from the gyro heading.
  Set("SORB_azs_tks_korr_bgmk_o", 0);
  Tick(2);
  last = P("SORB_tks_bgmk_1_pos");
  Tick(3);
  EXPECT_EQ(P("SORB_tks_bgmk_1_pos"), last);
}

TEST_F(NavcomplexHeading, ANeedleWithNoHeadingToFollowKeepsItsLastValue) {
  WriteSlot(109, 1.0);
  Set("SORB_azs_ga1_vkl", 1);  // copied for the next tick
  Set("SORB_pdk_45_kurs_str_pos", 30.0);
  SetToken(71, 0.0);  // at the equator heading north the field has no horizontal part
  SetToken(81, 0.0);
  Tick(4);
  EXPECT_EQ(P("MagSensorHeading"), 30.0);
  EXPECT_EQ(P("SORB_pdk_45_kurs_str_pos"), 30.0);
  // A heading it can sense moves it again.
  SetToken(81, 90.0);
  Tick();
  EXPECT_NEAR(P("MagSensorHeading"), 36.0, 1e-9);
}

TEST_F(NavcomplexHeading, TheAddOnsValuesAreUsedOnlyWhilePublished) {
  Tick(2);
  EXPECT_EQ(P("K58SelGot"), 0.0);
  EXPECT_EQ(P("K58SelLbu"), 0.0);

  std::string error;
  Set("K58GpsSource", 2);
  ASSERT_TRUE(host().PublishStandIn("GPS_N1_GOT", 1.0, true, &error)) << error;
  ASSERT_TRUE(host().PublishStandIn("GPS_N1_LBU", 3.5, false, &error)) << error;
  ASSERT_TRUE(host().PublishStandIn("GPS_N1_PU_DELTA", -12.0, false, &error)) << error;
  Tick();  // found: read from the next step
  EXPECT_EQ(P("K58SelLbu"), 0.0);
  Tick();
  EXPECT_EQ(P("K58SelGot"), 1.0);
  EXPECT_EQ(P("K58SelLbu"), 3.5);
  EXPECT_EQ(P("K58SelPuDelta"), -12.0);
  EXPECT_EQ(P("K58SelLbuDif"), 0.0);

  ASSERT_TRUE(host().WithdrawStandIn("GPS_N1_LBU", &error)) << error;
  Tick();
  EXPECT_EQ(P("GPS_N1_LBU"), 0.0);
  EXPECT_EQ(P("K58SelLbu"), 0.0);

  // Set 1 of the K-58, selected by its switch.
  ASSERT_TRUE(host().PublishStandIn("K58_N1_LBU", 7.0, false, &error)) << error;
  Set("K58GpsSource", 0);
  Set("K58N1Switch", 1);
  Tick(2);
  EXPECT_EQ(P("K58SelLbu"), 7.0);
  EXPECT_EQ(P("K58SelGot"), 0.0);
}

TEST_F(NavcomplexHeading, PublishedHeadingsAndSlotsCarryThePreviousStep) {
  PowerGyro1();
  SetToken(86, 45.0);
  Tick(4);
  EXPECT_EQ(Published("PP_TKS_GA_1_KURS"), P("TksGa1Heading"));
  EXPECT_EQ(Published("PP_TKS_GPK_KURS"), P("TksGa1Heading"));  // the consumer unit is unit 1
  EXPECT_EQ(Published("PP_TKS_MK_1_KURS"), P("TksMk1Heading"));
  EXPECT_EQ(Published("PP_TKS_GA_1_OTKAZ"), 0.0);
  EXPECT_EQ(Slot(42), P("TksGa1Heading"));
  EXPECT_EQ(Slot(44), P("TksMk1Heading"));
  Set("SORB_tks_pult_rezim", -1);
  Tick();
  EXPECT_EQ(Published("PP_TKS_REZIM"), -1.0);
}

// The heading system's state as a flight keeps it.
const struct {
  const char* name;
  double value;
} kSavedState[] = {
    {"SORB_tks_ga_1_pos", 40.0},
    {"SORB_tks_ga_1_error", 12.5},
    {"SORB_tks_ga_1_kurs", 41.0},
    {"SORB_tks_ga_2_pos", 200.0},
    {"SORB_tks_ga_2_error", 350.25},
    {"SORB_tks_ga_2_kurs", 199.0},
    {"SORB_tks_bgmk_1_pos", 3.25},
    {"SORB_tks_bgmk_2_pos", -4.5},
    {"SORB_tks_long_old_1", 10.0},
    {"SORB_tks_long_old_2", -20.0},
    {"SORB_pdk_sim_elaps_sec_old", 100.0},
    {"SORB_pdk_sim_ground_vx_old", 250.0},
    {"SORB_pdk_prod_usk", 1.5},
    {"SORB_pdk_id3_kren_otn", -2.0},
    {"SORB_pdk_45_kurs_str_pos", 77.0},
};

TEST_F(NavcomplexHeading, ItsStateIsSavedAndRestoredWithTheFlight) {
  SetFlight("leg.flt");
  Tick(7);  // listeners registered, start-up load done (no state yet)
  for (const auto& s : kSavedState) Set(s.name, s.value);
  SaveFlight("leg.flt");
  frame::StateValues saved;
  ASSERT_TRUE(frame::ReadStateFile(FlightPath("leg.flt") + frame::kStateFileSuffix, saved));
  for (const auto& s : kSavedState) EXPECT_EQ(saved[s.name], s.value) << s.name;

  Unload(kModule);
  Load(kModule);
  Tick(7);  // restored at the seventh tick; the hold keeps the models from moving it
  for (const auto& s : kSavedState) EXPECT_EQ(P(s.name), s.value) << s.name;
}

TEST_F(NavcomplexHeading, NothingNotFiniteIsSaved) {
  SetFlight("leg.flt");
  Tick(7);
  Set("SORB_tks_ga_2_error", std::numeric_limits<double>::quiet_NaN());
  Set("SORB_pdk_prod_usk", std::numeric_limits<double>::infinity());
  SaveFlight("leg.flt");
  frame::StateValues saved;
  ASSERT_TRUE(frame::ReadStateFile(FlightPath("leg.flt") + frame::kStateFileSuffix, saved));
  EXPECT_EQ(saved.count("SORB_tks_ga_2_error"), 0u);
  EXPECT_EQ(saved.count("SORB_pdk_prod_usk"), 0u);
  EXPECT_EQ(saved.count("SORB_tks_ga_1_error"), 1u);
  for (const auto& [name, value] : saved) EXPECT_TRUE(std::isfinite(value)) << name;
}

}  // namespace
}  // namespace navcomplex
