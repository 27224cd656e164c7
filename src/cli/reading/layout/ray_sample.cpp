#include "cli/reading/layout/ray_sample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "trace/launch_point.h"
#include "trace/ray_weight.h"

namespace illumtrace::cli {

namespace {

// A fan direction counts as lying in a plane when its slope across the plane is
// below this: the fan's azimuth pi gives slopes of about 1e-15.
constexpr double kInPlaneSlope = 1e-9;

// The azimuth of the run whose launch point lies nearest to the direction at
// angle `side` about the axis. The run spaces its azimuths by 6.28 / SRC_NPHI, so
// the nearest is among the neighbours of the rounded quotient.
int NearestAzimuth(SimulationModel& work, double side) {
  const int64_t azimuths = work.SRC_NPHI;
  const int64_t guess = std::llround(side / 6.28 * static_cast<double>(azimuths));
  int best = 0;
  double bestCosine = -2;
  for (int64_t k = guess - 1; k <= guess + 1; ++k) {
    const int azimuth = static_cast<int>(((k % azimuths) + azimuths) % azimuths);
    PlaceLaunchPoint(work, azimuth);
    const Transverse radial = RadialDirection(work.RX[0], work.RY[0]);
    const double cosine = radial.x * std::cos(side) + radial.y * std::sin(side);
    if (cosine > bestCosine) {
      best = azimuth;
      bestCosine = cosine;
    }
  }
  return best;
}

// The fan entries in the section's plane that the run traces from the launch
// point now in RX[0], RY[0].
std::vector<int> TracedInPlane(const SimulationModel& work, Section section) {
  const Transverse radial = RadialDirection(work.RX[0], work.RY[0]);
  std::vector<int> entries;
  for (int n = 1; n <= work.FAN_N; ++n) {
    if (InSectionPlane(section, work.FAN_U[n], work.FAN_V[n]) &&
        !IsDropped(RayWeight(FanDirectionTransverse(work.FAN_U[n], work.FAN_V[n]), radial)))
      entries.push_back(n);
  }
  return entries;
}

}  // namespace

int SpreadAxial(int j, int count, int32_t positions) {
  if (count == 1)
    return (positions - 1) / 2;
  const int64_t span = int64_t{positions} - 1;
  return static_cast<int>((2 * j * span + (count - 1)) / (2 * int64_t{count - 1}));
}

int LayoutIndexColumn(const SimulationModel& m) {
  return m.NSET < 1 ? 0 : (m.NSET - 1) / 2;
}

std::vector<LaunchPointChoice> SectionLaunchPoints(SimulationModel& work, Section section,
                                                   int points) {
  std::vector<LaunchPointChoice> choices;
  if (points < 1 || work.SRC_NZ < 1 || work.SRC_NPHI < 1)
    return choices;
  const double plane = section == Section::kXZ ? 0 : 0.5 * kPiValue;
  const int sides[] = {NearestAzimuth(work, plane), NearestAzimuth(work, plane + kPiValue)};
  const int axialCount = static_cast<int>(std::min<int64_t>((points + 1) / 2, work.SRC_NZ));
  for (int j = 0; j < axialCount; ++j) {
    for (const int azimuth : sides) {
      const LaunchPointChoice choice{SpreadAxial(j, axialCount, work.SRC_NZ), azimuth};
      if (static_cast<int>(choices.size()) < points &&
          (choices.empty() || !(choices.back() == choice)))
        choices.push_back(choice);
    }
  }
  return choices;
}

bool InSectionPlane(Section section, double u, double v) {
  return std::fabs(std::tan(section == Section::kXZ ? v : u)) <= kInPlaneSlope;
}

std::vector<SampledRay> SampleLayoutRays(SimulationModel& work, const LayoutSampling& sampling) {
  std::vector<SampledRay> rays;
  if (work.SRC_NZ < 1 || work.SRC_NPHI < 1 || work.NSET < 1 || work.FAN_N < 1 || sampling.rays < 1)
    return rays;
  struct Group {
    Section section;
    LaunchPointChoice launchPoint;
    std::vector<int> entries;
    int64_t taken = 0;
  };
  // The two sections' launch points taken in turn, so that a short share falls
  // on both alike.
  std::vector<Group> groups;
  const std::vector<LaunchPointChoice> points[] = {
      SectionLaunchPoints(work, kSections[0], sampling.points),
      SectionLaunchPoints(work, kSections[1], sampling.points)};
  for (size_t i = 0; i < std::max(points[0].size(), points[1].size()); ++i) {
    for (int section = 0; section < 2; ++section) {
      if (i >= points[section].size())
        continue;
      PlaceLaunchPoint(work, points[section][i].azimuth);
      groups.push_back(
          {kSections[section], points[section][i], TracedInPlane(work, kSections[section])});
    }
  }
  // Even shares, in rounds: what a launch point cannot give goes to the others.
  for (int64_t left = sampling.rays; left > 0;) {
    const int64_t open = std::count_if(groups.begin(), groups.end(), [](const Group& group) {
      return group.taken < static_cast<int64_t>(group.entries.size());
    });
    if (open == 0)
      break;
    const int64_t share = std::max<int64_t>(1, left / open);
    for (Group& group : groups) {
      const int64_t give =
          std::min({share, static_cast<int64_t>(group.entries.size()) - group.taken, left});
      group.taken += give;
      left -= give;
    }
  }
  for (const Section section : kSections) {
    for (const Group& group : groups) {
      const int64_t count = static_cast<int64_t>(group.entries.size());
      for (int64_t j = 0; j < group.taken && group.section == section; ++j)
        rays.push_back({group.section, group.launchPoint,
                        group.entries[(2 * j + 1) * count / (2 * group.taken)]});
    }
  }
  return rays;
}

}  // namespace illumtrace::cli
