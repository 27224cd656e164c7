#pragma once

// How much of the light lands on the target and how even it is there, from
// IXY and the report's totals. Each cell counts by the share of its area on
// the target.

#include "cli/reading/merit/rectangle.h"

namespace illumtrace::cli {

struct TargetFigures {
  double weight = 0;          // the light on the target
  double efficiency = 0;      // weight / RAY_TOTAL
  double shareOfPassed = 0;   // weight / RAY_PASSED
  double spill = 0;           // the light of IXY outside the target / RAY_PASSED
  double irradianceMean = 0;  // weight / the target's area, per mm²
  // The target in 3 x 3 equal rectangles, each one's light / its area; then
  // min/max and min/mean of the nine.
  double ninePointMinOverMax = 0;
  double ninePointMinOverMean = 0;
  // The mean of the four corner ninths, and of the four ninths in the middle of
  // the edges, each over the centre ninth.
  double cornerOverCentre = 0;
  double edgeOverCentre = 0;
  CellSpread cells;  // over the cells wholly on the target
};

TargetFigures FiguresOnTarget(const Histogram& ixy, double rayTotal, double rayPassed,
                              const Rectangle& target);

}  // namespace illumtrace::cli
