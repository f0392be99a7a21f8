/*
 * Tests of the software audio and its helpers. SoftwareAudioTest gives SoftwareAudio a clock that
 * reads now_ and moves only through Advance, so play positions, end points and recordings come out
 * as exact numbers; each test makes its buffers through the one priority-level device the fixture
 * opens, and the fixture releases whatever is still listed. Free tests cover frame decoding,
 * volume gain and media files. AudioHostTest resets gTestHooks and the system refusal around each
 * test, so that a hook one test installs cannot reach the next.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/software_audio.h"
#include "test_support.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace platform {
namespace {

using test::gTestHooks;

// The test clock's counts per second, one count a microsecond: Advance(0.25) adds 250000 counts.
constexpr uint64_t kCountsPerSecond = 1000000;

// A software audio on a clock the test moves, with one device at the priority level.
class SoftwareAudioTest : public ::testing::Test {
 protected:
  // The clock lambda reads now_ through this on each call. now_ is declared before audio_, so it
  // is set before the audio exists. device_ is filled in the body, after every member has its
  // initial value.
  SoftwareAudioTest() : audio_(SoftwareAudio::Clock{[this] { return now_; }, kCountsPerSecond}) {
    EXPECT_EQ(audio_.OpenDevice(audio::kLevelPriority, &owner_, &device_), audio::kOk);
  }
  // Buffers go before the device. A test that takes ownership away by clearing buffers_ and
  // device_ leaves nothing here to release twice.
  ~SoftwareAudioTest() override {
    for (AudioBuffer* b : buffers_) b->Release();
    if (device_ != nullptr) device_->Release();
  }

  // Truncates to whole counts.
  void Advance(double seconds) { now_ += static_cast<uint64_t>(seconds * kCountsPerSecond); }

  // A 16-bit mono buffer of `frames` frames at `rate`, every sample `value`.
  AudioBuffer* Buffer(uint32_t frames, uint32_t rate = 1000, int16_t value = 1000,
                      uint32_t flags = audio::kCapsVolume, const char* label = "tone.wav") {
    const AudioFormat format = PcmFormat(1, rate, 16);
    AudioBufferDesc desc;
    desc.flags = flags;
    // Two bytes a frame for 16-bit mono: 1000 frames make a 2000-byte buffer.
    desc.bufferBytes = frames * 2;
    desc.format = &format;
    AudioBuffer* buffer = nullptr;
    EXPECT_EQ(device_->CreateBuffer(desc, label, &buffer), audio::kOk);
    if (buffer == nullptr) return nullptr;
    void* first = nullptr;
    uint32_t firstBytes = 0;
    // With kLockEntireBuffer the whole buffer comes back as the first region, so the fill loop
    // below reaches every sample.
    EXPECT_EQ(buffer->Lock(0, 0, &first, &firstBytes, nullptr, nullptr, audio::kLockEntireBuffer),
              audio::kOk);
    auto* samples = static_cast<uint8_t*>(first);
    for (uint32_t i = 0; i < firstBytes / 2; ++i) {
      // Little-endian, low byte first: 1000 is 0x03E8, stored as E8 then 03.
      samples[i * 2] = static_cast<uint8_t>(static_cast<uint16_t>(value) & 0xFF);
      samples[i * 2 + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
    }
    EXPECT_EQ(buffer->Unlock(first, firstBytes, nullptr, 0), audio::kOk);
    // Listed so that the destructor releases it.
    buffers_.push_back(buffer);
    return buffer;
  }

  static bool Playing(AudioBuffer* buffer) {
    uint32_t status = 0;
    EXPECT_EQ(buffer->GetStatus(&status), audio::kOk);
    return (status & audio::kStatusPlaying) != 0;
  }
  static uint32_t PlayPosition(AudioBuffer* buffer) {
    uint32_t play = 0, write = 0;
    EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), audio::kOk);
    return play;
  }

  // Starting away from zero means a position computed from the raw clock, and not from the time
  // since Play, would fail the tests.
  uint64_t now_ = 5000;
  // Only its address is used, as the owner key that Buffers() reports and DropOwner takes.
  int owner_ = 0;
  SoftwareAudio audio_;
  AudioDevice* device_ = nullptr;
  std::vector<AudioBuffer*> buffers_;
};

TEST_F(SoftwareAudioTest, OneShotStopsAtItsEndAndRewinds) {
  AudioBuffer* b = Buffer(1000);  // 1 s at 1000 frames a second
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(Playing(b));
  ASSERT_EQ(b->Play(0, 0), audio::kOk);
  Advance(0.25);
  EXPECT_TRUE(Playing(b));
  // 0.25 s at 1000 frames a second is 250 frames, or 500 bytes.
  EXPECT_EQ(PlayPosition(b), 500u);
  Advance(0.749);
  EXPECT_TRUE(Playing(b));
  Advance(0.001);
  // The end is reached at exactly 1 s; the position then goes back to 0.
  EXPECT_FALSE(Playing(b));
  EXPECT_EQ(PlayPosition(b), 0u);
  EXPECT_EQ(audio_.PlayingCount(), 0);
}

TEST_F(SoftwareAudioTest, LoopWrapsAndStopKeepsThePosition) {
  AudioBuffer* b = Buffer(1000);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->Play(0, audio::kPlayLooping), audio::kOk);
  Advance(2.5);
  uint32_t status = 0;
  ASSERT_EQ(b->GetStatus(&status), audio::kOk);
  EXPECT_EQ(status, audio::kStatusPlaying | audio::kStatusLooping);
  // 2.5 s of looping over a 1 s buffer ends 0.5 s in: 500 frames, 1000 bytes.
  EXPECT_EQ(PlayPosition(b), 1000u);
  ASSERT_EQ(b->Stop(), audio::kOk);
  Advance(3.0);
  EXPECT_FALSE(Playing(b));
  EXPECT_EQ(PlayPosition(b), 1000u);
  // Playing again goes on from there.
  ASSERT_EQ(b->Play(0, 0), audio::kOk);
  // From byte 1000, 500 frames remain, which is 0.5 s.
  Advance(0.499);
  EXPECT_TRUE(Playing(b));
  Advance(0.001);
  EXPECT_FALSE(Playing(b));
}

TEST_F(SoftwareAudioTest, PositionAndFrequencyMoveTheCursor) {
  AudioBuffer* b = Buffer(1000, 1000, 1000, audio::kCapsFrequency);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->SetCurrentPosition(1999), audio::kOk);
  // 1999 is rounded down to the 2-byte frame boundary. 2000 equals the buffer size and is refused.
  EXPECT_EQ(PlayPosition(b), 1998u);  // held to a whole frame
  EXPECT_EQ(b->SetCurrentPosition(2000), audio::kInvalidArg);
  EXPECT_EQ(b->SetCurrentPosition(1000), audio::kOk);
  ASSERT_EQ(b->SetFrequency(2000), audio::kOk);
  ASSERT_EQ(b->Play(0, 0), audio::kOk);
  Advance(0.1);
  // At 2000 frames a second, 0.1 s plays 200 frames, 400 bytes: 1000 + 400.
  EXPECT_EQ(PlayPosition(b), 1400u);
  Advance(0.15);
  // The remaining 500 frames take 0.25 s in all, so the buffer has stopped by now.
  EXPECT_FALSE(Playing(b));
}

TEST_F(SoftwareAudioTest, ControlsNeedTheirFlagsAndStayInRange) {
  AudioBuffer* plain = Buffer(100, 1000, 1000, 0);
  AudioBuffer* all =
      Buffer(100, 1000, 1000, audio::kCapsVolume | audio::kCapsPan | audio::kCapsFrequency);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(all, nullptr);
  // Without its caps flag, each control is refused before its value is checked.
  EXPECT_EQ(plain->SetVolume(-100), audio::kControlUnavailable);
  EXPECT_EQ(plain->SetPan(0), audio::kControlUnavailable);
  EXPECT_EQ(plain->SetFrequency(22050), audio::kControlUnavailable);
  // The cases run in order on the same buffer. Together they show volume from -10000 to 0, pan
  // from -10000 to 10000, and frequency 0 or 100 to 200000.
  const struct {
    int32_t volume, pan;
    uint32_t frequency;
    int32_t want;
  } cases[] = {
      {0, 0, 0, audio::kOk},
      {-10000, -10000, 100, audio::kOk},
      {-10001, 0, 0, audio::kInvalidArg},
      {1, 0, 0, audio::kInvalidArg},
      {0, 10001, 0, audio::kInvalidArg},
      {0, -10001, 0, audio::kInvalidArg},
      {0, 10000, 99, audio::kInvalidArg},
      {0, 10000, 200001, audio::kInvalidArg},
      {0, 10000, 200000, audio::kOk},
  };
  for (const auto& c : cases) {
    // Stops at the first refusal, so `got` is the code from the first setter that failed.
    const int32_t got = [&] {
      int32_t r = all->SetVolume(c.volume);
      if (r != audio::kOk) return r;
      r = all->SetPan(c.pan);
      if (r != audio::kOk) return r;
      return all->SetFrequency(c.frequency);
    }();
    EXPECT_EQ(got, c.want) << c.volume << " " << c.pan << " " << c.frequency;
  }
}

// Each case changes one field from a valid buffer. Only PCM (tag 1) with 1 to 8 channels, 8, 16,
// 24 or 32 bits, a rate from 100 to 200000 and a size within the bounds is created.
TEST_F(SoftwareAudioTest, BuffersNeedAValidPcmFormatAndSize) {
  const struct {
    uint16_t tag, channels;
    uint32_t rate;
    uint16_t bits;
    uint32_t bytes;
    bool created;
  } cases[] = {
      {1, 1, 22050, 16, 4, true},
      {1, 2, 22050, 8, 3, false},  // below the smallest buffer
      {1, 2, 100, 8, audio::kMaxBufferBytes + 1, false},
      {1, 2, 99, 16, 400, false},
      {1, 2, 200001, 16, 400, false},
      {1, 0, 22050, 16, 400, false},
      {1, 1, 22050, 12, 400, false},
      {2, 1, 22050, 16, 400, false},  // not PCM
      {1, 8, 44100, 32, 400, true},
  };
  for (const auto& c : cases) {
    AudioFormat format = PcmFormat(c.channels, c.rate, c.bits);
    format.formatTag = c.tag;
    AudioBufferDesc desc;
    desc.bufferBytes = c.bytes;
    desc.format = &format;
    AudioBuffer* buffer = nullptr;
    const int32_t result = device_->CreateBuffer(desc, "x", &buffer);
    EXPECT_EQ(audio::Succeeded(result), c.created) << c.channels << " " << c.rate << " " << c.bits;
    EXPECT_EQ(buffer != nullptr, c.created);
    if (buffer != nullptr) buffer->Release();
  }
  AudioBufferDesc noFormat;
  noFormat.bufferBytes = 400;
  AudioBuffer* buffer = nullptr;
  // A description with no format is refused, not crashed on.
  EXPECT_EQ(device_->CreateBuffer(noFormat, "x", &buffer), audio::kInvalidArg);
}

TEST_F(SoftwareAudioTest, LockWrapsAtTheEnd) {
  AudioBuffer* b = Buffer(100);
  ASSERT_NE(b, nullptr);
  void *first = nullptr, *second = nullptr;
  uint32_t firstBytes = 0, secondBytes = 0;
  // On the 200-byte buffer, 150 to the end gives 50 bytes. The other 50 wrap to the start, so the
  // second region is the buffer's base and sits 150 bytes below the first.
  ASSERT_EQ(b->Lock(150, 100, &first, &firstBytes, &second, &secondBytes, 0), audio::kOk);
  EXPECT_EQ(firstBytes, 50u);
  EXPECT_EQ(secondBytes, 50u);
  EXPECT_EQ(static_cast<uint8_t*>(first) - static_cast<uint8_t*>(second), 150);
  EXPECT_EQ(b->Unlock(first, firstBytes, second, secondBytes), audio::kOk);
  // 201 bytes exceed the buffer, and offset 200 is past its last byte.
  EXPECT_EQ(b->Lock(0, 201, &first, &firstBytes, &second, &secondBytes, 0), audio::kInvalidArg);
  EXPECT_EQ(b->Lock(200, 1, &first, &firstBytes, &second, &secondBytes, 0), audio::kInvalidArg);
  int outside = 0;
  // A pointer outside any locked region is refused.
  EXPECT_EQ(b->Unlock(&outside, 4, nullptr, 0), audio::kInvalidArg);
}

TEST_F(SoftwareAudioTest, PrimaryFormatNeedsThePriorityLevel) {
  EXPECT_EQ(device_->SetPrimaryFormat(2, 22050, 16), audio::kOk);
  AudioDevice* normal = nullptr;
  ASSERT_EQ(audio_.OpenDevice(audio::kLevelNormal, nullptr, &normal), audio::kOk);
  EXPECT_EQ(normal->SetPrimaryFormat(2, 22050, 16), audio::kPriorityLevelNeeded);
  normal->Release();
  // Level 0 is no cooperative level.
  EXPECT_EQ(audio_.OpenDevice(0, nullptr, &normal), audio::kInvalidArg);
}

TEST_F(SoftwareAudioTest, StatesNameTheirBuffersAndOwnersDropThem) {
  AudioBuffer* a = Buffer(1000, 1000, 1000, audio::kCapsVolume, "C:\\Sim\\SOUND\\Kolp.wav");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->SetVolume(-1500), audio::kOk);
  ASSERT_EQ(a->Play(0, audio::kPlayLooping), audio::kOk);
  const auto states = audio_.Buffers();
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].label, "C:\\Sim\\SOUND\\Kolp.wav");
  EXPECT_EQ(states[0].owner, &owner_);
  EXPECT_TRUE(states[0].playing);
  EXPECT_TRUE(states[0].looping);
  EXPECT_EQ(states[0].volume, -1500);
  // 1000 frames of 2 bytes.
  EXPECT_EQ(states[0].size, 2000u);
  EXPECT_EQ(audio_.PlayingCount(), 1);
  // The owner went without releasing: its buffer and device go with DropOwner.
  buffers_.clear();
  device_ = nullptr;
  EXPECT_EQ(audio_.DropOwner(&owner_), 1);
  EXPECT_TRUE(audio_.Buffers().empty());
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) {
  // The last byte is widened to uint32_t before the 24-bit shift. Otherwise it would be shifted as
  // an int, and a byte of 0x80 or more would overflow it.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

int16_t Sample(const std::vector<uint8_t>& b, std::size_t frame, int side) {
  // After a 44-byte header, each stereo 16-bit frame takes 4 bytes; side 0 is left and side 1 is
  // right.
  const std::size_t at = 44 + frame * 4 + static_cast<std::size_t>(side) * 2;
  return static_cast<int16_t>(static_cast<uint16_t>(b[at] | b[at + 1] << 8));
}

TEST_F(SoftwareAudioTest, RecordingMixesWhatPlaysAtItsVolumeAndPan) {
  test::TempFolder folder;
  const std::string path = folder.Join("mix.wav");
  AudioBuffer* loud = Buffer(22050, 22050, 10000, audio::kCapsVolume | audio::kCapsPan);
  AudioBuffer* quiet = Buffer(22050, 22050, 10000, audio::kCapsVolume);
  ASSERT_NE(loud, nullptr);
  ASSERT_NE(quiet, nullptr);
  ASSERT_TRUE(audio_.Record(path));
  // Recording runs 0.3 s in all: 0.3 × 22050 = 6615 frames, which is the size checked below.
  Advance(0.1);                               // silence
  ASSERT_EQ(loud->SetPan(2000), audio::kOk);  // left 20 dB down
  ASSERT_EQ(loud->Play(0, 0), audio::kOk);
  Advance(0.1);
  ASSERT_EQ(quiet->SetVolume(-2000), audio::kOk);
  ASSERT_EQ(quiet->Play(0, 0), audio::kOk);
  Advance(0.1);
  ASSERT_TRUE(audio_.StopRecording());

  const std::vector<uint8_t> wav = ReadBytes(path);
  ASSERT_EQ(wav.size(), 44u + 6615u * 4u);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(Le32(wav, 24), 22050u);
  EXPECT_EQ(Le32(wav, 40), 6615u * 4u);
  // Frame 100 falls in the first 0.1 s (2205 frames), before anything plays.
  EXPECT_EQ(Sample(wav, 100, 0), 0);
  EXPECT_EQ(Sample(wav, 100, 1), 0);
  // Only loud plays here. Pan 2000 puts the left 20 dB down, so 10000 × 0.1 = 1000 on the left and
  // 10000 on the right.
  EXPECT_EQ(Sample(wav, 3000, 0), 1000);
  EXPECT_EQ(Sample(wav, 3000, 1), 10000);
  // After frame 4410, quiet adds 10000 × 0.1 = 1000 to each side: 2000 on the left, 11000 on the
  // right.
  EXPECT_EQ(Sample(wav, 5000, 0), 2000);
  EXPECT_EQ(Sample(wav, 5000, 1), 11000);
}

// 8-bit samples are unsigned: 0x00 gives -128 × 256 and 0xFF gives 127 × 256. 24-bit samples keep
// their top two bytes, so frame 1 (AA CD AB) gives 0xABCD. A mono frame gives the same value on
// both sides.
TEST(DecodePcmFrame, ReadsEverySampleSizeAsSixteenBits) {
  const uint8_t eight[] = {0x00, 0xFF};
  const uint8_t sixteen[] = {0x00, 0x80, 0xFF, 0x7F};
  const uint8_t twentyFour[] = {0x12, 0x34, 0x12, 0xAA, 0xCD, 0xAB};
  int32_t l = 0, r = 0;
  DecodePcmFrame(PcmFormat(2, 8000, 8), eight, 0, &l, &r);
  EXPECT_EQ(l, -32768);
  EXPECT_EQ(r, 127 * 256);
  DecodePcmFrame(PcmFormat(2, 8000, 16), sixteen, 0, &l, &r);
  EXPECT_EQ(l, -32768);
  EXPECT_EQ(r, 32767);
  DecodePcmFrame(PcmFormat(1, 8000, 24), twentyFour, 1, &l, &r);
  EXPECT_EQ(l, static_cast<int16_t>(0xABCD));
  EXPECT_EQ(r, l);
}

// Gain is 10 to the power volume / 2000: -1000 gives 10^-0.5. The floor of -10000 gives exactly 0,
// not 10^-5.
TEST(GainOfVolume, FollowsHundredthsOfADecibel) {
  EXPECT_DOUBLE_EQ(GainOfVolume(0), 1.0);
  EXPECT_NEAR(GainOfVolume(-2000), 0.1, 1e-12);
  EXPECT_NEAR(GainOfVolume(-1000), 0.316227766, 1e-9);
  EXPECT_DOUBLE_EQ(GainOfVolume(-10000), 0.0);
}

TEST(MediaMemory, ReadsAndSeeksWithinItsBytes) {
  auto file = OpenMediaMemory({1, 2, 3, 4, 5});
  uint8_t buffer[8] = {};
  EXPECT_EQ(file->Read(buffer, 2), 2);
  EXPECT_EQ(buffer[1], 2);
  // Whence 1 counts from the current offset, 2 from the end and 0 from the start. After reading 2
  // bytes, offset 2 plus 1 is 3, so the next read gets bytes 4 and 5.
  EXPECT_EQ(file->Seek(1, 1), 3);
  EXPECT_EQ(file->Read(buffer, 8), 2);
  EXPECT_EQ(buffer[0], 4);
  EXPECT_EQ(file->Read(buffer, 8), 0);
  EXPECT_EQ(file->Seek(-5, 2), 0);
  // A negative result and an unknown whence (3) each give -1.
  EXPECT_EQ(file->Seek(-1, 0), -1);
  EXPECT_EQ(file->Seek(6, 0), 6);  // past the end, as in a file
  EXPECT_EQ(file->Read(buffer, 8), 0);
  EXPECT_EQ(file->Seek(0, 3), -1);
}

TEST(MediaFile, OpensRegularFilesOnly) {
  test::TempFolder folder;
  test::WriteText(folder.Join("a.wav"), "RIFFdata");
  // Asked for as A.WAV with backslashes, the file written as a.wav is found. Lookup ignores case
  // and takes backslash separators.
  auto file = OpenMediaFile(test::Backslashed(folder.Join("A.WAV")));
  ASSERT_NE(file, nullptr);
  char buffer[16] = {};
  EXPECT_EQ(file->Seek(4, 0), 4);
  EXPECT_EQ(file->Read(buffer, 16), 4);
  EXPECT_EQ(std::string(buffer), "data");
  EXPECT_EQ(OpenMediaFile(folder.Join("missing.wav")), nullptr);
  // A folder and an empty path open nothing.
  EXPECT_EQ(OpenMediaFile(folder.path()), nullptr);
  EXPECT_EQ(OpenMediaFile(""), nullptr);
}

// Clears the hooks and the refusal before and after each test.
class AudioHostTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    // The version with every hook null, so each call falls back to the system's own way.
    gTestHooks = {
        kVkHostHooksVersion, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    SetSystemAudioRefusal(audio::kOk);
  }
};

// A captureless lambda can become a hook function pointer only without captures, so the host audio
// is reached through this global.
SoftwareAudio* gHostAudio = nullptr;

TEST_F(AudioHostTest, TheHostsDeviceWinsAndItsRefusalIsPassedOn) {
  SoftwareAudio host;
  gHostAudio = &host;
  gTestHooks.open_audio = [](void*, uint32_t level, void** device) -> int32_t {
    AudioDevice* d = nullptr;
    const int32_t r = gHostAudio->OpenDevice(level, nullptr, &d);
    *device = d;
    return r;
  };
  // The system refusal is set, yet the device opens, because the host hook answers first.
  SetSystemAudioRefusal(audio::kNoDriver);  // the system's refusal does not touch the host's
  AudioDevice* device = nullptr;
  ASSERT_EQ(OpenAudioDevice(nullptr, audio::kLevelNormal, &device), audio::kOk);
  const AudioFormat format = PcmFormat(1, 22050, 16);
  AudioBufferDesc desc;
  desc.bufferBytes = 100;
  desc.format = &format;
  AudioBuffer* buffer = nullptr;
  ASSERT_EQ(device->CreateBuffer(desc, "host.wav", &buffer), audio::kOk);
  // The buffer lands in the host's audio, not in a system one.
  ASSERT_EQ(host.Buffers().size(), 1u);
  EXPECT_EQ(host.Buffers()[0].label, "host.wav");
  buffer->Release();
  device->Release();

  gTestHooks.open_audio = [](void*, uint32_t, void**) -> int32_t { return audio::kNoDriver; };
  device = nullptr;
  // The host's refusal comes back unchanged and leaves the out value null.
  EXPECT_EQ(OpenAudioDevice(nullptr, audio::kLevelNormal, &device), audio::kNoDriver);
  EXPECT_EQ(device, nullptr);
  gHostAudio = nullptr;
}

TEST_F(AudioHostTest, RefusedSystemDeviceLeavesTheOutValue) {
  SetSystemAudioRefusal(audio::kNoDriver);
  AudioDevice* device = nullptr;
  // With no host hook, the system refusal is returned and device stays as it was.
  EXPECT_EQ(OpenAudioDevice(nullptr, audio::kLevelNormal, &device), audio::kNoDriver);
  EXPECT_EQ(device, nullptr);
}

// The system's own device: a software one on POSIX, DirectSound on Win32 (under wine with a
// device; the tests' environment sets VK_EXPECT_AUDIO_DEVICE where one must open).
TEST_F(AudioHostTest, SystemDevicePlaysAStaticBuffer) {
  AudioDevice* device = nullptr;
#ifdef _WIN32
  const WindowHandle window = ::GetDesktopWindow();
#else
  const WindowHandle window = nullptr;
#endif
  const int32_t opened = OpenAudioDevice(window, audio::kLevelNormal, &device);
  // Skipped where no device opens, unless the environment says one must.
  if (!audio::Succeeded(opened) && std::getenv("VK_EXPECT_AUDIO_DEVICE") == nullptr) {
    GTEST_SKIP() << "no sound device here: " << std::hex << opened;
  }
  ASSERT_EQ(opened, audio::kOk);
  ASSERT_NE(device, nullptr);
  // Normal cooperative level: the primary format is refused or ignored, never a crash.
  device->SetPrimaryFormat(2, 22050, 16);
  const AudioFormat format = PcmFormat(1, 22050, 16);
  AudioBufferDesc desc;
  desc.flags = audio::kCapsVolume;
  desc.bufferBytes = 22050 * 2;
  desc.format = &format;
  AudioBuffer* buffer = nullptr;
  ASSERT_TRUE(audio::Succeeded(device->CreateBuffer(desc, "system.wav", &buffer)));
  void* first = nullptr;
  uint32_t firstBytes = 0;
  ASSERT_EQ(buffer->Lock(0, 0, &first, &firstBytes, nullptr, nullptr, audio::kLockEntireBuffer),
            audio::kOk);
  EXPECT_EQ(firstBytes, desc.bufferBytes);
  std::memset(first, 0, firstBytes);
  EXPECT_EQ(buffer->Unlock(first, firstBytes, nullptr, 0), audio::kOk);
  EXPECT_EQ(buffer->SetVolume(-1000), audio::kOk);
  EXPECT_EQ(buffer->SetCurrentPosition(100), audio::kOk);
  EXPECT_EQ(buffer->Play(0, audio::kPlayLooping), audio::kOk);
  uint32_t status = 0;
  EXPECT_EQ(buffer->GetStatus(&status), audio::kOk);
  EXPECT_NE(status & audio::kStatusPlaying, 0u);
  EXPECT_EQ(buffer->Stop(), audio::kOk);
  EXPECT_EQ(buffer->GetStatus(&status), audio::kOk);
  EXPECT_EQ(status & audio::kStatusPlaying, 0u);
  buffer->Release();
  device->Release();
}

TEST_F(AudioHostTest, ResourcesComeFromTheHostOrTheExecutable) {
  std::vector<uint8_t> bytes;
  // With no host hook, the executable has no resource by this name.
  EXPECT_FALSE(FindExecutableResource("NO_SUCH_WAVE", "WAVE", &bytes));
  gTestHooks.find_resource = [](const char* name, const char* type, uint32_t* size) -> const void* {
    static const char kBytes[] = "RIFF";
    if (std::strcmp(name, "CLICK") != 0 || std::strcmp(type, "WAV") != 0) return nullptr;
    *size = 4;
    return kBytes;
  };
  ASSERT_TRUE(FindExecutableResource("CLICK", "WAV", &bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "RIFF");
  // The hook matches name and type exactly, so type WAVE finds nothing.
  EXPECT_FALSE(FindExecutableResource("CLICK", "WAVE", &bytes));
}

}  // namespace
}  // namespace platform
