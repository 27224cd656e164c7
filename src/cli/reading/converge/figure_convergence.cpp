/*
 * Picks one figure out of every variant's figures by way of the plan's indices, extrapolates it
 * along each axis alone, and adds up what each axis has still to change. The sum starts from the
 * finest trace of all axes together, so effects of refining them jointly are kept.
 */
#include "cli/reading/converge/figure_convergence.h"

#include <cmath>
#include <limits>

namespace illumtrace::cli {

// Testing the error first keeps 0 / 0 from giving not a number.
double FigureConvergence::RelativeError() const {
  if (error == 0)
    return 0;
  return std::abs(error) / std::abs(estimate);
}

FigureConvergence ConvergeFigure(const ConvergencePlan& plan, int levels,
                                 const std::vector<ReportFigures>& variants,
                                 const MeritFigure& figure) {
  FigureConvergence result;
  result.figure = &figure;
  const auto valueOf = [&](const ConvergenceVariant& variant) {
    return figure.of(variants[plan.IndexOf(variant)]);
  };
  // Needs no null check: the plan holds a variant of all axes at each of its levels, so levels
  // must not exceed the plan's.
  for (int level = 0; level < levels; ++level)
    result.values.push_back(valueOf(*plan.Find(level, std::nullopt)));
  const double sheetValue = result.values.front();
  result.estimate = result.values.back();
  double largest = 0;
  for (const SamplingAxis axis : kSamplingAxes) {
    AxisConvergence along{axis, {}, {}, {}, 0};
    for (int level = 0; level < levels; ++level) {
      const ConvergenceVariant* variant = plan.Find(level, axis);
      if (!variant)
        break;
      along.values.push_back(valueOf(*variant));
      along.samples.push_back(variant->sampled.sampling.SamplesAlong(axis));
    }
    // Values 10 then 9 with the samples doubled extrapolate to 8, an error of 2 for this axis.
    along.fit = ExtrapolateAlongAxis(along.values, along.samples);
    along.error = sheetValue - along.fit.estimate;
    // The finest trace of all axes holds this axis at its finest level too.
    result.estimate += along.fit.estimate - along.values.back();
    if (std::abs(along.error) > largest) {
      largest = std::abs(along.error);
      result.dominant = axis;
      result.order = along.fit.order;
    }
    result.axes.push_back(std::move(along));
  }
  result.error = sheetValue - result.estimate;
  // The comparison above passes over an error that is not a number, so an axis could be named
  // dominant while another's share is unknown.
  if (std::isnan(result.error))
    result.dominant.reset();
  return result;
}

}  // namespace illumtrace::cli
