/*
 * Decodes the coefficient file's bytes into a table and accepts it only when every named cell is
 * finite and within the magnitude limit, or builds the built-in table with unnamed cells zero.
 */
#include "flight/absu_gains.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace navcomplex {

bool ParseGainTable(std::span<const unsigned char> bytes,
                    std::array<double, kGainTableSize>& table) {
  if (bytes.size() < kGainFileBytes) return false;
  std::array<double, kGainTableSize> parsed{};
  for (std::size_t i = 0; i < kGainTableSize; ++i) {
    // Little-endian whatever the machine's order.
    uint64_t word = 0;
    // Byte b of entry i goes to bits 8b..8b+7, so each entry's first byte is least significant.
    for (std::size_t b = 0; b < 8; ++b) word |= static_cast<uint64_t>(bytes[i * 8 + b]) << (8 * b);
    parsed[i] = std::bit_cast<double>(word);
  }
  for (const GainCell& c : kNamedGainCells) {
    if (!(std::fabs(parsed[c.Index()]) <= kGainMagnitudeLimit)) return false;  // NaN too
  }
  // Written only after every check passes, so a rejected file leaves the caller's table untouched.
  table = parsed;
  return true;
}

std::array<double, kGainTableSize> BuiltInGainTable() {
  std::array<double, kGainTableSize> table{};
  for (std::size_t i = 0; i < kNamedGainCells.size(); ++i) {
    table[kNamedGainCells[i].Index()] = kBuiltInGains[i];
  }
  return table;
}

}  // namespace navcomplex
