#pragma once

// The lens edges as figures: how thick each lens of the sheet is at the height
// its rays reach, measured with the rays that check traces for its warnings.

#include <string>
#include <vector>

#include "cli/reading/sheets/sheet_reading.h"

#include "model/simulation_model.h"

namespace illumtrace::cli {

struct LensEdgeFigure {
  int front = 0;          // the lens's front surface; the back one is front + 1
  double rayHeight = 0;   // the largest height on its profile at which a ray meets it, mm
  double edge = 0;        // the least axial distance between its surfaces up to there, mm
  bool crossed = false;   // the surfaces cross below the rays' height
  // "surfaces 6 "Condenser front" and 7 "Condenser back"", by the names in column A
  std::string name;
};

struct LensFigures {
  std::vector<LensEdgeFigure> lenses;  // in the order of the train
  // The least edge of any lens, not a number without a lens, and the lens.
  double leastEdge = 0;
  int thinnest = -1;  // index in lenses
  int crossings = 0;  // lenses crossed below their rays
};

// The figures of the sheet's model (read, with its fan built); traces the run's
// rays (ray_reach.h) where the sheet has a lens.
LensFigures MeasureLensFigures(const SheetReading& sheet);

}  // namespace illumtrace::cli
