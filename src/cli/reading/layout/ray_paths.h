#pragma once

// The paths of the sampled rays, traced on a copy of the model with the run's own
// code: the ray states that tracing leaves in the model, what became of each ray,
// and the straight legs along which it is drawn.

#include <cstdint>
#include <optional>
#include <vector>

#include "cli/reading/layout/ray_sample.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

// What became of a traced ray.
enum class RayFate {
  kCounted,  // binned into IXY (and IUV)
  kOutside,  // reached the last surface outside the histograms
  kBlocked,  // stopped by an aperture (type 6)
  kStopped,  // missed a surface or was reflected totally: not a number from there on
};

// The fate as the legend and the listing name it: "counted in IXY".
const char* FateName(RayFate fate);

// One ray state as tracing wrote it: RX, RY, RZ, RU, RV of a surface.
struct RayState {
  double x, y, z, u, v;
};

struct Point3 {
  double x, y, z;
};

// A straight piece of the drawn ray in the sheet's frame (lamp centre at z = 0),
// from the ray's point on surface - 1 (the launch point for surface 1) to where it
// meets `surface`. On a mirror that is the real meeting point, in front of the
// mirror; the ray's state there, where its next leg starts, is that point's image
// in the mirror's vertex plane (the unfolded frame). A ray that misses `surface`
// ends with a leg along its line to the surface's vertex plane.
struct RayLeg {
  int surface;
  Point3 from;
  Point3 to;
  bool missed = false;
};

struct LayoutRay {
  SampledRay sample;
  // z of the launch point's own frame (whose z = 0 is the launch point) in the
  // sheet's frame: the states' z plus this offset is their z in the sheet's frame.
  double axialOffset = 0;
  std::vector<RayState> states;  // surfaces 0 to NSURF, in the launch point's frame
  RayFate fate = RayFate::kOutside;
  // The aperture that blocked the ray, or the first surface whose state is not a
  // number; 0 for a ray that reached the last surface.
  int fateSurface = 0;
  int endSurface = 0;        // the last surface the ray meets
  std::vector<RayLeg> legs;  // surfaces 1 to endSurface, and the one it missed
};

// Traces the sampled ray on `work` (a copy of the sheet's model with its fan) as a
// run traces it: the run's vertices and launch point placed, the index column of
// the layout loaded, the fan entry weighted, traced and evaluated. Then reads its states,
// finds the first aperture that blocks it by tracing the train up to each
// aperture in turn, and the first surface whose state is not a number. Nothing
// when the run drops the ray for its weight.
std::optional<LayoutRay> TraceLayoutRay(SimulationModel& work, const SampledRay& ray);

// The first aperture that blocks the ray whose launch state is in entry 0 of
// `work`, found by tracing the train up to each aperture in turn; 0 when none
// does. Leaves the ray's states as a whole trace leaves them.
int FindBlockingAperture(SimulationModel& work);

// Whether a surface of the type code reflects (types 2, 3, 8 and 9).
bool IsMirror(int32_t code);

}  // namespace illumtrace::cli
