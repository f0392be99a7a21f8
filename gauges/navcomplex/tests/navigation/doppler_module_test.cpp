// The Doppler, the air data and the speed indicator through the stand-in: the Doppler's modes and
// its one-tick-late failure state, its published values, the true airspeed and the air-data test,
// the speed indicator's needle, the switch gauges and the state kept with a flight.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "frame/save_load.h"
#include "frame/state_file.h"
#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr double kKmhPerFps = 1.09728;

class NavcomplexDoppler : public testbed::ModuleTest {
 protected:
  NavcomplexDoppler() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }

  // Main DC power and the instrument bus from the first tick on.
  void PowerUp() {
    WriteSlot(109, 1.0);
    WriteSlot(113, 1.0);
    Set("InDcPower", 1);
    Set("InBus5Powered", 1);
  }
  // The aircraft's velocity: over the ground north and east (km/h), and along the body (km/h)
  // for the signal detection.
  void Fly(double north, double east, double body) {
    SetToken(554, north / kKmhPerFps);
    SetToken(555, east / kKmhPerFps);
    SetToken(551, body / kKmhPerFps);
  }
};

TEST_F(NavcomplexDoppler, TestModeGivesSevenHundredTenWithNoDrift) {
  PowerUp();
  Tick();
  // Switched off it delivers nothing: failed from the next tick.
  Tick();
  EXPECT_EQ(P("DissFailed"), 1.0);
  EXPECT_EQ(P("DissGroundSpeed"), 0.0);
  EXPECT_EQ(P("DissTestMode"), 1.0);  // the mode switch stands at test

  Set("SORB_diss_azs_vkl", 1);
  Tick();
  EXPECT_EQ(P("DissGroundSpeed"), 710.0);
  EXPECT_EQ(P("DissDriftAngle"), 0.0);
  EXPECT_EQ(P("DissFailed"), 1.0);  // the failure state reaches it a tick late
  Tick();
  EXPECT_EQ(P("DissFailed"), 0.0);
  EXPECT_EQ(Published("PP_DISS_PAM"), 1.0);  // as it stood at the start of the tick
  Tick();
  EXPECT_EQ(Published("PP_DISS_PAM"), 0.0);
}

TEST_F(NavcomplexDoppler, MemoryModeFailsFromTheNextTickAndHoldsTheOutputs) {
  PowerUp();
  Set("SORB_diss_azs_vkl", 1);
  Tick(2);
  ASSERT_EQ(P("DissGroundSpeed"), 710.0);
  Set("SORB_diss_azs_rezim", 1);
  Fly(500.0, 0.0, 500.0);
  Tick();
  EXPECT_EQ(P("DissFailed"), 0.0);
  EXPECT_EQ(P("DissTestMode"), 0.0);
  Tick();
  EXPECT_EQ(P("DissFailed"), 1.0);
  Tick(3);
  EXPECT_EQ(P("DissGroundSpeed"), 710.0);
  EXPECT_EQ(P("DissMeasuredSpeed"), 500.0);  // it still measures
}

TEST_F(NavcomplexDoppler, WorkModeDeliversOnlyAboveOneHundredEightyKilometresAnHour) {
  const struct {
    double speed;
    double failed;
  } cases[] = {{150.0, 1.0}, {179.9, 1.0}, {180.1, 0.0}, {250.0, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    PowerUp();
    Set("SORB_diss_azs_vkl", 1);
    Set("SORB_diss_azs_rezim", 2);
    Fly(c.speed, 0.0, c.speed);
    Tick(3);
    EXPECT_EQ(P("DissFailed"), c.failed);
    // A delivering Doppler passes its speed on from the tick after DissFailed became 0.
    EXPECT_NEAR(P("DissGroundSpeed"), c.failed == 0.0 ? c.speed : 0.0, 1e-9);
  }
}

TEST_F(NavcomplexDoppler, TheDriftComesFromTheVelocityQuadrant) {
  PowerUp();
  Set("SORB_diss_azs_vkl", 1);
  Set("SORB_diss_azs_rezim", 2);
  SetToken(86, 70.0);
  Fly(0.0, 300.0, 300.0);  // east at 300 km/h: track 90 (in degrees of 57.29578 a radian)
  Tick(3);
  EXPECT_NEAR(P("DissMeasuredDrift"), 20.0, 1e-5);
  EXPECT_NEAR(P("DissDriftAngle"), 20.0, 1e-5);
  EXPECT_NEAR(P("DissGroundSpeed"), 300.0, 1e-9);
  // South-west at 400 km/h with a heading of 200: track 225, drift 25.
  Fly(-400.0 / std::sqrt(2.0), -400.0 / std::sqrt(2.0), 400.0);
  SetToken(86, 200.0);
  Tick(2);
  EXPECT_NEAR(P("DissDriftAngle"), 25.0, 1e-4);
  // At 180 km/h or less the drift keeps its last value.
  Fly(100.0, 0.0, 100.0);
  Tick();
  EXPECT_NEAR(P("DissMeasuredDrift"), 25.0, 1e-4);
}

TEST_F(NavcomplexDoppler, ItsPublishedValuesAreThoseOfTheTicksStart) {
  PowerUp();
  Set("SORB_diss_azs_vkl", 1);
  Set("SORB_diss_azs_rezim", 2);
  SetToken(86, 350.0);
  Fly(0.0, 300.0, 300.0);
  Tick();
  EXPECT_EQ(Published("PP_DISS_SKOR"), 0.0);
  EXPECT_EQ(Published("PP_DISS_SNOS"), 0.0);
  Tick();
  EXPECT_NEAR(*Published("PP_DISS_SKOR"), 300.0, 1e-9);
  EXPECT_NEAR(*Published("PP_DISS_SNOS"), 100.0, 1e-5);
  EXPECT_EQ(Published("PP_DISS_PAM"), 0.0);  // DissFailed at the tick's start
  EXPECT_EQ(P("DissFailed"), 1.0);
  Tick();
  EXPECT_EQ(Published("PP_DISS_PAM"), 1.0);
}

TEST_F(NavcomplexDoppler, TrueAirspeedAtMachPointEightAndMinusFifty) {
  PowerUp();
  Set("SORB_svs_azs_vkl", 1);
  SetToken(64, 0.8 * 65536.0 / 3.2);
  SetToken(341, -50.0);
  Tick();
  EXPECT_DOUBLE_EQ(P("SvsOutput2"), 0.8);
  EXPECT_EQ(P("SvsTrueAirspeed"), 0.0);  // the computed airspeed reaches it a tick late
  Tick();
  EXPECT_NEAR(P("SvsTrueAirspeed"), 860.44, 0.005);
  // Unpowered it keeps its last airspeed; the Mach number still follows.
  Set("SORB_svs_azs_vkl", 0);
  SetToken(64, 0.5 * 65536.0 / 3.2);
  Tick(2);
  EXPECT_EQ(P("SvsPowered"), 0.0);
  EXPECT_NEAR(P("SvsTrueAirspeed"), 860.44, 0.005);
  EXPECT_DOUBLE_EQ(P("SvsOutput2"), 0.5);
}

TEST_F(NavcomplexDoppler, TheAirDataTestLastsWhileHeldAndSixteenTicksAfter) {
  PowerUp();
  Set("SORB_svs_azs_vkl", 1);
  ASSERT_TRUE(OpenGauge("SVS_Control"));
  Tick();
  EXPECT_EQ(Element("SVS_Control", 1).value, -1.0);
  // Held for three ticks: the press, then repeats.
  Click("SVS_Control", Area(0), simhost::MouseEvent::kLeft);
  for (int i = 0; i < 3; ++i) {
    Tick();
    EXPECT_EQ(P("SvsTrueAirspeed"), 900.0);
    EXPECT_EQ(P("SvsTestMode"), 1.0);
    Click("SVS_Control", Area(0), simhost::MouseEvent::kRepeat);
  }
  EXPECT_EQ(Element("SVS_Control", 1).value, 0.0);
  // After the last repeat the button stays in for the 16 ticks of its timer; the airspeed takes
  // the button of the tick before.
  int shown = 0;
  for (;;) {
    Tick();
    if (P("SvsTestButton") != 1.0) break;
    ++shown;
    ASSERT_LT(shown, 40);
  }
  EXPECT_EQ(shown, 16);
  EXPECT_EQ(Element("SVS_Control", 1).value, -1.0);
  EXPECT_EQ(P("SvsTrueAirspeed"), 900.0);
  Tick();
  EXPECT_EQ(P("SvsTrueAirspeed"), 0.0);
  EXPECT_EQ(P("SvsTestMode"), 0.0);
}

TEST_F(NavcomplexDoppler, TheSpeedIndicatorFreezesWhileItsSourceDoesNotDeliver) {
  PowerUp();
  Set("SORB_diss_azs_vkl", 1);
  Set("SORB_diss_azs_rezim", 2);
  Fly(300.0, 0.0, 300.0);
  ASSERT_TRUE(OpenGauge("USVP"));
  Tick(3);
  EXPECT_NEAR(Element("USVP", 2).value, 300.0 * 0.36 - 90.0, 1e-9);
  EXPECT_EQ(Tooltip("USVP", Area(0)), "USVP Mode (Groundspeed)");
  // In memory the needle stays where it is, whatever the copy says.
  Click("AZS_DISS_REZIM", Area(1));
  Tick(2);
  ASSERT_EQ(P("DissFailed"), 1.0);
  Set("DissGroundSpeed", 500.0);
  Tick();
  EXPECT_EQ(P("UsvpGroundSpeed"), 500.0);
  EXPECT_NEAR(Element("USVP", 2).value, 18.0, 1e-9);
  // Switched to test it shows 710 km/h.
  Click("AZS_DISS_REZIM", Area(2));
  Tick();
  EXPECT_NEAR(Element("USVP", 2).value, 165.6, 1e-9);

  // In true-airspeed mode it follows the air data while that is powered.
  Click("USVP", Area(0));
  EXPECT_EQ(Tooltip("USVP", Area(0)), "USVP Mode (TAS)");
  EXPECT_EQ(Element("USVP", 1).value, 1.0);  // the mode lamp
  Set("SvsTrueAirspeed", 800.0);
  Tick();
  EXPECT_NEAR(Element("USVP", 2).value, 165.6, 1e-9);  // the air data is off
  Set("SORB_svs_azs_vkl", 1);
  SetToken(64, 0.8 * 65536.0 / 3.2);
  SetToken(341, -50.0);
  Tick(2);
  EXPECT_NEAR(Element("USVP", 2).value, P("SvsTrueAirspeed") * 0.36 - 90.0, 1e-9);
  EXPECT_NEAR(Element("USVP", 2).value, 860.44 * 0.36 - 90.0, 0.01);
}

TEST_F(NavcomplexDoppler, TheSwitchGaugesSetTheirSwitches) {
  EXPECT_EQ(Tooltip("AZS_DISS_PIT", Area(0)), "DISS system Power");
  const struct {
    const char* gauge;
    const char* variable;
    double onFrame;
  } toggles[] = {
      {"AZS_DISS_PIT", "SORB_diss_azs_vkl", 2.0},
      {"AZS_DISS_SUSHA", "SORB_diss_suscha_vkl", 2.0},
      {"AZS_SVS_PIT", "SORB_svs_azs_vkl", 1.0},
      {"AZS_SVS_Obogr", "SORB_svs_azs_obogr", 1.0},
  };
  for (const auto& t : toggles) {
    SCOPED_TRACE(t.gauge);
    EXPECT_EQ(Element(t.gauge, 1).value, 0.0);
    Click(t.gauge, Area(0));
    EXPECT_EQ(P(t.variable), 1.0);
    EXPECT_EQ(Element(t.gauge, 1).value, t.onFrame);
    Click(t.gauge, Area(0), simhost::MouseEvent::kRight);  // a left click only
    EXPECT_EQ(P(t.variable), 1.0);
    Click(t.gauge, Area(0));
    EXPECT_EQ(P(t.variable), 0.0);
  }
  // The mode switch's areas from the top: work, memory, test.
  const double modes[] = {2.0, 1.0, 0.0};
  for (int area = 0; area < 3; ++area) {
    Click("AZS_DISS_REZIM", Area(area));
    EXPECT_EQ(P("SORB_diss_azs_rezim"), modes[area]);
    EXPECT_EQ(Element("AZS_DISS_REZIM", 1).value, modes[area]);
  }
}

TEST_F(NavcomplexDoppler, ItsSwitchesAreSavedAndRestoredWithTheFlight) {
  const std::map<std::string, double> state = {
      {"SORB_diss_azs_vkl", 1}, {"SORB_diss_suscha_vkl", 1}, {"SORB_diss_azs_rezim", 2},
      {"SORB_svs_azs_vkl", 1},  {"SORB_svs_azs_obogr", 1},   {"SORB_usvp_rezim", 1},
  };
  SetFlight("leg.flt");
  Tick(7);
  for (const auto& [name, value] : state) Set(name, value);
  SaveFlight("leg.flt");
  const std::string file = FlightPath("leg.flt") + frame::kStateFileSuffix;
  frame::StateValues saved;
  ASSERT_TRUE(frame::ReadStateFile(file, saved));
  for (const auto& [name, value] : state) EXPECT_EQ(saved[name], value) << name;

  Unload(kModule);
  Load(kModule);
  Tick(7);
  for (const auto& [name, value] : state) EXPECT_EQ(P(name), value) << name;

  // A mode that is none of the switch's three positions is not restored: the module keeps the
  // mode it has without the key.
  saved.erase("SORB_diss_azs_rezim");
  ASSERT_TRUE(frame::WriteStateFile(file, saved));
  Unload(kModule);
  Load(kModule);
  Tick(7);
  const double own = P("SORB_diss_azs_rezim");
  for (double mode : {257.0, 257.9, 3.0, -1.0}) {
    saved["SORB_diss_azs_rezim"] = mode;
    ASSERT_TRUE(frame::WriteStateFile(file, saved));
    Unload(kModule);
    Load(kModule);
    Tick(7);
    EXPECT_EQ(P("SORB_diss_azs_rezim"), own) << mode;
  }
}

}  // namespace
}  // namespace navcomplex
