/*
 * Checks the tilted mirror step against a table of ray states, at zero curvature, and against
 * ReflectSphere for 500 seeded rays. The step replaces DECX and DECY of its own row, so its runs
 * pass OutputsAndDecentre to RunStep; without that the byte comparison would report the new
 * decentre as a stray write.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "surfaces/mirror_step_check.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {
namespace {

using namespace mirror_test;

// MirrorCase with the expected decentre added. ExpectCases does not fit here: it lets a step write
// the five outputs only and never looks at DECX or DECY.
struct TiltedCase {
  const char* name;
  RayState in;
  MirrorSurface surface;
  RayState out;
  // The expected offset is -sin(tilt) / curv: a tilt of 0.1 at curvature -0.001 gives 99.8334166.
  double decx;  // tilt offsets left in DECX, DECY
  double decy;
};

// The pivot point is (0, 0, 10). RunStep checks that VZ is back at 10 and that
// nothing but the outputs and the decentre of the mirror's row changed.
TEST(ReflectTiltedSphere, FoldsTheAxisByTwiceTheTilt) {
  const RayState axial{0, 0, 0, 0, 0};
  // In the last case both offsets are about 932, which puts the vertex some 1318 from the axis of
  // a sphere of radius 1000. No real height exists there, so the ray state is not a number while
  // the offsets stay finite.
  const TiltedCase cases[] = {
      {"concave mirror tilted in x, axial ray",
       axial,
       {.curv = -0.001, .par1 = 0.1, .vz = 10},
       {0, 0, 10, 0, 0},
       99.8334166,
       0},
      {"convex mirror tilted in x, axial ray",
       axial,
       {.curv = 0.001, .par1 = 0.1, .vz = 10},
       {0, 0, 10, 0, 0},
       -99.8334166,
       0},
      {"concave mirror tilted in x, ray at x = 3",
       {3, 0, 0, 0, 0},
       {.curv = -0.001, .par1 = 0.1, .vz = 10},
       {3, 0, 9.7035627, 0.0060292, 0},
       99.8334166,
       0},
      {"tilted about both axes, axial ray keeps a small angle",
       axial,
       {.curv = -0.001, .par1 = 0.1, .par2 = 0.05, .vz = 10},
       {0, 0, 10, -0.0007504, -0.0015228},
       99.8334166,
       49.9791693},
      {"untilted mirror ignores the sheet's decentre",
       {10, 0, 0, 0, 0},
       {.curv = -0.01, .decx = 7, .decy = -3, .vz = 10},
       {10, 0, 10.5012563, 0.2003348, 0},
       0,
       0},
      {"large tilt leaves RU beyond a quarter turn",
       axial,
       {.curv = -0.001, .par1 = 0.8, .vz = 10},
       {0, 0, 10, 3.1415927, 0},
       717.3560909,
       0},
      {"tilts too large for a sphere",
       axial,
       {.curv = -0.001, .par1 = 1.2, .par2 = 1.2, .vz = 10},
       {kNaN, kNaN, kNaN, kNaN, kNaN},
       -std::sin(1.2) / -0.001,
       -std::sin(1.2) / -0.001},
  };
  for (const TiltedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = RunStep(ReflectTiltedSphere, c.in, c.surface, RowWrites::OutputsAndDecentre);
    ExpectState(*m, c.out);
    EXPECT_NEAR(m->DECX[kSurface], c.decx, kTolerance);
    EXPECT_NEAR(m->DECY[kSurface], c.decy, kTolerance);
  }
}

TEST(ReflectTiltedSphere, ZeroCurvatureGivesNotANumberAndRestoresTheVertex) {
  const auto m = RunStep(ReflectTiltedSphere, {0, 0, 0, 0, 0}, {.curv = 0, .par1 = 0.1, .vz = 10},
                         RowWrites::OutputsAndDecentre);
  ExpectState(*m, {kNaN, kNaN, kNaN, kNaN, kNaN});
  // Dividing by the zero curvature gives an infinity for the tilt of 0.1 and not a number for the
  // tilt of 0; isfinite rejects both.
  EXPECT_FALSE(std::isfinite(m->DECX[kSurface]));
  EXPECT_FALSE(std::isfinite(m->DECY[kSurface]));
  EXPECT_EQ(m->VZ[kSurface], 10);
}

// Without tilt the mirror is the spherical mirror with its vertex at the pivot.
TEST(ReflectTiltedSphere, WithoutTiltReflectsAsTheSphericalMirror) {
  SeededRays rays(9);
  for (int i = 0; i < 500; ++i) {
    const RayState in{rays.Uniform(-20, 20), rays.Uniform(-20, 20), rays.Uniform(-5, 5),
                      rays.Uniform(-0.3, 0.3), rays.Uniform(-0.3, 0.3)};
    const double curv = (i % 2 == 0 ? 1 : -1) / rays.Uniform(60, 500);
    const double vz = rays.Uniform(10, 50);
    // Only the tilted run gets a decentre. Agreement with the centred sphere therefore also shows
    // that the sheet's DECX has no effect.
    const auto tilted =
        RunStep(ReflectTiltedSphere, in, {.curv = curv, .decx = rays.Uniform(-9, 9), .vz = vz},
                RowWrites::OutputsAndDecentre);
    const auto sphere = RunStep(ReflectSphere, in, {.curv = curv, .vz = vz});
    const RayState expected = OutputState(*sphere);
    // A ray that missed would give not a number in both runs and fail here, since ASSERT_NEAR does
    // not accept it.
    ASSERT_NEAR(tilted->RX[kSurface], expected.x, 1e-9) << "ray " << i;
    ASSERT_NEAR(tilted->RY[kSurface], expected.y, 1e-9) << "ray " << i;
    ASSERT_NEAR(tilted->RZ[kSurface], expected.z, 1e-9) << "ray " << i;
    ASSERT_NEAR(tilted->RU[kSurface], expected.u, 1e-12) << "ray " << i;
    ASSERT_NEAR(tilted->RV[kSurface], expected.v, 1e-12) << "ray " << i;
  }
}

}  // namespace
}  // namespace illumtrace
