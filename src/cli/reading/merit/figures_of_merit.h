#pragma once

// Figures of merit of a report's histograms, as numbers: where the light lands
// and how the directions spread. The figures on a target and of the lit field
// are in target_figures.h and field_figures.h; each figure's definition is
// written once, in the manual (docs/figures.md).

#include "model/simulation_model.h"

namespace illumtrace::cli {

// One histogram and its cell size (mm or rad); cell [a][b], a along x (or u).
struct Histogram {
  const double (*cells)[kCells] = nullptr;
  double cellSize = 0;
};

// The centre of a cell on either axis: cell 20 is centred on zero. Any cell
// number, on the map or off it (a watched cell).
double CellCentre(double cellSize, int cell);

// The light a cell holds: its value when finite and positive, 0 otherwise.
double CellLight(double value);

// A cut through a histogram: the 41 values along one axis.
struct Profile {
  double values[kCells] = {};
  double cellSize = 0;
};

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
  double rmsRadius = 0;  // about the centroid, mm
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
