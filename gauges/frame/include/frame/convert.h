// Conversions of doubles to integers. A double that comes from outside the module (exchanger
// slots, state files, simulator tokens) becomes an integer only through CheckedTrunc: a value
// that is not finite or outside the integer's range is refused and the caller keeps its own.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace frame {

// Truncates toward zero into `out`; false (out untouched) when the value does not fit.
template <typename Int>
bool CheckedTrunc(double value, Int& out) {
  static_assert(std::is_integral_v<Int>);
  static_assert(std::numeric_limits<double>::digits == 53);
  // trunc(value) lies in [lo, hiExclusive) exactly when value lies in (lo - 1, hiExclusive): the
  // bounds are integers and truncation moves a value toward zero, never past an integer. Both
  // bounds are exact powers of two (or zero); lo - 1 is exact for unsigned integers and signed
  // ones of up to 53 bits, and below -2^63 no double lies within 1 of the bound, so there
  // value >= lo says the same. A NaN fails both comparisons and an infinity one of them, so no
  // value that is not finite passes, and the conversion itself truncates toward zero.
#if defined(__x86_64__)
  // On x86-64 an integer of up to 32 bits takes the conversion to 64 bits and a test of its
  // result: the instruction truncates toward zero and gives INT64_MIN (the "integer indefinite")
  // for a NaN, an infinity or a value beyond +-2^63, so the result lies in the integer's range
  // exactly when the value lies in (lo - 1, hiExclusive) below. No constant to load, two
  // comparisons fewer: the modules convert some hundred values a tick this way.
  if constexpr (sizeof(Int) <= 4) {
    const int64_t wide = _mm_cvttsd_si64(_mm_set_sd(value));
    const bool fits =
        std::is_signed_v<Int>
            ? wide == static_cast<Int>(wide)
            : static_cast<uint64_t>(wide) <= static_cast<uint64_t>(std::numeric_limits<Int>::max());
    if (!fits) return false;
    out = static_cast<Int>(wide);
    return true;
  }
#endif
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double hiExclusive = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
  constexpr bool loLessOneExact =
      !std::numeric_limits<Int>::is_signed || std::numeric_limits<Int>::digits <= 53;
  const bool aboveLow = loLessOneExact ? value > lo - 1.0 : value >= lo;
  if (!(aboveLow && value < hiExclusive)) return false;
  out = static_cast<Int>(value);
  return true;
}

// The simulator's reading of a double as a 32-bit event value or counter: truncated toward zero
// and taken modulo 2^32 (so -1.0 reads 0xFFFFFFFF). Values beyond +-2^63 or not finite give 0.
inline uint32_t TruncToWord(double value) {
  int64_t wide = 0;
  if (!CheckedTrunc(value, wide)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(wide));
}

// A step of an integrator, lag or filter: the new value when it is finite, else the previous one,
// so a step fed something that is no number (or overflows) never leaves a value that is none.
inline double FiniteOr(double next, double previous) {
  return std::isfinite(next) ? next : previous;
}

// Takes a simulator value into `target` only when it is a number within the variable's physical
// range [lo, hi]; otherwise `target` keeps its last good value. Used where a simulator value
// enters an integrator, running sum, lag or filter, so that a value that is no number (or an
// absurd one) for a moment leaves no lasting trace once the simulator is sound again.
inline void SetInRange(double& target, double value, double lo, double hi) {
  if (value >= lo && value <= hi) target = value;
}

// Sets `target` to a computed value only when it is finite; otherwise `target` keeps what it holds,
// so a value that is no number (a heading at the poles, a bad token) never reaches an instrument,
// an output or the saved flight.
inline void SetFinite(double& target, double value) {
  if (std::isfinite(value)) target = value;
}

}  // namespace frame
