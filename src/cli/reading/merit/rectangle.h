#pragma once

// A rectangle on the last surface, in IXY's frame (mm), and what the cells of
// IXY hold inside it: each cell counted by the share of its area inside, or
// only the cells wholly inside.

#include "cli/reading/merit/figures_of_merit.h"

namespace illumtrace::cli {

struct Rectangle {
  double width = 0;  // mm
  double height = 0;
  double centreX = 0;
  double centreY = 0;

  double Area() const {
    return width * height;
  }
};

// The share of cell `cell`'s extent, along an axis of cells `cellSize` wide,
// that lies between `low` and `high`: 0 to 1. Cell a spans (a - 20.5) * h to
// (a - 19.5) * h, mirrored for a negative h; a cell of no width lies nowhere.
double CellShareBetween(double cellSize, int cell, double low, double high);

// The light of IXY on the rectangle, each cell counted by the share of its
// area inside it, and the light outside it; they add up to the light of the
// whole histogram.
struct LightSplit {
  double inside = 0;
  double outside = 0;
};
LightSplit SplitLight(const Histogram& ixy, const Rectangle& rectangle);

// How even the cells wholly inside the rectangle are: over their values,
// min/max, min/mean, the coefficient of variation (standard deviation of the
// population / mean) and peak/mean. Not a number where no cell lies wholly
// inside or the cells hold no light.
struct CellSpread {
  int cells = 0;
  double minOverMax = 0;
  double minOverMean = 0;
  double coefficientOfVariation = 0;
  double peakOverMean = 0;
};
CellSpread SpreadOfCellsInside(const Histogram& ixy, const Rectangle& rectangle);

// Whether some of the rectangle lies outside the 41 x 41 cells of IXY, where no
// light is counted.
bool ReachesBeyondCells(const Rectangle& rectangle, double cellSize);

}  // namespace illumtrace::cli
