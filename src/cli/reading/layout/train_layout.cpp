/*
 * Builds the drawable layout of one sheet's optical train as plain data. BuildTrainLayout first
 * sums the vertex positions, then traces a sample of rays in each section, then measures how far
 * the whole run reaches on the surfaces. Only then can it draw the profiles, since each one spans
 * both the sampled hits and the run's reach, with a shared default height for surfaces that no ray
 * meets. Lens edges are marked last, from the finished profiles.
 */
#include "cli/reading/layout/train_layout.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cli/reading/layout/ray_reach.h"
#include "cli/reading/sheets/surface_names.h"
#include "cli/reading/sheets/surface_types.h"

namespace illumtrace::cli {

namespace {

// Where the drawn rays meet each surface (in front of a mirror), by surface.
std::vector<std::vector<SectionPoint>> HitsBySurface(const LayoutSection& section, int last) {
  // One slot more than `last`, so that a surface's number is its index.
  std::vector<std::vector<SectionPoint>> hits(last + 1);
  for (const LayoutRay& ray : section.rays) {
    for (const RayLeg& leg : ray.legs) {
      if (!leg.missed)
        hits[leg.surface].push_back({leg.to.z, Across(section.section, leg.to.x, leg.to.y)});
    }
  }
  return hits;
}

// The height of a surface that no ray meets: that of the farthest hit on any
// surface, or a few lamp radii.
double DefaultHeight(const std::vector<LayoutSection>& sections,
                     const std::vector<double>& runReach, double lampRadius) {
  double height = 0;
  // A NaN reach loses the comparison in std::max and leaves the height as it was; an infinite one
  // gets through and is caught by the isfinite test below.
  for (const double reach : runReach) height = std::max(height, reach);
  for (const LayoutSection& section : sections) {
    for (const LayoutRay& ray : section.rays) {
      for (const RayLeg& leg : ray.legs) {
        if (!leg.missed)
          height = std::max(height, std::fabs(Across(section.section, leg.to.x, leg.to.y)));
      }
    }
  }
  if (height > 0 && std::isfinite(height))
    return height;
  // With no usable hit, a lamp radius of 1.5 gives 6; a radius of 0 or one that is not finite
  // gives 10.
  const double lamp = 4 * std::fabs(lampRadius);
  return lamp > 0 && std::isfinite(lamp) ? lamp : 10;
}

}  // namespace

std::string SurfaceLabel(const LayoutSurface& surface) {
  const SurfaceType& type = SurfaceTypeOf(surface.code);
  // The test is on the looked-up type, so a code outside 1 to 9, which counts as type 1, is also a
  // "plane" at CURV 0.
  if (surface.curv == 0 && type.code == 1)
    return "plane";
  if (surface.curv == 0 && type.code == 2)
    return "plane mirror";
  return type.label;
}

std::string SurfaceTitle(const LayoutSurface& surface) {
  return std::to_string(surface.surface) + " " +
         (surface.name.empty() ? SurfaceLabel(surface) : surface.name);
}

int LayoutSection::Count(RayFate fate) const {
  return static_cast<int>(std::count_if(rays.begin(), rays.end(),
                                        [fate](const LayoutRay& ray) { return ray.fate == fate; }));
}

TrainLayout BuildTrainLayout(const SheetReading& reading, const LayoutSampling& sampling) {
  const SimulationModel& sheet = *reading.model;
  // Placing launch points writes into the model, so sampling and tracing get this copy.
  const auto work = std::make_unique<SimulationModel>(sheet);
  TrainLayout layout;
  layout.sampling = sampling;
  layout.lampRadius = sheet.SRC_R;
  layout.lampLength = sheet.SRC_L;
  layout.passes = sheet.NSET;
  layout.indexColumn = LayoutIndexColumn(sheet);
  const int last = LastSurface(sheet);
  // DIST[s] runs from the vertex of surface s to the next; DIST[0] from the lamp's centre.
  double vertexZ = sheet.DIST[0];
  // With DIST[0] = 30 and DIST[1] = 5, surface 1 stands at 30 and surface 2 at 35.
  for (int s = 1; s <= last; ++s) {
    layout.surfaces.push_back({s, SurfaceName(*reading.grid, s), sheet.STYPE[s], vertexZ,
                               sheet.CURV[s], sheet.DIST[s], sheet.DECX[s], sheet.DECY[s],
                               sheet.PAR1[s], sheet.PAR2[s]});
    vertexZ += sheet.DIST[s];
  }

  // Filled in the order of kSections, which the index chosen for each ray below relies on.
  for (const Section section : kSections) layout.sections.push_back({section, {}, {}, {}});
  for (const SampledRay& sample : SampleLayoutRays(*work, sampling)) {
    if (auto ray = TraceLayoutRay(*work, sample))
      layout.sections[sample.section == kSections[0] ? 0 : 1].rays.push_back(std::move(*ray));
  }

  const std::vector<CrossingLens> lenses = FindCrossingLenses(sheet);
  const RayReach reach = MeasureRayReach(sheet, lenses);
  layout.runReach = reach.surfaceHeights;
  layout.lensEdges = FindLensEdges(lenses, reach.lensHeights);

  // Taken over both sections, so all sampled rays must be traced by now.
  const double height = DefaultHeight(layout.sections, layout.runReach, sheet.SRC_R);
  for (LayoutSection& section : layout.sections) {
    const auto hits = HitsBySurface(section, last);
    for (const LayoutSurface& surface : layout.surfaces)
      section.profiles.push_back(ProfileSurface(sheet, surface.surface, section.section,
                                                surface.vertexZ, hits[surface.surface],
                                                layout.runReach[surface.surface], height));
    // Profiles are kept for surfaces 1 to NSURF, in order.
    for (const LensEdge& edge : layout.lensEdges) {
      // Surface s is at index s - 1: a lens with front 3 compares profiles[2] and profiles[3],
      // surfaces 3 and 4.
      for (const SectionPoint& mark : ProfileCrossings(section.profiles[edge.lens.front - 1],
                                                       section.profiles[edge.lens.front]))
        section.lensEdgeMarks.push_back(mark);
    }
  }
  return layout;
}

}  // namespace illumtrace::cli
