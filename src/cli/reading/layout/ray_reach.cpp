#include "cli/reading/layout/ray_reach.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

#include "cli/reading/layout/profile_geometry.h"
#include "cli/reading/layout/ray_paths.h"
#include "cli/reading/layout/ray_sample.h"
#include "run/run_simulation.h"
#include "run/tracer_team.h"
#include "trace/launch_point.h"
#include "trace/trace_source_point.h"

namespace illumtrace::cli {

namespace {

// About a second of tracing on one core: fan entries times surfaces.
constexpr double kMostSurfaceSteps = 1.6e7;

// The launch points to trace: all of the run's, or as many as the budget
// allows, spread evenly along and around the lamp, both ends of it kept.
struct ReachGrid {
  int axial = 0;     // axial positions traced
  int azimuths = 0;  // azimuths traced at each
  int32_t runAxial = 0;
  int32_t runAzimuths = 0;

  int64_t Size() const {
    return int64_t{axial} * azimuths;
  }
  LaunchPointChoice At(int64_t j) const {
    const int i = static_cast<int>(j / azimuths);
    const int k = static_cast<int>(j % azimuths);
    return {axial == runAxial ? i : SpreadAxial(i, axial, runAxial),
            static_cast<int>(int64_t{k} * runAzimuths / azimuths)};
  }
};

ReachGrid PlanReachGrid(const SimulationModel& m) {
  ReachGrid grid{0, 0, m.SRC_NZ, m.SRC_NPHI};
  if (m.SRC_NZ < 1 || m.SRC_NPHI < 1 || m.NSET < 1 || m.FAN_N < 1)
    return grid;
  const double perPoint = static_cast<double>(m.NSET) * m.FAN_N * std::max(1, LastSurface(m));
  const double all = static_cast<double>(m.SRC_NZ) * m.SRC_NPHI;
  const double wanted = std::max(2.0, std::floor(kMostSurfaceSteps / perPoint));
  if (wanted >= all)
    return {m.SRC_NZ, m.SRC_NPHI, m.SRC_NZ, m.SRC_NPHI};
  // Half as many azimuths as launch points, so that at least the two ends of the
  // lamp are traced.
  grid.azimuths = static_cast<int>(std::min<double>(m.SRC_NPHI, std::ceil(wanted / 2)));
  grid.axial = static_cast<int>(std::min<double>(m.SRC_NZ, std::floor(wanted / grid.azimuths)));
  return grid;
}

// The largest heights that the rays of one tracer reach.
struct Heights {
  std::vector<double> surfaces;
  std::vector<double> lenses;
};

void Raise(double& height, double value) {
  if (value > height)
    height = value;
}

// Adds the ray whose states tracing left in `work`, stopped by the aperture
// `blocking` (0 for none), to the heights.
void AddRay(const SimulationModel& work, int blocking, const std::vector<CrossingLens>& lenses,
            Heights& heights) {
  const int end = blocking != 0 ? blocking - 1 : LastSurface(work);
  for (int s = 1; s <= end; ++s) Raise(heights.surfaces[s], std::hypot(work.RX[s], work.RY[s]));
  for (size_t i = 0; i < lenses.size(); ++i) {
    for (const int s : {lenses[i].front, lenses[i].front + 1}) {
      if (s <= end)
        Raise(heights.lenses[i], ProfileHeight(work, lenses[i].profile, work.RX[s], work.RY[s]));
    }
  }
}

}  // namespace

RayReach MeasureRayReach(const SimulationModel& sheet, const std::vector<CrossingLens>& lenses) {
  const ReachGrid grid = PlanReachGrid(sheet);
  RayReach reach;
  reach.launchPoints = grid.Size();
  reach.runLaunchPoints = int64_t{std::max(0, sheet.SRC_NZ)} * std::max(0, sheet.SRC_NPHI);
  reach.surfaceHeights.assign(LastSurface(sheet) + 1, 0);
  reach.lensHeights.assign(lenses.size(), 0);
  std::vector<Transverse> directions(sheet.FAN_N + 1);
  for (int n = 1; n <= sheet.FAN_N; ++n)
    directions[n] = FanDirectionTransverse(sheet.FAN_U[n], sheet.FAN_V[n]);

  std::atomic<int64_t> next{0};
  std::mutex merging;
  const auto job = [&](SimulationModel& work) {
    work = sheet;
    Heights heights{reach.surfaceHeights, reach.lensHeights};
    for (int64_t j = next++; j < grid.Size(); j = next++) {
      const LaunchPointChoice point = grid.At(j);
      PlaceVertices(work, point.axial);
      PlaceLaunchPoint(work, point.azimuth);
      work.RZ[0] = 0;
      const Transverse radial = RadialDirection(work.RX[0], work.RY[0]);
      for (int k = 0; k < work.NSET; ++k) {
        LoadIndexColumn(work, k);
        for (int n = 1; n <= work.FAN_N; ++n) {
          if (!TraceFanEntry(work, n, directions[n], radial))
            continue;
          AddRay(work, work.RAY_OK == 0 ? FindBlockingAperture(work) : 0, lenses, heights);
        }
      }
    }
    const std::lock_guard lock(merging);
    for (size_t s = 0; s < heights.surfaces.size(); ++s)
      Raise(reach.surfaceHeights[s], heights.surfaces[s]);
    for (size_t i = 0; i < heights.lenses.size(); ++i)
      Raise(reach.lensHeights[i], heights.lenses[i]);
  };
  TracerTeam team(TracingThreads(0));
  const unsigned workers =
      team.Enlist(static_cast<unsigned>(std::min<int64_t>(team.Size(), grid.Size())));
  if (workers == 0) {
    const auto work = std::make_unique<SimulationModel>();
    job(*work);
  } else {
    team.Start(workers, job);
    team.Finish();
  }
  return reach;
}

}  // namespace illumtrace::cli
