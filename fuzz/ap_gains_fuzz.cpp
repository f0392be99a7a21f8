// The autopilot's coefficient file "ap_k.dat" as the navigation complex reads it: 640 bytes of
// little-endian doubles. A file is taken only whole (a longer one for its first 640 bytes) with
// every cell the laws use finite and within the coefficients' plausible magnitude; then each cell
// is the file's double bit for bit. Anything else leaves the table as it was.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "flight/absu_gains.h"
#include "fuzz_support.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

double FileCell(const uint8_t* data, std::size_t index) {
  uint64_t word = 0;
  for (std::size_t b = 0; b < 8; ++b) word |= static_cast<uint64_t>(data[index * 8 + b]) << (8 * b);
  double value = 0.0;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using navcomplex::kGainTableSize;
  std::array<double, kGainTableSize> before{};
  before.fill(-7.25);
  std::array<double, kGainTableSize> table = before;
  const bool taken = navcomplex::ParseGainTable(std::span(data, size), table);
  bool namedUsable = size >= navcomplex::kGainFileBytes;
  if (namedUsable) {
    for (const navcomplex::GainCell& c : navcomplex::kNamedGainCells) {
      const double cell = FileCell(data, c.Index());
      namedUsable = namedUsable && std::isfinite(cell) &&
                    std::fabs(cell) <= navcomplex::kGainMagnitudeLimit;
    }
  }
  fuzz::Require(taken == namedUsable, "taken when it should not be, or refused when usable");
  if (!taken) {
    fuzz::Require(table == before, "a refused file changed the table");
    return 0;
  }
  for (std::size_t i = 0; i < kGainTableSize; ++i) {
    fuzz::Require(SameBits(table[i], FileCell(data, i)), "a cell is not the file's double");
  }
  return 0;
}
