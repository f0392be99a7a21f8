// Piecewise-linear curves: rows of (x, y) with x ascending, read at an x (or, inversely, for a
// descending y column, at a y). Plain functions over the caller's table.
#pragma once

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL engsystems {

// y at x: the end rows' y beyond the ends, or with `extrapolate` the line through the two end
// rows; inside, the line through the two rows around x (a row exactly at x gives its y). Two rows
// with the same x give the lower row's y rather than divide by nothing.
double TableLookup(const double (*table)[2], int count, double x, int extrapolate);
// TableLookup for a caller that reads one table tick after tick at a slowly moving x: `segment`
// keeps the row below x from the previous read (-1: none). While x stays strictly between that
// row and the next, the line through them is the answer the search would give, and the search is
// left out; any other x searches and remembers its rows. For a table with x ascending the result
// never depends on `segment`.
double TableLookupFrom(const double (*table)[2], int count, double x, int extrapolate,
                       int& segment);
// True when the x column never descends: the tables read through TableLookupFrom assert it.
template <int Rows>
constexpr bool AscendingRows(const double (&table)[Rows][2]) {
  for (int r = 1; r < Rows; ++r) {
    if (!(table[r - 1][0] <= table[r][0])) return false;
  }
  return true;
}
// x at y for a table whose y column descends, by the same rules with the columns exchanged.
double TableLookupInverse(const double (*table)[2], int count, double y, int extrapolate);

}  // namespace engsystems
