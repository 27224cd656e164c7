#pragma once

// What a tolerance analysis traces: the sheet's builds at each tolerance's
// limits alone, the symmetric limit of each tolerance that keeps a figure on
// its side of a bound, and random builds, each (with compensators) brought
// back by the local search of an optimisation before it is judged.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/reading/optimize/design_space.h"
#include "cli/reading/optimize/evaluations.h"
#include "cli/reading/optimize/search_goal.h"
#include "cli/reading/tolerance/tolerance_space.h"
#include "cli/reading/variants/variant_tracer.h"

namespace illumtrace::cli {

// The designs a compensator search traces for each of its cells, at most.
inline constexpr int kCompensatorEvaluations = 20;
// How far inverse sensitivity looks: this many times a tolerance's own limit.
inline constexpr double kInverseReach = 8;

struct ToleranceStudy {
  std::string sheet;  // the sheet's bytes, as given
  ToleranceSpace tolerances;
  // The goal: the first chosen figure, made higher (or lower, where lower is
  // better); the constraints; the columns: every figure there is.
  SearchGoal goal;
  std::vector<size_t> chosen;               // the chosen figures, among the goal's columns
  std::optional<DesignSpace> compensators;  // on the sheet as given
  std::optional<Constraint> inverse;
  std::vector<ToleranceSpace> inverseSpaces;  // each tolerance alone, within its reach
  uint64_t seed = 1;
  int64_t trials = 0;

  // Each tolerance's deviation in the trial (from 0).
  std::vector<double> TrialDeviations(int64_t trial) const;
  // The build of the deviations with tolerance t at one of its limits, the
  // others at 0.
  std::vector<double> AtLimit(size_t t, bool high) const;
};

// The figures of the sheet's report, traced by the tracer, with the light in
// its cone when it has one; none when an interrupt stopped it. Throws what the
// tracer and the report's reader throw.
std::optional<Evaluation> TraceBuildSheet(const ToleranceStudy& study, VariantTracer& tracer,
                                          const std::string& sheet);

// The trial's build, traced; with compensators, its best design of the local
// search from the compensators' values in the sheet, within their bounds (its
// values and texts those of the compensators). None when an interrupt stopped
// it.
std::optional<Evaluation> TraceTrial(const ToleranceStudy& study, VariantTracer& tracer,
                                     int64_t trial);

// Inverse sensitivity of one tolerance: the largest symmetric limit L (in the
// tolerance's units) for which the builds at -L and +L both meet the inverse
// constraint, by bisection to the deviation's resolution as written; 0 when
// the sheet itself misses it, the reach when no build within it does. None
// when an interrupt stopped it.
struct InverseLimit {
  double limit = 0;
  bool beyondReach = false;  // met as far as the search looked
};
std::optional<InverseLimit> FindInverseLimit(const ToleranceStudy& study, VariantTracer& tracer,
                                             size_t t);

}  // namespace illumtrace::cli
