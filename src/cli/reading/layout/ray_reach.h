#pragma once

// How far from the axis the run's rays meet the surfaces: every ray the run
// traces (each launch point, index column and fan entry that its weight does
// not drop), traced with the server's own code on copies of the sheet's model,
// on every core. A sheet of more rays than a second or so of tracing has its
// launch points thinned, evenly along and around the lamp, both ends of the
// lamp kept.

#include <cstdint>
#include <vector>

#include "cli/reading/layout/lens_edges.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

struct RayReach {
  int64_t launchPoints = 0;     // traced
  int64_t runLaunchPoints = 0;  // SRC_NZ x SRC_NPHI
  // By surface, 0 to NSURF: the largest distance from the axis x = y = 0 at
  // which a ray meets the surface (in front of a mirror); 0 where none does. A
  // ray that an aperture blocks meets no surface from the aperture on.
  std::vector<double> surfaceHeights;
  // By lens: the largest height on its profile at which a ray meets either of
  // its surfaces.
  std::vector<double> lensHeights;
};

// The reach of the rays of the sheet's model (read, with its fan built).
RayReach MeasureRayReach(const SimulationModel& sheet, const std::vector<CrossingLens>& lenses);

}  // namespace illumtrace::cli
