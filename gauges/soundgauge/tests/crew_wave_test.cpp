// The crew wave player's reader, volumes and file test.
#include "crew_wave.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace soundgauge {
namespace {

// Appends the low 16 bits of v low byte first; 8000 (0x1F40) becomes the bytes 0x40, 0x1F. Le32
// below is two such calls, low half first.
void Le16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Le32(std::string& out, uint32_t v) {
  Le16(out, v & 0xFFFF);
  Le16(out, v >> 16);
}

// A wave file chunk by chunk: the format chunk with `formatSize` bytes (16 and more are a PCM
// format padded with zeros), chunks between the format and the data, and `dataSize` claimed for
// `samples` bytes present.
struct WaveBuild {
  // Bytes writes exactly 16 format bytes (2+2+4+4+2+2); a smaller formatSize cuts them short and a
  // larger one pads them with zeros.
  uint32_t formatSize = 16;
  uint16_t formatTag = 1;
  std::string between = {};
  uint32_t dataSize = 100;
  uint32_t samples = 100;

  // The RIFF size is taken from the built body, so it stays consistent even when dataSize claims
  // more or fewer bytes than `samples` provides.
  std::string Bytes() const {
    std::string fmt;
    Le16(fmt, formatTag);
    Le16(fmt, 1);
    Le32(fmt, 8000);
    Le32(fmt, 8000);
    Le16(fmt, 1);
    Le16(fmt, 8);
    fmt.resize(formatSize, '\0');
    std::string body = "WAVEfmt ";
    Le32(body, formatSize);
    body += fmt + between + "data";
    Le32(body, dataSize);
    body += std::string(samples, '\x80');
    std::string file = "RIFF";
    Le32(file, static_cast<uint32_t>(body.size()));
    return file + body;
  }
};

// A chunk of `size` filler bytes after its four-character id and little-endian size.
std::string Chunk(const char* id, uint32_t size) {
  std::string c = id;
  Le32(c, size);
  return c + std::string(size, 'x');
}

TEST(CrewWaveReader, AcceptsPcmWithOptionalFactAndLongerFormat) {
  CrewWave wave;
  WaveBuild plain;
  ASSERT_TRUE(ParseCrewWave(plain.Bytes(), &wave));
  EXPECT_EQ(wave.dataSize, 100u);
  EXPECT_EQ(wave.format.samplesPerSec, 8000u);
  // 44 is 12 bytes for "RIFF", its size and "WAVE", 8 for the format header, 16 format bytes and 8
  // for the data header; an 18-byte format gives 46.
  EXPECT_EQ(wave.dataOffset, 44u);

  WaveBuild longer;
  longer.formatSize = 18;
  ASSERT_TRUE(ParseCrewWave(longer.Bytes(), &wave));
  EXPECT_EQ(wave.dataOffset, 46u);

  WaveBuild fact;
  fact.between = Chunk("fact", 4);
  EXPECT_TRUE(ParseCrewWave(fact.Bytes(), &wave));
  WaveBuild emptyFact;
  emptyFact.between = Chunk("fact", 0);
  EXPECT_TRUE(ParseCrewWave(emptyFact.Bytes(), &wave));
}

TEST(CrewWaveReader, RefusesWhatItCannotPlay) {
  struct Case {
    const char* what;
    WaveBuild build;
  } cases[] = {
      {"LIST before data", {.between = Chunk("LIST", 6)}},
      {"format tag 3", {.formatTag = 3}},
      {"data size 0", {.dataSize = 0, .samples = 0}},
      {"data over 300 MiB", {.dataSize = kMaxWaveDataBytes + 1, .samples = 100}},
      {"format size 8", {.formatSize = 8}},
      {"format size 0", {.formatSize = 0}},
      {"cut data", {.dataSize = 100, .samples = 99}},
  };
  // Each case is refused, so no output record is passed.
  for (const Case& c : cases) EXPECT_FALSE(ParseCrewWave(c.build.Bytes(), nullptr)) << c.what;

  const std::string whole = WaveBuild{}.Bytes();
  // The cuts end inside or just after a header: 4 after "RIFF", 11 inside "WAVE", 19 inside the
  // format header, 36 after the format bytes and 43 inside the data header.
  for (std::size_t cut : {0u, 4u, 11u, 12u, 19u, 36u, 43u}) {
    EXPECT_FALSE(ParseCrewWave(whole.substr(0, cut), nullptr)) << cut;
  }
  std::string notRiff = whole;
  notRiff[0] = 'X';
  EXPECT_FALSE(ParseCrewWave(notRiff, nullptr));
}

TEST(CrewWaveVolume, LevelTimesTwentyHeldAtTheDeviceBounds) {
  struct Case {
    int64_t level;
    int32_t volume;
  } cases[] = {{100, 0},       {50, -1000},   {0, -2000},  {101, 0},       {1000, 0},
               {-400, -10000}, {-399, -9980}, {-1, -2020}, {INT64_MAX, 0}, {INT64_MIN, -10000}};
  // The volume is (level - 100) * 20, held within -10000..0: 50 gives -1000, -1 gives -2020, -399
  // gives -9980 and -400 reaches -10000, while 101 would give 20 and is held at 0.
  for (const Case& c : cases) EXPECT_EQ(CrewVolumeFor(c.level), c.volume) << c.level;
}

TEST(CrewWaveFile, TakesNoWildcards) {
  // Null, empty, wildcard and missing names all give false.
  EXPECT_FALSE(CrewFileExists(nullptr));
  EXPECT_FALSE(CrewFileExists(""));
  EXPECT_FALSE(CrewFileExists("*"));
  EXPECT_FALSE(CrewFileExists("/*"));
  EXPECT_FALSE(CrewFileExists("/et?"));
  EXPECT_FALSE(CrewFileExists("/no/such/file.wav"));
}

}  // namespace
}  // namespace soundgauge
