#pragma once

// The surfaces' profiles in a section: each surface's curve where the section's
// plane cuts it, at its vertex position in the sheet's frame, across the height
// that the drawn rays use on it.

#include <cstdint>
#include <optional>
#include <vector>

#include "cli/reading/layout/ray_sample.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

// A point of a section: z along the axis and h across it (y in y-z, x in x-z), mm.
struct SectionPoint {
  double z;
  double h;
};
using ProfileCurve = std::vector<SectionPoint>;

struct SurfaceProfile {
  int surface = 0;
  int32_t type = 1;  // the type that traces the surface's code (codes outside 1 to 9 are 1)
  bool mirror = false;
  double vertexZ = 0;  // in the sheet's frame
  // The surface itself, in pieces where it has no points (beyond a sphere's
  // radius). A mirror's curves run so that its back lies on their right-hand side
  // seen along increasing h, the side of +z at the vertex.
  std::vector<ProfileCurve> curves;
  // A mirror's image in its vertex plane: in the unfolded frame the reflected
  // rays leave from it.
  std::vector<ProfileCurve> images;
  // An aperture (type 6): the stop reaches from the opening, |PAR1| about the
  // axis, out to the stop's edge on both sides, beyond the outermost ray.
  std::optional<double> opening;
  double stopEdge = 0;
};

// The profile of surface s in the section, its vertex at vertexZ in the sheet's
// frame. `hits` are the points where the drawn rays meet it (in front of a
// mirror), `least` the largest distance from the axis at which any ray of the
// run meets it; the profile spans the larger of the two on both sides of the
// axis, or `height` when no ray meets the surface.
SurfaceProfile ProfileSurface(const SimulationModel& m, int s, Section section, double vertexZ,
                              const std::vector<SectionPoint>& hits, double least, double height);

// Where two surfaces' profiles cross in a section: the points at which the
// curves z(h) of the two meet, between the heights at which both are drawn.
std::vector<SectionPoint> ProfileCrossings(const SurfaceProfile& front, const SurfaceProfile& back);

}  // namespace illumtrace::cli
