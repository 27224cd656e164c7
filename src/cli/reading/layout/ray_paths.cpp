#include "cli/reading/layout/ray_paths.h"

#include <algorithm>
#include <cmath>

#include "cli/reading/sheets/surface_types.h"
#include "surfaces/trace_surfaces.h"
#include "trace/launch_point.h"
#include "trace/trace_source_point.h"

namespace illumtrace::cli {

namespace {

constexpr int32_t kApertureType = 6;

bool IsFinite(const RayState& state) {
  return std::isfinite(state.x) && std::isfinite(state.y) && std::isfinite(state.z) &&
         std::isfinite(state.u) && std::isfinite(state.v);
}

bool PositionIsFinite(const RayState& state) {
  return std::isfinite(state.x) && std::isfinite(state.y) && std::isfinite(state.z);
}

// The first surface whose state holds a value that is not a number, or 0.
int FirstUndefinedState(const std::vector<RayState>& states) {
  for (size_t s = 1; s < states.size(); ++s) {
    if (!IsFinite(states[s]))
      return static_cast<int>(s);
  }
  return 0;
}

// Where the ray meets surface s, in the launch point's frame. A mirror records the
// meeting point's z mirrored in its vertex plane (and the ellipsoid a backward
// ray's x and y turned about the axis); the real point lies on the ray's line
// from surface s - 1 at the unmirrored z.
Point3 Arrival(const SimulationModel& work, const std::vector<RayState>& states, int s) {
  const RayState& at = states[s];
  if (!IsMirror(work.STYPE[s]))
    return {at.x, at.y, at.z};
  const RayState& before = states[s - 1];
  const double z = 2 * work.VZ[s] - at.z;
  const double run = z - before.z;
  return {before.x - run * std::tan(before.u), before.y - run * std::tan(before.v), z};
}

Point3 Shifted(const Point3& point, double offset) {
  return {point.x, point.y, point.z + offset};
}

}  // namespace

const char* FateName(RayFate fate) {
  switch (fate) {
    case RayFate::kCounted:
      return "counted in IXY";
    case RayFate::kOutside:
      return "outside the histograms";
    case RayFate::kBlocked:
      return "blocked by an aperture";
    case RayFate::kStopped:
      return "missed a surface or reflected totally";
  }
  return "";
}

// Tracing stops after surface s when NSURF is s, and every step depends only on
// the states before it, so each shortened trace rewrites the states it reaches
// with the values they already hold.
int FindBlockingAperture(SimulationModel& work) {
  const int32_t surfaces = work.NSURF;
  int blocking = 0;
  for (int s = 1; s <= surfaces && blocking == 0; ++s) {
    if (work.STYPE[s] != kApertureType)
      continue;
    work.NSURF = s;
    TraceSurfaces(work);
    if (work.RAY_OK == 0)
      blocking = s;
  }
  work.NSURF = surfaces;
  return blocking;
}

bool IsMirror(int32_t code) {
  return !SurfaceTypeOf(code).refracts;
}

std::optional<LayoutRay> TraceLayoutRay(SimulationModel& work, const SampledRay& ray) {
  PlaceVertices(work, ray.launchPoint.axial);
  PlaceLaunchPoint(work, ray.launchPoint.azimuth);
  work.RZ[0] = 0;
  LoadIndexColumn(work, LayoutIndexColumn(work));
  const int n = ray.entry;
  const auto outcome = TraceFanEntry(work, n, FanDirectionTransverse(work.FAN_U[n], work.FAN_V[n]),
                                     RadialDirection(work.RX[0], work.RY[0]));
  if (!outcome)
    return std::nullopt;
  LayoutRay path;
  path.sample = ray;
  path.axialOffset = work.DIST[0] - work.VZ[1];
  for (int s = 0; s <= LastSurface(work); ++s)
    path.states.push_back({work.RX[s], work.RY[s], work.RZ[s], work.RU[s], work.RV[s]});

  const int last = LastSurface(work);
  const int blocking = FindBlockingAperture(work);
  const int undefined = FirstUndefinedState(path.states);
  int end = last;
  if (undefined != 0)
    end = PositionIsFinite(path.states[undefined]) ? undefined : undefined - 1;
  if (blocking != 0 && (undefined == 0 || blocking <= undefined)) {
    path.fate = RayFate::kBlocked;
    path.fateSurface = blocking;
    end = std::min(end, blocking);
  } else if (undefined != 0) {
    path.fate = RayFate::kStopped;
    path.fateSurface = undefined;
  } else {
    path.fate = outcome->binned ? RayFate::kCounted : RayFate::kOutside;
  }
  path.endSurface = end;
  for (int s = 1; s <= end; ++s) {
    const RayState& before = path.states[s - 1];
    path.legs.push_back({s, Shifted({before.x, before.y, before.z}, path.axialOffset),
                         Shifted(Arrival(work, path.states, s), path.axialOffset)});
  }
  if (path.fate == RayFate::kStopped && end < undefined) {
    const RayState& before = path.states[end];
    const double run = work.VZ[undefined] - before.z;
    path.legs.push_back({undefined, Shifted({before.x, before.y, before.z}, path.axialOffset),
                         Shifted({before.x - run * std::tan(before.u),
                                  before.y - run * std::tan(before.v), work.VZ[undefined]},
                                 path.axialOffset),
                         true});
  }
  return path;
}

}  // namespace illumtrace::cli
