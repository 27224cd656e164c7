#pragma once

// Designs spread evenly over the bounds of the cells, for a global search to
// start from: the Halton sequence, which fills the box of the cells' ranges
// ever more finely and evenly, each cell by the radical inverse in its own
// prime base (2, 3, 5, ...). It takes no seed: the same bounds give the same
// designs.

#include <vector>

#include "cli/reading/optimize/design_space.h"

namespace illumtrace::cli {

// The first `count` points of the sequence (from index 1: 1/2 of the first
// cell's range, 1/3 of the second's, ...), scaled onto the cells' bounds.
std::vector<std::vector<double>> SpaceFillingDesigns(const DesignSpace& space, int count);

}  // namespace illumtrace::cli
