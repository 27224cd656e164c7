#include "cli/reading/tolerance/trial_draws.h"

#include <gtest/gtest.h>

#include <cmath>

namespace illumtrace::cli {
namespace {

Tolerance Limits(double low, double high, Distribution distribution) {
  Tolerance tolerance;
  tolerance.low = low;
  tolerance.high = high;
  tolerance.distribution = distribution;
  return tolerance;
}

// Each distribution keeps within the limits and has the shape it is said to
// have: the normal one centred on the middle of the limits with them at 2
// standard deviations (truncated there: 0.880 of the untruncated deviation).
TEST(TrialDraws, DrawsEachDistributionWithinItsLimits) {
  constexpr int kTrials = 20000;
  struct Case {
    Distribution distribution;
    double mean;
    double sd;
  };
  const double low = -0.02;
  const double high = 0.06;
  const Case cases[] = {
      {Distribution::kNormal, 0.02, 0.02 * 0.8796},
      {Distribution::kUniform, 0.02, 0.08 / std::sqrt(12.0)},
      {Distribution::kEnd, 0.02, 0.04},
  };
  for (const Case& c : cases) {
    const Tolerance tolerance = Limits(low, high, c.distribution);
    double sum = 0;
    double squares = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
      const double value = DrawDeviation(tolerance, 7, trial, 3);
      ASSERT_GE(value, low);
      ASSERT_LE(value, high);
      if (c.distribution == Distribution::kEnd) {
        ASSERT_TRUE(value == low || value == high) << value;
      }
      sum += value;
      squares += value * value;
    }
    const double mean = sum / kTrials;
    const double sd = std::sqrt(squares / kTrials - mean * mean);
    EXPECT_NEAR(mean, c.mean, 0.03 * c.sd) << DistributionName(c.distribution);
    EXPECT_NEAR(sd, c.sd, 0.03 * c.sd) << DistributionName(c.distribution);
  }
}

// A deviation is a function of its key alone, and each part of the key moves
// it.
TEST(TrialDraws, DependsOnTheSeedTheTrialAndTheToleranceAlone) {
  const Tolerance tolerance = Limits(-1, 1, Distribution::kNormal);
  const double drawn = DrawDeviation(tolerance, 1, 17, 2);
  EXPECT_EQ(DrawDeviation(tolerance, 1, 17, 2), drawn);
  EXPECT_NE(DrawDeviation(tolerance, 2, 17, 2), drawn);
  EXPECT_NE(DrawDeviation(tolerance, 1, 18, 2), drawn);
  EXPECT_NE(DrawDeviation(tolerance, 1, 17, 3), drawn);
  // The words of one key's stream, and of keys that swap their parts, differ.
  EXPECT_NE(StreamWord(1, 2, 3, 0), StreamWord(1, 2, 3, 1));
  EXPECT_NE(StreamWord(1, 2, 3, 0), StreamWord(1, 3, 2, 0));
  EXPECT_NE(StreamWord(0, 0, 0, 0), StreamWord(0, 0, 0, 1));
}

}  // namespace
}  // namespace illumtrace::cli
