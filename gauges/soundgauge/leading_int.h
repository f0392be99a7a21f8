// Integers at the start of a text of the crew voice's files, as the system's conversion reads
// them: leading blanks, an optional sign and digits up to the first other character.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL soundgauge {

namespace detail {

// Scans the blanks and the sign; `i` is left on the first digit (or other character).
inline bool LeadingSign(std::string_view text, std::size_t& i) {
  i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  return negative;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace detail

// The leading integer; no digits give 0, values past 32 bits wrap.
inline int32_t LeadingInt(std::string_view text) {
  std::size_t i = 0;
  const bool negative = detail::LeadingSign(text, i);
  uint32_t value = 0;
  for (; i < text.size() && detail::IsDigit(text[i]); ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

// The leading integer without wrapping: a value beyond 32 bits comes out beyond them (held at
// +-2^40), so a range test refuses it.
inline int64_t LeadingWhole(std::string_view text) {
  constexpr int64_t kHeld = int64_t{1} << 40;
  std::size_t i = 0;
  const bool negative = detail::LeadingSign(text, i);
  int64_t value = 0;
  for (; i < text.size() && detail::IsDigit(text[i]); ++i) {
    value = std::min(value * 10 + (text[i] - '0'), kHeld);
  }
  return negative ? -value : value;
}

}  // namespace soundgauge
