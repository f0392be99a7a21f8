// The master update's own models through the stand-in: the restore hold, the simulator's
// electrical mirror, the start-air pressure, the take-off-run warning, the weather with the runway
// friction, the panel lighting and the blink and low-pressure factors.
#include <gtest/gtest.h>

#include <cmath>

#include "engsystems_test.h"

namespace engsystems {
namespace {

using Field = simhost::Host::AircraftField;
using EngsystemsSounds = EngsystemsTestLoadedLater;

constexpr double kKmhPerFootPerSecond = 3.6 * 0.3048;

TEST_F(EngsystemsTest, RestoreHoldLastsThirtySecondsOnce) {
  PassStartup();
  SetToken(604, 1000.0);
  SetP("StateRestored", 1);
  Tick();
  EXPECT_EQ(P("RestoreHoldRunning"), 1);
  const double start = P("RestoreHoldStart");
  EXPECT_NEAR(start, 1000.0 + 1.0 / 18.0, 1e-9);
  SetToken(604, start + 29.0);
  Tick();
  EXPECT_EQ(P("RestoreHoldRunning"), 1);
  SetToken(604, start + 29.9);
  Tick();  // 29.96 s
  EXPECT_EQ(P("RestoreHoldRunning"), 1);
  Tick();  // 30.01 s
  EXPECT_EQ(P("RestoreHoldRunning"), 0);
  EXPECT_EQ(P("RestoreHoldDone"), 1);
  // A second restore does not hold again.
  SetP("StateRestored", 1);
  Tick(5);
  EXPECT_EQ(P("RestoreHoldRunning"), 0);
}

TEST_F(EngsystemsTest, TheSimulatorsBatterySwitchFollowsDcPower) {
  constexpr uint32_t kToggle = 0x102C1;
  PassStartup();
  Tick();
  EXPECT_EQ(KeyCount(kToggle), 0u);
  Battery1(true);
  Tick();
  EXPECT_EQ(KeyCount(kToggle), 1u);
  EXPECT_EQ(Token(364), 1.0);  // the simulator's switch toggled
  Tick(5);
  EXPECT_EQ(KeyCount(kToggle), 1u);
  Battery1(false);
  Tick();
  EXPECT_EQ(KeyCount(kToggle), 2u);
  EXPECT_EQ(Token(364), 0.0);
}

TEST_F(EngsystemsTest, TheSimulatorsBusPowerFollowsDcPowerAt17Volts) {
  constexpr uint32_t kBus = 0x102F5;
  const struct {
    int32_t power;
    double volts;
    bool sent;
    uint32_t value;
  } cases[] = {
      {0, 17.0, true, 0},
      {0, 16.9, false, 0},
      {1, 17.0, false, 0},
      {1, 16.9, true, 1},
  };
  PassStartup();
  for (const auto& c : cases) {
    Battery1(c.power != 0);
    SetToken(364, c.power);
    SetToken(755, c.volts);
    const uint64_t before = KeyCount(kBus);
    Tick();
    EXPECT_EQ(KeyCount(kBus), before + (c.sent ? 1 : 0)) << c.power << " " << c.volts;
    if (c.sent) {
      EXPECT_EQ(LastKey(kBus), c.value);
    }
  }
}

TEST_F(EngsystemsTest, StartAirPressureClimbsAnEighteenthATick) {
  SetToken(341, 10.0);
  PassStartup();
  // The start panel's cover opened (right click) and its master switch on.
  ASSERT_TRUE(OpenGauge("Vk730M_StartEng"));
  Click("Vk730M_StartEng", Area(10), simhost::MouseEvent::kRight);
  Click("Vk730M_StartEng", Area(2));
  ASSERT_EQ(P("bEngineStartMasterSwitch"), 1);
  Tick(5);
  EXPECT_EQ(P("StartAirPressure"), 0.0);  // no air source
  BleedAir(1, 60.0);  // 30
  Tick(61);
  const double target = 10.0 * -0.03666666666666665 + 3.8;  // about 3.43
  EXPECT_LT(P("StartAirPressure"), target - 0.01);
  Tick();
  EXPECT_NEAR(P("StartAirPressure"), target, 1e-6);
  // The engine being started below 43 % N2 takes 0.6 of it: a start that runs on DC power with
  // its starter turning.
  Battery1(true);
  SetP("EngineStartRunning", 1);
  SetP("EngineStartEngine", 2);
  SendKey(0x102FD);
  SetToken(646, 42.9);
  Tick(20);
  EXPECT_NEAR(P("StartAirPressure"), target - 0.6, 1e-6);
  BleedAir(1, 59.9);  // 0
  BleedAir(3, 60.0);
  Tick(100);
  EXPECT_NEAR(P("StartAirPressure"), target - 0.6, 1e-6);
  BleedAir(3, 59.9);
  Tick(100);
  EXPECT_EQ(P("StartAirPressure"), 0.0);
}

// On the take-off run every engine without fuel feed enters the warning on the same tick; the
// loudspeaker (its switch on in the navigation complex, slot 65) plays once while they share one
// countdown, and the countdown stops at 0 however long the run lasts.
TEST_F(EngsystemsSounds, TakeoffRunWarningSoundsOnceAndItsCountdownStopsAtZero) {
  WriteWave("dinamik_pr.wav", 2.0);
  ASSERT_TRUE(Load("engsystems"));
  ASSERT_EQ(WriteSlot(65, 1.0), true);
  SetToken(60, 1.0);
  PassStartup();
  Tick();  // standing still; the exchange takes the loudspeaker switch at the end of the tick
  SetToken(61, 50.0 / 1.852);
  Tick();
  EXPECT_EQ(SoundPlaying("dinamik_pr.wav"), 1);
  EXPECT_EQ(P("TakeoffWarnCount"), 27);
  for (const char* state : {"TakeoffWarnState1", "TakeoffWarnState2", "TakeoffWarnState3"}) {
    EXPECT_EQ(P(state), 1) << state;
  }
  // Three engines count the one countdown down three a tick.
  Tick(8);
  EXPECT_EQ(SoundPlaying("dinamik_pr.wav"), 1);
  Tick();
  EXPECT_EQ(SoundPlaying("dinamik_pr.wav"), 0);
  EXPECT_EQ(P("TakeoffWarnCount"), 0);
  EXPECT_EQ(P("TakeoffWarnState3"), 2);
  Tick(2000);
  EXPECT_EQ(P("TakeoffWarnCount"), 0);
  EXPECT_EQ(SoundPlaying("dinamik_pr.wav"), 0);
  EXPECT_EQ(host().SoundsPlaying(), 0);
}

// With the loudspeaker switch off the warning runs its countdown silently.
TEST_F(EngsystemsSounds, TakeoffRunWarningIsSilentWithTheLoudspeakerSwitchOff) {
  WriteWave("dinamik_pr.wav", 2.0);
  ASSERT_TRUE(Load("engsystems"));
  SetToken(60, 1.0);
  SetToken(61, 50.0 / 1.852);
  PassStartup();
  Tick(2);
  EXPECT_EQ(P("TakeoffWarnState1"), 1);
  EXPECT_EQ(SoundPlaying("dinamik_pr.wav"), 0);
  EXPECT_EQ(P("SpeakerRequest"), 0);
}

TEST_F(EngsystemsTest, TakeoffRunWarningNeedsTheGroundAndItsSpeedBand) {
  const struct {
    double onGround, knots;
    bool warns;
  } cases[] = {{1.0, 30.0 / 1.852, false},
               {1.0, 30.1 / 1.852, true},
               {1.0, 149.9 / 1.852, true},
               {1.0, 150.0 / 1.852, false},
               {0.0, 100.0 / 1.852, false}};
  for (const auto& c : cases) {
    // A fresh module for each case, as the simulator loads it.
    ASSERT_TRUE(Unload("engsystems"));
    ASSERT_TRUE(Load("engsystems"));
    SetToken(60, c.onGround);
    SetToken(61, c.knots);
    PassStartup();
    Tick();
    EXPECT_EQ(P("TakeoffWarnState1"), c.warns ? 1 : 0) << c.onGround << " " << c.knots;
  }
}

TEST_F(EngsystemsTest, WeatherIsSampledEvery361TicksBelowTheAircraft) {
  host().SetWeather({1013.0, -3.0, -5.0, 2, 2});  // snow of intensity 2
  SetToken(2, 256.0 * 100.0);
  SetToken(71, 5000.0);
  PassStartup();
  Tick(360);
  EXPECT_EQ(P("WeatherTemperature"), 15);
  EXPECT_EQ(P("WeatherDewPoint"), 14);
  EXPECT_EQ(P("WeatherPressureMmHg"), 0.0);
  Tick();
  EXPECT_EQ(P("WeatherTemperature"), -3);
  EXPECT_EQ(P("WeatherTemperatureFloat"), -3.0);
  EXPECT_EQ(P("WeatherDewPoint"), -5);
  EXPECT_NEAR(P("WeatherPressureMmHg"), 760.0, 1e-3);
  EXPECT_EQ(P("PrecipitationSnow"), 1);
  EXPECT_EQ(P("PrecipitationIntensity"), 3);
  EXPECT_EQ(P("SurfaceFrictionPercent"), 35);
  EXPECT_EQ(P("Icing"), 1);
  sdk::WeatherPosition asked{};
  ASSERT_TRUE(host().LastWeatherPosition(&asked));
  EXPECT_EQ(asked.latitude, int64_t{5000} << 32);
  EXPECT_EQ(asked.altitude, int64_t{100} << 32);
  // Without a record everything stays; the next sample is 361 ticks later.
  host().ClearWeather();
  Tick(361);
  EXPECT_EQ(P("WeatherTemperature"), -3);
  host().SetWeather({1013.0, 20.0, 5.0, 0, 0});
  Tick(360);
  EXPECT_EQ(P("WeatherTemperature"), -3);
  Tick();
  EXPECT_EQ(P("WeatherTemperature"), 20);
  EXPECT_EQ(P("PrecipitationSnow"), 0);
  EXPECT_EQ(P("PrecipitationIntensity"), 0);
}

TEST_F(EngsystemsTest, RunwayFrictionGoesIntoTheAircraftRecordBySpeed) {
  // Dry at 15 deg C (the values before any sample): a surface factor of 0.3.
  const struct {
    double kmh, friction;
  } cases[] = {{0.0, 0.43}, {25.0, 0.41}, {50.0, 0.35}, {100.0, 0.38}, {200.0, 0.3}};
  PassStartup();
  for (const auto& c : cases) {
    SetToken(551, c.kmh / kKmhPerFootPerSecond);
    Tick();
    EXPECT_NEAR(AircraftValue(Field::kFriction, 0), c.friction, 1e-6) << c.kmh;
    EXPECT_NEAR(P("RunwayFriction"), c.friction, 1e-6) << c.kmh;
  }
  // Above 7000 m (averaged) nothing is evaluated or written.
  SetToken(551, 0.0);
  SetToken(73, 7000.0);
  Tick(54);
  host().SetUserAircraftValue(Field::kFriction, 0, 0.9);
  Tick();
  EXPECT_NEAR(AircraftValue(Field::kFriction, 0), 0.9, 1e-6);
}

TEST_F(EngsystemsTest, WithoutTheAircraftObjectFrictionIsNotWritten) {
  host().SetAircraftPresent(false);
  PassStartup();
  Tick(3);
  EXPECT_NEAR(P("RunwayFriction"), 0.43, 1e-6);
  EXPECT_EQ(AircraftValue(Field::kFriction, 0), 0.0);
}

TEST_F(EngsystemsTest, PanelLightingFollowsItsSwitchesWithDcPower) {
  PassStartup();
  ASSERT_TRUE(OpenGauge("Podsvet_Pan"));
  ASSERT_TRUE(OpenGauge("Podsvet_Gau"));
  Click("Podsvet_Pan", Area(0));  // flood lights on
  Click("Podsvet_Gau", Area(0));  // gauge lights on
  Tick();
  EXPECT_EQ(P("LightSwitchFlood"), 1);
  EXPECT_EQ(P("LightSwitchGauge"), 1);
  EXPECT_EQ(P("QV_PANEL_LIGHT"), 0);  // no DC power
  EXPECT_EQ(KeyCount(0x10208), 0u);
  Battery1(true);
  Tick();
  EXPECT_EQ(P("QV_PANEL_LIGHT"), 1);
  EXPECT_EQ(P("QV_GAUGE_LIGHT"), 1);
  EXPECT_EQ(Published("QV_PANEL_LIGHT"), 1.0);
  EXPECT_EQ(P("PanelLightChanged"), 1);
  EXPECT_EQ(KeyCount(0x10208), 1u);
  EXPECT_EQ(Slot(103), 3.0);
  Tick();
  EXPECT_EQ(P("PanelLightChanged"), 0);
  EXPECT_EQ(KeyCount(0x10208), 1u);  // the simulator's lights are on now
  Click("Podsvet_Pan", Area(0));
  Tick();
  EXPECT_EQ(Slot(103), 1.0);
  Click("Podsvet_Gau", Area(0));
  Tick();
  EXPECT_EQ(KeyCount(0x10209), 1u);
  EXPECT_EQ(Token(10), 0.0);
}

TEST_F(EngsystemsTest, BlinkAndLowPressureFactors) {
  PassStartup();
  Tick(8);
  EXPECT_EQ(P("Blink9"), 0);
  Tick();
  EXPECT_EQ(P("Blink9"), 1);
  Tick();
  EXPECT_EQ(P("Blink10"), 1);
  EXPECT_NEAR(P("HydraulicLowPressureFactor"), 1.7 * 1.7 * 1.7, 1e-12);
  SetP("mfHS1P", 50.0);
  SetP("mfHS2P", 210.0);
  Tick();
  EXPECT_EQ(Published("HYDRO_SET_1_P"), 50.0);
  EXPECT_NEAR(P("HydraulicLowPressureFactor"), 1.7, 1e-12);
}

}  // namespace
}  // namespace engsystems
