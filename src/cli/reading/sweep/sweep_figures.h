#pragma once

// The figures a sweep tabulates for each variant, and the one it plots: every
// figure of merit there is for the sweep (those on the target when it has
// one), in the order of the table of figures.

#include <optional>
#include <string>
#include <vector>

#include "cli/reading/merit/rectangle.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"

namespace illumtrace::cli {

struct SweepFigures {
  std::optional<Rectangle> target;
  std::optional<Cone> cone;
  std::vector<const MeritFigure*> columns;
  size_t plotted = 0;  // the index in columns of the figure to plot

  const MeritFigure& Plotted() const {
    return *columns[plotted];
  }

  // The index in columns of the figure of the key; columns.size() when it has none.
  size_t IndexOf(std::string_view key) const;

  // Every column's figure of the report, in column order; not a number where
  // the histogram has no light.
  std::vector<double> ValuesOf(const ResultReport& report) const;
  // The same with what was measured as the variant was traced, and for each
  // column whether its value is only a lower bound.
  void ValuesOf(const ResultReport& report, const TracedMeasures& measures,
                std::vector<double>& values, std::vector<char>& censored) const;
};

// The figures of a sweep with or without a target, plotting the figure of the
// key: by default target.efficiency with a target and ratio without. Throws
// UsageError for a key that is no figure, or one that needs a target the sweep
// has not.
SweepFigures ChooseSweepFigures(const std::optional<Rectangle>& target,
                                const std::optional<std::string>& plotted);
// The same with the projection lens's cone, when given: its figures join.
SweepFigures ChooseSweepFigures(const std::optional<Rectangle>& target,
                                const std::optional<Cone>& cone,
                                const std::optional<std::string>& plotted);

// What the sweep's figures are taken on: "on the target 24 x 18 mm at x 0, y 0
// mm, in the cone f/2.4 (half-angle 12.02°)"; "" with neither.
std::string SweepFiguresTakenOn(const SweepFigures& figures);

}  // namespace illumtrace::cli
