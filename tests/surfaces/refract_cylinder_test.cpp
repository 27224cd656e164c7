#include <gtest/gtest.h>

#include <cmath>

#include "surfaces/refraction_cases.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {
namespace {

using refraction_cases::kNaN;
using refraction_cases::RayState;
using refraction_cases::Surface;

struct CylinderCase {
  const char* name;
  Surface surface;
  RayState launch;
  RayState expected;
};

// Cylinder of radius 100 curved in y-z, its vertex line at z = 10: a ray parallel
// to the axis at y = 10 sees the convex sphere's numbers moved from x to y.
constexpr Surface kCylinder{.curv = 0.01};

// The skew rows were worked out with the vector form of Snell's law on the
// line-cylinder intersection, independently of the chord construction.
const CylinderCase kCylinderCases[] = {
    {"ray parallel to the axis at height y",
     kCylinder,
     {.y = 10},
     {.y = 10, .z = 10.5012563, .v = 0.0334513}},
    {"ray on the vertex line passes straight, whatever DECX",
     {.curv = 0.01, .decx = 7},
     {.x = 10},
     {.x = 10, .z = 10}},
    {"ray in the x-z plane refracts as at a plane",
     kCylinder,
     {.u = 0.3},
     {.x = -3.0933625, .z = 10, .u = 0.1983108}},
    {"skew ray",
     kCylinder,
     {.y = 10, .u = 0.3},
     {.x = -3.2484192, .y = 10, .z = 10.5012563, .u = 0.1984302, .v = 0.0351593}},
    {"concave cylinder turns the ray away from the axis",
     {.curv = -0.01},
     {.y = 10},
     {.y = 10, .z = 9.4987437, .v = -0.0334513}},
    {"vertex line at DECY",
     {.curv = 0.01, .decy = 5},
     {.y = 15},
     {.y = 15, .z = 10.5012563, .v = 0.0334513}},
    {"skew ray from behind the source plane, DECX ignored",
     {.curv = 0.02, .decx = 9, .decy = 0.7, .indexBefore = 1.2, .indexAfter = 1.7},
     {.x = 1, .y = 2, .z = 3, .u = 0.2, .v = -0.1},
     {.x = -0.4271338, .y = 2.7063834, .z = 10.0402720, .u = 0.1402509, .v = -0.0576239}},
    {"negative index behind bends the ray across the normal",
     {.curv = 0.01, .indexBefore = 1, .indexAfter = -1.5},
     {.y = 10},
     {.y = 10, .z = 10.5012563, .v = 0.1668836}},
    {"total internal reflection keeps the intersection",
     {.curv = 0.01, .indexBefore = 1.5, .indexAfter = 1},
     {.y = 80},
     {.y = 80, .z = 50, .u = kNaN, .v = kNaN}},
    {"a ray that misses the cylinder leaves as not a number",
     kCylinder,
     {.y = 150},
     {.x = kNaN, .y = kNaN, .z = kNaN, .u = kNaN, .v = kNaN}},
};

TEST(RefractCylinder, MeetsAndRefractsEveryRayOfTheTable) {
  for (const CylinderCase& row : kCylinderCases) {
    SCOPED_TRACE(row.name);
    auto m = refraction_cases::OneSurfaceModel(row.surface, row.launch);
    const auto before = refraction_cases::CopyOf(*m);
    RefractCylinder(*m, 1);
    refraction_cases::ExpectState(*m, 1, row.expected);
    refraction_cases::ExpectOnlyStateWritten(*before, *m, 1);
  }
}

// The normal has no x component, so the direction's component along the
// cylinder's axis only scales by the index ratio: -sin 0.3 / 1.5.
TEST(RefractCylinder, DirectionAlongTheAxisScalesByTheIndexRatio) {
  auto m = refraction_cases::OneSurfaceModel(kCylinder, {.y = 10, .u = 0.3});
  RefractCylinder(*m, 1);
  const double tanU = std::tan(m->RU[1]);
  const double tanV = std::tan(m->RV[1]);
  const double alongAxis = -tanU / std::sqrt(1 + tanU * tanU + tanV * tanV);
  EXPECT_NEAR(alongAxis, -0.1970135, 1e-7);
  EXPECT_NEAR(alongAxis, -std::sin(0.3) / 1.5, 1e-12);
}

}  // namespace
}  // namespace illumtrace
