#pragma once

// The lenslets of a lens array (type 7) as a grid on its surface: their
// pitches and the centre of the one lenslet that anchors them (DECX, DECY),
// in IXY's frame when the array is the last surface; and how many of them the
// light fills.

#include <optional>

#include "cli/reading/merit/figures_of_merit.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

struct LensletGrid {
  double pitchX = 0;  // mm
  double pitchY = 0;
  double centreX = 0;  // of one lenslet, mm
  double centreY = 0;
};

// The grid of surface s of the model, when it is a lens array whose pitches
// are finite and above 0.
std::optional<LensletGrid> LensletGridOf(const SimulationModel& m, int s);

// The lenslets whose centre falls in a cell of IXY, and those of them whose
// cell holds more than half the plateau; none of a grid too fine to count
// (more than a thousand lenslets to a cell across).
struct ArrayFill {
  LensletGrid grid;
  int lenslets = 0;
  int lit = 0;
};
ArrayFill FillOfLenslets(const Histogram& ixy, const LensletGrid& grid, double plateau);

}  // namespace illumtrace::cli
