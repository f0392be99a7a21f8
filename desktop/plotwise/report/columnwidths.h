// The widths of a table's columns within the room a page gives them, from what each column's
// cells need as Qt lays them out: its minimum (the widest line of a cell that never wraps, the
// widest word of one that wraps) and its natural width (its widest line, nothing wrapped).
#pragma once

#include <vector>

namespace plotwise {

struct ColumnFit {
  // Each column's width, in whole units (Qt lays a table's columns out at whole widths), together
  // no wider than the room.
  std::vector<double> widths;
  // Whether every column has at least its minimum: false when the minimums together are wider
  // than the room.
  bool withinMinimums = true;
};

// Fits columns whose minimum and natural widths (whole units; a natural width below its minimum
// counts as the minimum) are given into `room`. `wanted` is the width the table asks its columns
// to take together (from its own width), or 0 when it asks for none. `steps` are widths between
// the natural ones and the minimums, from the widest (each taken within the minimums and the one
// before): the columns give way to each in turn.
// - When the natural widths fit, each column has its natural width, and when the table asks for
//   a width, an equal share of what is left of it (within the room).
// - Else the widest columns are narrowed to one width, none below the first step's width, as far
//   as the room needs: the narrower columns keep their natural widths. When the first step's
//   widths do not fit either, the columns are narrowed so from those towards the next step's,
//   and so on to the minimums.
// - When even the minimums do not fit, each column has a share of the room in proportion to its
//   minimum (at least one unit), withinMinimums false.
ColumnFit FitColumns(const std::vector<double>& minimum, const std::vector<double>& natural,
                     double room, double wanted = 0,
                     const std::vector<std::vector<double>>& steps = {});

}  // namespace plotwise
