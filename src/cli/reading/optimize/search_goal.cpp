/*
 * Turns a goal key and constraint texts into a SearchGoal, then a design's figures into a Score
 * that can be ranked. ChooseSearchGoal fixes the list of columns; ScoreOf fills values and flags
 * in that order and hands them to ScoreOfFigures, which looks the goal and constraints up by
 * column again. IsBetter compares two scores made under the same goal. A figure that is not a
 * number is carried through the sums and comparisons instead of being replaced.
 */
#include "cli/reading/optimize/search_goal.h"

#include <cmath>
#include <limits>

#include "cli/shared/exit_status.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

// The index of the figure among the columns.
size_t ColumnOf(const SearchGoal& goal, const MeritFigure* figure) {
  for (size_t column = 0; column < goal.columns.size(); ++column) {
    if (goal.columns[column] == figure)
      return column;
  }
  // One past the last column means the figure is not there. GoalOf and ConstrainedOf index with
  // the result directly, so the columns have to hold the goal's figure and those of the
  // constraints.
  return goal.columns.size();
}

// Compares two values that may not be numbers: a number beats none.
bool IsAhead(double first, double second, bool higher) {
  // Testing the first value before the second makes two values that are not numbers equal: neither
  // is ahead of the other.
  if (std::isnan(first))
    return false;
  if (std::isnan(second))
    return true;
  return higher ? first > second : first < second;
}

}  // namespace

std::string Constraint::Text() const {
  return std::string(figure->key) + (atLeast ? " >= " : " <= ") + ExactNumber(bound);
}

double Constraint::Violation(double value, bool censored) const {
  // Above the bound it misses it by that much at least; below, by an unknown
  // amount, if at all: it cannot be judged, as a figure that is not a number.
  if (censored && !atLeast)
    return value > bound ? value - bound : std::numeric_limits<double>::quiet_NaN();
  const double shortfall = atLeast ? bound - value : value - bound;
  // A shortfall that is not a number fails the > 0 test, so it is picked out here; otherwise it
  // would come back as 0 and pass as met. With a bound of at least 0.8, a value of 0.75 gives 0.05
  // and 0.9 gives 0.
  return shortfall > 0 ? shortfall : (std::isnan(shortfall) ? shortfall : 0.0);
}

bool Constraint::HoldsOnlyWithin(double value, double error) const {
  // With a bound of at least 0.8 and an error of 0.02, 0.81 holds only within the error (0.01
  // away), while 0.85 holds clearly. A value that is not a number has no violation equal to 0, so
  // the answer is false.
  return Violation(value) == 0 && std::abs(value - bound) <= std::abs(error);
}

Constraint ParseConstraint(std::string_view text, bool withTarget) {
  return ParseConstraint(text, FigureSources{withTarget});
}

Constraint ParseConstraint(std::string_view text, const FigureSources& sources) {
  const size_t at = text.find_first_of("<>");
  // The length test comes before the read of the character after the sign, so a text ending in '<'
  // or '>' is refused without reading past its end. A bare "KEY>V" is refused too.
  if (at == std::string_view::npos || at + 1 >= text.size() || text[at + 1] != '=')
    throw UsageError("--constraint '" + std::string(text) +
                     "': expected KEY>=V or KEY<=V, e.g. target.nine_point.min_max>=0.8");
  Constraint constraint;
  constraint.figure = &MeritFigureNamed(text.substr(0, at), sources);
  constraint.atLeast = text[at] == '>';
  // The bound starts two characters after the sign's position: in "a>=0.8" the sign is at 1, the
  // key is "a" and the number is read from 3.
  const std::optional<double> bound = ParseNumberText<double>(text.substr(at + 2));
  if (!bound || !std::isfinite(*bound))
    throw UsageError("--constraint '" + std::string(text) + "': the bound must be a finite number");
  constraint.bound = *bound;
  return constraint;
}

double SearchGoal::GoalOf(const std::vector<double>& figures) const {
  return figures[ColumnOf(*this, goal)];
}

double SearchGoal::ConstrainedOf(const std::vector<double>& figures, size_t constraint) const {
  return figures[ColumnOf(*this, constraints[constraint].figure)];
}

bool SearchGoal::ConstrainedIsBound(const Score& score, size_t constraint) const {
  const size_t column = ColumnOf(*this, constraints[constraint].figure);
  return column < score.censored.size() && score.censored[column] != 0;
}

SearchGoal ChooseSearchGoal(const std::optional<Rectangle>& target, std::string_view goalKey,
                            bool minimize, const std::vector<std::string>& constraints) {
  return ChooseSearchGoal(target, FigureSources{target.has_value()}, goalKey, minimize,
                          constraints);
}

SearchGoal ChooseSearchGoal(const std::optional<Rectangle>& target, const FigureSources& sources,
                            std::string_view goalKey, bool minimize,
                            const std::vector<std::string>& constraints) {
  SearchGoal goal;
  goal.target = target;
  goal.sources = sources;
  // The target flag of the given sources is overridden, so that it agrees with the target itself.
  // This has to come before the keys are looked up and the columns chosen, as both go by these
  // sources.
  goal.sources.target = target.has_value();
  goal.goal = &MeritFigureNamed(goalKey, goal.sources);
  goal.minimize = minimize;
  for (const std::string& text : constraints)
    goal.constraints.push_back(ParseConstraint(text, goal.sources));
  goal.columns = MeritFiguresFor(goal.sources);
  return goal;
}

Score ScoreOfFigures(const SearchGoal& goal, std::vector<double> figures,
                     std::vector<char> censored) {
  Score score;
  score.figures = std::move(figures);
  score.censored = std::move(censored);
  // Brings the flags to one per figure: an empty list, the default, becomes all zeros, meaning no
  // figure is merely a lower bound.
  score.censored.resize(score.figures.size(), 0);
  score.goal = goal.GoalOf(score.figures);
  score.feasible = true;
  for (size_t c = 0; c < goal.constraints.size(); ++c) {
    const double violation = goal.constraints[c].Violation(goal.ConstrainedOf(score.figures, c),
                                                           goal.ConstrainedIsBound(score, c));
    // Violations are added unweighted, each in its own figure's unit: misses of 0.05 and 0.1 give
    // 0.15. One that is not a number makes the whole sum so, and also fails the == 0 test below,
    // leaving the design infeasible.
    score.violation += violation;
    score.feasible = score.feasible && violation == 0;
  }
  return score;
}

Score ScoreOf(const SearchGoal& goal, const ResultReport& report,
              const TracedMeasures& measures) {
  const ReportFigures figures = FiguresOfReport(report, goal.target, measures);
  std::vector<double> values;
  std::vector<char> censored;
  for (const MeritFigure* figure : goal.columns) {
    values.push_back(figure->of(figures));
    // A figure without an atLeast function is recorded as exact; the null test has to come first.
    censored.push_back(figure->atLeast != nullptr && figure->atLeast(figures));
  }
  return ScoreOfFigures(goal, std::move(values), std::move(censored));
}

bool IsBetter(const SearchGoal& goal, const Score& first, const Score& second) {
  if (first.feasible != second.feasible)
    return first.feasible;
  if (first.feasible)
    return IsAhead(first.goal, second.goal, !goal.minimize);
  // Among designs that miss constraints the goal plays no part, so a search is first drawn towards
  // meeting them.
  return IsAhead(first.violation, second.violation, false);
}

}  // namespace illumtrace::cli
