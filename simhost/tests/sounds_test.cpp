// The stand-in's sound device: sounds follow the host's ticks, are found by their wave file's
// name, can be refused, and mix into a wave file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "simhost/host.h"
#include "simhost/scenario.h"

namespace {

namespace audio = platform::audio;

// A device as a module opens it through the host hooks, and a one-second 16-bit mono sound.
struct Player {
  // Opens the device through the host's hook, as a module does; a failed open leaves device null.
  explicit Player(simhost::Host& host) {
    void* opened = nullptr;
    EXPECT_EQ(host.OpenSoundDevice(audio::kLevelNormal, &opened), audio::kOk);
    device = static_cast<platform::AudioDevice*>(opened);
  }
  // Buffers are released before the device that created them.
  ~Player() {
    for (platform::AudioBuffer* b : buffers) b->Release();
    if (device != nullptr) device->Release();
  }
  // At 22050 frames a second and 2 bytes a mono 16-bit frame, one second is 44100 bytes. The label
  // is a path; the host finds the sound by the file name at its end.
  platform::AudioBuffer* Sound(const char* label, uint32_t seconds = 1) {
    const platform::AudioFormat format = platform::PcmFormat(1, 22050, 16);
    platform::AudioBufferDesc desc;
    // kCapsVolume lets the buffer take SetVolume.
    desc.flags = audio::kCapsVolume;
    desc.bufferBytes = 22050 * 2 * seconds;
    // desc points at the local format, so it is used only before Sound returns.
    desc.format = &format;
    platform::AudioBuffer* buffer = nullptr;
    EXPECT_EQ(device->CreateBuffer(desc, label, &buffer), audio::kOk);
    buffers.push_back(buffer);
    return buffer;
  }
  platform::AudioDevice* device = nullptr;
  std::vector<platform::AudioBuffer*> buffers;
};

// EXPECT, not ASSERT: an unknown name fails the test but still returns a default reading.
simhost::Host::SoundReading Reading(simhost::Host& host, const std::string& name) {
  simhost::Host::SoundReading r;
  EXPECT_TRUE(host.Sound(name, &r)) << name;
  return r;
}

// A host tick is 1/18 s: 17 ticks are 0.94 s, and the 18th reaches the sound's one-second length.
TEST(HostSounds, PlayInTicksAndAreFoundByTheirWaveName) {
  simhost::Host host;
  Player player(host);
  platform::AudioBuffer* once = player.Sound("C:\\Sim\\gauges\\SOUND\\Kolp.wav");
  platform::AudioBuffer* loop = player.Sound("C:\\Sim\\gauges\\SOUND\\SIRENA.WAV");
  ASSERT_EQ(loop->SetVolume(-1000), audio::kOk);
  ASSERT_EQ(once->Play(0, 0), audio::kOk);
  ASSERT_EQ(loop->Play(0, audio::kPlayLooping), audio::kOk);
  EXPECT_EQ(host.SoundsPlaying(), 2);
  // Names match whatever the case of their letters.
  EXPECT_TRUE(Reading(host, "KOLP.WAV").playing);
  EXPECT_FALSE(Reading(host, "kolp.wav").looping);
  EXPECT_TRUE(Reading(host, "sirena.wav").looping);
  EXPECT_EQ(Reading(host, "sirena.wav").volume, -1000);
  // An unknown name reads false; the reading pointer may be null when only that answer is wanted.
  EXPECT_FALSE(host.Sound("Galetn.wav", nullptr));
  host.Tick(17);  // 0.94 s
  EXPECT_TRUE(Reading(host, "Kolp.wav").playing);
  host.Tick();  // 1 s: the sound has played its length
  EXPECT_FALSE(Reading(host, "Kolp.wav").playing);
  EXPECT_EQ(host.SoundsPlaying(), 1);
  // A looping sound still plays after 100 more ticks, past five seconds.
  host.Tick(100);
  EXPECT_TRUE(Reading(host, "SIRENA.WAV").playing);
}

// Two sounds of one name read as one: playing while either plays, with the playing one's volume.
TEST(HostSounds, SoundsOfOneNameReadAsOne) {
  simhost::Host host;
  Player player(host);
  platform::AudioBuffer* a = player.Sound("A\\Tumb_no_fix.wav");
  platform::AudioBuffer* b = player.Sound("B\\Tumb_no_fix.wav");
  ASSERT_EQ(a->SetVolume(-100), audio::kOk);
  ASSERT_EQ(b->SetVolume(-200), audio::kOk);
  // With neither playing, the reading has a's volume, -100; once b plays, b's -200.
  EXPECT_EQ(Reading(host, "tumb_no_fix.wav").volume, -100);
  ASSERT_EQ(b->Play(0, 0), audio::kOk);
  EXPECT_TRUE(Reading(host, "tumb_no_fix.wav").playing);
  EXPECT_EQ(Reading(host, "tumb_no_fix.wav").volume, -200);
}

// A refused open returns kNoDriver and leaves the out pointer null; clearing the refusal lets the
// device open again.
TEST(HostSounds, ARefusedDeviceDoesNotOpen) {
  simhost::Host host;
  host.SetSoundDeviceRefused(true);
  void* device = nullptr;
  EXPECT_EQ(host.OpenSoundDevice(audio::kLevelNormal, &device), audio::kNoDriver);
  EXPECT_EQ(device, nullptr);
  host.SetSoundDeviceRefused(false);
  EXPECT_EQ(host.OpenSoundDevice(audio::kLevelNormal, &device), audio::kOk);
  // Without a Player, the device is released here.
  static_cast<platform::AudioDevice*>(device)->Release();
}

TEST(HostSounds, MixesWhatPlaysIntoAWaveFile) {
  simhost::Host host;
  const std::string path = (std::filesystem::path(host.folder()) / "mix.wav").string();
  std::string error;
  // The mix starts before any sound exists and records silence while nothing plays.
  ASSERT_TRUE(host.MixSoundsInto(path, &error)) << error;
  {
    Player player(host);
    platform::AudioBuffer* sound = player.Sound("x\\Kolp.wav");
    void* first = nullptr;
    uint32_t bytes = 0;
    ASSERT_EQ(sound->Lock(0, 0, &first, &bytes, nullptr, nullptr, audio::kLockEntireBuffer),
              audio::kOk);
    std::vector<uint8_t> samples(bytes);
    // Little-endian: low byte 0, high byte 0x10, so every sample is 0x1000, 4096.
    for (std::size_t i = 0; i < samples.size(); i += 2) samples[i + 1] = 0x10;  // 4096
    std::copy(samples.begin(), samples.end(), static_cast<uint8_t*>(first));
    ASSERT_EQ(sound->Unlock(first, bytes, nullptr, 0), audio::kOk);
    host.Tick(9);  // half a second of silence
    ASSERT_EQ(sound->Play(0, 0), audio::kOk);
    host.Tick(9);
  }
  ASSERT_TRUE(host.FinishSoundMix());
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> wav{std::istreambuf_iterator<char>(in), {}};
  // 18 ticks are one second, 22050 frames; the mix is written as two 16-bit channels, 4 bytes a
  // frame, after a 44-byte header.
  ASSERT_EQ(wav.size(), 44u + 22050u * 4u);
  auto sample = [&](std::size_t frame) {
    // Reads the first channel of a frame, low byte first.
    return static_cast<int16_t>(wav[44 + frame * 4] | wav[45 + frame * 4] << 8);
  };
  // Frame 1000 falls in the first 9 ticks (frames below 11025), which were silent; frame 20000
  // falls in the next 9, with the sound.
  EXPECT_EQ(sample(1000), 0);
  EXPECT_EQ(sample(20000), 4096);
  // A file in a missing folder cannot be created, and the error names it.
  EXPECT_FALSE(
      host.MixSoundsInto((std::filesystem::path(host.folder()) / "no" / "x.wav").string(), &error));
  EXPECT_NE(error.find("x.wav"), std::string::npos);
}

#if !defined(_WIN32)
// The native stand-in mixes sounds into a wave file on the `mix` command.

// Every sample of a 16-bit mono buffer set to `value`.
void Fill(platform::AudioBuffer* buffer, int16_t value) {
  void* first = nullptr;
  uint32_t bytes = 0;
  ASSERT_EQ(buffer->Lock(0, 0, &first, &bytes, nullptr, nullptr, audio::kLockEntireBuffer),
            audio::kOk);
  auto* p = static_cast<uint8_t*>(first);
  // i + 1 < bytes leaves an odd last byte unwritten.
  for (uint32_t i = 0; i + 1 < bytes; i += 2) {
    // The cast through uint16_t gives a negative value its two's complement bytes: -5000 is
    // 0xEC78, written 0x78 then 0xEC.
    p[i] = static_cast<uint8_t>(static_cast<uint16_t>(value) & 0xFF);
    p[i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
  }
  ASSERT_EQ(buffer->Unlock(first, bytes, nullptr, 0), audio::kOk);
}

// Runs a script on the host; what it reports as errors goes to `errors`.
simhost::ScenarioResult RunScript(simhost::Host& host, const std::string& text,
                                  std::string* errors = nullptr) {
  std::ostringstream out, err;
  simhost::ScenarioRunner runner(host, out, err);
  std::istringstream in(text);
  const simhost::ScenarioResult result = runner.Run(in, "mix", host.folder());
  // When errors is not asked for, any error output fails the test.
  if (errors != nullptr) {
    *errors = err.str();
  } else {
    EXPECT_EQ(err.str(), "") << text;
  }
  return result;
}

TEST(HostSounds, MixCommandSumsOverlappingSoundsAndClipsTheSum) {
  struct Case {
    int16_t first, second, together;
  };
  // Overlapping sounds add and the sum is clipped to the int16_t range: 20000 + 15000 = 35000
  // becomes 32767, and -35000 becomes -32768.
  const Case cases[] = {
      {3000, 4000, 7000},
      {20000, -5000, 15000},
      {20000, 15000, 32767},     // past the top: clipped
      {-20000, -15000, -32768},  // past the bottom: clipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " + " << c.second);
    // A fresh host per case, so no mix or sound carries over.
    simhost::Host host;
    const std::string path = (std::filesystem::path(host.folder()) / "both.wav").string();
    ASSERT_EQ(RunScript(host, "mix " + path + "\n"), simhost::kScenarioPassed);
    {
      Player player(host);
      platform::AudioBuffer* first = player.Sound("x\\First.wav");
      platform::AudioBuffer* second = player.Sound("x\\Second.wav");
      Fill(first, c.first);
      Fill(second, c.second);
      ASSERT_EQ(first->Play(0, 0), audio::kOk);
      host.Tick(9);  // the first alone for half a second
      ASSERT_EQ(second->Play(0, 0), audio::kOk);
      host.Tick(9);  // both for the first's second half
      host.Tick(9);  // the second alone
      host.Tick(9);  // silence
    }
    ASSERT_EQ(RunScript(host, "mix off\n"), simhost::kScenarioPassed);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> wav{std::istreambuf_iterator<char>(in), {}};
    // Four steps of 9 ticks are 2 s, 44100 frames of 4 bytes.
    ASSERT_EQ(wav.size(), 44u + 2u * 22050u * 4u);
    auto sample = [&](std::size_t frame, int side) {
      const std::size_t at = 44 + frame * 4 + static_cast<std::size_t>(side) * 2;
      return static_cast<int16_t>(wav[at] | wav[at + 1] << 8);
    };
    for (int side = 0; side < 2; ++side) {
      // Each step is 11025 frames: 5000 falls in the first alone, 16000 in the overlap, 27000 in
      // the second alone (it ends at frame 33075), 40000 in silence; both channels carry the mono
      // sounds alike.
      EXPECT_EQ(sample(5000, side), c.first);
      EXPECT_EQ(sample(16000, side), c.together);
      EXPECT_EQ(sample(27000, side), c.second);
      EXPECT_EQ(sample(40000, side), 0);
    }
  }
}

TEST(HostSounds, MixCommandRefusesAFileItCannotCreate) {
  simhost::Host host;
  const std::string path = (std::filesystem::path(host.folder()) / "no" / "x.wav").string();
  std::string errors;
  // The mix command refuses a path it cannot create with kScenarioError and names the file.
  EXPECT_EQ(RunScript(host, "mix " + path + "\n", &errors), simhost::kScenarioError);
  EXPECT_NE(errors.find("x.wav"), std::string::npos) << errors;
}
#endif

}  // namespace
