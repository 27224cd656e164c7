#pragma once

// What an optimisation's figures show, as numbers: the goal against the
// evaluations, and the path of the evaluations over one or two cells.

#include <string>
#include <vector>

#include "cli/presenting/pictures/plot_range.h"
#include "cli/reading/optimize/design_space.h"
#include "cli/reading/optimize/run_search.h"
#include "cli/reading/optimize/search_goal.h"

namespace illumtrace::cli {

// The goal of each evaluation, in order, with the best that meets the
// constraints so far as a line.
struct GoalProgress {
  std::string title;              // "Share of launched weight on target, by evaluation"
  std::string yLabel;             // the goal's key and unit
  std::vector<double> goal;       // not a number where the report gives none
  std::vector<bool> feasible;     // meets the constraints
  bool constrained = false;       // there are constraints to meet
  std::vector<double> bestSoFar;  // not a number before the first feasible design
  size_t best = 0;                // the best evaluation, from 0
  AxisRange xRange;               // 1 to the last evaluation, a little wider
  AxisRange yRange;
};

// Where the evaluations went: for one cell the goal against the cell's value,
// for two the first cell's value across and the second's up; each evaluation a
// point in the order of the search, coloured by its number.
struct SearchPath {
  std::string title;
  std::string xLabel;
  std::string yLabel;
  std::vector<double> x;
  std::vector<double> y;       // not a number where the goal is none (one cell)
  std::vector<bool> feasible;  // meets the constraints
  bool constrained = false;    // there are constraints to meet
  size_t best = 0;
  AxisRange xRange;      // the cell's bounds
  AxisRange yRange;      // the goal's values, or the second cell's bounds
  AxisRange orderRange;  // 1 to the last evaluation
};

GoalProgress GoalProgressOf(const SearchGoal& goal, const SearchOutcome& outcome);

// The path over the first cell, or the first two; the outcome holds at least
// one evaluation.
SearchPath SearchPathOf(const DesignSpace& space, const SearchGoal& goal,
                        const SearchOutcome& outcome);

}  // namespace illumtrace::cli
