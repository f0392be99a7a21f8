// The scale of a round dial: where the needle's marks stand around its pivot, for a needle whose
// value the simulator maps through the marks.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

// The marks from `from` to `to` in steps of `step`, spread evenly over `sweep` degrees centred on
// the top, `radius` pixels from the pivot (x, y). Reversed, the marks run from `to` down to `from`.
inline std::vector<sdk::NonlinearityEntry> DialMarks(int32_t x, int32_t y, double from, double to,
                                                     double step, double radius = 30.0,
                                                     double sweep = 270.0, bool reversed = false) {
  std::vector<sdk::NonlinearityEntry> table;
  const double steps = (to - from) / step;
  for (double i = 0.0; i <= steps + 0.5; i += 1.0) {
    const double rad = (-sweep / 2.0 + sweep * i / steps) * std::numbers::pi / 180.0;
    const double value = reversed ? to - i * step : from + i * step;
    table.push_back({{x + static_cast<int32_t>(std::lround(radius * std::sin(rad))),
                      y - static_cast<int32_t>(std::lround(radius * std::cos(rad)))},
                     value});
  }
  return table;
}

// The given marks, in the order the needle passes them and not necessarily evenly apart, spread
// evenly over 270 degrees centred on the top, 40 pixels from the pivot (x, y).
inline std::vector<sdk::NonlinearityEntry> DialScale(int32_t x, int32_t y,
                                                     const std::vector<double>& marks) {
  constexpr double kRadius = 40.0;
  constexpr double kStartDeg = -135.0;
  constexpr double kArcDeg = 270.0;
  std::vector<sdk::NonlinearityEntry> table;
  const double steps = static_cast<double>(marks.size() - 1);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const double rad =
        (kStartDeg + kArcDeg * static_cast<double>(i) / steps) * std::numbers::pi / 180.0;
    table.push_back({{x + static_cast<int32_t>(std::lround(kRadius * std::sin(rad))),
                      y - static_cast<int32_t>(std::lround(kRadius * std::cos(rad)))},
                     marks[i]});
  }
  return table;
}

// The values from `from` to `to` (within half a step) in steps of `step`, for DialScale.
inline std::vector<double> MarkSteps(double from, double to, double step) {
  std::vector<double> marks;
  for (double v = from; v <= to + step / 2; v += step) marks.push_back(v);
  return marks;
}

}  // namespace engsystems
