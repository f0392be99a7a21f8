// The wave player over the system's device: natively the platform's software device on a clock
// this program drives, on Windows DirectSound (under wine with a device, and refused).
#include "frame/wave_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/host_hooks.h"
#include "test_folder.h"
#include "wave_file.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#define VK_TEST_EXPORT __declspec(dllexport)
#else
#define VK_TEST_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// Natively this program is the host: its clock, and a wave resource of its executable. On
// Windows the system answers both (the resource is in the program's resources).
#ifndef _WIN32
uint64_t gCounter = 1000000;  // microseconds

const std::string& ClickResource() {
  static const std::string bytes = [] {
    testbed::WaveSpec spec;
    spec.bits = 8;
    spec.rate = 11025;
    spec.frames = 331;
    return testbed::WaveFile(spec);
  }();
  return bytes;
}

const VkHostHooks kHooks = {
    2,
    nullptr,
    [] { return gCounter; },
    [] { return uint64_t{1000000}; },
    nullptr,
    nullptr,
    nullptr,
    [](const char* name, const char* type, uint32_t* size) -> const void* {
      if (std::strcmp(name, "VK_TEST_CLICK") != 0 || std::strcmp(type, "WAV") != 0) return nullptr;
      *size = static_cast<uint32_t>(ClickResource().size());
      return ClickResource().data();
    },
};
#endif

}  // namespace

#ifndef _WIN32
extern "C" VK_TEST_EXPORT const VkHostHooks* VkHostHooksGet() { return &kHooks; }
#endif

namespace frame {
namespace {

namespace audio = platform::audio;

platform::WindowHandle TestWindow() {
#ifdef _WIN32
  return ::GetDesktopWindow();
#else
  return nullptr;
#endif
}

class WavePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetSystemAudioRefusal(audio::kOk);
    const int32_t opened = device_.Open(TestWindow(), audio::kLevelNormal);
    if (!audio::Succeeded(opened) && std::getenv("VK_EXPECT_AUDIO_DEVICE") == nullptr) {
      GTEST_SKIP() << "no sound device here";
    }
    ASSERT_EQ(opened, audio::kOk);
    device_.SetPrimaryFormat(2, 22050, 16);
  }
  void TearDown() override {
    for (CSound* s : sounds_) delete s;
    device_.Release();
  }

  std::string Write(const std::string& name, const testbed::WaveSpec& spec) {
    const std::string path = folder_.File(name);
    std::ofstream(path, std::ios::binary) << testbed::WaveFile(spec);
    return path;
  }

  CSound* Create(const std::string& name, int32_t* result = nullptr) {
    CSound* sound = nullptr;
    const int32_t r = device_.CreateSound(&sound, name.c_str(), kSoundCapsVolume, nullptr, 1);
    if (result != nullptr) *result = r;
    if (sound != nullptr) sounds_.push_back(sound);
    return sound;
  }

  test::TempFolder folder_;
  CSoundDevice device_;
  std::vector<CSound*> sounds_;
};

TEST_F(WavePlayerTest, WaveFileBecomesASoundOfItsLength) {
  const struct {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    uint32_t frames;
  } cases[] = {{1, 22050, 16, 11025}, {2, 22050, 16, 2205}, {1, 11025, 8, 1103}};
  for (const auto& c : cases) {
    testbed::WaveSpec spec;
    spec.channels = c.channels;
    spec.rate = c.rate;
    spec.bits = c.bits;
    spec.frames = c.frames;
    int32_t result = 0;
    CSound* sound = Create(Write("tone.wav", spec), &result);
    ASSERT_NE(sound, nullptr) << c.bits;
    EXPECT_TRUE(audio::Succeeded(result));
    EXPECT_EQ(sound->GetBufferSize(), c.frames * c.channels * c.bits / 8);
    EXPECT_EQ(sound->IsPlaying(), 0);
    EXPECT_EQ(sound->volume(), 0);
    EXPECT_EQ(sound->bufferCount(), 1u);
  }
}

TEST_F(WavePlayerTest, MissingFileFallsBackToTheResourceThenToSilence) {
  CSound* fromResource = Create("VK_TEST_CLICK");
  ASSERT_NE(fromResource, nullptr);
  EXPECT_EQ(fromResource->GetBufferSize(), 331u);
  EXPECT_EQ(fromResource->Play(0, 0, 0, kFrequencyUnchanged, 0), audio::kOk);

  CSound* none = nullptr;
  EXPECT_EQ(
      device_.CreateSound(&none, folder_.File("missing.wav").c_str(), kSoundCapsVolume, nullptr, 1),
      audio::kFail);
  EXPECT_EQ(none, nullptr);
  // A name that is neither a file nor a resource.
  EXPECT_EQ(device_.CreateSound(&none, "VK_NO_SUCH_WAVE", kSoundCapsVolume, nullptr, 1),
            audio::kFail);
  EXPECT_EQ(none, nullptr);
}

TEST_F(WavePlayerTest, WhatIsNotAPcmWaveMakesNoSound) {
  testbed::WaveSpec other;
  other.formatTag = 2;
  other.extraBytes = 4;
  const std::string notWave = folder_.File("text.wav");
  std::ofstream(notWave, std::ios::binary) << "not a wave at all";
  CSound* sound = reinterpret_cast<CSound*>(&other);  // left unchanged by a failure
  for (const std::string& path : {Write("adpcm.wav", other), notWave}) {
    EXPECT_EQ(device_.CreateSound(&sound, path.c_str(), kSoundCapsVolume, nullptr, 1),
              audio::kFail);
    EXPECT_EQ(sound, reinterpret_cast<CSound*>(&other));
  }
  sound = nullptr;
  const std::string good = Write("good.wav", testbed::WaveSpec{});
  EXPECT_EQ(device_.CreateSound(nullptr, good.c_str(), kSoundCapsVolume, nullptr, 1),
            audio::kInvalidArg);
  EXPECT_EQ(device_.CreateSound(&sound, nullptr, kSoundCapsVolume, nullptr, 1), audio::kInvalidArg);
  EXPECT_EQ(device_.CreateSound(&sound, good.c_str(), kSoundCapsVolume, nullptr, 0),
            audio::kInvalidArg);
  EXPECT_EQ(sound, nullptr);
}

TEST_F(WavePlayerTest, PlayPositionIsHeldFourteenBytesBeforeTheEnd) {
  testbed::WaveSpec tiny;
  tiny.bits = 8;
  tiny.frames = 13;
  CSound* shortSound = Create(Write("tiny.wav", tiny));
  ASSERT_NE(shortSound, nullptr);
  EXPECT_EQ(shortSound->SetPlayPosition(5), audio::kOk);
  EXPECT_EQ(shortSound->GetPlayPosition(), 0u);

  CSound* sound = Create(Write("tone.wav", testbed::WaveSpec{}));  // 4410 bytes
  ASSERT_NE(sound, nullptr);
  const struct {
    uint32_t asked, got;
  } cases[] = {{0, 0}, {100, 100}, {4395, 4394}, {4396, 4396}, {4397, 4396}, {100000, 4396}};
  for (const auto& c : cases) {
    EXPECT_EQ(sound->SetPlayPosition(c.asked), audio::kOk) << c.asked;
    EXPECT_EQ(sound->GetPlayPosition(), c.got) << c.asked;
  }
  EXPECT_EQ(sound->Rewind(), audio::kOk);
  EXPECT_EQ(sound->GetPlayPosition(), 0u);
}

TEST_F(WavePlayerTest, PlayWithVolumeZeroKeepsTheVolumeSetEarlier) {
  CSound* sound = Create(Write("tone.wav", testbed::WaveSpec{}));
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(sound->SetVolume(-1000), audio::kOk);
  ASSERT_EQ(sound->Play(0, 0, 0, kFrequencyUnchanged, 0), audio::kOk);
  EXPECT_EQ(sound->volume(), -1000);
  ASSERT_EQ(sound->Play(0, kSoundPlayLooping, -2000, kFrequencyUnchanged, 0), audio::kOk);
  EXPECT_EQ(sound->volume(), -2000);
  EXPECT_EQ(sound->IsPlaying(), 1);
  EXPECT_EQ(sound->Stop(), audio::kOk);
  EXPECT_EQ(sound->IsPlaying(), 0);
}

#ifndef _WIN32
// In simulated time: the clock of this program's host hooks.
TEST_F(WavePlayerTest, OneShotPlaysForItsLengthAndALoopGoesOn) {
  testbed::WaveSpec spec;
  spec.frames = 22050;  // 1 s
  CSound* once = Create(Write("once.wav", spec));
  CSound* loop = Create(Write("loop.wav", spec));
  ASSERT_NE(once, nullptr);
  ASSERT_NE(loop, nullptr);
  ASSERT_EQ(once->Play(0, 0, 0, kFrequencyUnchanged, 0), audio::kOk);
  ASSERT_EQ(loop->Play(0, kSoundPlayLooping, 0, kFrequencyUnchanged, 0), audio::kOk);
  gCounter += 999000;
  EXPECT_EQ(once->IsPlaying(), 1);
  gCounter += 1000;
  EXPECT_EQ(once->IsPlaying(), 0);
  EXPECT_EQ(loop->IsPlaying(), 1);
  // Stopped half-way, it stays there; playing again goes on from there.
  gCounter += 500000;
  ASSERT_EQ(loop->Stop(), audio::kOk);
  EXPECT_EQ(loop->GetPlayPosition(), 22050u);
  gCounter += 5000000;
  EXPECT_EQ(loop->GetPlayPosition(), 22050u);
}
#endif

TEST(WavePlayerRefused, NoDeviceMeansNullSoundsAndNoCrash) {
  platform::SetSystemAudioRefusal(audio::kNoDriver);
  CSoundDevice device;
  EXPECT_EQ(device.Open(TestWindow(), audio::kLevelNormal), audio::kNoDriver);
  EXPECT_FALSE(device.isOpen());
  EXPECT_EQ(device.SetPrimaryFormat(2, 22050, 16), audio::kNotInitialized);
  CSound* sound = nullptr;
  EXPECT_EQ(device.CreateSound(&sound, "VK_TEST_CLICK", kSoundCapsVolume, nullptr, 1),
            audio::kNotInitialized);
  EXPECT_EQ(sound, nullptr);
  device.Release();
  platform::SetSystemAudioRefusal(audio::kOk);
}

TEST(WavePlayerVolume, LevelsMapToHundredthsOfADecibelWithinTheRange) {
  const struct {
    int64_t level;
    int32_t volume;
  } cases[] = {{0, -2000},     {50, -1000},        {100, 0},      {1, -1980},  {99, -20},
               {-1, -2000},    {101, 0},           {70, -600},    {30, -1400}, {68, -640},
               {INT32_MAX, 0}, {INT32_MIN, -2000}, {INT64_MAX, 0}};
  for (const auto& c : cases) EXPECT_EQ(VolumeForLevel(c.level), c.volume) << c.level;
}

}  // namespace
}  // namespace frame
