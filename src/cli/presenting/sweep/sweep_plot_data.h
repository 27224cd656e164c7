#pragma once

// What the sweep's plot shows, as numbers: one figure against the swept value
// of one cell, or as a map over the values of two cells.

#include <string>
#include <vector>

#include "cli/presenting/sweep/sweep_table.h"
#include "cli/reading/sweep/sweep_figures.h"

namespace illumtrace::cli {

// A closed range of an axis, low below high.
struct AxisRange {
  double low = 0;
  double high = 1;
};

// The figure against the cell's values, in variant order; a variant not traced,
// or whose figure is not a number, is a gap in the line.
struct SweepCurve {
  std::string title;   // "ratio against C23"
  std::string xLabel;  // "C23: DIST of surface 3"
  std::string yLabel;  // "fwhm-x (mm)"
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
  std::string title;        // "ratio over C23 and D24"
  std::string xLabel;       // the first cell
  std::string yLabel;       // the second cell
  std::string colourLabel;  // the figure, with its unit
  std::vector<double> x;
  std::vector<double> y;
  std::vector<std::vector<double>> values;
  AxisRange xRange;  // out to the outer cells' edges
  AxisRange yRange;
  AxisRange colourRange;  // the finite values; one unit around a single value
  double cellWidth = 1;   // in the units of x
  double cellHeight = 1;  // in the units of y
};

SweepCurve SweepCurveOf(const SweepPlan& plan, const std::vector<SweepRow>& rows, size_t figure);
SweepMap SweepMapOf(const SweepPlan& plan, const std::vector<SweepRow>& rows, size_t figure);

}  // namespace illumtrace::cli
