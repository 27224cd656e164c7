#include "cli/reading/converge/richardson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace illumtrace::cli {
namespace {

TEST(ExtrapolateAlongAxis, FindsTheOrderAndTheConvergedValue) {
  const std::vector<double> doubling = {8, 16, 32};
  // The fan's directions as converge refines it: not quite doubling.
  const std::vector<double> fanLike = {4171, 8312, 16600};
  struct Case {
    const char* name;
    std::vector<double> samples;
    std::function<double(double)> figure;
    std::optional<double> order;  // none: not stable
    double estimate;
  };
  const Case cases[] = {
      {"first order, as an offset launch grid", doubling, [](double n) { return 0.7 - 0.25 / n; },
       1.0, 0.7},
      {"second order", doubling, [](double n) { return 2 + 3 / (n * n); }, 2.0, 2},
      {"order 1.5 on steps that are not doublings", fanLike,
       [](double n) { return 1 + 5 * std::pow(n, -1.5); }, 1.5, 1},
      {"steps of alternating sign: taken as order 1", doubling,
       [](double n) { return n == 16 ? 1.1 : 1.0 + 0.001 * n; }, std::nullopt, 1.032 - 0.068},
      {"changes that grow: taken as order 1", doubling, [](double n) { return n * n; },
       std::nullopt, 32 * 32 + (32 * 32 - 16 * 16)},
      {"order above 4 is no order", doubling, [](double n) { return 1 + std::pow(n, -6); },
       std::nullopt, 1 + std::pow(32, -6) - (std::pow(16, -6) - std::pow(32, -6))},
      {"a figure the axis does not move", doubling, [](double) { return 0.5; }, std::nullopt,
       0.5},
  };
  for (const Case& c : cases) {
    std::vector<double> values;
    for (const double n : c.samples) values.push_back(c.figure(n));
    const AxisExtrapolation fit = ExtrapolateAlongAxis(values, c.samples);
    ASSERT_EQ(fit.order.has_value(), c.order.has_value()) << c.name;
    if (c.order) {
      EXPECT_NEAR(*fit.order, *c.order, 1e-6) << c.name;
    }
    EXPECT_NEAR(fit.estimate, c.estimate, 1e-9 * std::abs(c.estimate)) << c.name;
  }
}

TEST(ExtrapolateAlongAxis, NeedsThreeLevelsForAnOrderAndFourToAgree) {
  // Two levels: the change doubled, as at order 1.
  const double two[] = {0.6, 0.65};
  const double twoSamples[] = {8, 16};
  const AxisExtrapolation fromTwo = ExtrapolateAlongAxis(two, twoSamples);
  EXPECT_FALSE(fromTwo.order);
  EXPECT_DOUBLE_EQ(fromTwo.estimate, 0.7);
  // One level: itself.
  EXPECT_DOUBLE_EQ(ExtrapolateAlongAxis(std::span(two, 1), std::span(twoSamples, 1)).estimate, 0.6);
  // Four levels whose last three show order 2 but the first three order 1.
  const double samples[] = {8, 16, 32, 64};
  const double shifting[] = {1 - 1.0 / 8, 1 - 1.0 / 16, 1 - 1.0 / 16 + 0.04, 1 - 1.0 / 16 + 0.05};
  EXPECT_FALSE(ExtrapolateAlongAxis(shifting, samples).order);
  // Four of one order agree.
  double steady[4];
  for (int i = 0; i < 4; ++i) steady[i] = 3 - 1 / samples[i];
  ASSERT_TRUE(ExtrapolateAlongAxis(steady, samples).order);
  EXPECT_NEAR(ExtrapolateAlongAxis(steady, samples).estimate, 3, 1e-12);
  // A fan too small to grow: its last level samples as many as the one before.
  const double flat[] = {0.6, 0.6};
  const double same[] = {7, 7};
  EXPECT_DOUBLE_EQ(ExtrapolateAlongAxis(flat, same).estimate, 0.6);
  // A figure that is no number at one level has no estimate.
  const double gap[] = {0.6, NAN, 0.7};
  EXPECT_TRUE(std::isnan(ExtrapolateAlongAxis(gap, std::span(samples, 3)).estimate));
}

}  // namespace
}  // namespace illumtrace::cli
