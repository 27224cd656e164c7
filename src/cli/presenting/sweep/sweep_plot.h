#pragma once

#include <vector>

#include "cli/presenting/pictures/figure_file.h"
#include "cli/presenting/sweep/sweep_table.h"
#include "cli/reading/sweep/sweep_plan.h"

namespace illumtrace::cli {

// Draws the figure (an index into SweepFigures) of the traced variants onto the
// file: for one swept cell a line of the figure against the cell's value, each
// variant a dot; for two a map over the two cells' values in the colour map,
// with a colour bar, and grey where a variant was not traced. Throws
// CommandError when the file cannot be written.
void WriteSweepPlot(const FigureFile& file, const SweepPlan& plan,
                    const std::vector<SweepRow>& rows, size_t figure);

}  // namespace illumtrace::cli
