#pragma once

// Figures of merit of a report's histograms, as numbers: where the light lands,
// how wide and how even the lit field is, and how the directions spread. Each
// figure's definition is written once, in the README ("Figures of merit").

#include "model/simulation_model.h"

namespace illumtrace::cli {

// One histogram and its cell size (mm or rad); cell [a][b], a along x (or u).
struct Histogram {
  const double (*cells)[kCells] = nullptr;
  double cellSize = 0;
};

// The centre of a cell on either axis: cell 20 is centred on zero.
double CellCentre(double cellSize, int cell);

// A cut through a histogram: the 41 values along one axis.
struct Profile {
  double values[kCells] = {};
  double cellSize = 0;
};

// The row through second index b (values along a), and the column through
// first index a (values along b).
Profile RowProfile(const Histogram& histogram, int b);
Profile ColumnProfile(const Histogram& histogram, int a);

// The full width at half maximum of a profile: from the highest value outward,
// the first places where the profile falls below half of it, interpolated
// linearly between cell centres. Where the profile stays at or above half to an
// outer cell, that side ends at the histogram's edge and `open` is set. Not a
// number throughout for a profile without a positive value.
struct HalfMaximumWidth {
  double width;
  double low;   // the crossing on the side of cell 0, in mm or rad
  double high;  // the crossing on the side of cell 40
  bool open;
  double level;  // half the highest value: where the width is taken
};
HalfMaximumWidth FullWidthAtHalfMaximum(const Profile& profile);

// Figures of IXY, the illuminance on the last surface. Not a number where the
// histogram holds no positive cell (no ray counted).
struct PositionFigures {
  bool empty = true;
  int peakA = 0;  // the peak cell: the first highest in cell order
  int peakB = 0;
  double peakValue = 0;
  double peakX = 0;  // the peak cell's centre, mm
  double peakY = 0;
  double centroidX = 0;  // weighted by the cell values, mm
  double centroidY = 0;
  double rmsRadius = 0;               // about the centroid, mm
  HalfMaximumWidth fwhmX{};           // of the row through the peak cell
  HalfMaximumWidth fwhmY{};           // of the column through the peak cell
  int litCells = 0;                   // cells at or above half the peak: the lit field
  double minOverMax = 0;              // over the lit field
  double minOverMean = 0;             //
  double coefficientOfVariation = 0;  // standard deviation / mean over the lit field
};
PositionFigures FiguresOfPositions(const Histogram& ixy);

// Figures of IUV (or IUV_P): the weighted centroid of the direction angles and
// their rms spread about it, rad.
struct DirectionFigures {
  bool empty = true;
  double centroidU = 0;
  double centroidV = 0;
  double rmsSpread = 0;
};
DirectionFigures FiguresOfDirections(const Histogram& iuv);

}  // namespace illumtrace::cli
