// Piecewise-linear curves: rows of (x, y) with x ascending, read at an x (or, inversely, for a
// descending y column, at a y). Plain functions over the caller's table.
#pragma once

namespace engsystems {

// y at x: the end rows' y beyond the ends, or with `extrapolate` the line through the two end
// rows; inside, the line through the two rows around x (a row exactly at x gives its y). Two rows
// with the same x give the lower row's y rather than divide by nothing.
double TableLookup(const double (*table)[2], int count, double x, int extrapolate);
// x at y for a table whose y column descends, by the same rules with the columns exchanged.
double TableLookupInverse(const double (*table)[2], int count, double y, int extrapolate);

}  // namespace engsystems
