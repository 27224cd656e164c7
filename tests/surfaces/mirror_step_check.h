#pragma once

// Shared by the mirror tests: one surface step run on a model whose every other
// field holds a recognisable pattern, with the surface-step contract checked on
// the way (only the step's own outputs change, RAY_OK included), and a small
// seeded generator of ray directions laid out as the direction fan lays them out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "model/simulation_model.h"
#include "trace/ray_state.h"

namespace illumtrace::mirror_test {

inline constexpr double kPi = 3.14159265358979;
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kTolerance = 1e-7;

// The surface entered by every step under test; row 1 holds the incoming state,
// rows 0 and 3 upward hold the pattern and must keep it.
inline constexpr int kSurface = 2;

using illumtrace::RayState;

struct MirrorSurface {
  double curv = 0;
  double decx = 0;
  double decy = 0;
  double par1 = 0;
  double par2 = 0;
  double vz = 0;
};

// One row of a table: an incoming ray, a surface, and the ray state on the
// surface (kNaN where the output must be not a number).
struct MirrorCase {
  const char* name;
  RayState in;
  MirrorSurface surface;
  RayState out;
};

using SurfaceStep = void (*)(SimulationModel&, int);

// Fields of its own row that a step may rewrite besides the five outputs.
enum class RowWrites { OutputsOnly, OutputsAndDecentre };

// Byte offsets of the fields of row kSurface that a step may write.
inline std::vector<size_t> WritableFieldOffsets(const SimulationModel& m, RowWrites writes) {
  const auto offset = [&m](const double& field) {
    return static_cast<size_t>(reinterpret_cast<const unsigned char*>(&field) -
                               reinterpret_cast<const unsigned char*>(&m));
  };
  std::vector<size_t> offsets{offset(m.RX[kSurface]), offset(m.RY[kSurface]),
                              offset(m.RZ[kSurface]), offset(m.RU[kSurface]),
                              offset(m.RV[kSurface])};
  if (writes == RowWrites::OutputsAndDecentre) {
    offsets.push_back(offset(m.DECX[kSurface]));
    offsets.push_back(offset(m.DECY[kSurface]));
  }
  std::sort(offsets.begin(), offsets.end());
  return offsets;
}

// Compares the two models byte for byte, skipping the writable fields.
inline void ExpectOnlyWritableFieldsChanged(const SimulationModel& before,
                                            const SimulationModel& after, RowWrites writes) {
  const auto* beforeBytes = reinterpret_cast<const unsigned char*>(&before);
  const auto* afterBytes = reinterpret_cast<const unsigned char*>(&after);
  size_t from = 0;
  std::vector<size_t> skipped = WritableFieldOffsets(before, writes);
  skipped.push_back(sizeof before);
  for (size_t until : skipped) {
    if (std::memcmp(beforeBytes + from, afterBytes + from, until - from) != 0) {
      size_t changed = from;
      while (beforeBytes[changed] == afterBytes[changed]) ++changed;
      ADD_FAILURE() << "the step changed the model at byte offset " << changed << " of "
                    << sizeof before;
      return;
    }
    from = until + sizeof(double);
  }
}

// Runs step on surface kSurface. Every field the step has no business with holds
// the byte pattern 0x41 (RAY_OK included), so a step that reads or writes the
// wrong row or field shows up either in its outputs or in the byte comparison.
inline std::unique_ptr<SimulationModel> RunStep(SurfaceStep step, const RayState& in,
                                                const MirrorSurface& surface,
                                                RowWrites writes = RowWrites::OutputsOnly) {
  auto m = std::make_unique<SimulationModel>();
  std::memset(static_cast<void*>(m.get()), 0x41, sizeof *m);
  m->PI_VALUE = kPi;
  const int from = kSurface - 1;
  m->RX[from] = in.x;
  m->RY[from] = in.y;
  m->RZ[from] = in.z;
  m->RU[from] = in.u;
  m->RV[from] = in.v;
  m->CURV[kSurface] = surface.curv;
  m->DECX[kSurface] = surface.decx;
  m->DECY[kSurface] = surface.decy;
  m->PAR1[kSurface] = surface.par1;
  m->PAR2[kSurface] = surface.par2;
  m->VZ[kSurface] = surface.vz;

  static const auto before = std::make_unique<SimulationModel>();
  std::memcpy(static_cast<void*>(before.get()), m.get(), sizeof *m);
  step(*m, kSurface);
  ExpectOnlyWritableFieldsChanged(*before, *m, writes);
  return m;
}

inline void ExpectValue(const char* field, double actual, double expected) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << field << " = " << actual << ", expected not a number";
  } else {
    EXPECT_NEAR(actual, expected, kTolerance) << field;
  }
}

inline void ExpectState(const SimulationModel& m, const RayState& expected) {
  ExpectValue("RX", m.RX[kSurface], expected.x);
  ExpectValue("RY", m.RY[kSurface], expected.y);
  ExpectValue("RZ", m.RZ[kSurface], expected.z);
  ExpectValue("RU", m.RU[kSurface], expected.u);
  ExpectValue("RV", m.RV[kSurface], expected.v);
}

template <size_t N>
void ExpectCases(SurfaceStep step, const MirrorCase (&cases)[N]) {
  for (const MirrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectState(*RunStep(step, c.in, c.surface), c.out);
  }
}

inline RayState OutputState(const SimulationModel& m) {
  return {m.RX[kSurface], m.RY[kSurface], m.RZ[kSurface], m.RU[kSurface], m.RV[kSurface]};
}

// Where the recorded ray on surface kSurface crosses the plane z, by the
// transfer rule of the ray state.
inline double RecordedXAt(const SimulationModel& m, double z) {
  return m.RX[kSurface] - (z - m.RZ[kSurface]) * std::tan(m.RU[kSurface]);
}
inline double RecordedYAt(const SimulationModel& m, double z) {
  return m.RY[kSurface] - (z - m.RZ[kSurface]) * std::tan(m.RV[kSurface]);
}

struct Direction {
  double u;
  double v;
};

// Deterministic rays for property checks (splitmix64).
class SeededRays {
 public:
  explicit SeededRays(uint64_t seed) : state_(seed) {}

  double Uniform(double low, double high) {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t bits = state_;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
    bits ^= bits >> 31;
    return low + (high - low) * (static_cast<double>(bits >> 11) * 0x1.0p-53);
  }

  // The direction at polar angle theta from +z and azimuth phi, as the angles
  // (U, V) of the ray state: beyond a quarter turn when it points toward -z.
  static Direction AtPolarAngle(double theta, double phi) {
    const double dx = std::cos(phi) * std::sin(theta);
    const double dy = std::sin(phi) * std::sin(theta);
    const double dz = std::cos(theta);
    if (dz > 0)
      return {std::atan(dx / dz), std::atan(dy / dz)};
    return {std::atan(dx / dz) + (dx > 0 ? kPi : -kPi), std::atan(dy / dz) + (dy > 0 ? kPi : -kPi)};
  }

 private:
  uint64_t state_;
};

}  // namespace illumtrace::mirror_test
