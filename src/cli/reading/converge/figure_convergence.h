#pragma once

// How each figure of merit converges as the sampling is refined, and how far
// the sheet's own figure lies from its converged value. Each axis is
// extrapolated alone (richardson.h); the estimate of the converged value is the
// finest trace of all axes together plus what each axis has still to change
// beyond its finest level, and the sheet's sampling error is its figure less
// that estimate. The axis whose error alone is largest dominates.

#include <optional>
#include <vector>

#include "cli/reading/converge/convergence_plan.h"
#include "cli/reading/converge/richardson.h"
#include "cli/reading/reports/report_figures.h"

namespace illumtrace::cli {

// The relative error above which converge exits 2, by default.
inline constexpr double kDefaultTolerance = 0.01;

struct AxisConvergence {
  SamplingAxis axis = SamplingAxis::kAlong;
  std::vector<double> values;   // the sheet's, then the axis alone at each level it reaches
  std::vector<double> samples;  // SRC_NZ, SRC_NPHI or the fan's directions at each
  AxisExtrapolation fit;
  double error = 0;  // the sheet's figure less fit.estimate: this axis's share
};

struct FigureConvergence {
  const MeritFigure* figure = nullptr;
  std::vector<double> values;  // all axes together, by level, the sheet's first
  std::vector<AxisConvergence> axes;
  double estimate = 0;  // of the converged value; not a number where a value is none
  double error = 0;     // the sheet's figure less the estimate
  std::optional<SamplingAxis> dominant;  // none where no axis changes the figure
  std::optional<double> order;           // the dominant axis's observed order

  // |error| / |estimate|: 0 for no error, infinite for an estimate of 0 with one.
  double RelativeError() const;
};

// The convergence of the figure over the first `levels` levels of the plan,
// from every variant's figures in the plan's order.
FigureConvergence ConvergeFigure(const ConvergencePlan& plan, int levels,
                                 const std::vector<ReportFigures>& variants,
                                 const MeritFigure& figure);

}  // namespace illumtrace::cli
