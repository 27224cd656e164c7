#pragma once

// A local search by COBYLA (NLopt's LN_COBYLA): derivative-free, within the
// bounds, with each constraint as one of its inequalities. It models the goal
// and the constraints as linear over a simplex of designs and moves within a
// trust region that starts at the given step and shrinks to the stopping
// tolerance, a thousandth of each cell's range. The figures are step-wise
// (a ray that crosses a cell border moves a figure by a step), so it keeps no
// tolerance on the figures themselves: a step or a plateau would stop it early;
// it stops when its region has shrunk to the tolerance or its evaluations are
// spent.

#include <string>
#include <vector>

#include "cli/reading/optimize/design_space.h"
#include "cli/reading/optimize/evaluations.h"
#include "cli/reading/optimize/search_goal.h"

namespace illumtrace::cli {

// The share of each cell's range that a local search resolves.
inline constexpr double kToleranceShare = 1e-3;

struct LocalStart {
  std::vector<double> from;  // the first design, within the bounds
  std::vector<double> step;  // the first step of each cell, in its own units
  int evaluations = 0;       // the most designs to ask for, known ones included
};

// The designs the search asked for, by their texts, each once, in the order
// first asked for.
struct LocalPath {
  std::vector<std::vector<std::string>> designs;
  bool interrupted = false;  // an interrupt stopped it
};

// Searches from the start. A figure that is not a number (no light) counts as
// the worst of its kind that the search has met, or, before any, as 0 for the
// goal and a shortfall of 1 for a constraint. Throws what the evaluations throw
// but Interrupted, which ends the path.
LocalPath SearchLocally(const DesignSpace& space, const SearchGoal& goal, Evaluations& evaluations,
                        const LocalStart& start);

}  // namespace illumtrace::cli
