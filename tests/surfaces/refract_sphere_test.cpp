#include <gtest/gtest.h>

#include <cmath>

#include "surfaces/refraction_cases.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {
namespace {

using refraction_cases::kNaN;
using refraction_cases::kPi;
using refraction_cases::RayState;
using refraction_cases::Surface;

struct SphereCase {
  const char* name;
  Surface surface;
  RayState launch;
  RayState expected;
};

// Convex sphere of radius 100 with its vertex at z = 10, glass behind it. A ray
// parallel to the axis at height 10 meets it at z = 110 - sqrt(100^2 - 10^2) with
// the incidence angle asin(0.1).
constexpr Surface kConvex{.curv = 0.01};
constexpr RayState kAtHeight10{.x = 10};
constexpr RayState kConvexHit{.x = 10, .z = 10.5012563};

Surface ConvexWith(double indexBefore, double indexAfter) {
  Surface surface = kConvex;
  surface.indexBefore = indexBefore;
  surface.indexAfter = indexAfter;
  return surface;
}

RayState ConvexHitLeaving(double u) {
  RayState state = kConvexHit;
  state.u = u;
  return state;
}

// The oblique rows were worked out with the vector form of Snell's law on the
// line-sphere intersection, independently of the chord construction.
const SphereCase kSphereCases[] = {
    {"convex sphere, ray parallel to the axis turns toward it", kConvex, kAtHeight10,
     ConvexHitLeaving(0.0334513)},
    {"concave sphere turns the ray away from the axis",
     {.curv = -0.01},
     kAtHeight10,
     {.x = 10, .z = 9.4987437, .u = -0.0334513}},
    {"plane, oblique ray from the origin",
     {.curv = 0},
     {.u = 0.3},
     {.x = -3.0933625, .z = 10, .u = 0.1983108}},
    {"decentred sphere, ray parallel to its axis",
     {.curv = 0.01, .decx = 5, .decy = -3},
     {.x = 15, .y = -3},
     {.x = 15, .y = -3, .z = 10.5012563, .u = 0.0334513}},
    {"decentred in y",
     {.curv = 0.01, .decy = 2},
     {.y = 12},
     {.y = 12, .z = 10.5012563, .v = 0.0334513}},
    {"convex, skew ray from behind the source plane",
     {.curv = 0.02, .decx = 0.5, .decy = -0.3, .indexBefore = 1.2, .indexAfter = 1.7},
     {.x = 1, .y = 2, .z = 3, .u = 0.2, .v = -0.1},
     {.x = -0.4391727, .y = 2.7123422, .z = 10.0996618, .u = 0.1344739, .v = -0.0513822}},
    {"concave, skew ray into a lower index",
     {.curv = -0.03, .vz = 12, .decx = -0.4, .decy = 0.6, .indexBefore = 1.6, .indexAfter = 1.1},
     {.x = -1, .y = 1.5, .z = 2, .u = -0.15, .v = 0.25},
     {.x = 0.5033985, .y = -1.0399814, .z = 11.9473734, .u = -0.2114619, .v = 0.3463830}},
    {"equal indices at a plane keep the direction",
     {.curv = 0, .indexBefore = 1.5, .indexAfter = 1.5},
     {.u = 0.3, .v = -0.2},
     {.x = -3.0933625, .y = 2.0271004, .z = 10, .u = 0.3, .v = -0.2}},
    {"equal indices at a sphere keep the direction", ConvexWith(1.5, 1.5), kAtHeight10,
     ConvexHitLeaving(0)},
    {"angles beyond a quarter turn come out shifted by pi",
     {.curv = 0, .indexBefore = 1, .indexAfter = 1},
     {.u = kPi - 0.1, .v = -kPi + 0.2},
     {.x = 1.0033467, .y = -2.0271004, .z = 10, .u = -0.1, .v = 0.2}},
    {"index 0 in front: the ray leaves along the normal", ConvexWith(0, 1.5), kAtHeight10,
     ConvexHitLeaving(0.1001674)},
    {"index -1 in front refracts as index 1", ConvexWith(-1, 1.5), kAtHeight10,
     ConvexHitLeaving(0.0334513)},
    {"negative index behind bends the ray across the normal", ConvexWith(1, -1.5), kAtHeight10,
     ConvexHitLeaving(0.1668836)},
    {"both indices negative bend the ray across the normal", ConvexWith(-1, -1.5), kAtHeight10,
     ConvexHitLeaving(0.1668836)},
    {"equal negative indices mirror the ray about the normal", ConvexWith(-1, -1), kAtHeight10,
     ConvexHitLeaving(0.2003348)},
    {"total internal reflection keeps the intersection",
     ConvexWith(1.5, 1),
     {.x = 80},
     {.x = 80, .z = 50, .u = kNaN, .v = kNaN}},
    {"index 0 behind ends like total internal reflection",
     ConvexWith(1, 0),
     kAtHeight10,
     {.x = 10, .z = 10.5012563, .u = kNaN, .v = kNaN}},
    {"a ray that misses the sphere leaves as not a number",
     kConvex,
     {.x = 150},
     {.x = kNaN, .y = kNaN, .z = kNaN, .u = kNaN, .v = kNaN}},
    {"a not-a-number direction propagates",
     kConvex,
     {.x = 10, .u = kNaN},
     {.x = kNaN, .y = kNaN, .z = kNaN, .u = kNaN, .v = kNaN}},
};

TEST(RefractSphere, MeetsAndRefractsEveryRayOfTheTable) {
  for (const SphereCase& row : kSphereCases) {
    SCOPED_TRACE(row.name);
    auto m = refraction_cases::OneSurfaceModel(row.surface, row.launch);
    const auto before = refraction_cases::CopyOf(*m);
    RefractSphere(*m, 1);
    refraction_cases::ExpectState(*m, 1, row.expected);
    refraction_cases::ExpectOnlyStateWritten(*before, *m, 1);
  }
}

// d = n on the axis of a plane: the chord has length 0, and without the rule for
// a chord direction of length 0 the direction would become 0/0.
TEST(RefractSphere, RayAlongThePlaneAxisKeepsItsDirectionExactly) {
  auto m = refraction_cases::OneSurfaceModel({.curv = 0}, {});
  RefractSphere(*m, 1);
  EXPECT_EQ(m->RU[1], 0.0);
  EXPECT_EQ(m->RV[1], 0.0);
  EXPECT_EQ(m->RZ[1], 10.0);
}

// With equal indices of 1 this ray has an exit angle equal, bit for bit, to its
// incidence angle: the chord length is 0 and the direction is the incoming one
// exactly, not a rounded reconstruction of it.
TEST(RefractSphere, ExitAngleEqualToIncidenceKeepsTheIncomingDirection) {
  const double u = 0.001;
  auto m =
      refraction_cases::OneSurfaceModel({.curv = 0, .indexBefore = 1, .indexAfter = 1}, {.u = u});
  RefractSphere(*m, 1);
  const double tanU = std::tan(u);
  const double w = std::sqrt(1 + tanU * tanU);
  EXPECT_EQ(m->RU[1], -std::atan((-tanU / w) / (1 / w)));
  EXPECT_EQ(m->RV[1], 0.0);
}

}  // namespace
}  // namespace illumtrace
