// The cockpit sounds as the stand-in's sound device hears them: levels and settings from the
// configuration, the simulator's own sounds switched by key event, a missing device or wave file,
// the clicks of switches moved on the panels and the warnings on their flags.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testbed.h"
#include "wave_file.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr uint32_t kKeySoundOff = 0x103AE;
const char* const kWaves[] = {"sirena_pr.wav", "sirena.wav",      "telefony.wav", "omi_1.wav",
                              "omi_2.wav",     "omi_3.wav",       "dinamik.wav",  "dinamik_pr.wav",
                              "tumb_fix.wav",  "tumb_no_fix.wav", "galetn.wav",   "kolp.wav"};
constexpr int kLatchClick = 8;
constexpr int kButtonClick = 9;

class NavcomplexSounds : public testbed::ModuleTest {
 protected:
  // The module is loaded by each test, after it has written its files.
  NavcomplexSounds() : ModuleTest({}) {}
  void SetUp() override {
    ModuleTest::SetUp();
    for (const char* wave : kWaves) WriteWave(wave);
  }

  void WriteWave(const std::string& name) {
    testbed::WaveSpec spec;
    spec.frames = spec.rate * 2;  // 2 s, so a click still plays a few ticks later
    WriteFile("gauges/vk730m_cfg/sound/" + name, testbed::WaveFile(spec));
  }
  void WriteConfig(const std::string& soundSection) {
    WriteFile("gauges/vk730m_cfg/vk730_gau.cfg", "[sound]\n" + soundSection);
  }
  void LoadModule() { ASSERT_TRUE(Load(kModule)); }
  // Main DC power from the first tick on, so the bus power stays 1; NAV receiver 1 powered, so
  // its marker flags follow the simulator's marker token.
  void PowerUp() {
    ASSERT_EQ(WriteSlot(109, 1.0), true);
    ASSERT_EQ(WriteSlot(113, 1.0), true);
    Set("SORB_azs_kurs_mp1", 1);
  }
  // The marker the simulator receives: 0 none, 1 outer, 2 middle, 3 inner.
  void Marker(int beacon) { SetToken(354, beacon); }
  // The clicks' hold has run out (it counts 90 ticks from the first).
  void PastTheClickHold() { Tick(90); }

  double P(const std::string& name) { return Probe(kModule, name); }
  void Set(const std::string& name, double value) { SetProbe(kModule, name, value); }
  double Plays(int sound) { return P("CockpitSoundPlays[" + std::to_string(sound) + "]"); }
  // 1 playing, 0 silent, -1 when the module holds no such sound.
  int Playing(const std::string& wave) {
    simhost::Host::SoundReading r;
    return host().Sound(wave, &r) ? (r.playing ? 1 : 0) : -1;
  }
  int Volume(const std::string& wave) {
    simhost::Host::SoundReading r;
    return host().Sound(wave, &r) ? r.volume : 1;
  }
  int PlaysOfEverySound() {
    double total = 0;
    for (int n = 0; n < 12; ++n) total += Plays(n);
    return static_cast<int>(total);
  }
  // Every warning asked for, and one switch of each click group moved.
  // The radio altimeter's decision-height alert, sounding: powered, warmed up, on the ground
  // below the decision height and armed, so its cycles keep the alert on.
  void RadioAltimeterAlert() {
    Set("SORB_rv_5m_num1_azs_rv", 1);
    Set("SORB_rv_5m_num1_progr_alt", 0);
    Set("Rv5m1AlertArmed", 1);
    Set("Rv5m1AlertCount", 19);
    Set("Rv5m1Alert", 1);
  }
  // The descent siren: radio altimeter 1 on and warmed up, descending at 100 m with the gear
  // handle token at 0.0, which sounds at any rate; level flight ends it.
  void Descending(bool descending = true) {
    Set("SORB_rv_5m_num1_azs_rv", 1);
    Set("SORB_rv_5m_num1_progr_alt", 0);
    SetToken(614, 100.0);
    SetToken(556, descending ? -1.0 : 0.0);
  }
  // The take-off configuration siren: on the ground with the flaps up and lever 1 above 14000.
  void TakeoffThrustOnTheGround() {
    SetToken(60, 1.0);
    Set("RUD_1_POS", 15000.0);
  }
  // The descent siren needs the air, the configuration siren the ground: the configuration
  // siren for one update, then the descent.
  void AskForEverything() {
    TakeoffThrustOnTheGround();
    Tick();
    SetToken(60, 0.0);
    Descending();
    Set("AbsuSpeaker2Request1", 1);
    RadioAltimeterAlert();
    // The angle-of-attack indicator's test: 2.4 g raises its load-factor warning.
    Set("SORB_azs_auasp", 1);
    Set("AuaspTestSwitch", 2);
    Marker(1);
    Set("SORB_diss_azs_vkl", 1);
    Set("SORB_msrp_key_1", 1);
    Set("SORB_ark_1_vkl", 2);
    Set("SORB_azs_koleso_kry", 0);
  }
};

TEST_F(NavcomplexSounds, LevelsGiveTheirVolumes) {
  WriteConfig("sirena_lev=70\ntelefony_lev=100\nzvonok_lev=150\ndinamik_lev=0\nkey_lev=-5\n");
  LoadModule();
  const struct {
    const char* wave;
    int volume;
  } cases[] = {{"sirena_pr.wav", -600},   {"sirena.wav", -600},    {"telefony.wav", 0},
               {"omi_1.wav", 0},          {"omi_3.wav", 0},        {"dinamik.wav", -2000},
               {"dinamik_pr.wav", -2000}, {"tumb_fix.wav", -2000}, {"kolp.wav", -2000}};
  for (const auto& c : cases) EXPECT_EQ(Volume(c.wave), c.volume) << c.wave;
  EXPECT_EQ(P("CockpitSoundVolume[2]"), 0.0);
  // A level outside 0..100 is held within it by the volume.
  EXPECT_EQ(P("CockpitSoundVolume[3]"), 0.0);
  EXPECT_EQ(P("CockpitSoundVolume[11]"), -2000.0);
}

// "sound" and "key_sound_on" are flags: another number, or a text that is no number, is the
// default 1.
TEST_F(NavcomplexSounds, SoundFlagsOutsideZeroAndOneTakeTheirDefault) {
  WriteConfig("sound=2\nkey_sound_on=abc\nsirena_lev=99999999999999999999\n");
  LoadModule();
  EXPECT_EQ(P("SoundEnabled"), 1.0);
  EXPECT_EQ(P("KeySoundOn"), 1.0);
  EXPECT_EQ(LastKey(kKeySoundOff), 0u);
  EXPECT_EQ(Volume("sirena.wav"), -600);
}

TEST_F(NavcomplexSounds, WithoutAFileEveryLevelIsSeventyAndTheSimulatorKeepsItsSounds) {
  LoadModule();
  for (const char* wave : kWaves) EXPECT_EQ(Volume(wave), -600) << wave;
  EXPECT_EQ(KeyCount(kKeySoundOff), 1u);
  EXPECT_EQ(LastKey(kKeySoundOff), 0u);
  EXPECT_EQ(P("SoundEnabled"), 1.0);
  EXPECT_EQ(P("KeySoundOn"), 1.0);
}

TEST_F(NavcomplexSounds, SoundOffTellsTheSimulatorAndNothingPlays) {
  WriteConfig("sound=0\n");
  LoadModule();
  EXPECT_EQ(LastKey(kKeySoundOff), 1u);
  PowerUp();
  PastTheClickHold();
  AskForEverything();
  Tick(3);
  EXPECT_EQ(PlaysOfEverySound(), 0);
  EXPECT_EQ(host().SoundsPlaying(), 0);
}

TEST_F(NavcomplexSounds, KeySoundOffSilencesTheClicksOnly) {
  WriteConfig("key_sound_on=0\n");
  LoadModule();
  EXPECT_EQ(LastKey(kKeySoundOff), 0u);
  PowerUp();
  PastTheClickHold();
  AskForEverything();
  Tick();
  // One marker at a time: the middle and the inner one follow.
  Marker(2);
  Tick();
  Marker(3);
  Tick();
  for (int n = 0; n < 8; ++n) EXPECT_EQ(Plays(n), 1.0) << kWaves[n];
  for (int n = 8; n < 12; ++n) EXPECT_EQ(Plays(n), 0.0) << kWaves[n];
}

TEST_F(NavcomplexSounds, WithoutASoundDeviceNoKeyIsSentAndTheModuleRunsSilently) {
  WriteConfig("sound=0\n");
  host().SetSoundDeviceRefused(true);
  LoadModule();
  EXPECT_EQ(KeyCount(kKeySoundOff), 0u);
  EXPECT_EQ(P("SoundEnabled"), 1.0);  // the settings are not read
  PowerUp();
  PastTheClickHold();
  AskForEverything();
  Tick(20);
  EXPECT_EQ(PlaysOfEverySound(), 0);
  EXPECT_EQ(host().SoundsPlaying(), 0);
  EXPECT_TRUE(Unload(kModule));
}

TEST_F(NavcomplexSounds, AMissingWaveSilencesOnlyItsOwnSound) {
  std::remove(InFolder("gauges/vk730m_cfg/sound/omi_2.wav").c_str());
  LoadModule();
  EXPECT_EQ(Playing("omi_2.wav"), -1);
  PowerUp();
  Tick();
  Marker(2);
  Tick();
  EXPECT_EQ(Plays(4), 0.0);
  Marker(1);
  Tick();
  EXPECT_EQ(Playing("omi_1.wav"), 1);
}

// The first SoundUpdate is the first tick; the hold of 90 is counted down before the groups are
// compared, so a change seen at tick 88 is dropped and one seen at tick 89 clicks.
TEST_F(NavcomplexSounds, AChangeSeenAtTick88IsSilentAndAtTick89Clicks) {
  const struct {
    int tick;
    double plays;
  } cases[] = {{88, 0}, {89, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tick);
    LoadModule();
    Tick(c.tick - 1);
    Click("AZS_DISS_PIT", Area(0));
    Tick();
    EXPECT_EQ(Plays(kLatchClick), c.plays);
    EXPECT_EQ(Playing("tumb_fix.wav"), c.plays);
    EXPECT_EQ(PlaysOfEverySound(), c.plays);
    Unload(kModule);
  }
}

TEST_F(NavcomplexSounds, SwitchesOfOneGroupMovedBothWaysInOneTickMakeNoClick) {
  LoadModule();
  PastTheClickHold();
  Click("AZS_SVS_Obogr", Area(0));
  Tick();
  ASSERT_EQ(Plays(kLatchClick), 1.0);
  Click("AZS_SVS_PIT", Area(0));    // on
  Click("AZS_SVS_Obogr", Area(0));  // off
  Tick();
  EXPECT_EQ(Plays(kLatchClick), 1.0);
  // A selector moved by one position clicks once.
  Click("AZS_DISS_REZIM", Area(1));
  Tick();
  EXPECT_EQ(Plays(kLatchClick), 2.0);
}

TEST_F(NavcomplexSounds, TwoGroupsInOneTickPlayTheirOwnClicks) {
  LoadModule();
  PastTheClickHold();
  Click("AZS_DISS_PIT", Area(0));
  Click("SVS_Control", Area(0));
  Tick();
  EXPECT_EQ(Plays(kLatchClick), 1.0);
  EXPECT_EQ(Plays(kButtonClick), 1.0);
  EXPECT_EQ(Playing("tumb_fix.wav"), 1);
  EXPECT_EQ(Playing("tumb_no_fix.wav"), 1);
  EXPECT_EQ(PlaysOfEverySound(), 2);
}

TEST_F(NavcomplexSounds, TheSameSwitchOnConsecutiveTicksClicksTwice) {
  LoadModule();
  PastTheClickHold();
  Click("AZS_DISS_PIT", Area(0));
  Tick();
  Click("AZS_DISS_PIT", Area(0));
  Tick();
  EXPECT_EQ(Plays(kLatchClick), 2.0);  // restarted while it still played
  EXPECT_EQ(Playing("tumb_fix.wav"), 1);
  Tick();
  EXPECT_EQ(Plays(kLatchClick), 2.0);
}

TEST_F(NavcomplexSounds, TheRestoredPanelMakesNoClick) {
  SetFlight("leg.flt");
  LoadModule();
  Tick(7);
  Set("SORB_diss_azs_vkl", 1);
  Set("SORB_ark_1_vkl", 3);
  SaveFlight("leg.flt");
  Unload(kModule);
  LoadModule();
  Tick(95);
  EXPECT_EQ(P("SORB_ark_1_vkl"), 3.0);
  EXPECT_EQ(PlaysOfEverySound(), 0);
}

TEST_F(NavcomplexSounds, TheSirenLoopsWhileAskedAndStopsTheTickItsSwitchDrops) {
  LoadModule();
  PowerUp();
  Tick();
  Descending();
  Tick(2);  // the warnings see the descent at the update after the sounds' turn
  EXPECT_EQ(Playing("sirena_pr.wav"), 1);
  Tick(60);  // past the wave's 2 s: it loops
  EXPECT_EQ(Playing("sirena_pr.wav"), 1);
  EXPECT_EQ(Plays(0), 1.0);
  Set("AZS_SIRENA", 0);
  Tick();
  EXPECT_EQ(Playing("sirena_pr.wav"), 0);
  Set("AZS_SIRENA", 1);
  Tick();
  EXPECT_EQ(Plays(0), 2.0);
  Descending(false);
  Tick();
  EXPECT_EQ(Playing("sirena_pr.wav"), 0);
}

// A bus power of -1 starts no warning and stops none on its own account. Slot 109 holding -1.0
// reads as a busy slot, which keeps the last reading, so the bus power stays; -1 reaches it only
// through the reading itself.
TEST_F(NavcomplexSounds, ABusPowerOfMinusOneForATickChangesNothing) {
  LoadModule();
  PowerUp();
  Tick();
  Marker(1);
  Tick();
  ASSERT_EQ(Playing("omi_1.wav"), 1);
  ASSERT_EQ(WriteSlot(109, -1.0), true);
  Tick();
  EXPECT_EQ(P("InDcPower"), 1.0);
  ASSERT_EQ(WriteSlot(109, 1.0), true);

  Set("InDcPower", -1);  // what the heading system copies at the start of the next tick
  Descending();
  Tick();
  EXPECT_EQ(P("BusPower"), -1.0);
  EXPECT_EQ(Playing("omi_1.wav"), 1);
  EXPECT_EQ(Playing("sirena_pr.wav"), 0);
  Tick();
  EXPECT_EQ(P("BusPower"), 1.0);
  EXPECT_EQ(Playing("sirena_pr.wav"), 1);
  EXPECT_EQ(Plays(3), 1.0);  // the marker tone never restarted
  // Power lost: everything stops.
  ASSERT_EQ(WriteSlot(109, 0.0), true);
  Tick(2);
  EXPECT_EQ(host().SoundsPlaying(), 0);
}

TEST_F(NavcomplexSounds, TheHeadsetToneSoundsWhileTheAltitudeAlertCountsDown) {
  LoadModule();
  PowerUp();
  // The altimeter counts its alert down while powered with a preselect far away.
  Set("SORB_azs_vbe_1", 1);
  Tick();
  Set("Vbe1AltitudeSelect", 1000);
  Set("VbeAlertTicks", 10);
  Tick();
  EXPECT_EQ(Playing("telefony.wav"), 1);
  Tick(5);
  EXPECT_EQ(Playing("telefony.wav"), 1);
  Set("VbeAlertTicks", 0);
  Tick();
  EXPECT_EQ(Playing("telefony.wav"), 0);
  RadioAltimeterAlert();
  Tick();
  EXPECT_EQ(Playing("telefony.wav"), 1);
  Set("SORB_rv_5m_num1_azs_rv", 0);  // unpowered, the alert stops
  Tick();
  EXPECT_EQ(Playing("telefony.wav"), 0);
}

TEST_F(NavcomplexSounds, EachMarkerToneFollowsItsFlag) {
  LoadModule();
  PowerUp();
  Tick();
  const struct {
    int beacon;
    const char* flag;
    const char* wave;
  } markers[] = {{1, "MarkerOuter", "omi_1.wav"},
                 {2, "MarkerMiddle", "omi_2.wav"},
                 {3, "MarkerInner", "omi_3.wav"}};
  for (const auto& m : markers) {
    Marker(m.beacon);
    Tick();
    EXPECT_EQ(P(m.flag), 1.0) << m.flag;
    EXPECT_EQ(Playing(m.wave), 1) << m.flag;
    Marker(0);
    Tick();
    EXPECT_EQ(P(m.flag), 0.0) << m.flag;
    EXPECT_EQ(Playing(m.wave), 0) << m.flag;
  }
}

}  // namespace
}  // namespace navcomplex

namespace navcomplex {
namespace {

// With a single sound loaded, at the start, the middle or the end of the table, that sound still
// takes its volume every tick and, a warning, starts and stops by its rule.
TEST_F(NavcomplexSounds, ALoneLoadedSoundTakesItsVolumeAndFollowsItsRule) {
  const struct {
    int sound;
    int beacon;  // the marker that sounds it; 0: no marker
  } cases[] = {{0, 0}, {5, 3}, {11, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(kWaves[c.sound]);
    for (int n = 0; n < 12; ++n) {
      if (n == c.sound) {
        WriteWave(kWaves[n]);
      } else {
        std::remove(InFolder(std::string("gauges/vk730m_cfg/sound/") + kWaves[n]).c_str());
      }
    }
    LoadModule();
    for (int n = 0; n < 12; ++n) EXPECT_EQ(Playing(kWaves[n]), n == c.sound ? 0 : -1) << n;
    PowerUp();
    Set("CockpitSoundVolume[" + std::to_string(c.sound) + "]", -1234);
    Tick();
    EXPECT_EQ(Volume(kWaves[c.sound]), -1234);
    if (c.sound == 0) {
      Descending();
      Tick(2);
      EXPECT_EQ(Playing(kWaves[0]), 1);
      Descending(false);
      Tick();
      EXPECT_EQ(Playing(kWaves[0]), 0);
    }
    if (c.beacon != 0) {
      Marker(c.beacon);
      Tick();
      EXPECT_EQ(Playing(kWaves[c.sound]), 1);
      Marker(0);
      Tick();
      EXPECT_EQ(Playing(kWaves[c.sound]), 0);
    }
    EXPECT_TRUE(Unload(kModule));
  }
}

}  // namespace
}  // namespace navcomplex
