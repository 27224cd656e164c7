#pragma once

// A layout of the optical train, as plain data: the lamp, the surfaces at their
// vertex positions, and in each of the two sections the sampled rays' paths and
// the surfaces' profiles. All in the sheet's frame: the lamp's centre at z = 0,
// surface 1 at DIST[0], each further vertex DIST on from the one before, and
// after a mirror the unfolded frame in which the sheet describes the train.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/reading/layout/lens_edges.h"
#include "cli/reading/layout/ray_paths.h"
#include "cli/reading/layout/ray_sample.h"
#include "cli/reading/layout/surface_profiles.h"
#include "cli/reading/merit/rectangle.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

// A row of the surface table with its vertex position.
struct LayoutSurface {
  int surface;
  std::string name;  // from column A of its row (surface_names.h); may be empty
  int32_t code;      // the type code as the sheet gives it
  double vertexZ;
  double curv, dist, decx, decy, par1, par2;
};

// The surface's type in a word or two, "plane" for a refracting or reflecting
// surface of CURV 0: "paraboloid", "plane mirror".
std::string SurfaceLabel(const LayoutSurface& surface);

// What the drawing calls the surface: its number and the sheet's name for it,
// or its number and type when the sheet gives it no name: "6 Condenser front",
// "6 sphere".
std::string SurfaceTitle(const LayoutSurface& surface);

struct LayoutSection {
  Section section;
  std::vector<LayoutRay> rays;
  std::vector<SurfaceProfile> profiles;  // surfaces 1 to NSURF
  // Where the surfaces of a lens of `lensEdges` cross in the section.
  std::vector<SectionPoint> lensEdgeMarks;
  int Count(RayFate fate) const;
};

struct TrainLayout {
  LayoutSampling sampling;  // what was asked for
  double lampRadius = 0;    // SRC_R
  double lampLength = 0;    // SRC_L
  int32_t passes = 0;       // NSET
  int indexColumn = 0;      // the column whose rays are drawn
  std::vector<LayoutSurface> surfaces;
  // By surface, 0 to NSURF: the largest distance from the axis at which a ray of
  // the run meets it (ray_reach.h). Every surface is drawn at least that far.
  std::vector<double> runReach;
  // The lenses whose surfaces cross where the run's rays reach (lens_edges.h).
  std::vector<LensEdge> lensEdges;
  std::vector<LayoutSection> sections;  // y-z, then x-z
  std::optional<Rectangle> target;      // on the last surface, in IXY's frame
};

// The layout of the sheet for the sampling, with the reach of all the run's
// rays; traces on copies of its model, which is left as it is.
TrainLayout BuildTrainLayout(const SheetReading& sheet, const LayoutSampling& sampling);

}  // namespace illumtrace::cli
