#include "fan/build_direction_fan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace illumtrace {
namespace {

constexpr double kPi = 3.14159265358979;

struct Direction {
  double u;
  double v;
};

// A model holding the fan's parameters as a run has them.
std::unique_ptr<SimulationModel> FanModel(double th0, double th1, int32_t nth, int32_t density) {
  auto m = std::make_unique<SimulationModel>();
  m->PI_VALUE = kPi;
  m->FAN_TH0 = th0;
  m->FAN_TH1 = th1;
  m->FAN_NTH = nth;
  m->FAN_DENS = density;
  m->FAN_N = -1;  // must be overwritten, also by an empty fan
  return m;
}

std::unique_ptr<SimulationModel> BuildFan(double th0, double th1, int32_t nth, int32_t density) {
  auto m = FanModel(th0, th1, nth, density);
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

// The fan built the long way: every direction generated, in order, each stored in
// turn and every one past the 10000th into entry 10000. Only for fans small
// enough to generate whole.
double ReferenceTheta(const SimulationModel& m, int64_t b) {
  return (m.FAN_TH1 - m.FAN_TH0) * b / m.FAN_NTH + m.FAN_TH0;
}

int32_t ReferenceRingSize(const SimulationModel& m, int64_t b) {
  const double size = std::floor(std::fabs(m.FAN_DENS * std::sin(ReferenceTheta(m, b))) + 0.5);
  return size >= -2147483648.0 && size <= 2147483647.0 ? static_cast<int32_t>(size) : -1;
}

Direction ReferenceDirection(const SimulationModel& m, int64_t b, int32_t l) {
  const double theta = ReferenceTheta(m, b);
  const double st = std::sin(theta);
  const double ct = std::cos(theta);
  const double phi = m.PI_VALUE * 2 * l / ReferenceRingSize(m, b);
  const double dx = std::cos(phi) * st;
  const double dy = std::sin(phi) * st;
  auto angle = [&](double component) {
    const double a = std::atan(component / ct);
    if (ct > 0)
      return a;
    return component > 0 ? a + m.PI_VALUE : a - m.PI_VALUE;
  };
  return {angle(dx), angle(dy)};
}

std::unique_ptr<SimulationModel> ReferenceFan(double th0, double th1, int32_t nth,
                                              int32_t density) {
  auto m = FanModel(th0, th1, nth, density);
  int32_t count = 0;
  for (int64_t b = 0; b <= nth; ++b) {
    const int32_t ringSize = ReferenceRingSize(*m, b);
    for (int32_t l = 0; l < ringSize; ++l) {
      if (count < kFanCapacity)
        ++count;
      const Direction d = ReferenceDirection(*m, b, l);
      m->FAN_U[count] = d.u;
      m->FAN_V[count] = d.v;
    }
  }
  m->FAN_N = count;
  return m;
}

void ExpectSameEntries(const SimulationModel& built, const SimulationModel& reference) {
  ASSERT_EQ(built.FAN_N, reference.FAN_N);
  const size_t bytes = sizeof(double) * (static_cast<size_t>(reference.FAN_N) + 1);
  EXPECT_EQ(std::memcmp(built.FAN_U, reference.FAN_U, bytes), 0);
  EXPECT_EQ(std::memcmp(built.FAN_V, reference.FAN_V, bytes), 0);
}

// The fan is built from the directions that end up kept alone, bit for bit as the
// long way builds it, however the rings lie: full or sparse, saturating in the
// first ring or the last, with empty stretches to pass over at the start, the end
// or in between.
TEST(BuildDirectionFan, KeepsTheSameEntriesAsGeneratingEveryDirection) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double th0;
    double th1;
    int32_t nth;
    int32_t density;
  };
  const Case cases[] = {
      {"eleven equal rings, saturating in the last", 1.5, 1.5, 10, 1000},
      {"the same with a negative density", 1.5, 1.5, 10, -1000},
      {"saturating in the first of fifty rings", 0.1, 1.2, 50, 20000},
      {"empty rings at the top, rings falling toward the axis", 1.0, 0.0, 200, 3000},
      {"backward rings beyond a quarter turn", 1.4, 2.0, 20, 3000},
      {"empty stretches around every zero of the sine", -7, 7, 100000, 5},
      {"a long empty stretch before the filled rings", 0, 0.6, 1000000, 1},
      {"a long empty stretch after the filled rings", 0.6, 0, 1000000, 1},
      {"a sparse fan that does not saturate", 0, 0.53, 100000, 1},
      {"rings that stop at once short of saturating", 0.2, 0.3, 3, 900},
      {"polar angles far beyond a turn", 0, 1e300, 1000, 100},
      {"polar angles that overflow after the second ring", 0, 1e308, 1000, 100},
      {"a first polar angle of infinity", kInf, 0.5, 1000, 100},
      {"a last polar angle of infinity", 0.1, kInf, 1000, 100},
      {"no density", 0.1, 0.5, 1000000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameEntries(*BuildFan(c.th0, c.th1, c.nth, c.density),
                      *ReferenceFan(c.th0, c.th1, c.nth, c.density));
  }
}

// Fans too large to generate whole (they take minutes the long way): the entries
// below 10000 are the first directions, entry 10000 the last direction of the last
// ring that holds any.
TEST(BuildDirectionFan, TwoThousandMillionDirectionsKeepTheFirstAndTheLast) {
  struct Case {
    const char* name;
    double th0;
    double th1;
    int32_t nth;
    int32_t density;
    std::optional<int64_t> lastRing;  // none: the ring where the sine falls below 0.5
  };
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  const Case cases[] = {
      {"two rings of the largest density", 0.2, 0.4, 1, kMost, 1},
      {"the most rings, filled", 0.2, 0.4, kMost, 1000, kMost},
      // Rings of density 1 hold a direction only where the sine reaches 0.5: the
      // last of them lies far below the top, past 1.9 thousand million empty ones.
      {"the most rings, the top ones empty", 0.6, 0.0, kMost, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = BuildFan(c.th0, c.th1, c.nth, c.density);
    ASSERT_EQ(m->FAN_N, kFanCapacity);
    int64_t lastRing = c.lastRing.value_or(0);
    if (!c.lastRing) {
      lastRing = static_cast<int64_t>(c.nth * (c.th0 - std::asin(0.5)) / (c.th0 - c.th1)) + 1000;
      EXPECT_LE(ReferenceRingSize(*m, lastRing), 0);
      while (ReferenceRingSize(*m, lastRing) <= 0) --lastRing;
    }
    int32_t entry = 1;
    for (int64_t b = 0; entry < kFanCapacity; ++b) {
      for (int32_t l = 0; l < ReferenceRingSize(*m, b) && entry < kFanCapacity; ++l, ++entry) {
        const Direction d = ReferenceDirection(*m, b, l);
        ASSERT_EQ(m->FAN_U[entry], d.u) << "entry " << entry;
        ASSERT_EQ(m->FAN_V[entry], d.v) << "entry " << entry;
      }
    }
    const Direction last = ReferenceDirection(*m, lastRing, ReferenceRingSize(*m, lastRing) - 1);
    EXPECT_EQ(m->FAN_U[kFanCapacity], last.u);
    EXPECT_EQ(m->FAN_V[kFanCapacity], last.v);
  }
  EXPECT_EQ(BuildFan(0.2, 0.4, kMost, 0)->FAN_N, 0);
}

}  // namespace
}  // namespace illumtrace
