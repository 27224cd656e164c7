#include "cli/reading/converge/richardson.h"

#include <cmath>

namespace illumtrace::cli {

namespace {

constexpr double kLowestOrder = 0.5;
constexpr double kHighestOrder = 4;
constexpr double kOrderAgreement = 0.25;

// The order p at which changes `earlier` then `later` follow from samples
// s0 < s1 < s2: earlier / later = (r1^p - 1) / (1 - r2^-p), r1 = s1/s0 and
// r2 = s2/s1 (r^p for equal steps). The right side grows with p, so it is
// solved by halving an interval; none outside 0 to twice the highest order.
std::optional<double> ObservedOrder(double earlier, double later, const double* s) {
  if (!(earlier != 0 && later != 0 && (earlier > 0) == (later > 0) &&
        std::abs(later) < std::abs(earlier)))
    return std::nullopt;
  const double wanted = earlier / later;
  const double r1 = s[1] / s[0];
  const double r2 = s[2] / s[1];
  const auto ratioAt = [r1, r2](double p) {
    return (std::pow(r1, p) - 1) / (1 - std::pow(r2, -p));
  };
  double low = 1e-6;
  double high = 2 * kHighestOrder;
  if (!(ratioAt(low) < wanted && wanted < ratioAt(high)))
    return std::nullopt;
  for (int step = 0; step < 100; ++step) {
    const double middle = 0.5 * (low + high);
    (ratioAt(middle) < wanted ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

// The order observed from the three values ending at `last`, if in range.
std::optional<double> OrderEndingAt(std::span<const double> values,
                                    std::span<const double> samples, size_t last) {
  const std::optional<double> order =
      ObservedOrder(values[last - 1] - values[last - 2], values[last] - values[last - 1],
                    &samples[last - 2]);
  if (order && *order >= kLowestOrder && *order <= kHighestOrder)
    return order;
  return std::nullopt;
}

}  // namespace

AxisExtrapolation ExtrapolateAlongAxis(std::span<const double> values,
                                       std::span<const double> samples) {
  AxisExtrapolation result;
  const size_t count = values.size();
  result.estimate = values[count - 1];
  if (count < 2)
    return result;
  const size_t last = count - 1;
  if (count >= 3) {
    result.order = OrderEndingAt(values, samples, last);
    if (result.order && count >= 4) {
      const std::optional<double> earlier = OrderEndingAt(values, samples, last - 1);
      if (!earlier || std::abs(*earlier - *result.order) > kOrderAgreement * *result.order)
        result.order.reset();
    }
  }
  // A level whose rounded counts sample no more than the one before (a fan too
  // small to grow) tells nothing of what is still to come.
  const double step = samples[last] / samples[last - 1];
  if (!(step > 1))
    return result;
  const double change = values[last] - values[last - 1];
  const double order = result.order.value_or(kAssumedOrder);
  result.estimate = values[last] + change / (std::pow(step, order) - 1);
  return result;
}

}  // namespace illumtrace::cli
