// The crew wave player's reader, as a playback thread hands it a whole file: an accepted wave is
// PCM with its samples inside the bytes and a size within 1..300 MiB.
#include <string_view>

#include "crew_wave.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace soundgauge;
  const std::string_view bytes = fuzz::AsText(data, size);
  CrewWave wave;
  if (!ParseCrewWave(bytes, &wave)) return 0;
  fuzz::Require(wave.format.formatTag == 1, "a format other than PCM");
  fuzz::Require(wave.dataSize >= 1 && wave.dataSize <= kMaxWaveDataBytes,
                "a data size out of range");
  fuzz::Require(wave.dataOffset <= size && wave.dataSize <= size - wave.dataOffset,
                "samples past the end of the file");
  return 0;
}
