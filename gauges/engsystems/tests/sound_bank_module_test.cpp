// The module's sounds as the stand-in's sound device hears them.
#include <gtest/gtest.h>

#include "engsystems_test.h"

namespace engsystems {
namespace {

class EngsystemsSoundBank : public EngsystemsTestLoadedLater {
 protected:
  // The take-off-run warning, with the loudspeaker switch on (slot 65), starts on the tick after
  // the one that took the switch.
  void StartTakeoffRun() {
    SetToken(60, 1.0);
    PassStartup();
    Tick();
    SetToken(61, 50.0 / 1.852);
    Tick();
  }
};

TEST_F(EngsystemsSoundBank, LevelsZeroFiftyAndHundredGiveTheirVolumes) {
  for (const char* wave : {"Tumb_fix.wav", "SIRENA.WAV", "dinamik_pr.wav", "VSU_Act.wav"}) {
    WriteWave(wave, 0.1);
  }
  WriteFile("gauges/vk730m_cfg/vk730_gau.cfg",
            "[sound]\nkey_lev=0\nsirena_lev=50\ndinamik_lev=100\n");
  ASSERT_TRUE(Load("engsystems"));
  const struct {
    const char* name;
    int32_t volume;
  } cases[] = {{"tumb_fix.wav", -2000},
               {"Sirena.wav", -1000},
               {"DINAMIK_PR.WAV", 0},
               {"VSU_Act.wav", 0}};  // a row without a key: level 100
  for (const auto& c : cases) {
    simhost::Host::SoundReading r;
    ASSERT_TRUE(host().Sound(c.name, &r)) << c.name;
    EXPECT_EQ(r.volume, c.volume) << c.name;
    EXPECT_FALSE(r.playing) << c.name;
  }
  EXPECT_EQ(P("SoundBankVolume[0]"), -2000);
  // A row whose wave is not there holds no sound.
  EXPECT_EQ(SoundPlaying("Galetn.wav"), -1);
  EXPECT_EQ(host().SoundsPlaying(), 0);
}

// A sound that does not loop plays for its length in simulated time: a loudspeaker wave of a
// quarter second ends by itself after 5 ticks, before the warning's countdown would stop it.
TEST_F(EngsystemsSoundBank, OneShotEndsAfterItsLengthInSimulatedTime) {
  WriteWave("dinamik_pr.wav", 0.25);
  ASSERT_TRUE(Load("engsystems"));
  ASSERT_EQ(WriteSlot(65, 1.0), true);
  StartTakeoffRun();
  EXPECT_EQ(SoundPlaying("dinamik_pr.wav"), 1);
  Tick(4);  // 0.222 s
  EXPECT_EQ(SoundPlaying("dinamik_pr.wav"), 1);
  Tick();  // 0.278 s
  EXPECT_EQ(SoundPlaying("dinamik_pr.wav"), 0);
  EXPECT_EQ(P("TakeoffWarnState1"), 1);  // the countdown goes on
}

TEST_F(EngsystemsSoundBank, SoundOffInTheConfigurationSilencesTheBank) {
  WriteWave("dinamik_pr.wav", 2.0);
  WriteFile("gauges/vk730m_cfg/vk730_gau.cfg", "[sound]\nsound=0\n");
  ASSERT_TRUE(Load("engsystems"));
  ASSERT_EQ(WriteSlot(65, 1.0), true);
  StartTakeoffRun();
  EXPECT_EQ(P("SoundOn"), 0);
  EXPECT_EQ(SoundPlaying("dinamik_pr.wav"), 0);
}

// Without a sound device the module loads, runs and stays silent.
TEST_F(EngsystemsSoundBank, WithoutADeviceTheModuleRunsSilently) {
  WriteWave("dinamik_pr.wav", 2.0);
  host().SetSoundDeviceRefused(true);
  ASSERT_TRUE(Load("engsystems"));
  ASSERT_EQ(WriteSlot(65, 1.0), true);
  StartTakeoffRun();
  Tick(20);
  EXPECT_EQ(P("SoundOn"), 0);
  EXPECT_EQ(P("TakeoffWarnState3"), 2);
  EXPECT_EQ(SoundPlaying("dinamik_pr.wav"), -1);
  ASSERT_TRUE(Unload("engsystems"));
  EXPECT_EQ(host().leftovers(), 0);
}

// Deinitialisation releases every sound and the device: nothing is left at the stand-in.
TEST_F(EngsystemsSoundBank, SoundsGoWithTheModule) {
  WriteWave("dinamik_pr.wav", 2.0);
  WriteWave("Kolp.wav", 0.1);
  ASSERT_TRUE(Load("engsystems"));
  ASSERT_EQ(WriteSlot(65, 1.0), true);
  StartTakeoffRun();
  EXPECT_EQ(host().SoundsPlaying(), 1);
  ASSERT_TRUE(Unload("engsystems"));
  EXPECT_EQ(SoundPlaying("dinamik_pr.wav"), -1);
  EXPECT_EQ(SoundPlaying("Kolp.wav"), -1);
  EXPECT_EQ(host().leftovers(), 0);
}

}  // namespace
}  // namespace engsystems
