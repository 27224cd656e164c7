/*
 * Measures how much of each IXY cell a rectangle covers and sums up the light by it. Cells and
 * rectangle have parallel sides, so a cell's covered area is the product of its shares along x and
 * y; SharesOf works these out once per axis. SplitLight weighs cells by that product, while
 * SpreadOfCellsInside takes only cells whose two shares are both 1.
 */
#include "cli/reading/merit/rectangle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace illumtrace::cli {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The share of each cell's extent that lies within the rectangle, along x and along y.
struct CellShares {
  double x[kCells];
  double y[kCells];
};

CellShares SharesOf(double cellSize, const Rectangle& r) {
  CellShares shares;
  for (int cell = 0; cell < kCells; ++cell) {
    shares.x[cell] =
        CellShareBetween(cellSize, cell, r.centreX - r.width / 2, r.centreX + r.width / 2);
    shares.y[cell] =
        CellShareBetween(cellSize, cell, r.centreY - r.height / 2, r.centreY + r.height / 2);
  }
  return shares;
}

}  // namespace

double CellShareBetween(double cellSize, int cell, double low, double high) {
  const double first = (cell - kCentreCell - 0.5) * cellSize;
  const double second = (cell - kCentreCell + 0.5) * cellSize;
  // A negative cell size swaps the two ends, so they are put in order first.
  const double spanLow = std::fmin(first, second);
  const double spanHigh = std::fmax(first, second);
  // Written as a negation so that a cell size that is not a number also gives 0.
  if (!(spanHigh > spanLow))
    return 0;
  // Negative when the cell and the interval are apart. For 1 mm cells, cell 20 spans -0.5 to 0.5;
  // between 0 and 3 the overlap is 0.5, a share of 0.5.
  const double overlap = std::fmin(spanHigh, high) - std::fmax(spanLow, low);
  return overlap > 0 ? overlap / (spanHigh - spanLow) : 0;
}

LightSplit SplitLight(const Histogram& ixy, const Rectangle& r) {
  const CellShares shares = SharesOf(ixy.cellSize, r);
  LightSplit split;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      const double light = CellLight(ixy.cells[a][b]);
      const double share = shares.x[a] * shares.y[b];
      split.inside += share * light;
      split.outside += (1 - share) * light;
    }
  }
  return split;
}

CellSpread SpreadOfCellsInside(const Histogram& ixy, const Rectangle& r) {
  const CellShares shares = SharesOf(ixy.cellSize, r);
  // The exact comparison works because, for a covered cell, fmin and fmax pick the cell's own
  // ends, so the overlap and its divisor are the same difference and the quotient is exactly 1.
  const auto inside = [&shares](int a, int b) { return shares.x[a] == 1 && shares.y[b] == 1; };
  CellSpread spread;
  double sum = 0;
  double least = std::numeric_limits<double>::infinity();
  double most = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      if (!inside(a, b))
        continue;
      const double light = CellLight(ixy.cells[a][b]);
      ++spread.cells;
      sum += light;
      least = std::fmin(least, light);
      most = std::fmax(most, light);
    }
  }
  if (spread.cells == 0 || !(sum > 0))
    return {spread.cells, kNaN, kNaN, kNaN, kNaN};
  const double mean = sum / spread.cells;
  // For two cells holding 1 and 3 the mean is 2 and the squares add up to 2, so the coefficient of
  // variation is sqrt(2 / 2) / 2 = 0.5.
  double squares = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      if (inside(a, b)) {
        const double deviation = CellLight(ixy.cells[a][b]) - mean;
        squares += deviation * deviation;
      }
    }
  }
  spread.minOverMax = least / most;
  spread.minOverMean = least / mean;
  spread.coefficientOfVariation = std::sqrt(squares / spread.cells) / mean;
  spread.peakOverMean = most / mean;
  return spread;
}

bool ReachesBeyondCells(const Rectangle& r, double cellSize) {
  // The comparisons below are strict: a rectangle ending exactly on the outer edge, 20.5 mm for 1
  // mm cells, does not reach beyond.
  const double edge = (kCentreCell + 0.5) * std::fabs(cellSize);
  return r.centreX - r.width / 2 < -edge || r.centreX + r.width / 2 > edge ||
         r.centreY - r.height / 2 < -edge || r.centreY + r.height / 2 > edge;
}

}  // namespace illumtrace::cli
