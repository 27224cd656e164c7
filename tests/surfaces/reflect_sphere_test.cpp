#include <gtest/gtest.h>

#include <cmath>

#include "surfaces/mirror_step_check.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {
namespace {

using namespace mirror_test;

// A concave mirror of radius 100 sends a ray 10 off its axis back at twice
// asin(0.1); recorded in the unfolded frame it runs toward the axis (+RU) and
// crosses it near the paraxial focus VZ + 50.
TEST(ReflectSphere, ReflectsTheRaysOfTheTable) {
  const MirrorCase cases[] = {
      {"plane mirror, oblique ray",
       {0, 0, 0, 0.3, 0},
       {.curv = 0, .vz = 10},
       {-3.0933625, 0, 10, 0.3, 0}},
      {"plane mirror, oblique ray in y",
       {0, 2, 1, 0, -0.3},
       {.curv = 0, .vz = 10},
       {0, 2 + 9 * std::tan(0.3), 10, 0, -0.3}},
      {"concave mirror, ray parallel to the axis",
       {10, 0, 0, 0, 0},
       {.curv = -0.01, .vz = 10},
       {10, 0, 10.5012563, 0.2003348, 0}},
      {"convex mirror, ray parallel to the axis",
       {10, 0, 0, 0, 0},
       {.curv = 0.01, .vz = 10},
       {10, 0, 9.4987437, -0.2003348, 0}},
      {"concave mirror decentred in x",
       {20, 0, 0, 0, 0},
       {.curv = -0.01, .decx = 10, .vz = 10},
       {20, 0, 10.5012563, 0.2003348, 0}},
      {"concave mirror decentred in y",
       {0, 5, 0, 0, 0},
       {.curv = -0.01, .decy = -5, .vz = 10},
       {0, 5, 10.5012563, 0, 0.2003348}},
      {"axial ray onto the vertex of a concave mirror",
       {0, 0, 0, 0, 0},
       {.curv = -0.01, .vz = 10},
       {0, 0, 10, 0, 0}},
      {"axial ray onto the vertex of a convex mirror",
       {0, 0, 0, 0, 0},
       {.curv = 0.01, .vz = 10},
       {0, 0, 10, 0, 0}},
      {"ray that misses the sphere",
       {150, 0, 0, 0, 0},
       {.curv = -0.01, .vz = 10},
       {kNaN, kNaN, kNaN, kNaN, kNaN}},
  };
  ExpectCases(ReflectSphere, cases);
}

// The mirror makes no forward test: a ray beyond a quarter turn is traced as if
// it travelled toward +z along the same line.
TEST(ReflectSphere, TreatsAnAngleBeyondAQuarterTurnAsTheSameLineTowardPlusZ) {
  const MirrorSurface surfaces[] = {
      {.curv = -0.01, .vz = 10}, {.curv = 0.01, .vz = 10}, {.curv = 0, .vz = 10}};
  for (const MirrorSurface& surface : surfaces) {
    SCOPED_TRACE(surface.curv);
    const RayState backward =
        OutputState(*RunStep(ReflectSphere, {5, 0, 0, kPi - 0.1, 0}, surface));
    ExpectState(*RunStep(ReflectSphere, {5, 0, 0, -0.1, 0}, surface), backward);
  }
}

// In the unfolded frame a plane mirror, of any of the three kinds that have a
// plane form, leaves the direction of a ray inside -pi/2..pi/2 unchanged.
TEST(ReflectPlaneMirror, LeavesTheDirectionUnchanged) {
  const SurfaceStep planeForms[] = {ReflectSphere, ReflectParaboloid, ReflectEllipsoid};
  SeededRays rays(2);
  for (SurfaceStep step : planeForms) {
    for (int i = 0; i < 500; ++i) {
      const RayState in{rays.Uniform(-20, 20), rays.Uniform(-20, 20), rays.Uniform(-5, 5),
                        rays.Uniform(-1.5, 1.5), rays.Uniform(-1.5, 1.5)};
      const MirrorSurface plane{.decx = rays.Uniform(-5, 5),
                                .decy = rays.Uniform(-5, 5),
                                .par1 = rays.Uniform(1, 100),
                                .vz = rays.Uniform(5, 50)};
      const auto m = RunStep(step, in, plane);
      const double run = plane.vz - in.z;
      ASSERT_NEAR(m->RU[kSurface], in.u, 1e-12) << "ray " << i;
      ASSERT_NEAR(m->RV[kSurface], in.v, 1e-12) << "ray " << i;
      ASSERT_EQ(m->RZ[kSurface], plane.vz) << "ray " << i;
      ASSERT_NEAR(m->RX[kSurface], in.x - run * std::tan(in.u), 1e-9) << "ray " << i;
      ASSERT_NEAR(m->RY[kSurface], in.y - run * std::tan(in.v), 1e-9) << "ray " << i;
    }
  }
}

}  // namespace
}  // namespace illumtrace
