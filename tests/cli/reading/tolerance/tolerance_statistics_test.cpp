#include "cli/reading/tolerance/tolerance_statistics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace illumtrace::cli {
namespace {

TEST(ToleranceStatistics, SpreadsTheNumbersLeavingOutThoseThatAreNone) {
  std::vector<double> values;
  for (int v = 0; v <= 1000; ++v) values.push_back(v / 1000.0);
  values.push_back(std::nan(""));
  const FigureSpread spread = SpreadOf(values);
  EXPECT_EQ(spread.count, 1001);
  EXPECT_DOUBLE_EQ(spread.mean, 0.5);
  EXPECT_NEAR(spread.sd, std::sqrt(1001.0 * 1002.0 / 12.0 / 1000.0) / 1000.0 * std::sqrt(1000.0),
              1e-12);
  EXPECT_DOUBLE_EQ(spread.p2_3, 0.023);
  EXPECT_DOUBLE_EQ(spread.p50, 0.5);
  EXPECT_DOUBLE_EQ(spread.p97_7, 0.977);
  const FigureSpread one = SpreadOf({3});
  EXPECT_EQ(one.sd, 0);
  EXPECT_EQ(one.p2_3, 3);
  EXPECT_TRUE(std::isnan(SpreadOf({std::nan("")}).mean));
}

// Wilson's score interval, as tables of it give it.
TEST(ToleranceStatistics, GivesTheYieldWithItsBinomialInterval) {
  struct Case {
    int64_t met;
    int64_t trials;
    double low;
    double high;
  };
  const Case cases[] = {
      {431, 500, 0.82900, 0.88948},
      {10, 10, 0.72246, 1.0},
      {0, 20, 0.0, 0.16113},
      {1, 2, 0.09453, 0.90547},
  };
  for (const Case& c : cases) {
    const Yield yield = YieldOf(c.met, c.trials);
    EXPECT_DOUBLE_EQ(yield.share, static_cast<double>(c.met) / static_cast<double>(c.trials));
    EXPECT_NEAR(yield.low, c.low, 5e-5) << c.met << "/" << c.trials;
    EXPECT_NEAR(yield.high, c.high, 5e-5) << c.met << "/" << c.trials;
  }
}

}  // namespace
}  // namespace illumtrace::cli
