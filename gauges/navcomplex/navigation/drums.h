// The rolling-drum rule shared by every drum counter of the navigation complex.
#pragma once

#include <array>
#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// The drum values of a counter `counter` (negative counts as 0) on up to five drums, lowest
// first: the lowest drum shows counter mod 1000, drum k its digit of 10^(k+2) times 100. A higher
// drum rolls with the last tenth of the lowest one: it shows its value + (lowest - 900) while the
// lowest lies in 901..999 and every drum between them stands at 900. 12345 shows 345, 200, 100, 0
// and 1950 shows 950, 150, 0, 0. Drums past the fifth are not computed.
std::array<int32_t, 5> DrumValuesOfPositive(int64_t counter);  // counter > 0
inline std::array<int32_t, 5> DrumValues(int64_t counter) {
  // A counter at 0 (or below) shows every drum at 0; half of the two-sided counters stand there,
  // so that case is settled where the drums are asked for.
  if (counter <= 0) return {};
  return DrumValuesOfPositive(counter);
}

// The value a row of drums or digits was last worked from, for rows that only their own update
// writes: the same value leaves the row as it stands, so a counter standing still costs one
// comparison a tick instead of its divisions. A fresh key has worked nothing yet.
struct RowKey {
  int64_t value = 0;
  bool worked = false;
  // True when the row must be worked from `v` (the first time, or `v` moved); notes `v`.
  bool Moved(int64_t v) {
    if (worked && value == v) return false;
    value = v;
    worked = true;
    return true;
  }
};

// The drums of a counter that takes a double through the checked conversion: a value beyond the
// integer range leaves `counter` and `drums` as they were.
void SetDrumCounter(double value, int32_t& counter, std::array<int32_t, 5>& drums);

// A signed value on two counters: trunc(value x scale) on the positive one and 0 on the other
// when value >= 0, else trunc(-value x scale) on the negative one. A product beyond the integer
// range leaves both as they were.
void SplitSigned(double value, double scale, int32_t& positive, int32_t& negative);

}  // namespace navcomplex
