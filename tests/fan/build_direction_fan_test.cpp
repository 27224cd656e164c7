#include "fan/build_direction_fan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace illumtrace {
namespace {

constexpr double kPi = 3.14159265358979;

struct Direction {
  double u;
  double v;
};

std::unique_ptr<SimulationModel> BuildFan(double th0, double th1, int32_t nth, int32_t density) {
  auto m = std::make_unique<SimulationModel>();
  m->PI_VALUE = kPi;
  m->FAN_TH0 = th0;
  m->FAN_TH1 = th1;
  m->FAN_NTH = nth;
  m->FAN_DENS = density;
  m->FAN_N = -1;  // must be overwritten, also by an empty fan
  BuildDirectionFan(*m);
  return m;
}

void ExpectFan(const SimulationModel& m, const std::vector<Direction>& expected) {
  ASSERT_EQ(m.FAN_N, static_cast<int32_t>(expected.size()));
  for (size_t n = 1; n <= expected.size(); ++n) {
    EXPECT_NEAR(m.FAN_U[n], expected[n - 1].u, 1e-4) << "entry " << n;
    EXPECT_NEAR(m.FAN_V[n], expected[n - 1].v, 1e-4) << "entry " << n;
  }
}

// Rings at 0, 0.25 and 0.5 rad with density 10: the on-axis ring is empty, then
// 2 and 5 directions from azimuth 0 on.
const std::vector<Direction> kRing025 = {{0.25, 0}, {-0.25, 0}};
const std::vector<Direction> kRing05 = {
    {0.5, 0},
    {0.167240, 0.479176},
    {-0.416154, 0.310708},
    {-0.416154, -0.310708},
    {0.167240, -0.479176},
};

std::vector<Direction> Joined(std::vector<Direction> first, const std::vector<Direction>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST(BuildDirectionFan, BuildsRingsFromTheFirstPolarAngleToTheLast) {
  ExpectFan(*BuildFan(0, 0.5, 2, 10), Joined(kRing025, kRing05));
  ExpectFan(*BuildFan(0, 0.5, 2, -10), Joined(kRing025, kRing05));
  ExpectFan(*BuildFan(0.5, 0, 2, 10), Joined(kRing05, kRing025));
}

TEST(BuildDirectionFan, DegenerateParametersGiveAnEmptyFan) {
  struct Case {
    const char* name;
    int32_t nth;
    int32_t density;
  };
  const Case cases[] = {
      {"no polar steps (0/0 polar angle)", 0, 10},
      {"negative polar steps", -1, 10},
      {"zero density", 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildFan(0.1, 0.5, c.nth, c.density)->FAN_N, 0) << c.name;
  }
}

// sin(theta) is exactly 0.5 here, so density d puts exactly d/2 on the ring.
TEST(BuildDirectionFan, HalfWayRingSizeRoundsUp) {
  const double theta = std::asin(0.5);
  ASSERT_EQ(std::sin(theta), 0.5);
  struct Case {
    int32_t density;
    int32_t ringSize;
  };
  const Case cases[] = {{1, 1}, {3, 2}, {5, 3}, {-5, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(BuildFan(0, theta, 1, c.density)->FAN_N, c.ringSize) << "density " << c.density;
  }
}

// A ring beyond a quarter turn runs toward -z: both angles are moved past PI_VALUE/2,
// and a zero component takes the -PI_VALUE branch.
TEST(BuildDirectionFan, BackwardRingMovesBothAnglesByPi) {
  const auto m = BuildFan(0, 2.0, 1, 4);
  ExpectFan(*m, {{2.0, -kPi}, {kPi, 2.0}, {-2.0, kPi}, {-kPi, -2.0}});
  EXPECT_EQ(m->FAN_V[1], -kPi);
}

// Eleven equal rings of 997 directions: entries up to 9999 are the directions in
// order, entry 10000 ends up holding the very last one generated.
TEST(BuildDirectionFan, OverfullFanKeepsTheLastDirectionInTheLastEntry) {
  const auto m = BuildFan(1.5, 1.5, 10, 1000);
  constexpr int kRing = 997;
  ASSERT_EQ(m->FAN_N, kFanCapacity);
  for (int n = 1; n < kFanCapacity; ++n) {
    const int sameDirection = (n - 1) % kRing + 1;
    ASSERT_EQ(m->FAN_U[n], m->FAN_U[sameDirection]) << "entry " << n;
    ASSERT_EQ(m->FAN_V[n], m->FAN_V[sameDirection]) << "entry " << n;
  }
  EXPECT_NEAR(m->FAN_U[1], 1.5, 1e-12);
  EXPECT_EQ(m->FAN_U[kFanCapacity], m->FAN_U[kRing]);
  EXPECT_EQ(m->FAN_V[kFanCapacity], m->FAN_V[kRing]);
}

}  // namespace
}  // namespace illumtrace
