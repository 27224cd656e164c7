#include <gtest/gtest.h>

#include <cmath>

#include "surfaces/mirror_step_check.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {
namespace {

using namespace mirror_test;

// Foci 20 and 100 before the vertex at z = 20: the first focus is the origin, the
// second lies at z = -80, and its image in the unfolded frame at z = 120.
constexpr MirrorSurface kFociAt0AndMinus80{.curv = 20, .par1 = 100, .vz = 20};
constexpr MirrorSurface kFociSwapped{.curv = 100, .par1 = 20, .vz = 20};

TEST(ReflectEllipsoid, ReflectsTheRaysOfTheTable) {
  const MirrorCase cases[] = {
      {"forward ray from the focus",
       {0, 0, 0, 0.5, 0},
       kFociAt0AndMinus80,
       {-10.0822059, 0, 21.5446459, -0.1020481, 0}},
      {"backward ray from the focus, stored turned",
       {0, 0, 0, kPi - 0.5, 0},
       kFociAt0AndMinus80,
       {38.5131834, 0, 110.4979093, 1.3289042, 0}},
      {"forward ray from the focus in both planes",
       {0, 0, 0, 0.5, 0.3},
       kFociAt0AndMinus80,
       {-9.8571321, -5.5814651, 21.9566408, -0.1002018, -0.0568672}},
      {"backward ray from the focus in both planes",
       {0, 0, 0, kPi - 0.5, -kPi + 0.3},
       kFociAt0AndMinus80,
       {35.4234623, -20.0580469, 104.8422128, 1.1664698, -0.9236597}},
      {"ray parallel to the axis",
       {5, 0, 0, 0, 0},
       kFociAt0AndMinus80,
       {5, 0, 20.3761793, 0.2996308, 0}},
      {"foci in the other order, forward ray",
       {0, 0, 0, 0.5, 0},
       kFociSwapped,
       {-10.0822059, 0, 21.5446459, -0.1020481, 0}},
      {"foci in the other order, backward ray",
       {0, 0, 0, kPi - 0.5, 0},
       kFociSwapped,
       {38.5131834, 0, 110.4979093, 1.3289042, 0}},
      {"parallel ray, axis decentred in x",
       {8, 0, 0, 0, 0},
       {.curv = 20, .decx = 3, .par1 = 100, .vz = 20},
       {8, 0, 20.3761793, 0.2996308, 0}},
      // The half turn is about the z axis, not about the decentred axis.
      {"backward ray, axis decentred in x",
       {0, 0, 0, kPi - 0.5, 0},
       {.curv = 20, .decx = 3, .par1 = 100, .vz = 20},
       {36.8002127, 0, 107.3623376, 1.3452749, 0}},
      // A ray along x through (0, 5, 0) meets the mirror at x = -32.956 as a
      // forward ray and at x = +32.956 as a backward ray, whose turned y is -5.
      {"RU just below a quarter turn is forward",
       {0, 5, 0, kPi * 0.5 - 1e-6, 0},
       kFociAt0AndMinus80,
       {-32.9561777, 5, 39.9999670, -0.3695087, 0.2213145}},
      {"RU of exactly a quarter turn is backward",
       {0, 5, 0, kPi * 0.5, 0},
       kFociAt0AndMinus80,
       {-32.9561999, -5, 40, -0.3695091, -0.2213144}},
      {"plane form",
       {0, 0, 0, 0.3, 0},
       {.curv = 0, .par1 = 100, .vz = 10},
       {-3.0933625, 0, 10, 0.3, 0}},
      {"plane form makes no forward test",
       {0, 0, 0, kPi - 0.3, 0},
       {.curv = 0, .par1 = 100, .vz = 10},
       {3.0933625, 0, 10, -0.3, 0}},
      {"focal distances of opposite sign",
       {0, 0, 0, 0.5, 0},
       {.curv = 20, .par1 = -100, .vz = 20},
       {kNaN, kNaN, kNaN, kNaN, kNaN}},
      {"second focal distance zero",
       {0, 0, 0, 0.5, 0},
       {.curv = 20, .par1 = 0, .vz = 20},
       {kNaN, kNaN, kNaN, kNaN, kNaN}},
  };
  ExpectCases(ReflectEllipsoid, cases);
}

// A ray from the first focus, forward or backward, is recorded as a ray through
// the image of the second focus: both transverse coordinates reach 0 at
// z = VZ + (distance of the second focus), whichever focus is the nearer.
TEST(ReflectEllipsoid, RecordsEveryRayFromOneFocusThroughTheImageOfTheOther) {
  struct Foci {
    double first;
    double second;
  };
  const Foci fociPairs[] = {{20, 100}, {100, 20}, {30, 45}};
  SeededRays rays(8);
  for (const Foci& foci : fociPairs) {
    const MirrorSurface mirror{.curv = foci.first, .par1 = foci.second, .vz = foci.first};
    const double image = mirror.vz + foci.second;
    for (int i = 0; i < 1000; ++i) {
      const double theta = i % 2 == 1 ? rays.Uniform(1.65, 3.1) : rays.Uniform(0.01, 1.5);
      const Direction d = SeededRays::AtPolarAngle(theta, rays.Uniform(0, 2 * kPi));
      const auto m = RunStep(ReflectEllipsoid, {0, 0, 0, d.u, d.v}, mirror);
      // Steep recorded rays magnify the rounding of their slope.
      const double slopes =
          1 + std::fabs(std::tan(m->RU[kSurface])) + std::fabs(std::tan(m->RV[kSurface]));
      ASSERT_NEAR(RecordedXAt(*m, image), 0, 1e-10 * image * slopes)
          << "foci " << foci.first << ", " << foci.second << ", theta " << theta;
      ASSERT_NEAR(RecordedYAt(*m, image), 0, 1e-10 * image * slopes)
          << "foci " << foci.first << ", " << foci.second << ", theta " << theta;
    }
  }
}

}  // namespace
}  // namespace illumtrace
