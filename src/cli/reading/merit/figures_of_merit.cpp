#include "cli/reading/merit/figures_of_merit.h"

#include <cmath>
#include <limits>

namespace illumtrace::cli {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Only finite positive cells carry light; anything else counts as none.
double Light(double value) {
  return std::isfinite(value) && value > 0 ? value : 0;
}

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
      const double w = Light(histogram.cells[a][b]);
      moments.weight += w;
      sumX += w * CellCentre(histogram.cellSize, a);
      sumY += w * CellCentre(histogram.cellSize, b);
    }
  }
  if (!(moments.weight > 0))
    return moments;
  moments.meanX = sumX / moments.weight;
  moments.meanY = sumY / moments.weight;
  double sumSquares = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      const double dx = CellCentre(histogram.cellSize, a) - moments.meanX;
      const double dy = CellCentre(histogram.cellSize, b) - moments.meanY;
      sumSquares += Light(histogram.cells[a][b]) * (dx * dx + dy * dy);
    }
  }
  moments.rms = std::sqrt(sumSquares / moments.weight);
  return moments;
}

// Where the profile crosses `half` between cell `inside` (at or above it) and its
// neighbour `outside` (below it), interpolated between the two centres.
double Crossing(const Profile& profile, int inside, int outside, double half) {
  const double in = Light(profile.values[inside]);
  const double out = Light(profile.values[outside]);
  const double share = (in - half) / (in - out);
  const double from = CellCentre(profile.cellSize, inside);
  return from + share * (CellCentre(profile.cellSize, outside) - from);
}

// The histogram's outer edge beyond cell 0 or cell 40.
double Edge(double cellSize, int cell) {
  return CellCentre(cellSize, cell) + (cell == 0 ? -0.5 : 0.5) * cellSize;
}

}  // namespace

double CellCentre(double cellSize, int cell) {
  return (cell - kCentreCell) * cellSize;
}

Profile RowProfile(const Histogram& histogram, int b) {
  Profile profile;
  profile.cellSize = histogram.cellSize;
  for (int a = 0; a < kCells; ++a) profile.values[a] = histogram.cells[a][b];
  return profile;
}

Profile ColumnProfile(const Histogram& histogram, int a) {
  Profile profile;
  profile.cellSize = histogram.cellSize;
  for (int b = 0; b < kCells; ++b) profile.values[b] = histogram.cells[a][b];
  return profile;
}

HalfMaximumWidth FullWidthAtHalfMaximum(const Profile& profile) {
  int peak = 0;
  for (int i = 1; i < kCells; ++i) {
    if (Light(profile.values[i]) > Light(profile.values[peak]))
      peak = i;
  }
  if (!(Light(profile.values[peak]) > 0))
    return {kNaN, kNaN, kNaN, false, kNaN};
  const double half = Light(profile.values[peak]) / 2;
  int first = peak;
  while (first > 0 && Light(profile.values[first - 1]) >= half) --first;
  int last = peak;
  while (last < kCells - 1 && Light(profile.values[last + 1]) >= half) ++last;
  HalfMaximumWidth result{};
  result.level = half;
  result.open = first == 0 || last == kCells - 1;
  result.low = first == 0 ? Edge(profile.cellSize, 0) : Crossing(profile, first, first - 1, half);
  result.high = last == kCells - 1 ? Edge(profile.cellSize, kCells - 1)
                                   : Crossing(profile, last, last + 1, half);
  result.width = std::fabs(result.high - result.low);
  return result;
}

PositionFigures FiguresOfPositions(const Histogram& ixy) {
  PositionFigures figures;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      if (Light(ixy.cells[a][b]) > figures.peakValue) {
        figures.peakValue = Light(ixy.cells[a][b]);
        figures.peakA = a;
        figures.peakB = b;
      }
    }
  }
  figures.empty = !(figures.peakValue > 0);
  if (figures.empty) {
    figures.peakX = figures.peakY = figures.centroidX = figures.centroidY = kNaN;
    figures.rmsRadius = figures.minOverMax = figures.minOverMean = kNaN;
    figures.coefficientOfVariation = kNaN;
    figures.fwhmX = figures.fwhmY = {kNaN, kNaN, kNaN, false, kNaN};
    return figures;
  }
  figures.peakX = CellCentre(ixy.cellSize, figures.peakA);
  figures.peakY = CellCentre(ixy.cellSize, figures.peakB);
  const Moments moments = MomentsOf(ixy);
  figures.centroidX = moments.meanX;
  figures.centroidY = moments.meanY;
  figures.rmsRadius = moments.rms;
  figures.fwhmX = FullWidthAtHalfMaximum(RowProfile(ixy, figures.peakB));
  figures.fwhmY = FullWidthAtHalfMaximum(ColumnProfile(ixy, figures.peakA));

  const double half = figures.peakValue / 2;
  double sum = 0;
  double least = figures.peakValue;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      const double value = Light(ixy.cells[a][b]);
      if (value >= half) {
        ++figures.litCells;
        sum += value;
        least = std::fmin(least, value);
      }
    }
  }
  const double mean = sum / figures.litCells;
  double squares = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      const double value = Light(ixy.cells[a][b]);
      if (value >= half)
        squares += (value - mean) * (value - mean);
    }
  }
  figures.minOverMax = least / figures.peakValue;
  figures.minOverMean = least / mean;
  figures.coefficientOfVariation = std::sqrt(squares / figures.litCells) / mean;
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
