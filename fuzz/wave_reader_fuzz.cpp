// The wave reader, as the wave player hands it a file: the bytes become the file, the reader takes
// its format and data chunk, and every property the player relies on holds: a refused file has no
// data, an accepted one reads exactly its data size, no more than the file holds (again after
// seeking back to the data), and the file and a memory copy of it (a resource) read alike.
#include <vector>

#include "frame/wave_player.h"
#include "fuzz_support.h"

namespace {

namespace audio = platform::audio;

// Reads the data chunk in pieces of `piece` bytes; the total read.
uint32_t ReadAll(frame::CWaveReader& reader, uint32_t piece) {
  std::vector<uint8_t> buffer(piece);
  uint32_t total = 0;
  for (;;) {
    uint32_t read = 0;
    const int32_t result = reader.Read(buffer.data(), piece, &read);
    fuzz::Require(read <= piece, "a read beyond its count");
    total += read;
    if (!audio::Succeeded(result) || read == 0) return total;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput("input.wav", fuzz::AsText(data, size));
  frame::CWaveReader fromFile;
  const int32_t opened = fromFile.Open(path.c_str());
  frame::CWaveReader fromMemory;
  const int32_t openedMemory = fromMemory.OpenMemory(std::vector<uint8_t>(data, data + size));
  fuzz::Require(opened == openedMemory, "a file and its memory copy read differently");
  fuzz::Require(fromFile.dataSize() == fromMemory.dataSize(), "data sizes differ");
  if (!audio::Succeeded(opened)) {
    fuzz::Require(fromFile.dataSize() == 0, "a refused wave with data");
    return 0;
  }
  fuzz::Require(fromFile.format() != nullptr, "an accepted wave without a format");
  fuzz::Require(fromFile.dataSize() <= size, "more data than the file holds");
  fuzz::Require(fromFile.formatExtra().size() == fromFile.format()->extraSize,
                "extra format bytes other than counted");
  fuzz::Require(ReadAll(fromFile, 977) == fromFile.dataSize(), "read other than the data size");
  fuzz::Require(fromFile.SeekToData() == audio::kOk, "the data cannot be found again");
  fuzz::Require(ReadAll(fromFile, 4096) == fromFile.dataSize(), "a second read differs");
  fuzz::Require(ReadAll(fromMemory, 1) == fromMemory.dataSize(), "byte reads differ");
  return 0;
}
