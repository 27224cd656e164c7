#include "cli/reading/optimize/local_search.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <nlopt.hpp>

#include "cli/shared/exit_status.h"
#include "cli/shared/interrupts.h"

namespace illumtrace::cli {

namespace {

// The state of one search that NLopt's callbacks share. NLopt works on each
// cell's share of its range, 0 at LO and 1 at HI, so that its arithmetic stays
// within range whatever the cells' own scale (a range of 1e200 squared is no
// number).
class Search {
 public:
  Search(const DesignSpace& space, const SearchGoal& goal, Evaluations& evaluations)
      : space_(space),
        goal_(goal),
        evaluations_(evaluations),
        worstShortfall_(goal.constraints.size(), std::nan("")) {}

  // The cells' values of shares of their ranges, and back.
  std::vector<double> DesignOf(const std::vector<double>& shares) const {
    std::vector<double> design;
    for (size_t c = 0; c < shares.size(); ++c) {
      const SpaceCell& cell = space_.cells[c];
      design.push_back(cell.low + shares[c] * (cell.high - cell.low));
    }
    return design;
  }
  std::vector<double> SharesOf(const std::vector<double>& design) const {
    std::vector<double> shares;
    for (size_t c = 0; c < design.size(); ++c) {
      const SpaceCell& cell = space_.cells[c];
      shares.push_back((design[c] - cell.low) / (cell.high - cell.low));
    }
    return shares;
  }

  // The goal of the design, for NLopt; stops NLopt on any exception, which
  // Finish throws again.
  double Goal(const std::vector<double>& design) {
    try {
      const Evaluation& evaluation = Evaluate(design);
      double value = evaluation.score.goal;
      if (std::isnan(value))
        value = std::isnan(worstGoal_) ? 0.0 : worstGoal_;
      else if (std::isnan(worstGoal_) || (goal_.minimize ? value > worstGoal_ : value < worstGoal_))
        worstGoal_ = value;
      return value;
    } catch (const nlopt::roundoff_limited&) {
      throw;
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
        double shortfall = constraint.atLeast ? constraint.bound - value : value - constraint.bound;
        if (std::isnan(shortfall))
          shortfall = std::isnan(worstShortfall_[c]) ? 1.0 : worstShortfall_[c];
        else if (std::isnan(worstShortfall_[c]) || shortfall > worstShortfall_[c])
          worstShortfall_[c] = shortfall;
        shortfalls[c] = shortfall;
      }
    } catch (const nlopt::roundoff_limited&) {
      throw;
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
  // Between every two evaluations, known ones too, an interrupt ends the search.
  const Evaluation& Evaluate(const std::vector<double>& shares) {
    if (CaughtInterrupt() != 0)
      throw Interrupted();
    // A share outside 0 to 1, or no number, is never traced: NLopt has gone as
    // far as its arithmetic lets it.
    for (const double share : shares) {
      if (!(share >= 0 && share <= 1))
        throw nlopt::roundoff_limited();
    }
    const Evaluation& evaluation = evaluations_.Evaluate(DesignOf(shares));
    if (std::find(path_.designs.begin(), path_.designs.end(), evaluation.texts) ==
        path_.designs.end())
      path_.designs.push_back(evaluation.texts);
    return evaluation;
  }

  const DesignSpace& space_;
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
  Search search(space, goal, evaluations);
  std::vector<double> step;
  for (size_t c = 0; c < space.cells.size(); ++c)
    step.push_back(start.step[c] / (space.cells[c].high - space.cells[c].low));
  cobyla.set_lower_bounds(0.0);
  cobyla.set_upper_bounds(1.0);
  cobyla.set_xtol_abs(kToleranceShare);
  cobyla.set_maxeval(start.evaluations);
  cobyla.set_initial_step(step);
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
    cobyla.add_inequality_mconstraint(shortfallsOf, &search,
                                      std::vector<double>(goal.constraints.size(), 0.0));
  }
  std::vector<double> shares = search.SharesOf(start.from);
  double reached = 0;
  try {
    cobyla.optimize(shares, reached);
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
