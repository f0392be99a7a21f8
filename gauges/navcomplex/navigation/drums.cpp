#include "navigation/drums.h"

#include "frame/convert.h"

namespace navcomplex {

std::array<int32_t, 5> DrumValuesOfPositive(int64_t counter) {
  std::array<int32_t, 5> drums{};
  if (counter <= 0) return drums;
  const auto c = static_cast<uint64_t>(counter);  // positive: unsigned divisions need no sign fix
  // The lowest drum shows the last three digits; drum k (1..4) the digit of 10^(k+2), in
  // hundredths of its turn.
  drums[0] = static_cast<int32_t>(c % 1000u);
  uint64_t higher = c / 1000u;
  for (std::size_t k = 1; k < drums.size(); ++k) {
    drums[k] = static_cast<int32_t>(higher % 10u) * 100;
    higher /= 10u;
  }
  // Unrolled digits first; a drum rolls while every drum between it and the lowest stands at 900.
  const int32_t roll = drums[0] > 900 ? drums[0] - 900 : 0;
  const std::array<int32_t, 5> still = drums;
  for (std::size_t k = 1; k < drums.size() && roll > 0; ++k) {
    drums[k] += roll;
    if (still[k] != 900) break;
  }
  return drums;
}

void SetDrumCounter(double value, int32_t& counter, std::array<int32_t, 5>& drums) {
  int32_t c = 0;
  if (!frame::CheckedTrunc(value, c)) return;
  counter = c;
  drums = DrumValues(c);
}

void SplitSigned(double value, double scale, int32_t& positive, int32_t& negative) {
  int32_t c = 0;
  if (!frame::CheckedTrunc(value >= 0.0 ? value * scale : -value * scale, c)) return;
  positive = value >= 0.0 ? c : 0;
  negative = value >= 0.0 ? 0 : c;
}

}  // namespace navcomplex
