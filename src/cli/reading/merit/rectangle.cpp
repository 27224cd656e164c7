#include "cli/reading/merit/rectangle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace illumtrace::cli {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The two ends of a cell along its axis, the lower first.
struct Span {
  double low;
  double high;
};

Span CellSpan(double cellSize, int cell) {
  const double first = (cell - kCentreCell - 0.5) * cellSize;
  const double second = (cell - kCentreCell + 0.5) * cellSize;
  return {std::fmin(first, second), std::fmax(first, second)};
}

bool IsWhollyBetween(double cellSize, int cell, double low, double high) {
  const Span span = CellSpan(cellSize, cell);
  return span.high > span.low && span.low >= low && span.high <= high;
}

}  // namespace

double CellShareBetween(double cellSize, int cell, double low, double high) {
  const Span span = CellSpan(cellSize, cell);
  if (!(span.high > span.low))
    return 0;
  const double overlap = std::fmin(span.high, high) - std::fmax(span.low, low);
  return overlap > 0 ? overlap / (span.high - span.low) : 0;
}

LightSplit SplitLight(const Histogram& ixy, const Rectangle& r) {
  double shareX[kCells];
  double shareY[kCells];
  for (int cell = 0; cell < kCells; ++cell) {
    shareX[cell] =
        CellShareBetween(ixy.cellSize, cell, r.centreX - r.width / 2, r.centreX + r.width / 2);
    shareY[cell] =
        CellShareBetween(ixy.cellSize, cell, r.centreY - r.height / 2, r.centreY + r.height / 2);
  }
  LightSplit split;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      const double light = CellLight(ixy.cells[a][b]);
      const double share = shareX[a] * shareY[b];
      split.inside += share * light;
      split.outside += (1 - share) * light;
    }
  }
  return split;
}

CellSpread SpreadOfCellsInside(const Histogram& ixy, const Rectangle& r) {
  bool insideX[kCells];
  bool insideY[kCells];
  for (int cell = 0; cell < kCells; ++cell) {
    insideX[cell] =
        IsWhollyBetween(ixy.cellSize, cell, r.centreX - r.width / 2, r.centreX + r.width / 2);
    insideY[cell] =
        IsWhollyBetween(ixy.cellSize, cell, r.centreY - r.height / 2, r.centreY + r.height / 2);
  }
  CellSpread spread;
  double sum = 0;
  double least = std::numeric_limits<double>::infinity();
  double most = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      if (!insideX[a] || !insideY[b])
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
  double squares = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      if (insideX[a] && insideY[b]) {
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
  const double edge = (kCentreCell + 0.5) * std::fabs(cellSize);
  return r.centreX - r.width / 2 < -edge || r.centreX + r.width / 2 > edge ||
         r.centreY - r.height / 2 < -edge || r.centreY + r.height / 2 > edge;
}

}  // namespace illumtrace::cli
