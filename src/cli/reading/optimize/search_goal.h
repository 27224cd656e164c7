#pragma once

// What an optimisation seeks: a figure of merit to make as high (or as low) as
// it can be, on designs that meet every constraint on other figures, each
// figure taken by its key from the one table of figures.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/reading/merit/rectangle.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"

namespace illumtrace::cli {

// "KEY>=V" or "KEY<=V": the figure must reach at least, or at most, the bound.
struct Constraint {
  const MeritFigure* figure = nullptr;
  bool atLeast = true;
  double bound = 0;

  // "target.nine_point.min_max >= 0.8"
  std::string Text() const;
  // How far a value of the figure lies on the wrong side of the bound: 0 when
  // it meets it; not a number for a value that is not one. A value that is
  // only a lower bound of the figure (`censored`: at least this) never meets an
  // upper bound on it, as the figure may lie anywhere above: it misses by
  // value - bound above the bound, and by what cannot be said (not a number)
  // below it.
  double Violation(double value, bool censored = false) const;
  // Whether a value that meets the bound meets it only within its sampling
  // error: the bound lies no further from it than the error.
  bool HoldsOnlyWithin(double value, double error) const;
};

// Parses "KEY>=V" or "KEY<=V" (V a finite number) for a command with or without
// a target. Throws UsageError for a malformed constraint, an unknown key (with
// the keys there are) or a key that needs a target the command has not.
Constraint ParseConstraint(std::string_view text, bool withTarget);
Constraint ParseConstraint(std::string_view text, const FigureSources& sources);

// The goal, the constraints and the figures every evaluation records.
struct SearchGoal {
  std::optional<Rectangle> target;
  std::optional<Cone> cone;
  FigureSources sources;  // what the figures are taken over
  const MeritFigure* goal = nullptr;
  bool minimize = false;
  std::vector<Constraint> constraints;
  std::vector<const MeritFigure*> columns;  // every figure there is, in the table's order

  // The goal's figure among the columns' values.
  double GoalOf(const std::vector<double>& figures) const;
  // Each constraint's figure among the columns' values.
  double ConstrainedOf(const std::vector<double>& figures, size_t constraint) const;
  // Whether the score's value of the constraint's figure is only a lower bound.
  bool ConstrainedIsBound(const struct Score& score, size_t constraint) const;
};

// The goal of the key (maximised unless `minimize`), with the constraints'
// texts, for a command with or without a target. Throws UsageError.
SearchGoal ChooseSearchGoal(const std::optional<Rectangle>& target, std::string_view goalKey,
                            bool minimize, const std::vector<std::string>& constraints);
// The same over the sources of the figures (the target's among them).
SearchGoal ChooseSearchGoal(const std::optional<Rectangle>& target, const FigureSources& sources,
                            std::string_view goalKey, bool minimize,
                            const std::vector<std::string>& constraints);

// What one design scores: every figure, the goal and how far it misses the
// constraints.
struct Score {
  std::vector<double> figures;  // in the order of the goal's columns
  std::vector<char> censored;   // by column: the figure is only a lower bound (at least)
  double goal = 0;              // not a number where the report gives none
  double violation = 0;         // summed over the constraints; not a number where one is none
  bool feasible = false;        // every constraint met (a figure not a number meets none)

  // Whether the figure of the column is only a lower bound.
  bool IsBound(size_t column) const {
    return column < censored.size() && censored[column] != 0;
  }
};

// The score of the figures, given in the order of the goal's columns.
Score ScoreOfFigures(const SearchGoal& goal, std::vector<double> figures,
                     std::vector<char> censored = {});
// The score of a report, with what was measured as it was traced.
Score ScoreOf(const SearchGoal& goal, const ResultReport& report,
              const TracedMeasures& measures = {});

// Whether the first score is the better design: one that meets the constraints
// beats one that does not; of two that meet them, the higher goal (the lower
// with --minimize), a number beating none; of two that do not, the smaller
// violation, a number beating none. Equals are not better.
bool IsBetter(const SearchGoal& goal, const Score& first, const Score& second);

}  // namespace illumtrace::cli
