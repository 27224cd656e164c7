#pragma once

#include "cli/presenting/optimize/optimize_plot_data.h"
#include "cli/presenting/pictures/figure_file.h"

namespace illumtrace::cli {

// The goal of each evaluation against its number: a dot for a design that
// meets the constraints, a ring for one that misses them (with a key to them
// where there are constraints), a line for the best so far that meets them,
// and the best marked.
FigureDrawing GoalPlotDrawing(const GoalProgress& progress);

// The search's path: the evaluations as points in the order traced, joined by
// thin lines and coloured by their number (a colour bar beside), filled where
// they meet the constraints, and the best marked.
FigureDrawing PathPlotDrawing(const SearchPath& path);

// Draw the plots onto the file. Throw CommandError when the file cannot be
// written.
void WriteGoalPlot(const FigureFile& file, const GoalProgress& progress);
void WritePathPlot(const FigureFile& file, const SearchPath& path);

}  // namespace illumtrace::cli
