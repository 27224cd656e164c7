/*
 * Decides how the values of a histogram map to colours. ColourScaleOf finds the span from the
 * cells, ScaleFraction places a value on that span as 0 to 1, and ScaleColour turns the fraction
 * into a colour. ScaleTicks chooses the values to label. A scale whose head is not above 0 counts
 * as showing nothing.
 */
#include "cli/presenting/pictures/colour_scale.h"

#include <algorithm>
#include <cmath>

#include "cli/presenting/pictures/figure_text.h"

namespace illumtrace::cli {

ColourScale ColourScaleOf(const Histogram& histogram, ScaleKind kind) {
  ColourScale scale{kind, 0, 0};
  // 0 stands for none found yet, which is unambiguous because only positive cells are stored.
  double smallestPositive = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      const double value = histogram.cells[a][b];
      if (!std::isfinite(value))
        continue;
      // Starting from 0, the head never falls below it. On a diverging scale the magnitude counts:
      // cells of -3 and 2 give -3 to 3, which keeps zero in the middle.
      scale.high = std::max(scale.high, kind == ScaleKind::kDiverging ? std::fabs(value) : value);
      if (value > 0 && (smallestPositive == 0 || value < smallestPositive))
        smallestPositive = value;
    }
  }
  if (kind == ScaleKind::kLog)
    scale.low = smallestPositive;
  if (kind == ScaleKind::kDiverging)
    scale.low = -scale.high;
  return scale;
}

bool ShowsNothing(const ColourScale& scale) {
  return !(scale.high > 0);
}

std::optional<double> ScaleFraction(const ColourScale& scale, double value) {
  double fraction = 0;
  switch (scale.kind) {
    case ScaleKind::kLinear:
      // Returning here also avoids dividing by a head of 0.
      if (!(value > 0) || ShowsNothing(scale))
        return 0.0;
      fraction = value / scale.high;
      break;
    case ScaleKind::kLog: {
      if (!(value > 0) || !std::isfinite(value))
        return std::nullopt;
      // Logarithms apart, not of a ratio, which overflows for a scale from
      // 1e-6 to 1e308. A map of one value throughout lies at the head of its
      // scale.
      const double decades = std::log(scale.high) - std::log(scale.low);
      // On a scale from 1 to 100 a value of 10 lies at 1 / 2 = 0.5.
      fraction = decades > 0 ? (std::log(value) - std::log(scale.low)) / decades : 1;
      break;
    }
    case ScaleKind::kDiverging:
      if (std::isnan(value))
        return std::nullopt;
      // In halves, which are exact: the span of -1e308 to 1e308 overflows.
      fraction = ShowsNothing(scale)
                     ? 0.5
                     : (value / 2 - scale.low / 2) / (scale.high / 2 - scale.low / 2);
      break;
  }
  return std::clamp(fraction, 0.0, 1.0);
}

Rgb ScaleColour(const ColourScale& scale, double fraction) {
  // Stretches 0 to 1 back to the -1 to 1 that DivergingColour expects: 0.5 becomes 0, the neutral
  // colour.
  return scale.kind == ScaleKind::kDiverging ? DivergingColour(2 * fraction - 1)
                                             : SequentialColour(fraction);
}

std::vector<double> ScaleTicks(const ColourScale& scale, int wanted) {
  if (ShowsNothing(scale))
    return {};
  if (scale.kind != ScaleKind::kLog)
    return RoundTicks(scale.low, scale.high, wanted);
  // One value throughout has no span to divide, so that value is the only tick.
  if (!(scale.high > scale.low))
    return {scale.high};
  // Powers of ten (every second or third one over many decades); then 1, 2 and
  // 5 times them; then plain round values.
  const int firstPower = static_cast<int>(std::floor(std::log10(scale.low)));
  const int lastPower = static_cast<int>(std::ceil(std::log10(scale.high)));
  const auto inside = [&scale](double tick) {
    // The small tolerance keeps a tick that rounding has pushed just past an end of the scale.
    return tick >= scale.low * (1 - 1e-12) && tick <= scale.high * (1 + 1e-12);
  };
  std::vector<double> powers;
  for (int power = firstPower; power <= lastPower; ++power) {
    if (inside(std::pow(10.0, power)))
      powers.push_back(std::pow(10.0, power));
  }
  if (powers.size() >= 3) {
    // Division rounded up, so that no more than the wanted number remain: 13 powers with 6 wanted
    // give (13 + 5) / 6 = 3, hence every third power and 5 ticks.
    const size_t stride = (powers.size() + wanted - 1) / std::max(wanted, 1);
    std::vector<double> ticks;
    for (size_t index = 0; index < powers.size(); index += std::max<size_t>(stride, 1))
      ticks.push_back(powers[index]);
    return ticks;
  }
  std::vector<double> roundValues;
  // For short scales: 2 to 30 holds only one power of ten, but 2, 5, 10 and 20 all fit.
  for (int power = firstPower; power <= lastPower; ++power) {
    for (const double mantissa : {1.0, 2.0, 5.0}) {
      if (inside(mantissa * std::pow(10.0, power)))
        roundValues.push_back(mantissa * std::pow(10.0, power));
    }
  }
  if (roundValues.size() >= 2)
    return roundValues;
  std::vector<double> ticks = RoundTicks(scale.low, scale.high, 3);
  // A logarithmic scale has no place for 0 or less.
  std::erase_if(ticks, [](double tick) { return !(tick > 0); });
  return ticks;
}

}  // namespace illumtrace::cli
