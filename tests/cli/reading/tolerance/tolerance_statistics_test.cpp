#include "cli/reading/tolerance/tolerance_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

namespace illumtrace::cli {
namespace {

Evaluation WithFigures(double first, double second) {
  Evaluation evaluation;
  evaluation.score.figures = {first, second};
  return evaluation;
}

// The tolerances sorted by the larger of their two changes of the sorting
// figure (one that is not a number first), each figure's root-sum-square of
// the larger changes, and the worst offenders.
TEST(ToleranceStatistics, SortsTheSensitivityByTheLargestChange) {
  ToleranceStudy study;
  for (const char* text : {"C20=+-1", "C21=+-2", "C22=-1:3", "C23=+-1"})
    study.tolerances.tolerances.push_back(ParseTolerance(text, "--tol"));
  study.goal.columns = {&MeritFigures()[0], &MeritFigures()[1]};
  study.chosen = {1, 0};  // the second figure first: it sorts
  const Evaluation nominal = WithFigures(10, 100);
  const std::vector<Evaluation> atLimits{
      WithFigures(11, 99),  WithFigures(9, 101),            // C20: second changes by 1
      WithFigures(10, 97),  WithFigures(14, 104),           // C21: by 4 (and 4 of the first)
      WithFigures(10, 100), WithFigures(10, std::nan("")),  // C22: no light at +3
      WithFigures(7, 98),   WithFigures(10, 102),           // C23: by 2 (and 3 of the first)
  };
  const Sensitivity sensitivity = SensitivityOf(study, nominal, atLimits);
  std::vector<std::string> order;
  for (const SensitivityEntry& entry : sensitivity.entries) {
    order.push_back(study.tolerances.tolerances[entry.tolerance].name +
                    (entry.high ? " high" : " low"));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"C22 low", "C22 high", "C21 low", "C21 high",
                                             "C23 low", "C23 high", "C20 low", "C20 high"}));
  EXPECT_EQ(sensitivity.entries[1].deviation, 3);
  EXPECT_EQ(sensitivity.entries[2].changes, (std::vector<double>{-3, 0}));
  EXPECT_TRUE(std::isnan(sensitivity.rss[0]));
  EXPECT_DOUBLE_EQ(sensitivity.rss[1], std::sqrt(1.0 + 16 + 0 + 9));
  EXPECT_EQ(sensitivity.offenders, (std::vector<size_t>{2, 1, 3}));
  EXPECT_EQ(sensitivity.nominal, nominal.score.figures);
}

}  // namespace
}  // namespace illumtrace::cli
