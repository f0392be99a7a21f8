// The fire protection panel through the stand-in: its gauges open, with DC power and the master
// switch on, so that its pre-update work and its queue lamps run with each frame.
#include <gtest/gtest.h>

#include "engsystems_test.h"

namespace engsystems {
namespace {

using simhost::MouseEvent;

class FirePanel : public EngsystemsTestLoadedLater {
 protected:
  void SetUp() override {
    EngsystemsTestLoadedLater::SetUp();
    // The clicks end within a tick, so each check sees only the latest.
    WriteWave("SIRENA.WAV", 2.0);
    for (const char* wave : {"Tumb_fix.wav", "Kolp.wav", "Galetn.wav"}) WriteWave(wave, 0.03);
    ASSERT_TRUE(Load("engsystems"));
    ASSERT_EQ(WriteSlot(64, 1.0), true);  // the navigation complex's siren switch
    PassStartup();
    Battery1(true);
    Tick();
    ASSERT_EQ(P("MainDcPower"), 1);
    for (const char* gauge :
         {"fire_power_sw", "fire_tablo_fire", "fire_queue_I_lamp", "fire_queue_II_lamp",
          "fire_queue_III_lamp", "fire_motogondola_2", "fire_VSU", "fire_cargo_space_1",
          "fire_cargo_space_2", "fire_LampNGaz"}) {
      ASSERT_TRUE(OpenGauge(gauge)) << gauge;
    }
    Click("fire_power_sw", Area(0));
    Tick();
    ASSERT_EQ(P("FirePowered"), 1);
  }
  uint32_t Flags(const std::string& gauge, int index) {
    uint32_t flags = 0;
    std::string error;
    EXPECT_TRUE(host().ElementFlags(gauge, index, &flags, &error)) << error;
    return flags;
  }
};

TEST_F(FirePanel, ABottleLightsItsLampTheBoardAndTheSirenAndFiresQueueI) {
  Click("fire_motogondola_2", Area(0));
  EXPECT_EQ(P("BottleButton[2]"), 1);
  EXPECT_EQ(P("QueueFired[0]"), 1);
  Tick();
  EXPECT_EQ(Flags("fire_tablo_fire", 0), 7u);
  EXPECT_EQ(Element("fire_motogondola_2", 0).value, 1.0);
  EXPECT_EQ(Element("fire_VSU", 0).value, 0.0);
  EXPECT_EQ(P("FireSirenBottleRequest"), 1);
  EXPECT_EQ(SoundPlaying("SIRENA.WAV"), 1);
  // The lamp of queue I: its 90th frame after the press lights it; done from the next.
  Tick(88);
  EXPECT_EQ(Flags("fire_queue_I_lamp", 0), 3u);
  Tick();
  EXPECT_EQ(Flags("fire_queue_I_lamp", 0), 7u);
  EXPECT_EQ(P("QueueDone[0]"), 0);
  Tick();
  EXPECT_EQ(P("QueueDone[0]"), 1);
}

TEST_F(FirePanel, QueueIIWaitsForQueueIsDelay) {
  Click("fire_VSU", Area(0));
  Tick(10);
  Click("fire_queue_II", Area(0));
  EXPECT_EQ(P("QueueFired[1]"), 0);
  // Another bottle restarts queue I's delay.
  Click("fire_motogondola_1", Area(0));
  EXPECT_EQ(P("QueueDelay[0]"), 90);
  Tick(90);
  Click("fire_queue_III", Area(0));
  EXPECT_EQ(P("QueueFired[2]"), 0);  // queue II has not fired
  Click("fire_queue_II", Area(0));
  EXPECT_EQ(P("QueueFired[1]"), 1);
  EXPECT_EQ(P("QueueDelay[1]"), 90);
}

TEST_F(FirePanel, MasterOffUnlatchesTheBottlesKeepsTheQueuesAndStopsTheSiren) {
  Click("fire_motogondola_3", Area(0));
  Tick();
  ASSERT_EQ(SoundPlaying("SIRENA.WAV"), 1);
  Click("fire_power_sw", Area(0));
  EXPECT_EQ(P("BottleButton[3]"), 0);
  EXPECT_EQ(P("QueueFired[0]"), 1);
  Tick();
  EXPECT_EQ(P("FirePowered"), 0);
  EXPECT_EQ(SoundPlaying("SIRENA.WAV"), 0);
  EXPECT_EQ(Flags("fire_tablo_fire", 0), 3u);
  // Without power the bottles answer 0 and latch nothing.
  Click("fire_VSU", Area(0));
  EXPECT_EQ(host().LastClickResult(), 0);
  EXPECT_EQ(P("BottleButton[0]"), 0);
}

// The check buttons hold while pressed and clear when let go, so a smoke check does not keep the
// siren sounding after the button is released.
TEST_F(FirePanel, SmokeCheckLightsBoardAndCargoLampWhileHeld) {
  ASSERT_TRUE(OpenGauge("fire_CtrlSmokeAlarm_12"));
  for (MouseEvent letGo : {MouseEvent::kRelease, MouseEvent::kLeave}) {
    Click("fire_CtrlSmokeAlarm_12", Area(0));
    Click("fire_CtrlSmokeAlarm_12", Area(0), MouseEvent::kRepeat);
    Tick();
    EXPECT_EQ(Flags("fire_tablo_fire", 0), 7u);
    EXPECT_EQ(Element("fire_cargo_space_1", 0).value, 1.0);
    EXPECT_EQ(Element("fire_cargo_space_2", 0).value, 0.0);
    EXPECT_EQ(SoundPlaying("SIRENA.WAV"), 1);
    Click("fire_CtrlSmokeAlarm_12", Area(0), letGo);
    Tick();
    EXPECT_EQ(P("SmokeDetectorCheck[1]"), 0);
    EXPECT_EQ(Flags("fire_tablo_fire", 0), 3u);
    EXPECT_EQ(Element("fire_cargo_space_1", 0).value, 0.0);
    EXPECT_EQ(SoundPlaying("SIRENA.WAV"), 0);
  }
}

TEST_F(FirePanel, LampsCheckLightsEveryLampButTheCargoLamps) {
  ASSERT_TRUE(OpenGauge("fire_control_lamps"));
  Click("fire_control_lamps", Area(0));
  Tick();
  EXPECT_EQ(Flags("fire_tablo_fire", 0), 7u);
  EXPECT_EQ(Flags("fire_LampNGaz", 0), 7u);
  EXPECT_EQ(Flags("fire_queue_III_lamp", 0), 7u);
  EXPECT_EQ(Element("fire_VSU", 0).value, 1.0);
  EXPECT_EQ(Element("fire_motogondola_2", 0).value, 1.0);
  EXPECT_EQ(Element("fire_cargo_space_1", 0).value, 0.0);
  EXPECT_EQ(Element("fire_cargo_space_2", 0).value, 0.0);
  EXPECT_EQ(SoundPlaying("SIRENA.WAV"), 0);
  Click("fire_control_lamps", Area(0), MouseEvent::kRelease);
  Tick();
  EXPECT_EQ(Flags("fire_LampNGaz", 0), 3u);
}

TEST_F(FirePanel, SelectorsStepWithinTheirRangesAndClickFromTheCallback) {
  ASSERT_TRUE(OpenGauge("fire_CtrlAggregates"));
  ASSERT_TRUE(OpenGauge("fire_GroupsSensors"));
  Tick();
  EXPECT_EQ(Element("fire_CtrlAggregates", 1).value, -105.0);
  Click("fire_CtrlAggregates", Area(0));  // already at 0
  EXPECT_EQ(P("ModulesCheckSelector"), 0);
  Tick();
  EXPECT_EQ(SoundPlaying("Galetn.wav"), 0);
  Click("fire_CtrlAggregates", Area(1), MouseEvent::kLeft);
  EXPECT_EQ(SoundPlaying("Galetn.wav"), 0);  // the click comes with the next frame
  Tick();
  EXPECT_EQ(SoundPlaying("Galetn.wav"), 1);
  EXPECT_EQ(Element("fire_CtrlAggregates", 1).value, -75.0);
  for (int i = 0; i < 9; ++i) Click("fire_GroupsSensors", Area(1));
  EXPECT_EQ(P("SensorsCheckSelector"), 6);
  EXPECT_EQ(Element("fire_GroupsSensors", 1).value, 89.0);
}

TEST_F(FirePanel, InertGasSwitchMovesOnlyWithItsGuardOpen) {
  ASSERT_TRUE(OpenGauge("fire_ngaz_sw"));
  Click("fire_ngaz_sw", Area(0));
  EXPECT_EQ(P("InertGasSwitch"), 0);
  Click("fire_ngaz_sw", Area(0), MouseEvent::kRight);
  EXPECT_EQ(P("InertGasGuard"), 1);
  Tick();
  EXPECT_EQ(SoundPlaying("Kolp.wav"), 1);
  Click("fire_ngaz_sw", Area(0));
  EXPECT_EQ(P("InertGasSwitch"), 1);
  Tick();
  EXPECT_EQ(SoundPlaying("Tumb_fix.wav"), 1);
  EXPECT_EQ(Flags("fire_LampNGaz", 0), 7u);
  // Closing the guard puts the switch off.
  Click("fire_ngaz_sw", Area(0), MouseEvent::kRight);
  EXPECT_EQ(P("InertGasSwitch"), 0);
  EXPECT_EQ(P("InertGasGuard"), 0);
}

}  // namespace
}  // namespace engsystems
