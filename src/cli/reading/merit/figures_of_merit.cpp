/*
 * Reduces a histogram to its peak, weighted centroid and rms spread. FiguresOfPositions and
 * FiguresOfDirections both take their centroid and spread from MomentsOf. Cell values go through
 * CellLight before they count, so negative and non-finite cells weigh nothing. A histogram without
 * light comes back flagged empty, with positions and spreads that are not numbers.
 */
#include "cli/reading/merit/figures_of_merit.h"

#include <cmath>
#include <limits>

namespace illumtrace::cli {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Weighted mean position and rms distance about it, on both axes.
struct Moments {
  double weight = 0;
  double meanX = 0;
  double meanY = 0;
  double rms = 0;
};

Moments MomentsOf(const Histogram& histogram) {
  Moments moments;
  double sumX = 0;
  double sumY = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      const double w = CellLight(histogram.cells[a][b]);
      moments.weight += w;
      sumX += w * CellCentre(histogram.cellSize, a);
      sumY += w * CellCentre(histogram.cellSize, b);
    }
  }
  // Without light the means would be 0 / 0. The weight of 0 returned here is what
  // FiguresOfDirections reads as empty.
  if (!(moments.weight > 0))
    return moments;
  moments.meanX = sumX / moments.weight;
  moments.meanY = sumY / moments.weight;
  // A second pass, because the distances need the finished means. Two equal cells centred at x =
  // -1 and x = 1 on the same row give a mean of 0 and an rms of 1.
  double sumSquares = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      const double dx = CellCentre(histogram.cellSize, a) - moments.meanX;
      const double dy = CellCentre(histogram.cellSize, b) - moments.meanY;
      sumSquares += CellLight(histogram.cells[a][b]) * (dx * dx + dy * dy);
    }
  }
  moments.rms = std::sqrt(sumSquares / moments.weight);
  return moments;
}

}  // namespace

double CellCentre(double cellSize, int cell) {
  // In reals: a watched cell read from a sheet may be any integer.
  return (static_cast<double>(cell) - kCentreCell) * cellSize;
}

double CellLight(double value) {
  return std::isfinite(value) && value > 0 ? value : 0;
}

PositionFigures FiguresOfPositions(const Histogram& ixy) {
  PositionFigures figures;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      // The strict comparison keeps the first of equal cells: lowest a, then lowest b. As
      // peakValue starts at 0, only a cell with light can become the peak.
      if (CellLight(ixy.cells[a][b]) > figures.peakValue) {
        figures.peakValue = CellLight(ixy.cells[a][b]);
        figures.peakA = a;
        figures.peakB = b;
      }
    }
  }
  figures.empty = !(figures.peakValue > 0);
  if (figures.empty) {
    // peakA and peakB stay 0 here and name no real peak, so look at empty before using them.
    figures.peakX = figures.peakY = figures.centroidX = figures.centroidY = kNaN;
    figures.rmsRadius = kNaN;
    return figures;
  }
  figures.peakX = CellCentre(ixy.cellSize, figures.peakA);
  figures.peakY = CellCentre(ixy.cellSize, figures.peakB);
  const Moments moments = MomentsOf(ixy);
  figures.centroidX = moments.meanX;
  figures.centroidY = moments.meanY;
  figures.rmsRadius = moments.rms;
  return figures;
}

DirectionFigures FiguresOfDirections(const Histogram& iuv) {
  DirectionFigures figures;
  const Moments moments = MomentsOf(iuv);
  figures.empty = !(moments.weight > 0);
  if (figures.empty) {
    figures.centroidU = figures.centroidV = figures.rmsSpread = kNaN;
    return figures;
  }
  figures.centroidU = moments.meanX;
  figures.centroidV = moments.meanY;
  figures.rmsSpread = moments.rms;
  return figures;
}

}  // namespace illumtrace::cli
