#include "table_lookup.h"

namespace engsystems {

namespace {

// The value at `at` on the line through (a0, a1) and (b0, b1), taking (a0, a1) as the base point;
// a line with no run (a0 == b0) gives the base point's value.
double Line(double a0, double a1, double b0, double b1, double at) {
  if (b0 == a0) return a1;
  return (at - a0) * (b1 - a1) / (b0 - a0) + a1;
}

}  // namespace

double TableLookup(const double (*table)[2], int count, double x, int extrapolate) {
  int segment = -1;
  return TableLookupFrom(table, count, x, extrapolate, segment);
}

double TableLookupFrom(const double (*table)[2], int count, double x, int extrapolate,
                       int& segment) {
  // Strictly between the remembered row and the next (a NaN fails both tests): the search below
  // would end on these two rows too, with no row exactly at x on its way.
  if (segment >= 0 && segment < count - 1 && table != nullptr && table[segment][0] < x &&
      x < table[segment + 1][0]) {
    return Line(table[segment][0], table[segment][1], table[segment + 1][0], table[segment + 1][1],
                x);
  }
  if (table == nullptr || count < 1) return 0.0;
  const int last = count - 1;
  if (count == 1) return table[0][1];
  if (x <= table[0][0]) {
    return extrapolate != 0 ? Line(table[0][0], table[0][1], table[1][0], table[1][1], x)
                            : table[0][1];
  }
  if (x >= table[last][0]) {
    // Beyond the last row the line takes the last row as its base point.
    return extrapolate != 0
               ? Line(table[last][0], table[last][1], table[last - 1][0], table[last - 1][1], x)
               : table[last][1];
  }
  int low = 0, high = last;
  for (;;) {
    if (high - low == 1) {
      segment = low;
      return Line(table[low][0], table[low][1], table[high][0], table[high][1], x);
    }
    const int middle = low + (high - low) / 2;
    if (table[middle][0] == x) return table[middle][1];
    if (table[middle][0] < x) {
      low = middle;
    } else {
      high = middle;
    }
  }
}

double TableLookupInverse(const double (*table)[2], int count, double y, int extrapolate) {
  if (table == nullptr || count < 1) return 0.0;
  const int last = count - 1;
  if (count == 1) return table[0][0];
  if (y >= table[0][1]) {
    return extrapolate != 0 ? Line(table[0][1], table[0][0], table[1][1], table[1][0], y)
                            : table[0][0];
  }
  if (y <= table[last][1]) {
    return extrapolate != 0
               ? Line(table[last][1], table[last][0], table[last - 1][1], table[last - 1][0], y)
               : table[last][0];
  }
  int low = 0, high = last;
  for (;;) {
    if (high - low == 1)
      return Line(table[low][1], table[low][0], table[high][1], table[high][0], y);
    const int middle = low + (high - low) / 2;
    if (table[middle][1] >= y) {
      low = middle;
    } else {
      high = middle;
    }
  }
}

}  // namespace engsystems
