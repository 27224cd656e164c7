/*
 * Checks the drawn layout of an optical train against the tracer and against itself. Sheets are
 * built from rows, read back through ReadRows and handed to BuildTrainLayout, which yields two
 * sections with surface profiles and sampled rays. The shared trains are run through three checks:
 * ray states equal a direct trace, ray legs end on the drawn profiles, and profiles reach as far
 * as the run's rays. The remaining tests cover names, vertex positions, ray fates, sampling and
 * sheets with nothing to trace.
 */
#include "cli/reading/layout/train_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/reading/layout/layout_test_sheets.h"
#include "trace/launch_point.h"
#include "trace/trace_source_point.h"

namespace illumtrace::cli {
namespace {

using testing::LampParameters;
using testing::ReadRows;
using testing::Row;

// Bit for bit, with every not-a-number equal to every other.
bool Same(double a, double b) {
  // Unlike ==, the byte comparison tells 0 from -0. The second half is needed because two values
  // that are not a number may differ in their bits.
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// One sheet to test: rows[0] is the source row, and rows[s] is surface s.
struct Train {
  const char* name;
  SheetParameters parameters;
  std::vector<SheetSurface> rows;
};

// Rows: type, CURV, DIST, index behind, PAR1, PAR2, DECX, DECY.
std::vector<Train> Trains() {
  // The fans are fitted to the optics: narrow and forward for the lenses, past a right angle for
  // the two reflectors around the lamp. The ellipsoid's near focus lies 10 before its vertex, and
  // DIST 10 puts that vertex at z = 10, so the focus falls on the lamp's centre.
  return {
      {"refracting plane", LampParameters(0.1, 0.6), {Row(0, 0, 10), Row(1, 0, 0, 1.5)}},
      {"biconvex lens",
       LampParameters(0.1, 0.6),
       {Row(0, 0, 20), Row(1, 0.05, 6, 1.5), Row(1, -0.05, 30), Row(1, 0, 0)}},
      {"paraboloid around the lamp",
       LampParameters(0.9, 2.4),
       {Row(0, 0, 5), Row(3, 0.1, 20), Row(1, 0, 0)}},
      {"lens array",
       LampParameters(0.1, 0.5),
       {Row(0, 0, 10), Row(7, 0.1, 2, 1.5, 2, 3, 0.5), Row(1, 0, 20), Row(1, 0, 0)}},
      {"ellipsoid around the lamp",
       LampParameters(0.6, 2.7),
       {Row(0, 0, 10), Row(8, 10, 60, 1, 60), Row(1, 0, 0)}},
      {"tilted mirror",
       LampParameters(0.1, 0.4),
       {Row(0, 0, 20), Row(9, -0.01, 30, 1, 0.1), Row(1, 0, 0)}},
  };
}

// The distance from a point of the section to the nearest of the curves.
double DistanceToCurves(const std::vector<ProfileCurve>& curves, double z, double h) {
  // Stays infinite when there is no segment to measure, so a missing profile fails the callers'
  // upper bounds.
  double nearest = INFINITY;
  for (const ProfileCurve& curve : curves) {
    for (size_t i = 1; i < curve.size(); ++i) {
      const double dz = curve[i].z - curve[i - 1].z, dh = curve[i].h - curve[i - 1].h;
      // The foot of the perpendicular as a fraction of the segment, held to its ends. For a
      // segment from h = 0 to h = 2 and a point at h = 5 the fraction 2.5 becomes 1, and the
      // distance is 3. Neighbouring points must differ, or this divides 0 by 0.
      const double along = std::clamp(
          ((z - curve[i - 1].z) * dz + (h - curve[i - 1].h) * dh) / (dz * dz + dh * dh), 0.0, 1.0);
      nearest = std::min(
          nearest, std::hypot(curve[i - 1].z + along * dz - z, curve[i - 1].h + along * dh - h));
    }
  }
  return nearest;
}

TEST(TrainLayout, DrawsExactlyTheStatesThatTracingWrites) {
  for (const Train& train : Trains()) {
    SCOPED_TRACE(train.name);
    const SheetReading sheet = ReadRows(train.parameters, train.rows);
    const TrainLayout layout = BuildTrainLayout(sheet, {});
    int rays = 0;
    for (const LayoutSection& section : layout.sections) {
      for (const LayoutRay& ray : section.rays) {
        ++rays;
        // The same ray traced directly on a fresh copy of the sheet's model.
        const auto fresh = std::make_unique<SimulationModel>(*sheet.model);
        // The axial position shifts the vertices instead of the ray, which is why the launch z is
        // 0 for every ray. This setup has to come before the trace, whose radial direction is
        // taken from RX[0] and RY[0].
        PlaceVertices(*fresh, ray.sample.launchPoint.axial);
        PlaceLaunchPoint(*fresh, ray.sample.launchPoint.azimuth);
        fresh->RZ[0] = 0;
        // Row gives each surface a single index, so column 0 is the one these sheets have.
        LoadIndexColumn(*fresh, 0);
        const int n = ray.sample.entry;
        const auto outcome =
            TraceFanEntry(*fresh, n, FanDirectionTransverse(fresh->FAN_U[n], fresh->FAN_V[n]),
                          RadialDirection(fresh->RX[0], fresh->RY[0]));
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->binned, ray.fate == RayFate::kCounted);
        // One state per surface plus the launch as state 0. The assertion stops the test before
        // the loop below could index past the end.
        ASSERT_EQ(ray.states.size(), static_cast<size_t>(fresh->NSURF + 1));
        // Runs through to the last surface even for a ray that ended earlier, so the states after
        // its end must match too.
        for (int s = 0; s <= fresh->NSURF; ++s) {
          const RayState& state = ray.states[s];
          EXPECT_TRUE(Same(state.x, fresh->RX[s]) && Same(state.y, fresh->RY[s]) &&
                      Same(state.z, fresh->RZ[s]) && Same(state.u, fresh->RU[s]) &&
                      Same(state.v, fresh->RV[s]))
              << "state " << s << " of fan entry " << n;
        }
        // Each leg leaves from the state before it, shifted into the sheet's frame,
        // and ends on the state of a refracting surface.
        const double offset = sheet.model->DIST[0] - fresh->VZ[1];
        EXPECT_DOUBLE_EQ(ray.axialOffset, offset);
        for (const RayLeg& leg : ray.legs) {
          const RayState& before = ray.states[leg.surface - 1];
          EXPECT_TRUE(Same(leg.from.x, before.x) && Same(leg.from.y, before.y) &&
                      Same(leg.from.z, before.z + offset));
          const RayState& at = ray.states[leg.surface];
          // A missed leg ends on no surface point, and a mirror's state holds the image from which
          // the next leg starts, not the point where the ray met the mirror. Neither can be
          // compared with the leg's end.
          if (!leg.missed && !IsMirror(fresh->STYPE[leg.surface])) {
            EXPECT_TRUE(Same(leg.to.x, at.x) && Same(leg.to.y, at.y) &&
                        Same(leg.to.z, at.z + offset));
          }
        }
      }
    }
    // Without this, a layout with no rays would pass, since the checks above sit inside the loops.
    EXPECT_GT(rays, 10);
  }
}

TEST(TrainLayout, RaysMeetTheDrawnProfilesAndLeaveMirrorsFromTheirImages) {
  for (const Train& train : Trains()) {
    SCOPED_TRACE(train.name);
    const SheetReading sheet = ReadRows(train.parameters, train.rows);
    const TrainLayout layout = BuildTrainLayout(sheet, {});
    for (const LayoutSection& section : layout.sections) {
      for (const LayoutRay& ray : section.rays) {
        for (size_t i = 0; i < ray.legs.size(); ++i) {
          const RayLeg& leg = ray.legs[i];
          if (leg.missed)
            continue;
          // Surfaces count from 1, profiles from 0.
          const SurfaceProfile& profile = section.profiles[leg.surface - 1];
          // Profiles are chains of straight pieces, so a traced point lies near them rather than
          // exactly on them; 0.01 mm allows for that.
          EXPECT_LT(DistanceToCurves(profile.curves, leg.to.z,
                                     Across(section.section, leg.to.x, leg.to.y)),
                    0.01)
              << "surface " << leg.surface << ", fan entry " << ray.sample.entry;
          // After a mirror the train is drawn unfolded: the next leg starts from the hit point
          // mirrored in the vertex plane, so it must lie on the profile's image curve. The last
          // leg has no successor to check.
          if (profile.mirror && i + 1 < ray.legs.size()) {
            const Point3& image = ray.legs[i + 1].from;
            EXPECT_LT(DistanceToCurves(profile.images, image.z,
                                       Across(section.section, image.x, image.y)),
                      0.01);
          }
        }
      }
    }
  }
}

TEST(TrainLayout, DrawsEachSurfaceAtLeastAsFarAsTheRunsRaysMeetIt) {
  for (const Train& train : Trains()) {
    SCOPED_TRACE(train.name);
    const TrainLayout layout = BuildTrainLayout(ReadRows(train.parameters, train.rows), {});
    for (const LayoutSection& section : layout.sections) {
      for (const SurfaceProfile& profile : section.profiles) {
        // The ellipsoid and the tilted mirror are drawn by their own reach.
        if (profile.type == 8 || profile.type == 9)
          continue;
        double drawn = 0;
        for (const ProfileCurve& curve : profile.curves) {
          for (const SectionPoint& point : curve) drawn = std::max(drawn, std::fabs(point.h));
        }
        // A reach of 0 would make the next comparison pass for any profile, so it is ruled out
        // first. The reach covers the run's rays, not just the ones drawn.
        EXPECT_GT(layout.runReach[profile.surface], 0) << "surface " << profile.surface;
        EXPECT_GE(drawn, layout.runReach[profile.surface]) << "surface " << profile.surface;
      }
    }
  }
}

TEST(TrainLayout, NamesTheSurfacesAsColumnADoes) {
  std::vector<SheetSurface> rows{Row(0, 0, 10), Row(1, 0.05, 5, 1.5), Row(1, -0.05, 20),
                                 Row(1, 0, 0)};
  rows[1].name = "1 Lens front";
  rows[2].name = "Lens back";
  const TrainLayout layout = BuildTrainLayout(ReadRows(LampParameters(0.1, 0.5), rows), {});
  ASSERT_EQ(layout.surfaces.size(), 3u);
  // A name that already starts with its surface number keeps it once, and one without gets the
  // number put in front.
  EXPECT_EQ(SurfaceTitle(layout.surfaces[0]), "1 Lens front");
  EXPECT_EQ(SurfaceTitle(layout.surfaces[1]), "2 Lens back");
  EXPECT_EQ(SurfaceTitle(layout.surfaces[2]), "3 plane") << "unnamed: its type";
}

TEST(TrainLayout, PlacesVerticesAlongTheDistChainFromTheLampCentre) {
  const SheetReading sheet =
      ReadRows(LampParameters(0.1, 0.5),
               {Row(0, 0, 10), Row(1, 0.05, 6, 1.5), Row(2, -0.02, -4), Row(1, 0, 0)});
  const TrainLayout layout = BuildTrainLayout(sheet, {});
  ASSERT_EQ(layout.surfaces.size(), 3u);
  // Each vertex is the one before plus that row's DIST: 10, then 10 + 6 = 16, then 16 - 4 = 12. A
  // negative DIST steps back toward the lamp.
  EXPECT_EQ(layout.surfaces[0].vertexZ, 10);
  EXPECT_EQ(layout.surfaces[1].vertexZ, 16);
  EXPECT_EQ(layout.surfaces[2].vertexZ, 12);
  for (const LayoutSection& section : layout.sections) {
    ASSERT_EQ(section.profiles.size(), 3u);
    EXPECT_EQ(section.profiles[1].vertexZ, 16);
    EXPECT_TRUE(section.profiles[1].mirror);
  }
}

TEST(TrainLayout, NamesEachRaysFateWhereItEnds) {
  // The lamp's rays from x = +-5 reach the plane z = 10 between 1.9 and 3.9 mm
  // from the axis.
  SheetParameters p = LampParameters(0.3, 0.6, 8);
  p.sourceRadius = 5;
  // With no length and one axial position the launch points share z = 0, so sheet distances are
  // also distances from the launch.
  p.sourceLength = 0;
  p.fanPolarSteps = 1;
  p.azimuths = 4;
  p.axialPositions = 1;
  struct Case {
    const char* name;
    std::vector<SheetSurface> rows;
    double sourceIndex;
    double cellXY;
    RayFate fate;
    // The surface that blocked or stopped the ray, or 0 if none did.
    int fateSurface;
    // The last surface the ray got a point on. A ray that misses surface 1 ends at 0, while one
    // blocked or totally reflected there ends at 1.
    int endSurface;
    bool missedLeg;
  };
  const Case cases[] = {
      {"wide cells: counted", {Row(0, 0, 10), Row(1, 0, 0)}, 1, 1, RayFate::kCounted, 0, 1, false},
      {"narrow cells: outside the histograms",
       {Row(0, 0, 10), Row(1, 0, 0)},
       1,
       0.01,
       RayFate::kOutside,
       0,
       1,
       false},
      {"aperture of radius 1: blocked there",
       {Row(0, 0, 10), Row(6, 0, 10, 1, 1), Row(1, 0, 0)},
       1,
       1,
       RayFate::kBlocked,
       1,
       1,
       false},
      {"sphere of radius 1: missed, with a leg to its vertex plane",
       {Row(0, 0, 10), Row(1, 1, 10), Row(1, 0, 0)},
       1,
       1,
       RayFate::kStopped,
       1,
       0,
       true},
      {"missed before an aperture is missed",
       {Row(0, 0, 10), Row(1, 1, 10), Row(6, 0, 0, 1, 1)},
       1,
       1,
       RayFate::kStopped,
       1,
       0,
       true},
      {"blocked before a miss is blocked",
       {Row(0, 0, 10), Row(6, 0, 10, 1, 1), Row(1, 1, 0)},
       1,
       1,
       RayFate::kBlocked,
       1,
       1,
       false},
      {"from glass into air beyond the critical angle: reflected totally",
       {Row(0, 0, 10), Row(1, 0, 0)},
       4,
       1,
       RayFate::kStopped,
       1,
       1,
       false},
  };
  // The first event along the train decides the fate, so swapping the sphere and the aperture
  // swaps the result. In the last case the index is 4 before the plane and 1 behind it: the
  // critical angle is asin(1/4), about 0.253 rad, below the fan's smallest angle of 0.3, so each
  // ray is reflected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SheetSurface> rows = c.rows;
    rows[0].indices = {c.sourceIndex};
    // The parameters are shared by the cases, so the cell size is set anew each time. Cells of
    // 0.01 instead of 1 shrink the histograms until the rays, at least 1.9 mm from the axis, fall
    // outside.
    p.cellXY = c.cellXY;
    const SheetReading sheet = ReadRows(p, rows);
    const TrainLayout layout = BuildTrainLayout(sheet, {});
    // The x-z section, whose rays start at x = +-5.
    const LayoutSection& section = layout.sections[1];
    ASSERT_FALSE(section.rays.empty());
    for (const LayoutRay& ray : section.rays) {
      EXPECT_EQ(ray.fate, c.fate);
      EXPECT_EQ(ray.fateSurface, c.fateSurface);
      EXPECT_EQ(ray.endSurface, c.endSurface);
      ASSERT_FALSE(ray.legs.empty());
      EXPECT_EQ(ray.legs.back().missed, c.missedLeg);
      if (c.missedLeg) {
        // A miss has no point to end on, so its leg is drawn as far as the plane of the vertex,
        // here z = DIST = 10.
        EXPECT_DOUBLE_EQ(ray.legs.back().to.z, 10);
      }
    }
  }
}

TEST(TrainLayout, SamplesAboutTheRaysAskedForInEachSectionsPlane) {
  const SheetReading sheet =
      ReadRows(LampParameters(0.1, 2.0, 60), {Row(0, 0, 5), Row(3, 0.1, 20), Row(1, 0, 0)});
  size_t everyRay = 0;
  // Small requests must be met exactly. The two large ones exceed what the fan holds in the planes
  // and must therefore give the same number of rays, which everyRay carries from one pass to the
  // next.
  for (const int rays : {0, 7, 50, 5000, 10000}) {
    SCOPED_TRACE(rays);
    const TrainLayout layout = BuildTrainLayout(sheet, {rays, 6});
    const size_t drawn = layout.sections[0].rays.size() + layout.sections[1].rays.size();
    if (rays <= 50) {
      EXPECT_EQ(drawn, static_cast<size_t>(rays));
    } else {
      // More than the fan holds in the planes: each of them once.
      EXPECT_GT(drawn, 50u);
      EXPECT_TRUE(everyRay == 0 || drawn == everyRay);
      everyRay = drawn;
    }
    for (const LayoutSection& section : layout.sections) {
      // The rays must be shared between the sections: of 50 drawn, each holds at least 50 / 3 =
      // 16.
      EXPECT_GE(section.rays.size(), drawn / 3);  // this fan holds fewer rays in y-z
      std::vector<std::vector<int>> seen;
      for (const LayoutRay& ray : section.rays) {
        const RayState& launch = ray.states[0];
        EXPECT_TRUE(InSectionPlane(section.section, launch.u, launch.v));
        // Launched on the section's side of the lamp, in its plane.
        EXPECT_NEAR(std::fabs(Across(section.section, launch.x, launch.y)), 1, 1e-4);
        // Axial position, azimuth and fan entry together identify a ray, so a repeated key means
        // one was drawn twice.
        const std::vector<int> key{ray.sample.launchPoint.axial, ray.sample.launchPoint.azimuth,
                                   ray.sample.entry};
        EXPECT_EQ(std::count(seen.begin(), seen.end(), key), 0);
        seen.push_back(key);
      }
    }
  }
}

TEST(TrainLayout, PicksTheRunsLaunchPointsOnBothSidesAlongTheLamp) {
  SimulationModel m;
  m.SRC_R = 1;
  m.SRC_NPHI = 12;
  m.SRC_NZ = 5;
  using P = LaunchPointChoice;
  // Twelve azimuths are 30 degrees apart, so 0 and 6 are the two sides in x-z, and 3 and 9 those
  // in y-z. Six points over two sides leave three axial positions, spread from end to end: 0, 2
  // and 4.
  EXPECT_EQ(SectionLaunchPoints(m, Section::kXZ, 6),
            (std::vector<P>{{0, 0}, {0, 6}, {2, 0}, {2, 6}, {4, 0}, {4, 6}}));
  // An odd number rounds the axial positions up to two, and the list is cut after the third point.
  // A single point, as below, takes the middle position 2 instead of an end.
  EXPECT_EQ(SectionLaunchPoints(m, Section::kYZ, 3), (std::vector<P>{{0, 3}, {0, 9}, {4, 3}}));
  EXPECT_EQ(SectionLaunchPoints(m, Section::kYZ, 1), (std::vector<P>{{2, 3}}));
  m.SRC_NPHI = 1;  // one azimuth serves both sides
  EXPECT_EQ(SectionLaunchPoints(m, Section::kXZ, 4), (std::vector<P>{{0, 0}, {4, 0}}));
  // With no axial positions there is nothing to choose from, and the result is an empty list.
  m.SRC_NZ = 0;
  EXPECT_TRUE(SectionLaunchPoints(m, Section::kXZ, 4).empty());
}

TEST(TrainLayout, WithoutSurfacesDrawsTheLampAlone) {
  SheetParameters p = LampParameters(0.1, 0.6);
  const SheetReading sheet = ReadRows(p, {Row(0, 0, 10)});
  const TrainLayout layout = BuildTrainLayout(sheet, {});
  EXPECT_TRUE(layout.surfaces.empty());
  int rays = 0;
  for (const LayoutSection& section : layout.sections) {
    EXPECT_TRUE(section.profiles.empty());
    for (const LayoutRay& ray : section.rays) {
      ++rays;
      // The launch is the one state, and with no surface to reach there is no leg.
      EXPECT_EQ(ray.states.size(), 1u);
      EXPECT_TRUE(ray.legs.empty());
    }
  }
  EXPECT_GT(rays, 0);
}

TEST(TrainLayout, NoIndexColumnTracesNoRay) {
  SheetParameters p = LampParameters(0.1, 0.6);
  std::vector<SheetSurface> rows{Row(0, 0, 10), Row(1, 0, 0)};
  // Without an index column there is no medium to trace through, but the surface itself is still
  // listed.
  for (SheetSurface& row : rows) row.indices.clear();
  const TrainLayout layout = BuildTrainLayout(ReadRows(p, rows), {});
  ASSERT_EQ(layout.surfaces.size(), 1u);
  for (const LayoutSection& section : layout.sections) EXPECT_TRUE(section.rays.empty());
}

}  // namespace
}  // namespace illumtrace::cli
