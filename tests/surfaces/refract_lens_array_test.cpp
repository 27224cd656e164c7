#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "surfaces/refraction_cases.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {
namespace {

using refraction_cases::kNaN;
using refraction_cases::RayState;
using refraction_cases::Surface;

struct LensArrayCase {
  const char* name;
  Surface surface;
  RayState launch;
  RayState expected;
};

// Lenslets of radius 100, pitch 2 along x and 3 along y, one of them centred at
// x = 0.5, y = 0, vertices at z = 10. A ray parallel to the axis at offset h from
// its lenslet's centre meets it at z = 110 - sqrt(100^2 - h^2) and leaves at
// asin(h/100) - asin(h/150) toward that centre.
constexpr Surface kArray{.curv = 0.01, .decx = 0.5, .par1 = 2, .par2 = 3};

Surface ArrayWith(double decx, double par1, double par2) {
  Surface surface = kArray;
  surface.decx = decx;
  surface.par1 = par1;
  surface.par2 = par2;
  return surface;
}

constexpr RayState kAllNaN{.x = kNaN, .y = kNaN, .z = kNaN, .u = kNaN, .v = kNaN};

const LensArrayCase kLensArrayCases[] = {
    {"nearest lenslet, centred at x = 2.5",
     kArray,
     {.x = 3.4},
     {.x = 3.4, .z = 10.0040501, .u = 0.0030001}},
    {"half a pitch from 2.5 and 4.5 goes to 4.5",
     kArray,
     {.x = 3.5},
     {.x = 3.5, .z = 10.0050001, .u = -0.0033335}},
    {"half a pitch from -1.5 and 0.5 goes to 0.5",
     kArray,
     {.x = -0.5},
     {.x = -0.5, .z = 10.0050001, .u = -0.0033335}},
    {"just short of that tie goes to -1.5",
     kArray,
     {.x = -0.50001},
     {.x = -0.50001, .z = 10.0050000, .u = 0.0033334}},
    {"x and y cells chosen apart, by PAR1 and PAR2",
     kArray,
     {.x = 3.4, .y = 4.4},
     {.x = 3.4, .y = 4.4, .z = 10.0138510, .u = 0.0030003, .v = 0.0046671}},
    {"the crossing of the vertex plane chooses, not the launch point",
     kArray,
     {.x = 3, .u = -std::atan(0.06)},  // crosses z = 10 at x = 3.6, lenslet 4.5
     {.x = 3.6002429, .z = 10.0040479, .u = -0.0429432}},
    {"grid anchored at minus zero",
     ArrayWith(-0.0, 2, 3),
     {.x = 0.3},
     {.x = 0.3, .z = 10.0004500, .u = 0.0010000}},
    {"plane lenslets act as one plane",
     {.curv = 0, .decx = 0.5, .par1 = 2, .par2 = 3},
     {.u = 0.3},
     {.x = -3.0933625, .z = 10, .u = 0.1983108}},
    {"pitch 0 along x", ArrayWith(0.5, 0, 3), {.x = 3.4}, kAllNaN},
    {"pitch 0 along y", ArrayWith(0.5, 2, 0), {.x = 3.4}, kAllNaN},
};

TEST(RefractLensArray, RefractsEachRayAtItsNearestLensletAndRestoresTheGrid) {
  for (const LensArrayCase& row : kLensArrayCases) {
    SCOPED_TRACE(row.name);
    auto m = refraction_cases::OneSurfaceModel(row.surface, row.launch);
    const auto before = refraction_cases::CopyOf(*m);
    RefractLensArray(*m, 1);
    refraction_cases::ExpectState(*m, 1, row.expected);
    EXPECT_EQ(std::bit_cast<uint64_t>(m->DECX[1]), std::bit_cast<uint64_t>(row.surface.decx));
    EXPECT_EQ(std::bit_cast<uint64_t>(m->DECY[1]), std::bit_cast<uint64_t>(row.surface.decy));
    refraction_cases::ExpectOnlyStateWritten(*before, *m, 1);
  }
}

// The step is a sphere refraction with the decentre moved onto the chosen
// lenslet: bit for bit what RefractSphere gives for a sphere centred there.
TEST(RefractLensArray, EqualsTheSphereCentredOnTheChosenLenslet) {
  // Crosses z = 10 at (3.22, 4.13): lenslet (2.5, 3).
  const RayState skew{.x = 3.4, .y = 4.4, .z = 1, .u = 0.02, .v = 0.03};
  auto array = refraction_cases::OneSurfaceModel(kArray, skew);
  RefractLensArray(*array, 1);
  auto sphere = refraction_cases::CopyOf(*array);
  sphere->DECX[1] = 2.5;
  sphere->DECY[1] = 3;
  RefractSphere(*sphere, 1);
  EXPECT_EQ(std::bit_cast<uint64_t>(array->RX[1]), std::bit_cast<uint64_t>(sphere->RX[1]));
  EXPECT_EQ(std::bit_cast<uint64_t>(array->RY[1]), std::bit_cast<uint64_t>(sphere->RY[1]));
  EXPECT_EQ(std::bit_cast<uint64_t>(array->RZ[1]), std::bit_cast<uint64_t>(sphere->RZ[1]));
  EXPECT_EQ(std::bit_cast<uint64_t>(array->RU[1]), std::bit_cast<uint64_t>(sphere->RU[1]));
  EXPECT_EQ(std::bit_cast<uint64_t>(array->RV[1]), std::bit_cast<uint64_t>(sphere->RV[1]));
}

}  // namespace
}  // namespace illumtrace
