// The sound bank on a sound device in simulated time.
#include "sound_bank.h"

#include "sound_bank_fixture.h"

namespace engsystems {
namespace {

using test::AdvanceSeconds;
using test::SoundBankTest;
using test::TestAudio;

TEST_F(SoundBankTest, RowsLoadAtTheVolumesOfTheirLevels) {
  WriteWaves();
  Init("key_lev=0\nsirena_lev=50\ndinamik_lev=100\nscv_lev=101\nelectric_lev=-20\n");
  const struct {
    int row;
    int32_t volume;
  } cases[] = {
      {0, -2000},  {4, -2000},   // key_lev 0
      {5, 0},      {9, 0},       // no key: level 100
      {12, -1000}, {13, -1000},  // sirena_lev 50
      {14, 0},                   // dinamik_lev 100
      {15, 0},                   // above 100: held at 0
      {16, -2000},               // below 0: held at -2000
  };
  for (const auto& c : cases) {
    ASSERT_NE(SoundBankSound[c.row], nullptr) << c.row;
    EXPECT_EQ(SoundBankVolume[c.row], c.volume) << c.row;
    EXPECT_EQ(SoundBankSound[c.row]->volume(), c.volume) << c.row;
  }
  EXPECT_EQ(SoundOn, 1);
  EXPECT_EQ(KeySoundOn, 1);
  EXPECT_EQ(SoundBankBufferSize(0), 22050u);
}

TEST_F(SoundBankTest, DefaultLevelsWithoutKeys) {
  WriteWaves();
  Init();
  EXPECT_EQ(SoundBankVolume[0], -1400);  // key_lev 30
  EXPECT_EQ(SoundBankVolume[12], -600);  // sirena_lev 70
  EXPECT_EQ(SoundBankVolume[15], -640);  // scv_lev 68
  EXPECT_EQ(SoundBankVolume[17], 0);     // electric_lev 100
}

TEST_F(SoundBankTest, AMissingWaveLeavesItsRowEmptyAndSilent) {
  WriteWaves();
  std::filesystem::remove(SoundFolder() / "Galetn.wav");
  Init();
  EXPECT_EQ(SoundBankSound[4], nullptr);
  EXPECT_EQ(SoundBankBufferSize(4), 1u);
  SoundBankPlay(4, 0, 0);
  EXPECT_EQ(SoundBankIsPlaying(4), 0);
  SoundBankStop(4);
  EXPECT_EQ(SoundBankSetPosition(4, 10), 0);
  for (int outside : {-1, 19}) {
    SoundBankPlay(outside, 1, 0);
    SoundBankStop(outside);
    EXPECT_EQ(SoundBankIsPlaying(outside), 0);
    EXPECT_EQ(SoundBankBufferSize(outside), 1u);
    EXPECT_EQ(SoundBankSetPosition(outside, 0), 0);
  }
  EXPECT_EQ(TestAudio().PlayingCount(), 0);
}

// "sound" and "key_sound_on" are flags: another number, or a text that is no number, is the
// default 1.
TEST_F(SoundBankTest, SoundFlagsOutsideZeroAndOneTakeTheirDefault) {
  WriteWaves();
  Init("sound=abc\nkey_sound_on=4294967296\n");
  EXPECT_EQ(SoundOn, 1);
  EXPECT_EQ(KeySoundOn, 1);
}

TEST_F(SoundBankTest, KeySoundOffSilencesTheClicksOnly) {
  WriteWaves();
  Init("key_sound_on=0\n");
  for (int click = 0; click <= 4; ++click) {
    SoundBankPlay(click, 0, 0);
    EXPECT_EQ(SoundBankIsPlaying(click), 0) << click;
  }
  SoundBankPlay(5, 0, 0);
  SoundBankPlay(10, 0, 0);
  EXPECT_EQ(SoundBankIsPlaying(5), 1);
  EXPECT_EQ(SoundBankIsPlaying(10), 1);
}

TEST_F(SoundBankTest, SoundOffSilencesEverythingAndRecordsNoRequest) {
  WriteWaves();
  Init("sound=0\n");
  SirenSwitchRequest = SpeakerSwitchRequest = 1;
  for (int row = 0; row < kSoundBankRows; ++row) SoundBankPlay(row, 1, 0);
  EXPECT_EQ(TestAudio().PlayingCount(), 0);
  EXPECT_EQ(SirenRequest[0], 0);
  EXPECT_EQ(SirenRequest[1], 0);
  EXPECT_EQ(SpeakerRequest, 0);
  SoundBankRefresh();
  EXPECT_EQ(TestAudio().PlayingCount(), 0);
}

// A siren asked for while its switch is off waits; the refresh starts it, looped, when the switch
// comes on, and stops it (keeping the request) when the switch goes off again.
TEST_F(SoundBankTest, SirenRowsSoundOnlyWhileTheirSwitchIsOn) {
  WriteWaves();
  Init();
  SoundBankPlay(kSoundRowSiren, 1, 0);
  EXPECT_EQ(SirenRequest[0], 1);
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowSiren), 0);
  SirenSwitchRequest = -1;  // a busy slot counts as on
  SoundBankRefresh();
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowSiren), 1);
  EXPECT_TRUE(Buffer(kSoundRowSiren).looping);
  SirenSwitchRequest = 0;
  SoundBankRefresh();
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowSiren), 0);
  EXPECT_EQ(SirenRequest[0], 1);
  SirenSwitchRequest = 1;
  SoundBankRefresh();
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowSiren), 1);
  // Stopped, the request goes and the refresh leaves it stopped.
  SoundBankStop(kSoundRowSiren);
  EXPECT_EQ(SirenRequest[0], 0);
  SoundBankRefresh();
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowSiren), 0);
  // The loudspeaker alike, with its own switch.
  SoundBankPlay(kSoundRowLoudspeaker, 1, 0);
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowLoudspeaker), 0);
  SpeakerSwitchRequest = 1;
  SoundBankRefresh();
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowLoudspeaker), 1);
  SoundBankStop(kSoundRowLoudspeaker);
  EXPECT_EQ(SpeakerRequest, 0);
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowLoudspeaker), 0);
}

// The gear warning and a fire alarm both hold the siren; the gear warning's stop leaves it
// sounding until the fire alarm lets go and stops it too.
TEST_F(SoundBankTest, SirenKeepsSoundingWhileAnyHoldIsSet) {
  WriteWaves();
  Init();
  SirenSwitchRequest = 1;
  SirenHolds[kSirenHoldGear] = 1;
  SoundBankPlay(kSoundRowSiren, 1, 0);
  SirenHolds[kSirenHoldFireSmoke] = 1;
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowSiren), 1);
  SirenHolds[kSirenHoldGear] = 0;
  SoundBankStop(kSoundRowSiren);
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowSiren), 1);
  EXPECT_EQ(SirenRequest[0], 1);
  SirenHolds[kSirenHoldFireSmoke] = 0;
  SoundBankStop(kSoundRowSiren);
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowSiren), 0);
  EXPECT_EQ(SirenRequest[0], 0);
}

TEST_F(SoundBankTest, OneShotEndsAfterItsLengthAndAReplayRestartsIt) {
  WriteWaves(0.5);
  Init();
  SoundBankPlay(kSoundRowSwitch, 0, 0);
  AdvanceSeconds(0.25);
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowSwitch), 1);
  EXPECT_EQ(SoundBankSound[kSoundRowSwitch]->GetPlayPosition(), 11024u);
  // Played again while it plays: from the start, or from the position asked for.
  SoundBankPlay(kSoundRowSwitch, 0, 1000);
  EXPECT_EQ(SoundBankSound[kSoundRowSwitch]->GetPlayPosition(), 1000u);
  // 21050 bytes are left: 10525 frames, 0.4773 s.
  AdvanceSeconds(0.477);
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowSwitch), 1);
  AdvanceSeconds(0.001);
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowSwitch), 0);
}

TEST_F(SoundBankTest, RefreshPutsBackTheBankVolumes) {
  WriteWaves();
  Init("key_lev=50\n");
  SoundBankSound[0]->SetVolume(-5000);
  SoundBankRefresh();
  EXPECT_EQ(SoundBankSound[0]->volume(), -1000);
  EXPECT_EQ(Buffer(0).volume, -1000);
}

TEST_F(SoundBankTest, WithoutADeviceTheBankStaysEmptyAndSilent) {
  WriteWaves();
  test::SetAudioRefused(true);
  Init();
  EXPECT_EQ(SoundBankDevice, nullptr);
  EXPECT_EQ(SoundOn, 0);
  for (int row = 0; row < kSoundBankRows; ++row) {
    EXPECT_EQ(SoundBankSound[row], nullptr);
    SoundBankPlay(row, 1, 0);
    SoundBankStop(row);
  }
  SoundBankRefresh();
  EXPECT_TRUE(TestAudio().Buffers().empty());
}

// The sound folder and a wave's name are joined only when the whole path fits in 259 characters:
// a row whose path would be cut stays empty rather than load whatever the cut path names.
TEST_F(SoundBankTest, AWavePathThatDoesNotFitLeavesItsRowEmpty) {
  // A simulator folder whose sound folder path leaves room for "Kolp.wav" but not for
  // "Electric_Start_1.wav".
  const std::string soundFolderEnd = "\\gauges\\vk730m_cfg\\SOUND\\";
  std::string root = folder_.string();
  const std::size_t rootLength = kPathSize - 1 - soundFolderEnd.size() - 12;
  ASSERT_LT(root.size() + 1, rootLength);
  root += '/';
  root.append(rootLength - root.size(), 'r');
  const std::filesystem::path sound =
      std::filesystem::path(root) / "gauges" / "vk730m_cfg" / "SOUND";
  std::filesystem::create_directories(sound);
  testbed::WaveSpec spec;
  for (const SoundBankRowSpec& row : kSoundBankRowSpecs) {
    std::ofstream(sound / row.waveName, std::ios::binary) << testbed::WaveFile(spec);
  }
  // What a path cut at 259 characters would name.
  std::ofstream(sound / "Electric_Sta", std::ios::binary) << testbed::WaveFile(spec);
  BuildPaths(root);
  ASSERT_EQ(std::string(ConfigFolderPath).size() + 6, kPathSize - 1 - 12);
  SoundBankInit();
  EXPECT_NE(SoundBankSound[3], nullptr);   // "Kolp.wav", 8 characters
  EXPECT_NE(SoundBankSound[0], nullptr);   // "Tumb_fix.wav", 12: just fits
  EXPECT_EQ(SoundBankSound[1], nullptr);   // "Tumb_no_fix.wav", 15
  EXPECT_EQ(SoundBankSound[16], nullptr);  // "Electric_Start_1.wav"
}

}  // namespace
}  // namespace engsystems
