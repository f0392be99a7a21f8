#include "report/columnwidths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace plotwise {
namespace {

// Widths are whole units: Qt lays a table's columns out at whole widths. A need is rounded up to
// the unit, a room down.
constexpr double kTiny = 1e-6;
double Up(double value) { return std::ceil(value - kTiny); }
double Down(double value) { return std::floor(value + kTiny); }

double Sum(const std::vector<double>& values) {
  return std::accumulate(values.begin(), values.end(), 0.0);
}

double At(const std::vector<double>& values, size_t i) {
  return i < values.size() ? values[i] : 0.0;
}

// Shares `amount` whole units among the columns in proportion to their weights (none more than its
// weight), the units rounding leaves to those that lost most, the first of them when alike.
std::vector<double> WholeShares(const std::vector<double>& weights, double amount) {
  const size_t count = weights.size();
  std::vector<double> shares(count, 0.0);
  const double total = Sum(weights);
  if (total <= 0 || amount <= 0) return shares;
  std::vector<double> exact(count);
  for (size_t i = 0; i < count; ++i) {
    exact[i] = std::min(weights[i], weights[i] * amount / total);
    shares[i] = Down(exact[i]);
  }
  double left = Down(amount) - Sum(shares);
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return exact[a] - shares[a] > exact[b] - shares[b]; });
  for (size_t k = 0; k < count && left >= 1; ++k) {
    const size_t i = order[k];
    if (shares[i] + 1 <= weights[i] + kTiny) {
      shares[i] += 1;
      left -= 1;
    }
  }
  return shares;
}

// Narrows the columns from `high` to a total of `total`, none below `low`, by what costs the
// sample's rows least: see ChooseWidths.
class Narrowing {
 public:
  Narrowing(SampleHeights& heights, double pageHeight, const std::vector<double>& low,
            const std::vector<double>& high)
      : heights_(heights), pageHeight_(pageHeight), low_(low), widths_(high) {
    const int rows = heights_.Rows();
    laid_.resize(static_cast<size_t>(rows));
    line_.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      const auto& cells = heights_.Cells(r);
      for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const SampleHeights::Laid laid = heights_.At(r, i, Width(cells[static_cast<size_t>(i)]));
        laid_[static_cast<size_t>(r)].push_back(laid);
        // Its lines as written: a word of it broken between letters costs the lines beyond.
        line_[static_cast<size_t>(r)].push_back(laid.height);
      }
    }
    touching_.resize(widths_.size());
    for (int r = 0; r < rows; ++r) {
      const auto& cells = heights_.Cells(r);
      for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const SampleHeights::Cell& cell = cells[static_cast<size_t>(i)];
        for (int c = cell.column; c < cell.column + cell.span; ++c) {
          if (c >= 0 && c < static_cast<int>(widths_.size())) {
            touching_[static_cast<size_t>(c)].push_back({r, i});
          }
        }
      }
    }
    tentative_.resize(widths_.size());
    for (int r = 0; r < rows; ++r) {
      if (heights_.Header(r)) {
        header_ += RowHeight(r);
      } else {
        rowsHeight_ += heights_.Weight(r) * RowHeight(r);
      }
    }
  }

  std::vector<double> To(double total) {
    for (;;) {
      const double excess = Sum(widths_) - total;
      if (excess < 1 - kTiny) break;
      // What each column can give without changing a cell's lines, given first.
      std::vector<double> free(widths_.size(), 0.0);
      for (size_t c = 0; c < widths_.size(); ++c) free[c] = widths_[c] - FreeFloor(c);
      if (Sum(free) >= 1 - kTiny) {
        const std::vector<double> shed = WholeShares(free, std::min(Sum(free), excess));
        for (size_t c = 0; c < widths_.size(); ++c) {
          if (shed[c] > 0) Narrow(c, widths_[c] - shed[c]);
        }
        continue;
      }
      // Then a unit off the column whose cells' new lines cost the rows least for the room that
      // unit and what it then gives without changing a line again make; of columns alike, the one
      // with the most room above its least.
      size_t best = widths_.size();
      double bestRate = 0;
      for (size_t c = 0; c < widths_.size(); ++c) {
        if (widths_[c] - 1 < low_[c] - kTiny) continue;
        const double rate = RateOf(c);
        const bool better =
            best == widths_.size() || rate < bestRate - 1e-12 ||
            (rate < bestRate + 1e-12 && widths_[c] - low_[c] > widths_[best] - low_[best]);
        if (better) {
          best = c;
          bestRate = rate;
        }
      }
      if (best == widths_.size()) break;  // every column at its least
      Apply(best);
    }
    return widths_;
  }

 private:
  struct Place {
    int row, cell;
  };

  const SampleHeights::Cell& CellAt(const Place& place) const {
    return heights_.Cells(place.row)[static_cast<size_t>(place.cell)];
  }
  SampleHeights::Laid& LaidAt(const Place& place) {
    return laid_[static_cast<size_t>(place.row)][static_cast<size_t>(place.cell)];
  }

  double Width(const SampleHeights::Cell& cell) const {
    return SpanWidth(widths_, cell.column, cell.span);
  }

  // The row's height as it costs the pages, with cell `cell` laid out as `as` when cell >= 0
  // (else every cell as laid): its tallest cell's, and for each cell whose widest figure (or, of
  // a caption, word) breaks between letters, the lines that cell has beyond its lines as written,
  // each piece of a broken word counted as a line more of its row.
  double RowHeight(int row, int cell = -1, const SampleHeights::Laid* as = nullptr) const {
    double tallest = 0, broken = 0;
    const auto& laid = laid_[static_cast<size_t>(row)];
    for (int i = 0; i < static_cast<int>(laid.size()); ++i) {
      const SampleHeights::Laid& at =
          i == cell && as != nullptr ? *as : laid[static_cast<size_t>(i)];
      tallest = std::max(tallest, at.height);
      if (heights_.Figures(row, i) > at.need + kTiny) {
        // In as many pieces as lines beyond its own: each more piece costs more than the one
        // before, so that figures break into few pieces each rather than one into many.
        const double line = line_[static_cast<size_t>(row)][static_cast<size_t>(i)];
        const double pieces = std::max(0.0, at.height - line) / std::max(line, 1.0);
        broken += line * pieces * (pieces + 1) / 2;
      }
    }
    return tallest + broken;
  }

  // The pages the rows take, as their heights and the header's on every page tell.
  double Pages(double rows, double header) const {
    const double room = std::max(pageHeight_ - header, pageHeight_ * 0.05);
    return rows / std::max(room, 1.0);
  }

  // The least width column c can have with every cell laid out as it is, or, `after` a unit
  // less, with the cells the unit lays out anew (Tentative(c), in the order of touching_[c]) as it
  // lays them out.
  double FreeFloor(size_t c, bool after = false) {
    double floor = low_[c];
    const auto& changed = tentative_[c];
    size_t next = 0;
    for (const Place& place : touching_[c]) {
      double need = LaidAt(place).need;
      if (after && next < changed.size() && changed[next].first.row == place.row &&
          changed[next].first.cell == place.cell) {
        need = changed[next++].second.need;
      }
      const double others = Width(CellAt(place)) - widths_[c];
      floor = std::max(floor, Up(need - others));
    }
    return std::min(floor, widths_[c] - (after ? 1 : 0));
  }

  void Narrow(size_t c, double width) {
    widths_[c] = width;
    // A cell laid out wider than its need keeps its lines: only a cell now narrower than its
    // need is laid out again.
    for (const Place& place : touching_[c]) {
      const double at = Width(CellAt(place));
      if (LaidAt(place).need > at + kTiny) Relay(place, heights_.At(place.row, place.cell, at));
    }
    Forget(c);
  }

  // The tentative steps of column c and of the columns its cells span are to be worked out anew.
  void Forget(size_t c) {
    tentative_[c].clear();
    for (const Place& place : touching_[c]) {
      const SampleHeights::Cell& cell = CellAt(place);
      for (int other = cell.column; other < cell.column + cell.span; ++other) {
        if (other >= 0 && other < static_cast<int>(tentative_.size())) {
          tentative_[static_cast<size_t>(other)].clear();
        }
      }
    }
  }

  // A cell laid out anew, its row's height with it.
  void Relay(const Place& place, const SampleHeights::Laid& now) {
    const double before = RowHeight(place.row);
    LaidAt(place) = now;
    const double after = RowHeight(place.row);
    if (heights_.Header(place.row)) {
      header_ += after - before;
    } else {
      rowsHeight_ += heights_.Weight(place.row) * (after - before);
    }
  }

  // The cells of column c at a unit less, laid out once for the column's width as it is.
  const std::vector<std::pair<Place, SampleHeights::Laid>>& Tentative(size_t c) {
    auto& tentative = tentative_[c];
    if (!tentative.empty() || touching_[c].empty()) return tentative;
    for (const Place& place : touching_[c]) {
      const double width = Width(CellAt(place)) - 1;
      if (LaidAt(place).need > width + kTiny) {
        tentative.push_back({place, heights_.At(place.row, place.cell, width)});
      }
    }
    if (tentative.empty()) tentative.push_back({{-1, -1}, {}});  // nothing changes
    return tentative;
  }

  // What a unit off column c costs for the room it makes: the pages its cells' new lines and the
  // figures it breaks add, over that unit and what the column then gives without changing a line
  // again.
  double RateOf(size_t c) {
    double rows = rowsHeight_, header = header_;
    for (const auto& [place, now] : Tentative(c)) {
      if (place.row < 0) continue;
      const double before = RowHeight(place.row);
      const double after = RowHeight(place.row, place.cell, &now);
      if (heights_.Header(place.row)) {
        header += after - before;
      } else {
        rows += heights_.Weight(place.row) * (after - before);
      }
    }
    const double cost = Pages(rows, header) - Pages(rowsHeight_, header_);
    const double made = std::max(1.0, widths_[c] - FreeFloor(c, true));
    return cost / made;
  }

  void Apply(size_t c) {
    const std::vector<std::pair<Place, SampleHeights::Laid>> tentative = Tentative(c);
    widths_[c] -= 1;
    for (const auto& [place, now] : tentative) {
      if (place.row >= 0) Relay(place, now);
    }
    Forget(c);
  }

  SampleHeights& heights_;
  const double pageHeight_;
  const std::vector<double> low_;
  std::vector<double> widths_;
  std::vector<std::vector<SampleHeights::Laid>> laid_;
  std::vector<std::vector<double>> line_;
  std::vector<std::vector<Place>> touching_;
  std::vector<std::vector<std::pair<Place, SampleHeights::Laid>>> tentative_;
  // The rows' heights (with a line for each figure broken) and the header's.
  double rowsHeight_ = 0, header_ = 0;
};

std::vector<double> Bound(const std::vector<std::vector<double>>& needs, size_t count) {
  std::vector<double> bound(count, 0.0);
  for (size_t c = 0; c < count; ++c) {
    for (const std::vector<double>& need : needs) bound[c] = std::max(bound[c], Up(At(need, c)));
  }
  return bound;
}

}  // namespace

ChosenWidths ChooseWidths(const ColumnNeeds& needs, double room, double wanted, double pageHeight,
                          SampleHeights& heights) {
  ChosenWidths chosen;
  const size_t count = needs.natural.size();
  if (count == 0) return chosen;
  room = Down(std::max(0.0, room));
  // Each column at least a unit (Qt gives an empty column one).
  const std::vector<double> unit(count, 1.0);
  const std::vector<double> letters = Bound({unit, needs.letters}, count);
  const std::vector<double> figures = Bound({letters, needs.figures}, count);
  const std::vector<double> words = Bound({figures, needs.words}, count);
  const std::vector<double> captioned = Bound({words, needs.captions}, count);
  const std::vector<double> natural = Bound({captioned, needs.natural}, count);
  const double asked = wanted > 0 ? std::min(Down(wanted), room) : room;
  if (Sum(natural) <= asked + kTiny) {
    chosen.fit = ColumnFit::kNatural;
    chosen.widths = natural;
    if (wanted > 0) {
      // The rest of the width asked, shared evenly.
      const double rest = asked - Sum(natural);
      std::vector<double> evenly(count, rest / static_cast<double>(count));
      const std::vector<double> shares = WholeShares(evenly, rest);
      for (size_t c = 0; c < count; ++c) chosen.widths[c] += shares[c];
    }
    return chosen;
  }
  const auto narrowed = [&](const std::vector<double>& low, double total) {
    return Narrowing(heights, pageHeight, low, natural).To(total);
  };
  if (Sum(captioned) <= room + kTiny) {
    // Words whole: a table asked narrower than them takes their width.
    chosen.fit = ColumnFit::kWordsWhole;
    chosen.widths = narrowed(captioned, std::max(asked, Sum(captioned)));
    return chosen;
  }
  if (Sum(words) <= room + kTiny) {
    // The rows' words whole, and as many captions whole as the room holds, those that need the
    // least beyond their rows first: a caption breaks only where keeping it whole would break a
    // word of the rows.
    chosen.fit = ColumnFit::kCaptionsBreak;
    std::vector<double> low = words;
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return captioned[a] - words[a] < captioned[b] - words[b];
    });
    double left = room - Sum(words);
    for (const size_t c : order) {
      const double beyond = captioned[c] - words[c];
      if (beyond <= 0 || beyond > left + kTiny) continue;
      low[c] = captioned[c];
      left -= beyond;
    }
    chosen.widths = narrowed(low, room);
    return chosen;
  }
  if (Sum(figures) <= room + kTiny) {
    chosen.fit = ColumnFit::kNamesBreak;
    chosen.widths = narrowed(figures, room);
    return chosen;
  }
  if (Sum(letters) <= room + kTiny) {
    chosen.fit = ColumnFit::kFiguresBreak;
    chosen.widths = narrowed(letters, room);
    return chosen;
  }
  chosen.fit = ColumnFit::kCut;
  chosen.widths = letters;
  return chosen;
}

double SpanWidth(const std::vector<double>& widths, int column, int span) {
  double sum = 0;
  for (int c = std::max(column, 0); c < column + span && c < static_cast<int>(widths.size()); ++c) {
    sum += widths[static_cast<size_t>(c)];
  }
  return sum;
}

ColumnsLie LieOf(const ColumnNeeds& needs, const std::vector<double>& widths, double room) {
  if (Sum(widths) > Down(room) + kTiny) return ColumnsLie::kCut;
  ColumnsLie lie = ColumnsLie::kWhole;
  for (size_t c = 0; c < widths.size(); ++c) {
    if (widths[c] < Up(At(needs.letters, c)) - kTiny) return ColumnsLie::kCut;
    if (widths[c] < Up(std::max(At(needs.words, c), At(needs.figures, c))) - kTiny) {
      lie = ColumnsLie::kWordsBroken;
    }
  }
  return lie;
}

}  // namespace plotwise
