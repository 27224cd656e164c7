#pragma once

// What the sweep's plot shows, as numbers: one figure against the swept value
// of one cell, or as a map over the values of two cells.

#include <string>
#include <vector>

#include "cli/presenting/pictures/plot_range.h"
#include "cli/presenting/sweep/sweep_table.h"
#include "cli/reading/sweep/sweep_figures.h"
#include "cli/reading/sweep/sweep_plan.h"

namespace illumtrace::cli {

// The figure against the cell's values, in variant order; a variant not traced,
// or whose figure is not a number, is a gap in the line.
struct SweepCurve {
  std::string title;   // the figure in words, against the cell: "share of ... against C23"
  std::string xLabel;  // "C23: DIST of surface 3 (mm)"
  std::string yLabel;  // the figure's key and unit: "field.width_mm (mm)"
  double sheetX = 0;   // the cell's value in the sheet as given, marked on the plot
  std::vector<double> x;
  std::vector<double> y;  // not a number at a gap
  AxisRange xRange;       // the values (one unit around a single value), 3 % wider each side
  AxisRange yRange;       // the finite figures with a margin of 5 % each side
};

// The figure over the grid of two cells' values: value [i][j] at the first
// cell's value i and the second cell's value j, not a number where the variant
// was not traced or has no figure. Each value fills a cell of the map centred on
// its two swept values.
struct SweepMap {
  std::string title;        // the figure in words, over the two cells
  std::string xLabel;       // the first cell, what it is and its unit
  std::string yLabel;       // the second cell
  std::string colourLabel;  // the figure's key, with its unit
  double sheetX = 0;        // the two cells' values in the sheet as given, marked on the map
  double sheetY = 0;
  std::vector<double> x;
  std::vector<double> y;
  std::vector<std::vector<double>> values;
  AxisRange xRange;  // out to the outer cells' edges
  AxisRange yRange;
  AxisRange colourRange;  // the finite values; one unit around a single value
  double cellWidth = 1;   // in the units of x
  double cellHeight = 1;  // in the units of y
};

// The plotted figure of the sweep's figures.
SweepCurve SweepCurveOf(const SweepPlan& plan, const SweepFigures& figures,
                        const std::vector<SweepRow>& rows);
SweepMap SweepMapOf(const SweepPlan& plan, const SweepFigures& figures,
                    const std::vector<SweepRow>& rows);

}  // namespace illumtrace::cli
