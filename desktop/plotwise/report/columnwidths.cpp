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
// Whether a cell laid out `need` wide lies past columns `width` wide. Qt lets the last glyph of a
// line stand out past the line's width by a fraction of a pixel (its right bearing), which is no
// piece wider than the columns: a cell less than a pixel wider lies within them.
bool Past(double need, double width) { return need >= width + 1 - kTiny; }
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
    for (int r = 0; r < rows; ++r) {
      const auto& cells = heights_.Cells(r);
      for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        laid_[static_cast<size_t>(r)].push_back(
            heights_.At(r, i, Width(cells[static_cast<size_t>(i)])));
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

  // The pages the sample's rows take at the widths, the header on every page.
  double PagesNow() const { return Pages(rowsHeight_, header_); }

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
      // Then a unit off the column whose cells' new lines add the fewest pages for the room that
      // unit and what it then gives without changing a line again make; of columns alike, the one
      // that breaks the least of a word (none, a caption's, a name's, a figure's), then the one
      // with the most room above its least. A column whose cells a unit less would lay out wider
      // than it (a piece Qt puts on a line wider than the column) is at its least.
      size_t best = widths_.size();
      double bestRate = 0;
      int bestBreaks = 0;
      for (size_t c = 0; c < widths_.size(); ++c) {
        if (widths_[c] - 1 < low_[c] - kTiny) continue;
        const Step& step = Tentative(c);
        if (step.past) continue;
        const double rate = RateOf(c);
        const bool better =
            best == widths_.size() || rate < bestRate - kSameRate ||
            (rate < bestRate + kSameRate &&
             (step.breaks < bestBreaks ||
              (step.breaks == bestBreaks && widths_[c] - low_[c] > widths_[best] - low_[best])));
        if (better) {
          best = c;
          bestRate = rate;
          bestBreaks = step.breaks;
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
  // A cell a unit off its column lays out anew: as it lays out, and the least width of its
  // columns that keeps it as tall (a word broken between letters keeps its lines over a span of
  // widths, though its widest piece fills each).
  struct Change {
    Place place;
    SampleHeights::Laid now;
    double holds = 0;
  };
  // What a unit off a column does: its cells laid out anew, the worst a word of them breaks (0
  // none, 1 a caption's, 2 a name's, 3 a figure's or a coordinate's), and whether one of them
  // lies past its column.
  struct Step {
    std::vector<Change> cells;
    int breaks = 0;
    bool past = false;
    bool known = false;
  };
  // Rates of pages per unit this close are alike: rounding apart.
  static constexpr double kSameRate = 1e-12;

  const SampleHeights::Cell& CellAt(const Place& place) const {
    return heights_.Cells(place.row)[static_cast<size_t>(place.cell)];
  }
  SampleHeights::Laid& LaidAt(const Place& place) {
    return laid_[static_cast<size_t>(place.row)][static_cast<size_t>(place.cell)];
  }

  double Width(const SampleHeights::Cell& cell) const {
    return SpanWidth(widths_, cell.column, cell.span);
  }

  // The row's height, with cell `cell` laid out as `as` when cell >= 0 (else every cell as
  // laid): its tallest cell's.
  double RowHeight(int row, int cell = -1, const SampleHeights::Laid* as = nullptr) const {
    double tallest = 0;
    const auto& laid = laid_[static_cast<size_t>(row)];
    for (int i = 0; i < static_cast<int>(laid.size()); ++i) {
      const SampleHeights::Laid& at =
          i == cell && as != nullptr ? *as : laid[static_cast<size_t>(i)];
      tallest = std::max(tallest, at.height);
    }
    return tallest;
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
    const auto& changed = tentative_[c].cells;
    size_t next = 0;
    for (const Place& place : touching_[c]) {
      double need = LaidAt(place).need;
      if (after && next < changed.size() && changed[next].place.row == place.row &&
          changed[next].place.cell == place.cell) {
        need = changed[next++].holds;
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
    tentative_[c] = {};
    for (const Place& place : touching_[c]) {
      const SampleHeights::Cell& cell = CellAt(place);
      for (int other = cell.column; other < cell.column + cell.span; ++other) {
        if (other >= 0 && other < static_cast<int>(tentative_.size())) {
          tentative_[static_cast<size_t>(other)] = {};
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
  const Step& Tentative(size_t c) {
    Step& step = tentative_[c];
    if (step.known) return step;
    step.known = true;
    for (const Place& place : touching_[c]) {
      const double width = Width(CellAt(place)) - 1;
      if (LaidAt(place).need <= width + kTiny) continue;
      const SampleHeights::Laid now = heights_.At(place.row, place.cell, width);
      Change change{place, now, now.need};
      step.past = step.past || Past(now.need, width);
      if (!step.past && heights_.Words(place.row, place.cell) > now.need + kTiny) {
        // A word broken: the least width that keeps the cell as tall and within its columns, as
        // far as the column's least (a cell's height falls as its width grows).
        double low = width - (widths_[c] - 1 - low_[c]), high = width;
        while (high - low >= 1 - kTiny) {
          const double mid = std::floor((low + high) / 2);
          const SampleHeights::Laid at = heights_.At(place.row, place.cell, mid);
          if (at.height <= now.height + kTiny && !Past(at.need, mid)) {
            high = mid;
          } else {
            low = mid + 1;
          }
        }
        change.holds = std::min(high, now.need);
      }
      step.cells.push_back(change);
      if (heights_.Words(place.row, place.cell) > width + kTiny) {
        const int breaks = heights_.Header(place.row)                                ? 1
                           : heights_.Figures(place.row, place.cell) > width + kTiny ? 3
                                                                                     : 2;
        step.breaks = std::max(step.breaks, breaks);
      }
    }
    return step;
  }

  // What a unit off column c costs for the room it makes: the pages its cells' new lines add,
  // over that unit and what the column then gives without adding a line again.
  double RateOf(size_t c) {
    double rows = rowsHeight_, header = header_;
    for (const Change& change : Tentative(c).cells) {
      const Place& place = change.place;
      const double before = RowHeight(place.row);
      const double after = RowHeight(place.row, place.cell, &change.now);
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
    const std::vector<Change> cells = Tentative(c).cells;
    widths_[c] -= 1;
    for (const Change& change : cells) Relay(change.place, change.now);
    Forget(c);
  }

  SampleHeights& heights_;
  const double pageHeight_;
  const std::vector<double> low_;
  std::vector<double> widths_;
  std::vector<std::vector<SampleHeights::Laid>> laid_;
  std::vector<std::vector<Place>> touching_;
  std::vector<Step> tentative_;
  // The rows' heights and the header's.
  double rowsHeight_ = 0, header_ = 0;
};

// Pages this close are as many: rounding apart.
constexpr double kSamePages = 1e-9;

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
  const auto holds = [&](const std::vector<double>& floors) {
    for (size_t c = 0; c < count; ++c) {
      if (chosen.widths[c] < floors[c] - kTiny) return false;
    }
    return true;
  };
  // A table asked narrower than the room is narrowed as far as that width, but no narrower than
  // its words and captions where the room holds them, as a browser's is.
  const double target = std::max(asked, std::min(room, Sum(captioned)));
  // One path for each class of what may break, from the widest lines down to what the class keeps
  // whole: the first whose path comes within the room takes it.
  for (const std::vector<double>* floors : {&words, &figures, &letters}) {
    if (floors != &letters && Sum(*floors) > room + kTiny) continue;
    Narrowing path(heights, pageHeight, *floors, natural);
    chosen.widths = path.To(target);
    if (Sum(chosen.widths) > room + kTiny) continue;
    if (floors == &words && Sum(captioned) <= target + kTiny && !holds(captioned)) {
      // The room holds every caption whole too: the path that keeps them whole, where it gives
      // no more pages (a step at a time, the path that may break them can break one for a line
      // it then adds to the rows all the same). The lesser of two paths' pages never grows with
      // the room.
      Narrowing whole(heights, pageHeight, captioned, natural);
      std::vector<double> widths = whole.To(target);
      if (Sum(widths) <= room + kTiny && whole.PagesNow() <= path.PagesNow() + kSamePages) {
        chosen.widths = std::move(widths);
      }
    }
    break;
  }
  chosen.fit = Sum(chosen.widths) > room + kTiny || !holds(letters) ? ColumnFit::kCut
               : holds(captioned)                                   ? ColumnFit::kWordsWhole
               : holds(words)                                       ? ColumnFit::kCaptionsBreak
               : holds(figures)                                     ? ColumnFit::kNamesBreak
                                                                    : ColumnFit::kFiguresBreak;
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
