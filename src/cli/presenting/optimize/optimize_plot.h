#pragma once

#include "cli/presenting/optimize/optimize_plot_data.h"
#include "cli/presenting/pictures/figure_file.h"

namespace illumtrace::cli {

// Draws the goal of each evaluation against its number onto the file: a dot
// for a design that meets the constraints, a ring for one that misses them
// (with a key to them where there are constraints), a line for the best so
// far that meets them, and the best marked. Throws
// CommandError when the file cannot be written.
void WriteGoalPlot(const FigureFile& file, const GoalProgress& progress);

// Draws the search's path onto the file: the evaluations as points in the
// order traced, joined by thin lines and coloured by their number (a colour
// bar beside), filled where they meet the constraints, and the best marked.
// Throws CommandError when the file cannot be written.
void WritePathPlot(const FigureFile& file, const SearchPath& path);

}  // namespace illumtrace::cli
