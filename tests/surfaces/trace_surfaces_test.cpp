/*
 * Traces small surface trains with TraceSurfaces and compares the resulting model with one built
 * by calling the refracting routines directly. The reference is a byte copy taken before the
 * trace, so both runs start from the same launch state 0 and the same surface data. Type 6 also
 * needs its pass flag, RAY_OK, checked against hand-worked crossings, and type 5 the lens centre
 * it leaves in DECY. Positive angles move the ray toward smaller x or y: from z = 0 to 10, x drops
 * by 10 tan U.
 */
#include "surfaces/trace_surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "surfaces/refraction_cases.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {
namespace {

using refraction_cases::CopyOf;
using refraction_cases::kNaN;
using refraction_cases::OneSurfaceModel;
using refraction_cases::RayState;
using refraction_cases::Surface;

// Comparing bytes lets equal NaN patterns match and tells -0.0 from 0.0. It also covers padding,
// which agrees here because one model is made from the other with CopyOf.
void ExpectSameModel(const SimulationModel& actual, const SimulationModel& expected) {
  EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0);
}

// A surface on which every refracting routine gives a different answer, and a
// skew ray that the aperture of radius 0.7 blocks.
constexpr Surface kBusySurface{.curv = 0.02, .decx = 0.3, .decy = -0.2, .par1 = 0.7, .par2 = 0.9};
// Crosses z = 10 near (-0.003, 3.51), well beyond 0.7 from the axis. The nearest lenticular centre
// is y = 3.5 (5 times 0.7); the nearest lenslet is at (0.3, 3.4).
constexpr RayState kSkewRay{.x = 1, .y = 2, .u = 0.1, .v = -0.15};

struct DispatchCase {
  int typeCode;
  void (*routine)(SimulationModel&, int);
};

// Codes 0, -3, 10 and 42 have no routine of their own and fall back to the sphere.
const DispatchCase kDispatchCases[] = {
    {1, RefractSphere},         {4, RefractCylinder},  {5, RefractLenticularSheet},
    {6, RefractBehindAperture}, {7, RefractLensArray}, {0, RefractSphere},
    {-3, RefractSphere},        {10, RefractSphere},   {42, RefractSphere},
};

// The whole model after the trace, bit for bit, equals the model after a direct
// call of the type's routine on a freshly raised flag.
TEST(TraceSurfaces, EachTypeCodeRunsItsRoutine) {
  for (const DispatchCase& row : kDispatchCases) {
    SCOPED_TRACE(row.typeCode);
    auto traced = OneSurfaceModel(kBusySurface, kSkewRay);
    traced->STYPE[1] = row.typeCode;
    auto direct = CopyOf(*traced);
    // Lowered after the copy, so the trace has to raise the flag itself before the routine may
    // clear it.
    traced->RAY_OK = 0;
    TraceSurfaces(*traced);
    direct->RAY_OK = 1;
    row.routine(*direct, 1);
    ExpectSameModel(*traced, *direct);
  }
}

TEST(TraceSurfaces, VisitsTheSurfacesInOrderEachFromThePreviousState) {
  auto traced = OneSurfaceModel(kBusySurface, kSkewRay);
  traced->NSURF = 3;
  traced->STYPE[2] = 4;
  traced->STYPE[3] = 7;
  // Curvature, position and index differ from surface to surface, so swapping two steps or
  // entering one from the wrong state changes the result.
  for (int s = 2; s <= 3; ++s) {
    traced->CURV[s] = -0.01 * s;
    traced->VZ[s] = 10.0 * s;
    traced->PAR1[s] = 1.5;
    traced->PAR2[s] = 2.5;
    traced->NCUR[s] = 1 + 0.1 * s;
  }
  auto direct = CopyOf(*traced);
  TraceSurfaces(*traced);
  direct->RAY_OK = 1;
  // The order matters: each call starts from the state the previous one wrote.
  RefractSphere(*direct, 1);
  RefractCylinder(*direct, 2);
  RefractLensArray(*direct, 3);
  ExpectSameModel(*traced, *direct);
}

TEST(TraceSurfaces, NoSurfaceRunsNothingButRaisesTheFlag) {
  for (const int surfaces : {0, -2}) {
    SCOPED_TRACE(surfaces);
    auto m = OneSurfaceModel(kBusySurface, kSkewRay);
    m->NSURF = surfaces;
    m->RAY_OK = 0;
    // A marker that a step on surface 1 would overwrite.
    m->RX[1] = 123;
    auto expected = CopyOf(*m);
    expected->RAY_OK = 1;
    TraceSurfaces(*m);
    ExpectSameModel(*m, *expected);
  }
}

struct ApertureCase {
  const char* name;
  double radius;
  // Shifts the sphere behind the aperture but not the opening: with DECX 10, x = 9 is blocked
  // though it is 1 from DECX.
  double decx;
  RayState launch;  // parallel to the axis unless stated, so it crosses the plane where it starts
  int rayOk;
};

// Passing needs a distance strictly below the radius's magnitude: (3, 4) lies at exactly 5 and is
// blocked, while (3, 3.99) gives 24.92 < 25. With U = -atan 0.6 the ray from the axis crosses at x
// = 6, outside 5.
const ApertureCase kApertureCases[] = {
    {"on the rim is blocked", 5, 0, {.x = 3, .y = 4}, 0},
    {"just inside passes", 5, 0, {.x = 3, .y = 3.99}, 1},
    {"negative radius, on the rim", -5, 0, {.x = 3, .y = 4}, 0},
    {"negative radius, just inside", -5, 0, {.x = 3, .y = 3.99}, 1},
    {"radius 0 blocks even the axis ray", 0, 0, {}, 0},
    {"distance from the axis, not from DECX: blocked", 5, 10, {.x = 9}, 0},
    {"distance from the axis, not from DECX: passes", 5, 10, {.x = 4}, 1},
    {"crossing outside, launched on the axis", 5, 0, {.u = -std::atan(0.6)}, 0},
    {"crossing on the axis, launched outside", 5, 0, {.x = 6, .u = std::atan(0.6)}, 1},
    {"not-a-number position is blocked", 5, 0, {.x = kNaN}, 0},
};

TEST(TraceSurfaces, ApertureTestsTheCrossingOfItsVertexPlaneThenRefracts) {
  for (const ApertureCase& row : kApertureCases) {
    SCOPED_TRACE(row.name);
    auto m = OneSurfaceModel({.curv = 0.01, .decx = row.decx, .par1 = row.radius}, row.launch);
    m->STYPE[1] = 6;
    auto sphere = CopyOf(*m);
    TraceSurfaces(*m);
    EXPECT_EQ(m->RAY_OK, row.rayOk);
    RefractSphere(*sphere, 1);
    // Compared as bytes because the NaN row would fail EXPECT_EQ. The flag is left out, since
    // RefractSphere does not perform the aperture test.
    EXPECT_EQ(std::memcmp(&m->RX[1], &sphere->RX[1], sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&m->RY[1], &sphere->RY[1], sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&m->RZ[1], &sphere->RZ[1], sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&m->RU[1], &sphere->RU[1], sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&m->RV[1], &sphere->RV[1], sizeof(double)), 0);
  }
}

struct TwoAperturesCase {
  double firstRadius;
  double secondRadius;
  int rayOk;
};

// Two apertures and a plane behind them; the ray runs parallel to the axis at x = 3.
// Every surface writes its state whatever the flag says.
TEST(TraceSurfaces, BlockedRayStaysBlockedAndIsTracedToTheEnd) {
  // In the first row the second aperture is wide open, so it must not raise the flag again.
  const TwoAperturesCase cases[] = {{2, 100, 0}, {100, 2, 0}, {100, 100, 1}};
  for (const TwoAperturesCase& row : cases) {
    SCOPED_TRACE(::testing::Message() << row.firstRadius << ", " << row.secondRadius);
    auto m = OneSurfaceModel({.curv = 0, .par1 = row.firstRadius}, {.x = 3});
    m->NSURF = 3;
    const int types[] = {0, 6, 6, 1};
    for (int s = 1; s <= 3; ++s) {
      m->STYPE[s] = types[s];
      m->VZ[s] = 10.0 * s;
      m->NCUR[s] = 1.5;
      // NaN equals nothing, so a surface skipped after the block would fail the check on RZ below.
      m->RZ[s] = kNaN;
    }
    m->PAR1[2] = row.secondRadius;
    TraceSurfaces(*m);
    EXPECT_EQ(m->RAY_OK, row.rayOk);
    for (int s = 1; s <= 3; ++s) {
      EXPECT_EQ(m->RZ[s], 10.0 * s) << "surface " << s;
      EXPECT_EQ(m->RX[s], 3.0) << "surface " << s;
    }
  }
}

struct LenticularCase {
  const char* name;
  double pitch;
  RayState launch;
  // The multiple of the pitch nearest to the crossing, ties going to the larger y: -3 / 2 + 0.5 =
  // -1, rounded down is -1, giving -2.
  double lensCentre;
};

// Run one after another through the same sheet: DECY always holds the lens
// centre of the last ray, whatever the sheet said (7).
const LenticularCase kLenticularCases[] = {
    {"y 2.9 is nearest to 2", 2, {.y = 2.9}, 2},
    {"y 3, half way, goes to 4", 2, {.y = 3}, 4},
    {"y -1, half way, goes to 0", 2, {.y = -1}, 0},
    {"y -3, half way, goes to -2", 2, {.y = -3}, -2},
    {"the crossing of the vertex plane chooses", 2, {.v = -std::atan(0.29)}, 2},
    {"pitch 0 gives no lens", 0, {.y = 2.9}, kNaN},
};

TEST(TraceSurfaces, LenticularSheetRefractsAtTheLensNearestToTheCrossing) {
  // One model serves all rows, so DECY enters each later trace holding the previous lens centre; a
  // grid anchored at DECY would show up here.
  auto m = OneSurfaceModel({.curv = 0.1, .decx = 0.25, .decy = 7}, {});
  m->STYPE[1] = 5;
  for (const LenticularCase& row : kLenticularCases) {
    SCOPED_TRACE(row.name);
    m->PAR1[1] = row.pitch;
    m->RY[0] = row.launch.y;
    m->RV[0] = row.launch.v;
    auto cylinder = CopyOf(*m);
    TraceSurfaces(*m);
    if (std::isnan(row.lensCentre)) {
      EXPECT_TRUE(std::isnan(m->DECY[1])) << m->DECY[1];
    } else {
      EXPECT_EQ(m->DECY[1], row.lensCentre);
    }
    EXPECT_EQ(m->DECX[1], 0.25);
    // Taken from the traced model rather than the table, so that the sign of a zero or the bits of
    // a NaN cannot upset the byte comparison.
    cylinder->DECY[1] = m->DECY[1];
    cylinder->RAY_OK = 1;
    RefractCylinder(*cylinder, 1);
    ExpectSameModel(*m, *cylinder);
  }
}

}  // namespace
}  // namespace illumtrace
