#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "surfaces/mirror_step_check.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {
namespace {

using namespace mirror_test;

// The mirror of CURV 0.01 has the focal length 50: with its vertex at z = 50 its
// focus is the origin.
constexpr MirrorSurface kFocusAtOrigin{.curv = 0.01, .vz = 50};

TEST(ReflectParaboloid, ReflectsTheRaysOfTheTable) {
  const MirrorCase cases[] = {
      {"ray parallel to the axis goes through the focus",
       {10, 0, 0, 0, 0},
       {.curv = 0.01, .vz = 10},
       {10, 0, 10.5, 0.1993373, 0}},
      {"negative curvature opens the same way",
       {10, 0, 0, 0, 0},
       {.curv = -0.01, .vz = 10},
       {10, 0, 10.5, 0.1993373, 0}},
      {"parallel ray, axis decentred in x",
       {15, 0, 0, 0, 0},
       {.curv = 0.01, .decx = 5, .vz = 10},
       {15, 0, 10.5, 0.1993373, 0}},
      {"parallel ray, axis decentred in y",
       {0, 0, 0, 0, 0},
       {.curv = 0.01, .decy = -10, .vz = 10},
       {0, 0, 10.5, 0, 0.1993373}},
      {"forward ray from the focus",
       {0, 0, 0, 0.5, 0},
       kFocusAtOrigin,
       {-25.5341921, 0, 53.2599748, 0, 0}},
      {"backward ray from the focus meets the bowl",
       {0, 0, 0, kPi - 0.5, 0},
       kFocusAtOrigin,
       {-391.6317365, 0, 816.8770850, 0, 0}},
      {"ray from the focus in both planes",
       {0, 0, 0, 0.3, 0.2},
       kFocusAtOrigin,
       {-14.9712710, -9.8107703, 51.6019508, 0, 0}},
      // A ray along the latus rectum meets the bowl at x = -2F when taken as
      // forward and at x = +2F when taken as backward.
      {"RU just below a quarter turn is forward",
       {0, 0, 0, kPi * 0.5 - 1e-6, 0},
       kFocusAtOrigin,
       {-99.9999, 0, 99.9999, 0, 0}},
      {"RU of exactly a quarter turn is backward",
       {0, 0, 0, kPi * 0.5, 0},
       kFocusAtOrigin,
       {100, 0, 100, 0, 0}},
      {"RV of exactly minus a quarter turn is backward",
       {0, 0, 0, 0, -kPi * 0.5},
       kFocusAtOrigin,
       {0, -100, 100, 0, 0}},
      {"plane form, forward ray",
       {0, 0, 0, 0.3, 0},
       {.curv = 0, .vz = 10},
       {-3.0933625, 0, 10, 0.3, 0}},
      // The backward ray meets the plane against its normal; the chord
      // construction with |d.n| does not give its mirror image.
      {"plane form, backward ray",
       {0, 0, 0, kPi - 0.3, 0},
       {.curv = 0, .vz = 10},
       {3.0933625, 0, 10, 0.5049020, 0}},
  };
  ExpectCases(ReflectParaboloid, cases);
}

TEST(ReflectParaboloid, IgnoresTheSignOfTheCurvatureToTheBit) {
  const RayState rays[] = {
      {10, 0, 0, 0, 0}, {0, 0, 0, 0.5, 0}, {0, 0, 0, kPi - 0.5, 0.2}, {3, -4, 2, 0.3, -0.2}};
  for (const RayState& in : rays) {
    SCOPED_TRACE(in.u);
    const RayState positive =
        OutputState(*RunStep(ReflectParaboloid, in, {.curv = 0.01, .vz = 50}));
    const RayState negative =
        OutputState(*RunStep(ReflectParaboloid, in, {.curv = -0.01, .vz = 50}));
    EXPECT_EQ(std::memcmp(&positive, &negative, sizeof positive), 0);
  }
}

// Every ray from the focus, toward +z into the cap or toward -z into the bowl,
// leaves parallel to the axis.
TEST(ReflectParaboloid, SendsEveryRayFromTheFocusParallelToTheAxis) {
  SeededRays rays(3);
  for (int i = 0; i < 2000; ++i) {
    const bool backward = i % 2 == 1;
    const double focal = rays.Uniform(5, 100);
    const double focusZ = rays.Uniform(-5, 5);
    const MirrorSurface mirror{.curv = (i % 4 < 2 ? 0.5 : -0.5) / focal,
                               .decx = rays.Uniform(-10, 10),
                               .decy = rays.Uniform(-10, 10),
                               .vz = focusZ + focal};
    const double theta = backward ? rays.Uniform(1.65, 2.9) : rays.Uniform(0.01, 1.5);
    const Direction d = SeededRays::AtPolarAngle(theta, rays.Uniform(0, 2 * kPi));
    const auto m = RunStep(ReflectParaboloid, {mirror.decx, mirror.decy, focusZ, d.u, d.v}, mirror);
    ASSERT_NEAR(m->RU[kSurface], 0, 1e-9) << "ray " << i << ", theta " << theta;
    ASSERT_NEAR(m->RV[kSurface], 0, 1e-9) << "ray " << i << ", theta " << theta;
  }
}

}  // namespace
}  // namespace illumtrace
