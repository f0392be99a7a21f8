// Boosters, actuator channels, yaw damper and nose-wheel steering through the stand-in: the
// switches, the pressure band on the engineering module's published pressures, electrical power,
// the rudder key event with and without the roll channel, the steering angle and flag in the
// aircraft record, and the actuator loads.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/scripted_controllers.h"
#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr uint32_t kKeyRudder = 0x100A0;
constexpr double kDegreesPerRadian = 57.297469361769856;
constexpr char kJoyFile[] = "gauges\\vk730m_cfg\\joy\\joy.cfg";
constexpr char kPad[] = "Pad {12345678_ABCD_0123_0123456789ABCDEF}";

// A channel of the assignment file on an axis of the pad, passed through unshaped.
std::string Channel(int n, int axis) {
  const std::string k = std::to_string(n);
  return "AxesKanal_" + k + "=" + std::to_string(axis) + "\r\nZone0Kanal_" + k +
         "=0\r\nKoefKanal_" + k + "=1.00\r\nCenterKanal_" + k + "=0.00\r\nFilterKanal_" + k +
         "=0.00\r\nLinearKanal_" + k + "=1.00\r\nInvKanal_" + k + "=1\r\n";
}

class Boosters : public testbed::ModuleTest {
 protected:
  // Loaded by each test: with the pad when it steers.
  Boosters() : ModuleTest({}) {}
  void SetUp() override {
    ModuleTest::SetUp();
    if (!WithPad()) {
      ASSERT_TRUE(Load(kModule));
    }
  }
  virtual bool WithPad() const { return false; }

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  // Main DC power and bus 5 from the exchanger, read at the end of a tick for the next.
  void Power(bool on) {
    WriteSlot(109, on ? 1.0 : 0.0);
    WriteSlot(113, on ? 1.0 : 0.0);
  }
  void Switches(int b1, int b2, int b3) {
    Set("ABSU_BUST_1_KEY", b1);
    Set("ABSU_BUST_2_KEY", b2);
    Set("ABSU_BUST_3_KEY", b3);
  }
  // System 1's pressure as the engineering module publishes it; bound at the next tick and read
  // from the one after.
  void Pressure1(double value) {
    std::string error;
    if (!host().SetPublishedValue("HYDRO_SET_1_P", value)) {
      ASSERT_TRUE(host().PublishStandIn("HYDRO_SET_1_P", value, false, &error)) << error;
      Tick();
    }
    Tick(2);
  }
  // Rudder pedals (channel 3) and, when asked, the tiller (channel 12) on the pad's X and Y axes;
  // pushing an axis toward its minimum gives positive values.
  void LoadWithPad(bool tiller) {
    platform::ControllerGuid guid;
    ASSERT_TRUE(platform::ParseControllerGuid("{12345678-ABCD-0123-0123-456789ABCDEF}", &guid));
    host().Controllers().Add("Pad", guid, {platform::ScriptedAxis::kX, platform::ScriptedAxis::kY},
                             4, 0);
    WriteFile(kJoyFile, std::string("[") + kPad + "]\r\n" + Channel(3, 0) +
                            (tiller ? Channel(12, 1) : std::string()));
    ASSERT_TRUE(Load(kModule));
    Tick(3);  // the file is read, the pad acquired and polled
  }
  void Pedals(int32_t value) { host().Controllers().Device(0)->state.x = -value; }
  void Tiller(int32_t value) { host().Controllers().Device(0)->state.y = -value; }
  uint64_t Sent(uint32_t id, uint32_t value) { return host().KeySentCount(id, value); }
  std::optional<int32_t> RecordFlag() {
    int32_t v = 0;
    if (!host().AircraftRecordWord(0, 112, &v)) return std::nullopt;
    return v;
  }
};

TEST_F(Boosters, WithoutTheEngineeringModuleEveryBoosterFollowsItsSwitch) {
  Power(true);
  Switches(1, 0, 1);
  Tick(2);
  EXPECT_EQ(P("AbsuBooster1On"), 1.0);
  EXPECT_EQ(P("AbsuAnyBoosterOn"), 1.0);
  for (const char* axis : {"Elev", "Ail", "Rud"}) {
    const std::string a = std::string("Absu") + axis + "Booster";
    EXPECT_EQ(P(a + "1"), 1.0) << a;
    EXPECT_EQ(P(a + "2"), 0.0) << a;
    EXPECT_EQ(P(a + "3"), 1.0) << a;
  }
  // The actuator channels follow the engineering module's channel switches (1 until bound).
  for (const char* chan : {"AbsuPitchChan", "AbsuBankChan", "AbsuYawChan"}) {
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(P(chan + std::to_string(n)), 1.0) << chan << n;
  }
}

TEST_F(Boosters, TheSwitchCopiesAreTakenOnlyWithDcPower) {
  Power(true);
  Switches(1, 1, 1);
  Tick(2);
  Power(false);
  Tick();
  Switches(0, 0, 0);
  Tick(2);
  EXPECT_EQ(P("AbsuBooster2On"), 1.0);
  EXPECT_EQ(P("AbsuElevBooster2"), 1.0);
  Power(true);
  Tick(2);
  EXPECT_EQ(P("AbsuBooster2On"), 0.0);
  EXPECT_EQ(P("AbsuAnyBoosterOn"), 0.0);
  EXPECT_EQ(P("AbsuElevBooster2"), 0.0);
}

TEST_F(Boosters, PressuresAtTheBandEdgesChangeNothing) {
  Power(true);
  Switches(1, 1, 1);
  Pressure1(24.0);
  ASSERT_EQ(P("AbsuElevBooster1"), 1.0);  // 180 until the name was bound
  // In the band the boosters keep their state whatever the switch; the channels follow the
  // electrical state (powered here).
  Switches(0, 1, 1);
  Tick(2);
  struct Step {
    double pressure, booster, channel;
  } steps[] = {
      {24.0, 1, 1}, {2.4, 1, 1},   {2.39, 0, 0},  // below: boosters and channels drop
      {2.4, 0, 1},                                // the boosters stay off
      {24.0, 0, 1}, {24.01, 0, 1},  // above: the boosters follow the switch, which is off
  };
  for (const auto& s : steps) {
    Pressure1(s.pressure);
    EXPECT_EQ(P("AbsuHydState1"), s.pressure > 24.0 ? 2.0 : s.pressure < 2.4 ? 1.0 : 0.0);
    EXPECT_EQ(P("AbsuElevBooster1"), s.booster) << s.pressure;
    EXPECT_EQ(P("AbsuRudBooster1"), s.booster) << s.pressure;
    EXPECT_EQ(P("AbsuPitchChan1"), s.channel) << s.pressure;
    EXPECT_EQ(P("AbsuYawChan1"), s.channel) << s.pressure;
    // System 2 runs on its own pressure (180 until published).
    EXPECT_EQ(P("AbsuElevBooster2"), 1.0) << s.pressure;
  }
  Switches(1, 1, 1);
  Tick(2);
  EXPECT_EQ(P("AbsuElevBooster1"), 1.0);
}

TEST_F(Boosters, DcPowerOffAbovePressureKeepsTheChannelsAndInTheBandDropsThem) {
  Power(true);
  Switches(1, 1, 1);
  Tick(2);
  Power(false);
  Tick(2);
  EXPECT_EQ(P("AbsuActState1"), 2.0);
  EXPECT_EQ(P("AbsuBankChan1"), 1.0);
  Pressure1(10.0);
  EXPECT_EQ(P("AbsuActState1"), 1.0);
  EXPECT_EQ(P("AbsuBankChan1"), 0.0);
  EXPECT_EQ(P("AbsuAilBooster1"), 1.0);  // the boosters keep their state in the band
  EXPECT_EQ(P("AbsuBankChan2"), 1.0);
}

class BoostersSteering : public Boosters {
 protected:
  bool WithPad() const override { return true; }
};

TEST_F(BoostersSteering, TheTillerSteersTheNoseWheelInTheSmallRange) {
  LoadWithPad(true);
  Pedals(16384);
  Set("AZS_KOLESO", 1);
  Set("SORB_azs_koleso_on", 1);
  SetToken(60, 1.0);
  struct Case {
    int turbulence;
    double degrees;
  } cases[] = {{0, -11.34}, {1, -31.5}};
  for (const auto& c : cases) {
    Set("SORB_absu_pult_key_bolt", c.turbulence);
    Tick(2);
    EXPECT_NEAR(P("NoseWheelSteerAngle"), c.degrees, 0.01) << c.turbulence;
    EXPECT_NEAR(host().SteeringAngle(), c.degrees / kDegreesPerRadian, 1e-4);
    EXPECT_EQ(RecordFlag(), 1);
  }
  // The full range takes the tiller itself.
  Set("AZS_KOLESO", 0);
  Tiller(-8192);
  Tick();
  EXPECT_NEAR(P("NoseWheelSteerAngle"), 31.5, 1e-9);
  EXPECT_NEAR(P("AbsuRudderDemand"), 8192 * 0.002034666666666667, 1e-9);
  // Steering off: straight ahead, still on the ground.
  Set("SORB_azs_koleso_on", 0);
  Tick();
  EXPECT_EQ(P("NoseWheelSteerAngle"), 0.0);
  EXPECT_EQ(RecordFlag(), 1);
  // Airborne: straight ahead and the flag cleared.
  Set("SORB_azs_koleso_on", 1);
  SetToken(60, 0.0);
  Tick();
  EXPECT_EQ(P("NoseWheelSteerAngle"), 0.0);
  EXPECT_EQ(RecordFlag(), 0);
}

TEST_F(BoostersSteering, WithoutAnAircraftObjectNothingIsWritten) {
  LoadWithPad(true);
  Tiller(-16384);
  Set("SORB_azs_koleso_on", 1);
  SetToken(60, 1.0);
  Tick(2);
  ASSERT_NEAR(host().SteeringAngle(), 63.0 / kDegreesPerRadian, 1e-9);
  host().SetAircraftPresent(false);
  Tiller(0);
  Tick(2);
  EXPECT_EQ(P("NoseWheelSteerAngle"), 0.0);
  host().SetAircraftPresent(true);
  EXPECT_NEAR(host().SteeringAngle(), 63.0 / kDegreesPerRadian, 1e-9);
  EXPECT_EQ(RecordFlag(), 1);  // left as it was written last
}

TEST_F(BoostersSteering, WithoutATillerThePedalsSteerThroughTheRudderKey) {
  LoadWithPad(false);
  Power(true);
  Switches(1, 1, 1);
  Pedals(16384);
  Set("SORB_azs_koleso_on", 1);
  Set("AZS_KOLESO", 1);
  SetToken(60, 1.0);
  Tick(2);
  // The pedals go out first unscaled (the rudder), then scaled for the nose wheel.
  EXPECT_GE(Sent(kKeyRudder, 16384), 1u);
  EXPECT_GE(Sent(kKeyRudder, static_cast<uint32_t>(static_cast<int32_t>(16384 * 0.18))), 1u);
  EXPECT_EQ(RecordFlag(), 0);
}

TEST_F(BoostersSteering, WithTheRollChannelEngagedTheDamperAloneMovesTheRudder) {
  LoadWithPad(false);
  Power(true);
  Switches(1, 1, 1);
  Set("SORB_azs_pkp_l", 1);  // two gyros, so the channel stays engaged
  Set("SORB_azs_pkp_p", 1);
  Tick(2);
  Set("SORB_absu_dempf_rp", 1);
  Set("SORB_absu_pult_key_kren", 1);  // the autopilot powered with its roll channel switch on
  Set("AbsuPowered", 1);
  Set("AP_KREN_ON", 1);
  Pedals(5000);  // pressed: not sent
  SetToken(69, 1.0);
  Tick();
  ASSERT_EQ(P("AbsuYawDamperActive"), 1.0);
  const double cmd = P("AbsuRudderCmd");
  EXPECT_LT(cmd, -300.0);  // -300 from the input and more from its rate
  EXPECT_EQ(LastKey(kKeyRudder),
            std::optional<uint32_t>(static_cast<uint32_t>(static_cast<int32_t>(cmd))));
  EXPECT_NEAR(P("HYDRO_RP_RUDDER_1"), std::fabs(cmd) * 0.006104, 1e-9);
  EXPECT_EQ(Sent(kKeyRudder, 5000), 0u);
  // No yaw channel: the rudder is held at 0.
  host().PublishStandIn("HYDRO_RA56_YAW1", 0, true, nullptr);
  host().PublishStandIn("HYDRO_RA56_YAW2", 0, true, nullptr);
  host().PublishStandIn("HYDRO_RA56_YAW3", 0, true, nullptr);
  Tick(3);
  EXPECT_EQ(P("AbsuYawChan1"), 0.0);
  EXPECT_EQ(LastKey(kKeyRudder), std::optional<uint32_t>(0u));
  // The damper switched off with the channel: a 0 as it falls, and the pedals, now at rest.
  const uint64_t zeros = Sent(kKeyRudder, 0);
  Set("AP_KREN_ON", 0);
  Set("SORB_absu_dempf_rp", 0);
  Pedals(0);
  Tick();
  EXPECT_EQ(Sent(kKeyRudder, 0), zeros + 2);
}

TEST_F(BoostersSteering, WithTheRollChannelOffThePedalsAndTheDamperAddUpToTheAxisLimit) {
  LoadWithPad(false);
  Power(true);
  Switches(1, 0, 0);
  Tick(2);
  Set("SORB_absu_dempf_rp", 1);
  Set("AbsuHeight614", 100.0);  // in the air: the damper works without the roll channel
  SetToken(69, -50.0);          // the damper's full command the other way
  Pedals(16000);
  Tick();
  EXPECT_DOUBLE_EQ(P("AbsuRudderCmd"), 20 * 163.84);
  EXPECT_EQ(LastKey(kKeyRudder), std::optional<uint32_t>(16384u));
  // Full deflection loads system 1's rudder booster with about 100, the others with none.
  EXPECT_NEAR(P("HYDRO_RP_RUDDER_1"), 100.0, 0.01);
  EXPECT_EQ(P("HYDRO_RP_RUDDER_2"), 0.0);
  EXPECT_EQ(Published("HYDRO_RP_RUDDER_1"), P("HYDRO_RP_RUDDER_1"));
  // Damper off: the pedals alone.
  Set("AbsuHeight614", 0.0);
  Tick();
  EXPECT_EQ(LastKey(kKeyRudder), std::optional<uint32_t>(16000u));
}

}  // namespace
}  // namespace navcomplex
