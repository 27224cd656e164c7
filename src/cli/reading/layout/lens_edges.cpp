#include "cli/reading/layout/lens_edges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "cli/reading/sheets/surface_types.h"

namespace illumtrace::cli {

namespace {

// Whether the row behind surface s holds a medium other than the lamp's
// surroundings in any index column the run traces.
bool HoldsMedium(const SimulationModel& m, int s) {
  for (int k = 0; k < m.NSET; ++k) {
    if (m.RIDX[k][s] != m.RIDX[k][0])
      return true;
  }
  return false;
}

// The sag of a profile at a height h no farther out than its rim, where
// rounding may put h a hair beyond it.
double SagWithinRim(double curv, double h) {
  const double root = std::max(0.0, 1 - curv * curv * (h * h));
  return curv * (h * h) / (1 + std::sqrt(root));
}

// The height at which the profiles of curvatures front and back, `gap` apart on
// the axis, meet; nothing when they part or one of them ends at its rim first.
// The thickness gap + sag(back) - sag(front) changes with the height in one
// direction only, falling when the front is the more curved, so it has at most
// one zero, found by halving the interval up to the nearer rim.
std::optional<double> CrossingHeight(double front, double back, double gap) {
  if (!(gap > 0) || !(front > back) || !std::isfinite(front) || !std::isfinite(back))
    return std::nullopt;
  const auto thickness = [&](double h) {
    return gap + SagWithinRim(back, h) - SagWithinRim(front, h);
  };
  double low = 0;
  double high = 1 / std::max(std::fabs(front), std::fabs(back));
  if (!(thickness(high) <= 0))
    return std::nullopt;
  for (;;) {
    const double middle = low + (high - low) / 2;
    if (middle <= low || middle >= high)
      return high;
    (thickness(middle) > 0 ? low : high) = middle;
  }
}

}  // namespace

std::vector<CrossingLens> FindLenses(const SimulationModel& m) {
  std::vector<CrossingLens> lenses;
  for (int s = 1; s < LastSurface(m); ++s) {
    if (!SurfaceTypeOf(m.STYPE[s]).refracts || !SurfaceTypeOf(m.STYPE[s + 1]).refracts ||
        !HoldsMedium(m, s))
      continue;
    const int profile = m.CURV[s] != 0 ? s : s + 1;
    if (const auto height = CrossingHeight(m.CURV[s], m.CURV[s + 1], m.DIST[s]))
      lenses.push_back({s, profile, *height, SagWithinRim(m.CURV[s], *height)});
    else
      lenses.push_back({s, profile, std::numeric_limits<double>::infinity(), 0});
  }
  return lenses;
}

std::vector<CrossingLens> FindCrossingLenses(const SimulationModel& m) {
  std::vector<CrossingLens> lenses = FindLenses(m);
  std::erase_if(lenses, [](const CrossingLens& lens) { return std::isinf(lens.crossingHeight); });
  return lenses;
}

double LensThickness(const SimulationModel& m, const CrossingLens& lens, double height) {
  const auto sag = [height](double curv) {
    const double rim = curv != 0 ? 1 / std::fabs(curv) : height;
    return SagWithinRim(curv, std::min(height, rim));
  };
  return m.DIST[lens.front] + sag(m.CURV[lens.front + 1]) - sag(m.CURV[lens.front]);
}

std::vector<LensEdge> FindLensEdges(const std::vector<CrossingLens>& lenses,
                                    const std::vector<double>& rayHeights) {
  std::vector<LensEdge> edges;
  for (size_t i = 0; i < lenses.size() && i < rayHeights.size(); ++i) {
    if (rayHeights[i] >= lenses[i].crossingHeight)
      edges.push_back({lenses[i], rayHeights[i]});
  }
  return edges;
}

}  // namespace illumtrace::cli
