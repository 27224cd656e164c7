/*
 * Turns a finished search into the plain numbers and labels its two figures draw, without drawing
 * anything. Each function walks the history once, adding one entry per evaluation to parallel
 * vectors, so an index means the same evaluation in all of them. The axis ranges come last, since
 * some are the span of the values just gathered.
 */
#include "cli/presenting/optimize/optimize_plot_data.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace illumtrace::cli {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string Capitalised(std::string text) {
  // toupper is undefined for negative values other than EOF, which a plain char may hold, hence
  // the cast to unsigned char.
  if (!text.empty())
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

std::string FigureLabel(const MeritFigure& figure) {
  const std::string unit = UnitText(figure.unit);
  return figure.key + (unit.empty() ? "" : " (" + unit + ")");
}

std::string CellLabel(const SpaceCell& cell) {
  return cell.name + ": " + cell.meaning + (cell.unit.empty() ? "" : " (" + cell.unit + ")");
}

// A range from 1 to 1 would have no width, so a single evaluation gets 0 to 2 and sits in the
// middle.
AxisRange OrderRange(size_t count) {
  return count > 1 ? AxisRange{1, static_cast<double>(count)} : AxisRange{0, 2};
}

}  // namespace

GoalProgress GoalProgressOf(const SearchGoal& goal, const SearchOutcome& outcome) {
  GoalProgress progress;
  progress.title = Capitalised(goal.goal->description) + ", by evaluation";
  progress.yLabel = FigureLabel(*goal.goal);
  // Points into outcome.history, which stays unchanged during the loop.
  const Score* best = nullptr;
  for (const Evaluation& evaluation : outcome.history) {
    progress.goal.push_back(evaluation.score.goal);
    progress.feasible.push_back(evaluation.score.feasible);
    // A design that misses the constraints leaves the running best as it was. If larger is better,
    // goals 0.9 (misses), 0.5 and 0.3 (both meet) give none, 0.5, 0.5.
    if (evaluation.score.feasible && (best == nullptr || IsBetter(goal, evaluation.score, *best)))
      best = &evaluation.score;
    progress.bestSoFar.push_back(best != nullptr ? best->goal : kNaN);
  }
  progress.constrained = !goal.constraints.empty();
  progress.best = outcome.best.value_or(0);
  progress.xRange = Widened(OrderRange(outcome.history.size()), 0.03);
  progress.yRange = Widened(SpanOf(progress.goal), 0.05);
  return progress;
}

SearchPath SearchPathOf(const DesignSpace& space, const SearchGoal& goal,
                        const SearchOutcome& outcome) {
  SearchPath path;
  // The space must have at least one cell. Cells after the second are not shown.
  const SpaceCell& across = space.cells[0];
  const bool overTwo = space.cells.size() > 1;
  path.xLabel = CellLabel(across);
  path.yLabel = overTwo ? CellLabel(space.cells[1]) : FigureLabel(*goal.goal);
  path.title = overTwo ? "The search over " + across.name + " and " + space.cells[1].name
                       : Capitalised(goal.goal->description) + ", against " + across.name;
  for (const Evaluation& evaluation : outcome.history) {
    // The values stand in the order of space.cells, so 0 and 1 match the two axis labels.
    path.x.push_back(evaluation.values[0]);
    path.y.push_back(overTwo ? evaluation.values[1] : evaluation.score.goal);
    path.feasible.push_back(evaluation.score.feasible);
  }
  path.constrained = !goal.constraints.empty();
  path.best = outcome.best.value_or(0);
  path.xRange = Widened({across.low, across.high}, 0.03);
  path.yRange = overTwo ? Widened({space.cells[1].low, space.cells[1].high}, 0.03)
                        : Widened(SpanOf(path.y), 0.05);
  path.orderRange = OrderRange(outcome.history.size());
  return path;
}

}  // namespace illumtrace::cli
