#pragma once

// The figures of merit of a report as text: the lines the command prints after
// the totals and the figures show, and the quantities a comparison sets side
// by side.

#include <string>
#include <vector>

#include "cli/reading/merit/figures_of_merit.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"

namespace illumtrace::cli {

// The figures of IXY in a few lines ("peak 685.248 in cell [20][21] at x 0.00,
// y 0.50 mm", the centroid and rms radius, the full widths at half maximum,
// the lit field and its uniformity); one line "no ray counted" when empty.
// Positions and widths carry the digits of a hundredth of the cell size.
std::vector<std::string> PositionFigureLines(const PositionFigures& figures, double cellSize);

// The figures of IUV or IUV_P in one line: the centroid and the rms spread.
std::string DirectionFigureLine(const DirectionFigures& figures, double cellSize);

// The three totals in one line, each as the report writes it.
std::string TotalsLine(const ResultReport& report);

// One number of a report, named with its histogram and unit ("IXY FWHM x (mm)").
struct ReportQuantity {
  std::string name;
  double value;
  bool total = false;  // shown as the report writes its totals, "%f"
};

// The totals, the cell sizes and the watched cell, then the figures of merit
// of IXY, IUV and IUV_P, in that order.
std::vector<ReportQuantity> QuantitiesOf(const ResultReport& report);

}  // namespace illumtrace::cli
