#pragma once

// Shared set-up for the refracting-surface tables: a one-surface train (surface 1
// entered from the launch state 0), the expected state on the surface, and the
// check that a step writes nothing but that state.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "model/simulation_model.h"

namespace illumtrace::refraction_cases {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTolerance = 1e-7;

// A ray's point on a surface and its direction angles after it.
struct RayState {
  double x = 0;
  double y = 0;
  double z = 0;
  double u = 0;
  double v = 0;
};

// Surface 1 and the media on both sides of it.
struct Surface {
  double curv = 0;
  double vz = 10;
  double decx = 0;
  double decy = 0;
  double par1 = 0;
  double par2 = 0;
  double indexBefore = 1;
  double indexAfter = 1.5;
};

inline std::unique_ptr<SimulationModel> OneSurfaceModel(const Surface& surface,
                                                        const RayState& launch) {
  auto m = std::make_unique<SimulationModel>();
  m->PI_VALUE = kPi;
  m->NSURF = 1;
  m->STYPE[1] = 1;
  m->CURV[1] = surface.curv;
  m->VZ[1] = surface.vz;
  m->DECX[1] = surface.decx;
  m->DECY[1] = surface.decy;
  m->PAR1[1] = surface.par1;
  m->PAR2[1] = surface.par2;
  m->NCUR[0] = surface.indexBefore;
  m->NCUR[1] = surface.indexAfter;
  m->RX[0] = launch.x;
  m->RY[0] = launch.y;
  m->RZ[0] = launch.z;
  m->RU[0] = launch.u;
  m->RV[0] = launch.v;
  return m;
}

// A byte copy, so that a later comparison sees every bit of every field.
inline std::unique_ptr<SimulationModel> CopyOf(const SimulationModel& m) {
  auto copy = std::make_unique<SimulationModel>();
  std::memcpy(static_cast<void*>(copy.get()), &m, sizeof m);
  return copy;
}

// Each output to 1e-7, or not a number where a NaN is expected.
inline void ExpectState(const SimulationModel& m, int s, const RayState& expected) {
  const auto expectValue = [](const char* field, double value, double wanted) {
    if (std::isnan(wanted)) {
      EXPECT_TRUE(std::isnan(value)) << field << " = " << value << ", expected NaN";
    } else {
      EXPECT_NEAR(value, wanted, kTolerance) << field;
    }
  };
  expectValue("RX", m.RX[s], expected.x);
  expectValue("RY", m.RY[s], expected.y);
  expectValue("RZ", m.RZ[s], expected.z);
  expectValue("RU", m.RU[s], expected.u);
  expectValue("RV", m.RV[s], expected.v);
}

// The model after a step equals the model before it, bit for bit, except for
// the five entries of ray state s.
inline void ExpectOnlyStateWritten(const SimulationModel& before, const SimulationModel& after,
                                   int s) {
  auto expected = CopyOf(before);
  expected->RX[s] = after.RX[s];
  expected->RY[s] = after.RY[s];
  expected->RZ[s] = after.RZ[s];
  expected->RU[s] = after.RU[s];
  expected->RV[s] = after.RV[s];
  EXPECT_EQ(std::memcmp(expected.get(), &after, sizeof after), 0)
      << "the step changed a field outside ray state " << s;
}

}  // namespace illumtrace::refraction_cases
