#pragma once

#include <vector>

#include "cli/presenting/pictures/figure_file.h"
#include "cli/presenting/sweep/sweep_table.h"
#include "cli/reading/sweep/sweep_plan.h"

namespace illumtrace::cli {

// The plotted figure of the traced variants: for one swept cell a line of the
// figure against the cell's value, each variant a dot; for two a map over the
// two cells' values in the colour map, with a colour bar, and grey where a
// variant was not traced. The sheet's own value is marked.
FigureDrawing SweepPlotDrawing(const SweepPlan& plan, const SweepFigures& figures,
                               const std::vector<SweepRow>& rows);

// Draws the plot onto the file. Throws CommandError when the file cannot be
// written.
void WriteSweepPlot(const FigureFile& file, const SweepPlan& plan, const SweepFigures& figures,
                    const std::vector<SweepRow>& rows);

}  // namespace illumtrace::cli
