// The vertical gyros through the stand-in: start errors, power and frozen indications, slow
// erection and the turn cutoff, fast alignment also while paused, the comparator's thresholds,
// the averages, the channels dropped with too few gyros, and restored errors.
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

class Gyros : public testbed::ModuleTest {
 protected:
  Gyros() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  // DC power and the three gyro buses (7, 6, 5) from the exchanger; they reach the gyros at the
  // tick after the one that reads them.
  void PowerBuses() {
    WriteSlot(109, 1.0);
    WriteSlot(111, 1.0);
    WriteSlot(112, 1.0);
    WriteSlot(113, 1.0);
    Tick();
  }
  // The autopilot powered, with its channel switches on and a booster, so that a channel engaged
  // by hand stays engaged through the mode logic.
  void AutopilotReady() {
    PowerBuses();
    Set("ABSU_BUST_1_KEY", 1);
    Set("SORB_absu_pult_key_kren", 1);
    Set("SORB_absu_pult_key_tang", 1);
    Tick();
    Set("AbsuPowered", 1);
  }
  void SwitchesOn() {
    Set("SORB_azs_pkp_l", 1);
    Set("SORB_azs_pkp_p", 1);
    Set("SORB_azs_mgv_k", 1);
  }
  // Every gyro's error and indication set to the same values (the aircraft level).
  void SetErrors(double b1, double p1, double b2, double p2, double b3, double p3) {
    const double values[3][2] = {{b1, p1}, {b2, p2}, {b3, p3}};
    for (int n = 1; n <= 3; ++n) {
      const std::string g = "cgv" + std::to_string(n);
      const std::string G = "Cgv" + std::to_string(n);
      Set("SORB_" + g + "_error_kren", values[n - 1][0]);
      Set("SORB_" + g + "_error_tang", values[n - 1][1]);
      Set(G + "BankErrorOut", values[n - 1][0]);
      Set(G + "PitchErrorOut", values[n - 1][1]);
    }
  }
};

TEST_F(Gyros, StartTickZeroGivesTheTabledErrors) {
  EXPECT_EQ(P("SORB_cgv1_error_tang"), -46.0);
  EXPECT_EQ(P("SORB_cgv1_error_kren"), -93.0);
  EXPECT_EQ(P("SORB_cgv2_error_tang"), -41.0);
  EXPECT_EQ(P("SORB_cgv2_error_kren"), -53.0);
  EXPECT_EQ(P("SORB_cgv3_error_tang"), -37.0);
  EXPECT_EQ(P("SORB_cgv3_error_kren"), -40.0);
  EXPECT_EQ(P("Cgv1BankErrorOut"), -93.0);  // indicated equals the error
  EXPECT_EQ(P("Cgv3PitchErrorOut"), -37.0);
  EXPECT_EQ(P("Cgv1Drift"), 1.5e-4);
  EXPECT_EQ(P("Cgv2Drift"), -1.5e-4);
  EXPECT_EQ(P("Cgv3Drift"), 1.5e-4);
}

TEST_F(Gyros, AnUnpoweredGyroKeepsItsIndicationWhileTheAircraftMoves) {
  SetToken(79, 20.0);
  SetToken(77, 5.0);
  Tick(3);
  EXPECT_EQ(P("Cgv1BankErrorOut"), -93.0);
  EXPECT_EQ(P("SORB_cgv1_error_kren"), -113.0);
  EXPECT_EQ(P("SORB_cgv1_error_tang"), -51.0);
  EXPECT_EQ(P("AdiBank"), -93.0);
  EXPECT_EQ(P("AdiRightPitchSrc"), -41.0);
  // Powered, it shows error plus attitude and erects towards the vertical.
  PowerBuses();
  SwitchesOn();
  Tick();
  EXPECT_EQ(P("Cgv1Powered"), 1.0);
  EXPECT_DOUBLE_EQ(P("Cgv1BankErrorOut"), -93.0);
  const double error = P("SORB_cgv1_error_kren");
  Tick();
  // Indicated -93 below the vertical at 20: erected up by 0.0023, drift 1.5e-4.
  EXPECT_NEAR(P("SORB_cgv1_error_kren") - error, 0.0023 + 1.5e-4, 1e-12);
}

TEST_F(Gyros, FastAlignmentRemoves13Point5DegreesIn18UpdatesEvenWhilePaused) {
  PowerBuses();
  SwitchesOn();
  host().SetPaused(true);
  Tick();
  ASSERT_EQ(P("Cgv1Powered"), 1.0);
  const double pitch = P("SORB_cgv1_error_tang");
  const double bank = P("SORB_cgv1_error_kren");
  // The panel's pulse countdown: the gyros see the pulse from the update after it starts.
  Set("AbsuAlignPulseTicks", 18);
  Tick(19);
  EXPECT_DOUBLE_EQ(P("SORB_cgv1_error_tang"), pitch + 13.5);
  EXPECT_DOUBLE_EQ(P("SORB_cgv1_error_kren"), bank + 13.5);
  // Paused, slow erection and drift stand still.
  Tick(5);
  EXPECT_DOUBLE_EQ(P("SORB_cgv1_error_kren"), bank + 13.5);
}

TEST_F(Gyros, AlignmentSnapsAnErrorWithin0Point8ToZero) {
  PowerBuses();
  SwitchesOn();
  host().SetPaused(true);
  SetErrors(1.5, -1.6, 0, 0, 0, 0);
  Tick();  // the indications take the errors; the signs follow at the next update
  Set("AbsuPulse18", 1);
  Tick();
  EXPECT_EQ(P("SORB_cgv1_error_kren"), 0.0);
  EXPECT_DOUBLE_EQ(P("SORB_cgv1_error_tang"), -0.85);
}

TEST_F(Gyros, ASteadyTurnStopsBankErectionAfter170Updates) {
  PowerBuses();
  SwitchesOn();
  SetToken(70, 16.0);  // squared 256, above 225
  Tick(170);
  EXPECT_EQ(P("CgvTurnCounter"), 170.0);
  EXPECT_EQ(P("CgvErectCutoff"), 0.0);
  Tick();
  EXPECT_EQ(P("CgvErectCutoff"), 1.0);
  // Only the drift moves the bank error now.
  const double bank = P("SORB_cgv1_error_kren");
  Tick();
  EXPECT_NEAR(P("SORB_cgv1_error_kren") - bank, 1.5e-4, 1e-12);
  // Exactly 15 counts as no turn: the counter falls back from 172 and erection resumes at 170.
  SetToken(70, 15.0);
  Tick();
  EXPECT_EQ(P("CgvErectCutoff"), 1.0);
  Tick();
  EXPECT_EQ(P("CgvTurnCounter"), 170.0);
  EXPECT_EQ(P("CgvErectCutoff"), 0.0);
}

TEST_F(Gyros, ComparatorDifferencesAtTheThresholdFlagNothing) {
  struct Case {
    double b1, p1;
    double failed1;
  } cases[] = {
      {7.0, 0.0, 0.0},   // bank exactly 7
      {0.0, 3.0, 0.0},   // pitch exactly 3
      {7.01, 0.0, 1.0},  // just above
      {0.0, -3.01, 1.0},
  };
  for (const auto& c : cases) {
    PowerBuses();
    SwitchesOn();
    Set("SORB_azs_bkk_pit", 1);
    host().SetPaused(true);  // no erection: the differences stay exact
    SetErrors(c.b1, c.p1, 0, 0, 0, 0);
    Tick(2);
    EXPECT_EQ(P("BkkPowered"), 1.0);
    EXPECT_EQ(P("Cgv1Failed"), c.failed1) << c.b1 << " " << c.p1;
    EXPECT_EQ(P("Cgv2Failed"), 0.0);
    EXPECT_EQ(P("Cgv3Failed"), 0.0);
    host().SetPaused(false);
    ASSERT_TRUE(Unload(kModule));
    ASSERT_TRUE(Load(kModule));
  }
}

TEST_F(Gyros, AFailedGyroIsLeftOutOfTheAverageUntilTheComparatorLosesPower) {
  PowerBuses();
  SwitchesOn();
  Set("SORB_azs_bkk_pit", 1);
  host().SetPaused(true);
  SetErrors(10.0, 1.0, 2.0, 1.0, 1.0, 1.0);
  Tick(2);
  ASSERT_EQ(P("Cgv1Failed"), 1.0);
  EXPECT_DOUBLE_EQ(P("AbsuAvgBank"), 1.5);
  EXPECT_DOUBLE_EQ(P("AbsuAvgPitch"), 1.0);
  // The flag stays when the gyro agrees again.
  SetErrors(2.0, 1.0, 2.0, 1.0, 1.0, 1.0);
  Tick(2);
  EXPECT_EQ(P("Cgv1Failed"), 1.0);
  // A test position clears it.
  Set("BkkTestSwitch", 0);
  Tick();
  EXPECT_EQ(P("Cgv1Failed"), 0.0);
  // The average of this update was taken before the comparator: all three from the next.
  Set("BkkTestSwitch", 1);
  Tick();
  EXPECT_EQ(P("Cgv1Failed"), 0.0);
  EXPECT_NEAR(P("AbsuAvgBank"), 5.0 / 3.0, 1e-12);
}

TEST_F(Gyros, AnEngagedChannelIsDroppedWithFewerThanTwoGyroSwitchesOn) {
  AutopilotReady();
  Set("SORB_azs_pkp_l", 1);
  Set("AP_KREN_ON", 1);
  Tick();
  EXPECT_EQ(P("AP_KREN_ON"), 0.0);
  EXPECT_EQ(P("AbsuBoosterLossSignal"), 1.0);
  EXPECT_EQ(Published("AP_KREN_ON"), 0.0);
  // Two switches on keep it.
  ASSERT_TRUE(Unload(kModule));
  ASSERT_TRUE(Load(kModule));
  AutopilotReady();
  Set("SORB_azs_pkp_l", 1);
  Set("SORB_azs_mgv_k", 1);
  Set("AP_TANG_ON", 1);
  Tick();
  EXPECT_EQ(P("AP_TANG_ON"), 1.0);
  EXPECT_EQ(P("AbsuBoosterLossSignal"), 0.0);
}

TEST_F(Gyros, ARestoredEngagedChannelIsDroppedWhenTheModelsRunAgain) {
  const std::string state = FlightPath("leg.flt") + frame::kStateFileSuffix;
  ASSERT_TRUE(frame::WriteStateFile(state, {{"SORB_ap_kren_on", 1}, {"SORB_azs_pkp_l", 1}}));
  ASSERT_TRUE(Unload(kModule));
  SetFlight("leg.flt");
  ASSERT_TRUE(Load(kModule));
  Tick(7);  // restored at the seventh tick; the models hold for a second
  ASSERT_EQ(Published("AP_KREN_ON"), 1.0);
  Tick(19);
  EXPECT_EQ(Published("AP_KREN_ON"), 0.0);
  EXPECT_EQ(P("SORB_azs_pkp_l"), 1.0);  // one gyro switch is not enough
}

TEST_F(Gyros, ARestoredErrorThatIsNotFiniteKeepsTheStartValue) {
  const std::string state = FlightPath("leg.flt") + frame::kStateFileSuffix;
  ASSERT_TRUE(frame::WriteStateFile(
      state, {{"SORB_cgv1_error_tang", 2.5},
              {"SORB_cgv2_error_kren", std::numeric_limits<double>::quiet_NaN()}}));
  ASSERT_TRUE(Unload(kModule));
  SetFlight("leg.flt");
  ASSERT_TRUE(Load(kModule));
  const double start = P("SORB_cgv2_error_kren");
  Tick(7);  // the seventh tick restores
  EXPECT_EQ(P("SORB_cgv1_error_tang"), 2.5);
  EXPECT_EQ(P("Cgv1PitchErrorOut"), 2.5);
  EXPECT_TRUE(std::isfinite(P("SORB_cgv2_error_kren")));
  EXPECT_EQ(P("Cgv2BankErrorOut"), P("SORB_cgv2_error_kren"));
  // Unpowered, the error kept its start value all along.
  EXPECT_EQ(P("SORB_cgv2_error_kren"), start);
}

}  // namespace
}  // namespace navcomplex
