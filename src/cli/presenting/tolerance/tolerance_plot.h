#pragma once

#include <optional>
#include <vector>

#include "cli/presenting/pictures/figure_file.h"
#include "cli/reading/optimize/search_goal.h"

namespace illumtrace::cli {

// What the distribution of one figure over the trials shows.
struct FigureDistribution {
  const MeritFigure* figure = nullptr;
  std::vector<double> values;       // each trial's, not a number where none
  double nominal = 0;               // the sheet's own
  std::optional<Constraint> bound;  // the constraint on the figure, if any
};

// Draws the cumulative distribution of the figure over the trials onto the
// file: the share of trials at or below each value as steps, the constraint's
// bound as a red line with the side that meets it named, and the nominal
// design's value as a grey dashed line. Throws CommandError when the file
// cannot be written.
void WriteDistributionPlot(const FigureFile& file, const FigureDistribution& distribution);

}  // namespace illumtrace::cli
