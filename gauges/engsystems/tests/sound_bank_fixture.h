// A simulator folder with the module's wave files and its configuration, the module's paths
// built below it, and the sound bank loaded on this program's sound device (sound_host.h).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "paths.h"
#include "platform/software_audio.h"
#include "shared_vars.h"
#include "sound_bank.h"
#include "sound_host.h"
#include "wave_file.h"

namespace engsystems::test {

class SoundBankTest : public ::testing::Test {
 protected:
  SoundBankTest() {
    static std::atomic<int> counter{0};
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("vk-engsound-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(SoundFolder());
  }
  ~SoundBankTest() override {
    SoundBankFree();
    SoundOn = KeySoundOn = 0;
    SirenSwitchRequest = SpeakerSwitchRequest = 0;
    SetAudioRefused(false);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path SoundFolder() const { return folder_ / "gauges" / "vk730m_cfg" / "SOUND"; }

  // Every row's wave, `seconds` long (16-bit mono at 22050 Hz).
  void WriteWaves(double seconds = 0.5) {
    testbed::WaveSpec spec;
    spec.frames = static_cast<uint32_t>(seconds * spec.rate);
    for (const SoundBankRowSpec& row : kSoundBankRowSpecs) {
      std::ofstream(SoundFolder() / row.waveName, std::ios::binary) << testbed::WaveFile(spec);
    }
  }

  // The module's paths below the folder, as the executable's path gives them.
  void BuildPaths(const std::filesystem::path& root) {
    std::string executable = (root / "sim.exe").string();
    std::replace(executable.begin(), executable.end(), '/', '\\');
    BuildConfigPathsFrom(executable);
  }

  // The bank loaded with `soundSection` as [sound] of "vk730_gau.cfg".
  void Init(const std::string& soundSection = "") {
    std::ofstream(folder_ / "gauges" / "vk730m_cfg" / "vk730_gau.cfg", std::ios::binary)
        << "[sound]\n"
        << soundSection;
    BuildPaths(folder_);
    FsMainWindow = nullptr;
    SoundBankInit();
  }

  static platform::SoftwareAudio::BufferState Buffer(int row) {
    for (const auto& b : TestAudio().Buffers()) {
      if (SoundBankSound[row] != nullptr && b.size == SoundBankSound[row]->GetBufferSize() &&
          b.label.size() >= std::string(kSoundBankRowSpecs[row].waveName).size() &&
          b.label.ends_with(kSoundBankRowSpecs[row].waveName)) {
        return b;
      }
    }
    return {};
  }

  std::filesystem::path folder_;
};

}  // namespace engsystems::test
