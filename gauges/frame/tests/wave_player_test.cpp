// The wave player over the system's device: natively the platform's software device on a clock
// this program drives, on Windows DirectSound (under wine with a device, and refused).
#include "frame/wave_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host_hooks.h"
#include "test_folder.h"
#include "wave_file.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// On Windows the hook entry point is exported from the test executable with dllexport.
#define VK_TEST_EXPORT __declspec(dllexport)
#else
// Default visibility keeps VkHostHooksGet exported from the executable even when symbols are built
// hidden by default.
#define VK_TEST_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// Natively this program is the host: its clock, and a wave resource of its executable. On
// Windows the system answers both (the resource is in the program's resources).
#ifndef _WIN32
uint64_t gCounter = 1000000;  // microseconds

// The function-local static builds the wave once, so the pointer the resource hook hands out stays
// valid for the rest of the run. Its 331 frames of 8-bit samples are what the resource test
// expects as a 331-byte buffer.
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

// The clock hook reads gCounter, so the simulated-time tests move time only by adding microseconds
// to it. The last hook is the only resource source these tests provide natively.
const VkHostHooks kHooks = {
    2,
    nullptr,
    [] { return gCounter; },
    [] { return uint64_t{1000000}; },
    nullptr,
    nullptr,
    nullptr,
    [](const char* name, const char* type, uint32_t* size) -> const void* {
      // Only the exact pair VK_TEST_CLICK and WAV is answered. Every other name or type gets
      // nullptr, which the VK_NO_SUCH_WAVE case relies on to fail.
      if (std::strcmp(name, "VK_TEST_CLICK") != 0 || std::strcmp(type, "WAV") != 0) return nullptr;
      *size = static_cast<uint32_t>(ClickResource().size());
      return ClickResource().data();
    },
};
#endif

}  // namespace

#ifndef _WIN32
// With extern "C" the name stays unmangled, so it can be looked up by its plain name.
extern "C" VK_TEST_EXPORT const VkHostHooks* VkHostHooksGet() { return &kHooks; }
#endif

namespace frame {
namespace {

namespace audio = platform::audio;

// On Windows the desktop window serves as the handle for the cooperative level. Natively no window
// is needed, so nullptr is passed.
platform::WindowHandle TestWindow() {
#ifdef _WIN32
  return ::GetDesktopWindow();
#else
  return nullptr;
#endif
}

class WavePlayerTest : public ::testing::Test {
 protected:
  // The refusal is cleared first, so a test that simulated a missing driver cannot leave later
  // fixtures without a device.
  void SetUp() override {
    platform::SetSystemAudioRefusal(audio::kOk);
    const int32_t opened = device_.Open(TestWindow(), audio::kLevelNormal);
    // Without a device the test is skipped. Setting VK_EXPECT_AUDIO_DEVICE turns that skip into
    // the failing assertion below, so an environment that should have sound cannot pass silently.
    if (!audio::Succeeded(opened) && std::getenv("VK_EXPECT_AUDIO_DEVICE") == nullptr) {
      GTEST_SKIP() << "no sound device here";
    }
    ASSERT_EQ(opened, audio::kOk);
    device_.SetPrimaryFormat(2, 22050, 16);
  }
  // Sounds are deleted before the device is released, because each CSound releases its own buffer
  // in its destructor.
  void TearDown() override {
    for (CSound* s : sounds_) delete s;
    device_.Release();
  }

  // The temporary ofstream is flushed and closed at the end of its full expression, so the file is
  // complete before its path is returned.
  std::string Write(const std::string& name, const testbed::WaveSpec& spec) {
    const std::string path = folder_.File(name);
    std::ofstream(path, std::ios::binary) << testbed::WaveFile(spec);
    return path;
  }

  // Every sound created here goes into sounds_ for TearDown to delete. The optional result lets a
  // test check the creation code as well as the pointer.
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

// The buffer is sized in bytes, as frames × channels × bits / 8. The cases give 11025×1×2 = 22050,
// 2205×2×2 = 8820, and 1103×1×1 = 1103, an odd size.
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

// VK_TEST_CLICK is not a file, so it is found through the resource hook. Both failing names must
// leave the output pointer null.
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

// `other` describes a format-2 wave with extra bytes, which is not PCM, so CreateSound refuses it.
TEST_F(WavePlayerTest, WhatIsNotAPcmWaveMakesNoSound) {
  testbed::WaveSpec other;
  other.formatTag = 2;
  other.extraBytes = 4;
  const std::string notWave = folder_.File("text.wav");
  std::ofstream(notWave, std::ios::binary) << "not a wave at all";
  // The address of `other` is used only as a marker and is never dereferenced. It shows that a
  // failing CreateSound does not overwrite *sound.
  CSound* sound = reinterpret_cast<CSound*>(&other);  // left unchanged by a failure
  for (const std::string& path : {Write("adpcm.wav", other), notWave}) {
    EXPECT_EQ(device_.CreateSound(&sound, path.c_str(), kSoundCapsVolume, nullptr, 1),
              audio::kFail);
    EXPECT_EQ(sound, reinterpret_cast<CSound*>(&other));
  }
  sound = nullptr;
  const std::string good = Write("good.wav", testbed::WaveSpec{});
  // A null output, a null name and a zero buffer count are each rejected as invalid arguments
  // before any file is opened.
  EXPECT_EQ(device_.CreateSound(nullptr, good.c_str(), kSoundCapsVolume, nullptr, 1),
            audio::kInvalidArg);
  EXPECT_EQ(device_.CreateSound(&sound, nullptr, kSoundCapsVolume, nullptr, 1), audio::kInvalidArg);
  EXPECT_EQ(device_.CreateSound(&sound, good.c_str(), kSoundCapsVolume, nullptr, 0),
            audio::kInvalidArg);
  EXPECT_EQ(sound, nullptr);
}

// The tiny wave is 13 bytes, less than the 14-byte margin, so SetPlayPosition returns kOk without
// moving and the position stays at 0.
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

// Play passes a volume only when it is nonzero. The 0 in the first Play therefore keeps −1000, and
// −2000 in the second replaces it.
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
  // At the default rate, 22050 frames of 16-bit samples last 1 s and fill 44100 bytes.
  testbed::WaveSpec spec;
  spec.frames = 22050;  // 1 s
  CSound* once = Create(Write("once.wav", spec));
  CSound* loop = Create(Write("loop.wav", spec));
  ASSERT_NE(once, nullptr);
  ASSERT_NE(loop, nullptr);
  ASSERT_EQ(once->Play(0, 0, 0, kFrequencyUnchanged, 0), audio::kOk);
  ASSERT_EQ(loop->Play(0, kSoundPlayLooping, 0, kFrequencyUnchanged, 0), audio::kOk);
  // At 999 ms the one-shot is still playing. One more millisecond reaches its full length and it
  // stops, while the looping sound keeps going.
  gCounter += 999000;
  EXPECT_EQ(once->IsPlaying(), 1);
  gCounter += 1000;
  EXPECT_EQ(once->IsPlaying(), 0);
  EXPECT_EQ(loop->IsPlaying(), 1);
  // Stopped half-way, it stays there; playing again goes on from there.
  gCounter += 500000;
  ASSERT_EQ(loop->Stop(), audio::kOk);
  // After 1.5 s the loop is half-way through its second pass, at 22050 of 44100 bytes. Stopped, it
  // stays there through the next 5 s.
  EXPECT_EQ(loop->GetPlayPosition(), 22050u);
  gCounter += 5000000;
  EXPECT_EQ(loop->GetPlayPosition(), 22050u);
}

// The frequency change is allowed only because the sound was created with kCapsFrequency.
TEST_F(WavePlayerTest, FrequencyIsSetOnlyWhenAskedAndAllowed) {
  testbed::WaveSpec spec;
  spec.frames = 22050;  // 1 s at its own rate
  const std::string path = Write("tone.wav", spec);
  CSound* sound = nullptr;
  ASSERT_EQ(device_.CreateSound(&sound, path.c_str(),
                                kSoundCapsVolume | platform::audio::kCapsFrequency, nullptr, 1),
            audio::kOk);
  sounds_.push_back(sound);
  ASSERT_EQ(sound->Play(0, 0, 0, 44100, 0), audio::kOk);  // twice as fast
  gCounter += 250000;
  // At 44100 Hz, 250 ms plays 11025 frames of 16-bit samples, which is 22050 bytes.
  EXPECT_EQ(sound->GetPlayPosition(), 22050u);
  ASSERT_EQ(sound->Stop(), audio::kOk);
  // kFrequencyUnchanged keeps 44100, so the remaining 22050 bytes finish within the next 250 ms.
  ASSERT_EQ(sound->Play(0, 0, 0, kFrequencyUnchanged, 0), audio::kOk);  // still twice as fast
  gCounter += 250000;
  EXPECT_EQ(sound->IsPlaying(), 0);
}
#endif

// A buffer that DirectSound reports lost a number of times, on which a sound is checked to
// restore and refill before it plays.
class LosingBuffer final : public platform::AudioBuffer {
 public:
  // With lostFor set to n, GetStatus reports the buffer lost and the first n − 1 calls to Restore
  // return kBufferLost. The nth call succeeds and clears the lost state.
  explicit LosingBuffer(int lostFor) : lostFor_(lostFor) {}
  int32_t GetStatus(uint32_t* status) override {
    *status = lostFor_ > 0 ? audio::kStatusLost : 0;
    return audio::kOk;
  }
  int32_t Restore() override {
    ++restores;
    if (lostFor_ > 0 && --lostFor_ > 0) return audio::kBufferLost;
    return audio::kOk;
  }
  // Each lock refills the data with 0xEE, so any byte the sound leaves unwritten shows up in the
  // checks.
  int32_t Lock(uint32_t, uint32_t bytes, void** first, uint32_t* firstBytes, void**, uint32_t*,
               uint32_t) override {
    ++locks;
    data.assign(bytes, 0xEE);
    *first = data.data();
    *firstBytes = bytes;
    return audio::kOk;
  }
  int32_t Unlock(void*, uint32_t, void*, uint32_t) override { return audio::kOk; }
  int32_t Play(uint32_t, uint32_t) override {
    ++plays;
    return audio::kOk;
  }
  int32_t Stop() override { return audio::kOk; }
  int32_t SetCurrentPosition(uint32_t) override { return audio::kOk; }
  int32_t GetCurrentPosition(uint32_t*, uint32_t*) override { return audio::kOk; }
  int32_t SetVolume(int32_t) override { return audio::kOk; }
  int32_t SetFrequency(uint32_t) override { return audio::kOk; }
  int32_t SetPan(int32_t) override { return audio::kOk; }
  // Only records the call, so a test can see that the owning CSound released its buffer.
  void Release() override { released = true; }

  int restores = 0, locks = 0, plays = 0;
  bool released = false;
  std::vector<uint8_t> data;

 private:
  int lostFor_;
};

// The reader is heap-allocated because CSound takes it over and deletes it in its destructor.
CWaveReader* ReaderOf(const testbed::WaveSpec& spec) {
  auto* reader = new CWaveReader;
  const std::string bytes = testbed::WaveFile(spec);
  EXPECT_EQ(reader->OpenMemory({bytes.begin(), bytes.end()}), audio::kOk);
  return reader;
}

// The sound keeps a pointer to `buffer`. Assigning a new LosingBuffer in place therefore resets
// the counters and data under it, making it lost without the sound's knowledge.
TEST(WavePlayerLostBuffer, IsRestoredAndRefilledBeforeItPlays) {
  testbed::WaveSpec spec;
  spec.bits = 8;
  spec.frames = 100;
  LosingBuffer buffer(0);
  {
    CSound sound(&buffer, 100, ReaderOf(spec), kSoundCapsVolume);
    EXPECT_EQ(buffer.locks, 1);  // filled at once
    EXPECT_EQ(std::string(buffer.data.begin(), buffer.data.end()), testbed::WaveSamples(spec));
    buffer = LosingBuffer(3);  // lost now: two refused restores, then one that takes
    EXPECT_EQ(sound.Play(0, 0, 0, kFrequencyUnchanged, 0), audio::kOk);
    // Play's restore takes three attempts, two refused and one that succeeds. The refill that
    // follows finds the buffer no longer lost and does not call Restore again.
    EXPECT_EQ(buffer.restores, 3);
    // The assignment reset `locks` to 0, so this single lock is the refill that Play made after
    // the restore.
    EXPECT_EQ(buffer.locks, 1);
    EXPECT_EQ(std::string(buffer.data.begin(), buffer.data.end()), testbed::WaveSamples(spec));
    EXPECT_EQ(buffer.plays, 1);
  }
  // Leaving the scope destroys the sound, and its destructor must have released the buffer.
  EXPECT_TRUE(buffer.released);
}

// A buffer that stays lost is given up after a bounded number of attempts: the simulator's
// thread is not held, and nothing plays.
TEST(WavePlayerLostBuffer, StaysLostAfterBoundedAttempts) {
  // RestoreBuffer gives up after kRestoreAttempts, 50 tries with a 10 ms wait between them, and
  // returns kBufferLost without playing.
  LosingBuffer buffer(0);
  CSound sound(&buffer, 100, ReaderOf(testbed::WaveSpec{}), kSoundCapsVolume);
  buffer = LosingBuffer(1000000);
  EXPECT_EQ(sound.Play(0, 0, 0, kFrequencyUnchanged, 0), audio::kBufferLost);
  EXPECT_EQ(buffer.restores, 50);
  EXPECT_EQ(buffer.plays, 0);
}

// What a wave holds beyond the buffer's size is not read into it; what it lacks is silence
// (128 for 8-bit samples).
TEST(WavePlayerFill, ShortDataIsPaddedWithSilence) {
  // Ten 8-bit bytes fill the 16-byte buffer and the remaining 6 become 128. With 16-bit samples, 8
  // bytes are followed by 4 zero bytes.
  testbed::WaveSpec spec;
  spec.bits = 8;
  spec.frames = 10;
  LosingBuffer buffer(0);
  CSound sound(&buffer, 16, ReaderOf(spec), kSoundCapsVolume);
  const std::string samples = testbed::WaveSamples(spec);
  ASSERT_EQ(buffer.data.size(), 16u);
  EXPECT_EQ(std::string(buffer.data.begin(), buffer.data.begin() + 10), samples);
  EXPECT_EQ(std::vector<uint8_t>(buffer.data.begin() + 10, buffer.data.end()),
            std::vector<uint8_t>(6, 128));
  testbed::WaveSpec wide;
  wide.frames = 4;  // 8 bytes of 16-bit samples in a 12-byte buffer
  LosingBuffer other(0);
  CSound sixteen(&other, 12, ReaderOf(wide), kSoundCapsVolume);
  EXPECT_EQ(std::vector<uint8_t>(other.data.begin() + 8, other.data.end()),
            std::vector<uint8_t>(4, 0));
}

// With the driver refused, the device stays unopened. Every later call returns kNotInitialized,
// and the output pointer is untouched.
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
  // The refusal is reset, so tests that run after this one find a device again.
  platform::SetSystemAudioRefusal(audio::kOk);
}

// A level is clamped to 0..100 and then mapped as level × 20 − 2000. For example, 70 gives 1400 −
// 2000 = −600 and 68 gives −640, while INT64_MAX clamps to 100 and gives 0.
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
