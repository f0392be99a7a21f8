#include "report/columnwidths.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace plotwise {
namespace {

double Sum(const std::vector<double>& values) {
  return std::accumulate(values.begin(), values.end(), 0.0);
}

// The widths in whole units, none below its floor (whole), together no wider than total: each
// rounded down, and the whole units that leaves given, one each, to the columns that lost most
// (the first of them when they lost alike) and are still below their ceiling.
std::vector<double> WholeWidths(const std::vector<double>& widths,
                                const std::vector<double>& floors,
                                const std::vector<double>& ceilings, double total) {
  const size_t count = widths.size();
  std::vector<double> whole(count);
  std::vector<size_t> order(count);
  for (size_t i = 0; i < count; ++i) {
    whole[i] = std::max(floors[i], std::floor(widths[i] + 1e-9));
    order[i] = i;
  }
  double left = std::floor(total + 1e-9) - Sum(whole);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return widths[a] - whole[a] > widths[b] - whole[b]; });
  for (size_t k = 0; k < count && left >= 1; ++k) {
    const size_t i = order[k];
    if (whole[i] + 1 <= ceilings[i] && widths[i] - whole[i] > 1e-9) {
      whole[i] += 1;
      left -= 1;
    }
  }
  return whole;
}

// The widths between low and high (each low[i] <= high[i]) that take the total together, the
// widest narrowed to one width t and none below its low: the t at which the columns together take
// the total, found between the widths where a column starts or stops narrowing. The total lies
// between the sums of low and of high.
std::vector<double> NarrowedWidest(const std::vector<double>& low, const std::vector<double>& high,
                                   double total) {
  const size_t count = low.size();
  auto taken = [&](double t) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) sum += std::clamp(t, low[i], high[i]);
    return sum;
  };
  std::vector<double> bends = low;
  bends.insert(bends.end(), high.begin(), high.end());
  std::sort(bends.begin(), bends.end());
  double t = bends.front();
  for (size_t k = 1; k < bends.size(); ++k) {
    const double at = taken(bends[k]);
    if (at >= total) {
      // Linear between the two bends.
      const double before = taken(bends[k - 1]);
      t = at > before ? bends[k - 1] + (bends[k] - bends[k - 1]) * (total - before) / (at - before)
                      : bends[k - 1];
      break;
    }
    t = bends[k];
  }
  std::vector<double> narrowed(count);
  for (size_t i = 0; i < count; ++i) narrowed[i] = std::clamp(t, low[i], high[i]);
  return narrowed;
}

}  // namespace

ColumnFit FitColumns(const std::vector<double>& minimum, const std::vector<double>& natural,
                     double room, double wanted, const std::vector<std::vector<double>>& steps) {
  ColumnFit fit;
  const size_t count = minimum.size();
  if (count == 0) return fit;
  std::vector<double> low(count), high(count);
  for (size_t i = 0; i < count; ++i) {
    low[i] = std::max(0.0, std::ceil(minimum[i] - 1e-9));
    high[i] = std::max(low[i], std::ceil((i < natural.size() ? natural[i] : 0.0) - 1e-9));
  }
  const double total = std::floor(std::max(0.0, wanted > 0 ? std::min(wanted, room) : room) + 1e-9);
  const double highSum = Sum(high), lowSum = Sum(low);
  if (highSum <= total) {
    // Each its natural width, and a table that asks for a width an equal share of the rest.
    fit.widths = high;
    if (wanted > 0) {
      const double share = (total - highSum) / static_cast<double>(count);
      std::vector<double> shared = high, none(count, 1e300);
      for (double& width : shared) width += share;
      fit.widths = WholeWidths(shared, high, none, total);
    }
    return fit;
  }
  if (lowSum <= total) {
    // The steps from the natural widths down to the minimums, each within the one before: the
    // columns narrowed between the last step that does not fit and the first that does.
    std::vector<std::vector<double>> ladder{high};
    for (const std::vector<double>& step : steps) {
      std::vector<double> widths(count);
      for (size_t i = 0; i < count; ++i) {
        const double width = std::ceil((i < step.size() ? step[i] : 0.0) - 1e-9);
        widths[i] = std::clamp(width, low[i], ladder.back()[i]);
      }
      ladder.push_back(std::move(widths));
    }
    ladder.push_back(low);
    size_t k = 1;
    while (Sum(ladder[k]) > total) ++k;
    const std::vector<double> narrowed = NarrowedWidest(ladder[k], ladder[k - 1], total);
    fit.widths = WholeWidths(narrowed, ladder[k], ladder[k - 1], total);
    return fit;
  }
  // The minimums do not fit: shares in proportion to them.
  fit.withinMinimums = false;
  std::vector<double> shares(count), ones(count, 1.0), none(count, 1e300);
  for (size_t i = 0; i < count; ++i) {
    shares[i] = lowSum > 0 ? low[i] * total / lowSum : total / static_cast<double>(count);
  }
  fit.widths = WholeWidths(shares, ones, none, total);
  return fit;
}

}  // namespace plotwise
