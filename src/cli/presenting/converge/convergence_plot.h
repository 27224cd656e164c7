#pragma once

// The plot of a figure's convergence: its value against the rays traced (on a
// log scale), all axes together and each axis alone, with the estimate of the
// converged value across the plot.

#include <string>
#include <vector>

#include "cli/presenting/converge/convergence_text.h"
#include "cli/presenting/pictures/figure_file.h"
#include "cli/presenting/pictures/plot_range.h"

namespace illumtrace::cli {

struct ConvergenceLine {
  std::string name;        // "all axes", "SRC_NZ", ...
  std::vector<double> x;   // log10 of the rays traced
  std::vector<double> y;   // the figure
};

struct ConvergenceCurves {
  std::string title;
  std::string xLabel;
  std::string yLabel;
  std::vector<ConvergenceLine> lines;  // all axes first
  double estimate = 0;
  AxisRange xRange;
  AxisRange yRange;  // the values and the estimate, 5 % wider each side
};

ConvergenceCurves ConvergenceCurvesOf(const ConvergenceStudy& study,
                                      const FigureConvergence& figure);

// Draws them onto the file. Throws CommandError when it cannot be written.
void WriteConvergencePlot(const FigureFile& file, const ConvergenceStudy& study,
                          const FigureConvergence& figure);

}  // namespace illumtrace::cli
