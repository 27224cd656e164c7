/*
 * Drives NLopt's COBYLA over the design space, with a Search object as the state behind both
 * callbacks. NLopt asks for the goal and the constraints separately, and Evaluations answers a
 * repeated design without tracing it again. Exceptions are stored in Search, turned into a forced
 * stop for NLopt, and sorted out by Finish after optimize has returned.
 */
#include "cli/reading/optimize/local_search.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <nlopt.hpp>

#include "cli/shared/exit_status.h"
#include "cli/shared/interrupts.h"

namespace illumtrace::cli {

namespace {

// The state of one search that NLopt's callbacks share.
class Search {
 public:
  Search(const SearchGoal& goal, Evaluations& evaluations)
      : goal_(goal),
        evaluations_(evaluations),
        worstShortfall_(goal.constraints.size(), std::nan("")) {}

  // The goal of the design, for NLopt; stops NLopt on any exception, which
  // Finish throws again.
  double Goal(const std::vector<double>& design) {
    try {
      const Evaluation& evaluation = Evaluate(design);
      // NLopt must not be given a NaN. When minimising, goals of 5, 8 and NaN are returned as 5, 8
      // and 8, since 8 is the worst number so far.
      double value = evaluation.score.goal;
      if (std::isnan(value))
        value = std::isnan(worstGoal_) ? 0.0 : worstGoal_;
      else if (std::isnan(worstGoal_) || (goal_.minimize ? value > worstGoal_ : value < worstGoal_))
        worstGoal_ = value;
      return value;
    } catch (...) {
      failure_ = std::current_exception();
      throw nlopt::forced_stop();
    }
  }

  // The shortfalls of the design against the constraints, for NLopt: at or
  // below 0 where it meets them.
  void Shortfalls(const std::vector<double>& design, double* shortfalls) {
    try {
      const Evaluation& evaluation = Evaluate(design);
      for (size_t c = 0; c < goal_.constraints.size(); ++c) {
        const Constraint& constraint = goal_.constraints[c];
        const double value = goal_.ConstrainedOf(evaluation.score.figures, c);
        // The sign is turned so that positive means violated: for a bound of 100, a value of 90
        // gives 10 under at-least and -10 under at-most.
        double shortfall = constraint.atLeast ? constraint.bound - value : value - constraint.bound;
        if (std::isnan(shortfall))
          shortfall = std::isnan(worstShortfall_[c]) ? 1.0 : worstShortfall_[c];
        else if (std::isnan(worstShortfall_[c]) || shortfall > worstShortfall_[c])
          worstShortfall_[c] = shortfall;
        shortfalls[c] = shortfall;
      }
    } catch (...) {
      failure_ = std::current_exception();
      throw nlopt::forced_stop();
    }
  }

  // The path, once NLopt has returned; throws again what stopped it, but an
  // interrupt.
  LocalPath Finish() {
    if (failure_) {
      try {
        std::rethrow_exception(failure_);
      } catch (const Interrupted&) {
        // An interrupt still yields the designs reached so far; another exception leaves Finish
        // from here.
        path_.interrupted = true;
      }
    }
    return path_;
  }

 private:
  const Evaluation& Evaluate(const std::vector<double>& design) {
    const Evaluation& evaluation = evaluations_.Evaluate(design);
    // The goal and constraint callbacks ask for the same design, and different designs can round
    // to the same texts, so repeats are dropped while the first order is kept.
    if (std::find(path_.designs.begin(), path_.designs.end(), evaluation.texts) ==
        path_.designs.end())
      path_.designs.push_back(evaluation.texts);
    return evaluation;
  }

  const SearchGoal& goal_;
  Evaluations& evaluations_;
  LocalPath path_;
  // NaN stands for no number met yet, here and in each entry of worstShortfall_.
  double worstGoal_ = std::nan("");
  std::vector<double> worstShortfall_;
  std::exception_ptr failure_;
};

}  // namespace

LocalPath SearchLocally(const DesignSpace& space, const SearchGoal& goal, Evaluations& evaluations,
                        const LocalStart& start) {
  const auto cells = static_cast<unsigned>(space.cells.size());
  nlopt::opt cobyla(nlopt::LN_COBYLA, cells);
  std::vector<double> low;
  std::vector<double> high;
  std::vector<double> tolerance;
  for (const SpaceCell& cell : space.cells) {
    low.push_back(cell.low);
    high.push_back(cell.high);
    // A range of 50 gives 0.05. This is at least a hundred times the cell's resolution, so steps
    // of this size are not lost in rounding.
    tolerance.push_back((cell.high - cell.low) * kToleranceShare);
  }
  cobyla.set_lower_bounds(low);
  cobyla.set_upper_bounds(high);
  cobyla.set_xtol_abs(tolerance);
  cobyla.set_maxeval(start.evaluations);
  cobyla.set_initial_step(start.step);
  // NLopt holds a bare pointer to this object, so it must live until optimize has returned.
  Search search(goal, evaluations);
  const auto goalOf = [](const std::vector<double>& x, std::vector<double>&, void* data) {
    return static_cast<Search*>(data)->Goal(x);
  };
  if (goal.minimize)
    cobyla.set_min_objective(goalOf, &search);
  else
    cobyla.set_max_objective(goalOf, &search);
  if (!goal.constraints.empty()) {
    const auto shortfallsOf = [](unsigned, double* result, unsigned n, const double* x, double*,
                                 void* data) {
      static_cast<Search*>(data)->Shortfalls(std::vector<double>(x, x + n), result);
    };
    // The length of this vector tells NLopt how many shortfalls the callback writes; the zeros
    // allow no violation.
    cobyla.add_inequality_mconstraint(shortfallsOf, &search,
                                      std::vector<double>(goal.constraints.size(), 0.0));
  }
  std::vector<double> design = start.from;
  double reached = 0;
  // The two NLopt exceptions derive from std::exception, so their handlers must come first, or an
  // ordinary stop would be reported as a failed search.
  try {
    cobyla.optimize(design, reached);
  } catch (const nlopt::forced_stop&) {
    // Search::Finish says why.
  } catch (const nlopt::roundoff_limited&) {
    // The search has gone as far as the arithmetic lets it.
  } catch (const std::exception& error) {
    throw CommandError(std::string("the local search failed: ") + error.what());
  }
  return search.Finish();
}

}  // namespace illumtrace::cli
