#pragma once

// Which of a run's rays a layout draws: launch points of the run on both sides of
// each section's plane, the middle refractive-index column, and the fan entries
// that lie in the section's plane, thinned at even steps to about the number asked.

#include <vector>

#include "model/simulation_model.h"

namespace illumtrace::cli {

// The two sections through the lamp's axis that a layout shows.
enum class Section { kYZ, kXZ };
inline constexpr Section kSections[] = {Section::kYZ, Section::kXZ};

// The coordinate across the axis that the section shows: y in y-z, x in x-z.
inline double Across(Section section, double x, double y) {
  return section == Section::kYZ ? y : x;
}

struct LayoutSampling {
  int rays = 50;   // about this many rays across both sections
  int points = 6;  // launch points per section
};

// A launch point of the run: axial position i of SRC_NZ, azimuth k of SRC_NPHI.
struct LaunchPointChoice {
  int axial;
  int azimuth;
  bool operator==(const LaunchPointChoice&) const = default;
};

struct SampledRay {
  Section section;
  LaunchPointChoice launchPoint;
  int entry;  // fan entry n, from 1
};

// Axial position j of `count` (j = 0 to count - 1) spread evenly over the run's
// `positions`, from the first to the last; the middle one when count is 1.
int SpreadAxial(int j, int count, int32_t positions);

// The index column whose rays are drawn: the middle one, (NSET - 1) / 2.
int LayoutIndexColumn(const SimulationModel& m);

// Up to `points` launch points of the run for the section: axial positions spread
// evenly from the end of the lamp nearest to surface 1 to its far end, each with
// the azimuths nearest to the two sides of the section's plane (+x and -x for x-z,
// +y and -y for y-z). Places each candidate into RX[0], RY[0] of `work`.
std::vector<LaunchPointChoice> SectionLaunchPoints(SimulationModel& work, Section section,
                                                   int points);

// Whether the fan direction (U, V) lies in the section's plane: no component across
// it, that is V (for x-z) or U (for y-z) is 0 or +-PI_VALUE.
bool InSectionPlane(Section section, double u, double v);

// The rays to draw, section by section and launch point by launch point: of the fan
// entries in the section's plane that the run traces from the launch point (those
// its weight does not drop), an even share of sampling.rays at even steps through
// the fan; a launch point with fewer such entries than its share leaves the rest
// to the others. Empty when the sheet launches no ray. Uses `work` to place
// launch points.
std::vector<SampledRay> SampleLayoutRays(SimulationModel& work, const LayoutSampling& sampling);

}  // namespace illumtrace::cli
