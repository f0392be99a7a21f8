/*
 * Tests CWaveReader on WAVE bytes built in memory by testbed::WaveFile and opened with OpenMemory.
 * They check the format fields it reports, the data it reads, and rereading after SeekToData. They
 * also cover each kind of malformed input it must refuse, a data chunk longer than the bytes
 * present, and calls made with no file open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/wave_player.h"
#include "wave_file.h"

namespace frame {
namespace {

using testbed::WaveFile;
using testbed::WaveSpec;
namespace audio = platform::audio;

// Copies the string's bytes unchanged, so embedded zero bytes are kept.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

int32_t OpenBytes(CWaveReader& reader, const std::string& bytes) {
  return reader.OpenMemory(Bytes(bytes));
}

// The specs cover mono and stereo, 8, 16 and 24 bits, and an odd data size that needs the chunk
// pad byte. One spec puts an odd-sized LIST chunk before the format chunk, which the reader must
// skip.
TEST(WaveReader, ReadsTheFormatAndTheDataOfPcmWaves) {
  const WaveSpec specs[] = {
      {1, 1, 22050, 16, 2205}, {1, 2, 44100, 16, 100}, {1, 1, 11025, 8, 1101},  // odd data size
      {1, 2, 22050, 8, 10, 7},  // an odd LIST chunk first, padded
      {1, 1, 8000, 24, 3, 0},
  };
  for (const WaveSpec& spec : specs) {
    CWaveReader reader;
    const std::string file = WaveFile(spec);
    ASSERT_EQ(OpenBytes(reader, file), audio::kOk) << spec.bits << " " << spec.listBytes;
    ASSERT_NE(reader.format(), nullptr);
    const platform::AudioFormat& f = *reader.format();
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, spec.channels);
    EXPECT_EQ(f.samplesPerSec, spec.rate);
    EXPECT_EQ(f.bitsPerSample, spec.bits);
    EXPECT_EQ(f.blockAlign, spec.channels * spec.bits / 8);
    EXPECT_EQ(f.avgBytesPerSec, f.blockAlign * spec.rate);
    EXPECT_EQ(f.extraSize, 0);
    const std::string samples = testbed::WaveSamples(spec);
    EXPECT_EQ(reader.dataSize(), samples.size());
    // The buffer is 10 bytes longer and filled with 0xEE, which shows that Read stops at the data
    // size and writes nothing beyond it.
    std::vector<uint8_t> data(samples.size() + 10, 0xEE);
    uint32_t read = 0;
    ASSERT_EQ(reader.Read(data.data(), static_cast<uint32_t>(data.size()), &read), audio::kOk);
    ASSERT_EQ(read, samples.size());
    EXPECT_EQ(std::string(data.begin(), data.begin() + read), samples);
    EXPECT_EQ(data[read], 0xEE);
    // Nothing is left; a seek to the data reads it all again.
    EXPECT_EQ(reader.Read(data.data(), 4, &read), audio::kOk);
    EXPECT_EQ(read, 0u);
    ASSERT_EQ(reader.SeekToData(), audio::kOk);
    EXPECT_EQ(reader.Read(data.data(), 3, &read), audio::kOk);
    EXPECT_EQ(read, 3u);
  }
}

// For a tag other than PCM, the reader takes a 16-bit count after the 16 common fields and keeps
// that many extra bytes.
TEST(WaveReader, KeepsTheExtraBytesOfOtherFormats) {
  WaveSpec spec;
  spec.formatTag = 2;
  spec.extraBytes = 5;
  CWaveReader reader;
  ASSERT_EQ(OpenBytes(reader, WaveFile(spec)), audio::kOk);
  ASSERT_NE(reader.format(), nullptr);
  EXPECT_EQ(reader.format()->formatTag, 2);
  EXPECT_EQ(reader.format()->extraSize, 5);
  EXPECT_EQ(reader.formatExtra(), std::vector<uint8_t>(5, 0x5A));
}

// Each way a file can fail to be a wave; the reader then has no data (and the player no sound).
TEST(WaveReader, RefusesWhatIsNotAWave) {
  // The offsets are those of a header with no LIST chunk: 0 is RIFF, 8 is WAVE, 12 is the fmt
  // identifier, 16 is its size, and 36 is the data identifier.
  const std::string good = WaveFile(WaveSpec{});
  std::string notRiff = good;
  notRiff[0] = 'X';
  std::string notWave = good;
  notWave[8] = 'A';
  std::string noFormat = good;
  noFormat[12] = 'F';  // "Fmt ": some other chunk
  std::string shortFormat = good;
  shortFormat[16] = 14;  // a format chunk of 14 bytes
  std::string noData = good;
  noData[36] = 'D';
  std::string riffTooShort = good;
  // A RIFF size of 20 ends the form at byte 28. The fmt chunk still reads, but a data chunk header
  // at 36 lies beyond the parent, so the search for data fails.
  riffTooShort.replace(4, 4, std::string("\x14\0\0\0", 4));  // it ends inside the format
  WaveSpec other;
  other.formatTag = 3;
  other.extraBytes = 40;
  // Forty bytes reach the 2-byte count at offsets 36–37, but only 2 of the 40 claimed extra bytes
  // follow, so the extra read fails.
  std::string cutExtra = WaveFile(other).substr(0, 40);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"a header only", good.substr(0, 8)},
      {"not RIFF", notRiff},
      {"not WAVE", notWave},
      {"no fmt chunk", noFormat},
      {"a short fmt chunk", shortFormat},
      {"no data chunk", noData},
      {"a RIFF chunk that ends early", riffTooShort},
      {"cut in the format's extra bytes", cutExtra},
  };
  for (const auto& c : cases) {
    CWaveReader reader;
    EXPECT_FALSE(audio::Succeeded(OpenBytes(reader, c.bytes))) << c.what;
    // A failed open leaves dataSize at 0, because opening resets it before the format is read.
    EXPECT_EQ(reader.dataSize(), 0u) << c.what;
  }
}

TEST(WaveReader, DataSizeIsWhatTheFileHolds) {
  // The data chunk claims 4410 bytes; the file ends after 1000 of them.
  const std::string cut = WaveFile(WaveSpec{}).substr(0, 44 + 1000);
  CWaveReader reader;
  ASSERT_EQ(OpenBytes(reader, cut), audio::kOk);
  EXPECT_EQ(reader.dataSize(), 1000u);
  std::vector<uint8_t> data(5000);
  uint32_t read = 0;
  EXPECT_EQ(reader.Read(data.data(), 5000, &read), audio::kOk);
  EXPECT_EQ(read, 1000u);
}

// Before any open, every call reports kNotInitialized. After Close drops the file, Read reports it
// again.
TEST(WaveReader, WithoutAFileNothingReads) {
  CWaveReader reader;
  uint8_t byte = 0;
  uint32_t read = 0;
  EXPECT_EQ(reader.Open(nullptr), audio::kInvalidArg);
  EXPECT_EQ(reader.ReadFormat(), audio::kNotInitialized);
  EXPECT_EQ(reader.SeekToData(), audio::kNotInitialized);
  EXPECT_EQ(reader.Read(&byte, 1, &read), audio::kNotInitialized);
  ASSERT_EQ(OpenBytes(reader, WaveFile(WaveSpec{})), audio::kOk);
  EXPECT_EQ(reader.Read(nullptr, 1, &read), audio::kInvalidArg);
  EXPECT_EQ(reader.Read(&byte, 1, nullptr), audio::kInvalidArg);
  EXPECT_EQ(reader.Close(), audio::kOk);
  EXPECT_EQ(reader.Read(&byte, 1, &read), audio::kNotInitialized);
}

}  // namespace
}  // namespace frame
