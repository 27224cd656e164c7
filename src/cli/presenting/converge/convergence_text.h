#pragma once

// What converge shows: the samplings it traced, and for each chosen figure its
// values level by level, along each axis alone, the observed orders, the
// estimate of the converged value and the sheet's sampling error; the same
// numbers by key as JSON, and every traced variant's figures as CSV.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/reading/converge/convergence_plan.h"
#include "cli/reading/converge/figure_convergence.h"
#include "cli/reading/merit/rectangle.h"

namespace illumtrace::cli {

// The result of a convergence study: its plan, the levels traced in full, and
// every figure's convergence over them.
struct ConvergenceStudy {
  std::string sheetPath;
  std::optional<Rectangle> target;
  const ConvergencePlan* plan = nullptr;
  int levels = 0;  // traced in full: fewer than the plan's when interrupted
  double tolerance = 0;
  std::vector<FigureConvergence> figures;  // every figure that converges, in the table's order
  std::vector<const MeritFigure*> chosen;

  const FigureConvergence& Of(const MeritFigure& figure) const;
  // Whether the chosen figure's sampling error is a number within the tolerance.
  bool WithinTolerance(const FigureConvergence& figure) const;
};

// The heading: the sheet, the target, and a line for each variant traced.
void WriteConvergenceHeading(std::ostream& out, const ConvergenceStudy& study);

// The chosen figures, each as a small table, then the verdict of each.
void WriteConvergenceText(std::ostream& out, const ConvergenceStudy& study);

// {"sheet", "target_mm", "levels", "tolerance", "samplings": [one per variant],
//  "notes", "chosen", "figures": {every figure that converges, by its key: {"values",
//  "estimate", "error", "relative_error", "order", "dominant_axis", "axes":
//  {"SRC_NZ": {"values", "samples", "order", "error"}, ...}}}, "within_tolerance",
//  "interrupted", "files"}, indented, a number that is none null.
std::string ConvergenceJson(const ConvergenceStudy& study, bool interrupted,
                            const std::vector<std::string>& files);

// A line per variant traced, CR LF ends: its stem, level, the axis alone (all),
// its sampling cells, directions and rays, and every figure (empty where none).
std::string ConvergenceCsv(const ConvergenceStudy& study,
                           const std::vector<ReportFigures>& variants);

}  // namespace illumtrace::cli
