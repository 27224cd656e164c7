/*
 * Turns deviations into sheets, has the VariantTracer trace them and scores the reports against
 * the study's goal. TraceBuildSheet does this for one finished sheet; FindInverseLimit calls it
 * repeatedly while bisecting, and TraceTrial uses it for trials without compensators, running a
 * local search otherwise. An interrupted trace comes back as an empty optional, which each caller
 * passes on at once instead of a partial result.
 */
#include "cli/reading/tolerance/tolerance_study.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cli/reading/optimize/local_search.h"
#include "cli/reading/reports/result_report.h"
#include "cli/reading/tolerance/trial_draws.h"

namespace illumtrace::cli {

namespace {

// The first step of a compensator search, as a share of each cell's range.
constexpr double kCompensatorStep = 0.1;

// Needs study.inverse to be set and its figure to be among the goal's columns; a violation of
// exactly 0 counts as met.
bool MeetsInverse(const ToleranceStudy& study, const Evaluation& evaluation) {
  const auto column = static_cast<size_t>(
      std::find(study.goal.columns.begin(), study.goal.columns.end(), study.inverse->figure) -
      study.goal.columns.begin());
  return study.inverse->Violation(evaluation.score.figures[column],
                                  evaluation.score.IsBound(column)) == 0;
}

}  // namespace

// A tolerance's position in the list is part of its random key, so reordering the tolerances
// changes the builds drawn under the same seed.
std::vector<double> ToleranceStudy::TrialDeviations(int64_t trial) const {
  std::vector<double> deviations;
  for (size_t t = 0; t < tolerances.tolerances.size(); ++t)
    deviations.push_back(
        DrawDeviation(tolerances.tolerances[t], seed, static_cast<uint64_t>(trial), t));
  return deviations;
}

std::vector<double> ToleranceStudy::AtLimit(size_t t, bool high) const {
  std::vector<double> deviations(tolerances.tolerances.size(), 0.0);
  deviations[t] = high ? tolerances.tolerances[t].high : tolerances.tolerances[t].low;
  return deviations;
}

std::optional<Evaluation> TraceBuildSheet(const ToleranceStudy& study, VariantTracer& tracer,
                                          const std::string& sheet) {
  const std::optional<std::string> report = tracer.Trace(sheet);
  if (!report)
    return std::nullopt;
  const auto parsed = std::make_unique<ResultReport>();
  ParseReport(*report, *parsed);
  Evaluation evaluation;
  // MeasureVariant's result is a temporary that lasts until this statement ends, so its view has
  // to be used within the same call.
  evaluation.score = ScoreOf(study.goal, *parsed, MeasureVariant(tracer, sheet, false).View());
  return evaluation;
}

std::optional<Evaluation> TraceTrial(const ToleranceStudy& study, VariantTracer& tracer,
                                     int64_t trial) {
  const std::string sheet = study.tolerances.BuildSheet(study.TrialDeviations(trial));
  if (!study.compensators)
    return TraceBuildSheet(study, tracer, sheet);
  // The search runs on a copy whose sheet is the trial's moved build, while the start values and
  // bounds remain those planned on the sheet as given.
  DesignSpace space = *study.compensators;
  space.sheet = sheet;
  Evaluations evaluations(
      space, study.goal, [&tracer](const std::string& variant) { return tracer.Trace(variant); },
      [](const Evaluation&) {},
      [&tracer](const std::string& variant) { return MeasureVariant(tracer, variant, false); });
  // The budget grows with the number of cells: three compensator cells allow 60 evaluations. A
  // cell bounded by -2 and 2 starts with a step of 0.4.
  LocalStart start{space.start, {}, kCompensatorEvaluations * static_cast<int>(space.cells.size())};
  for (const SpaceCell& cell : space.cells)
    start.step.push_back((cell.high - cell.low) * kCompensatorStep);
  if (SearchLocally(space, study.goal, evaluations, start).interrupted)
    return std::nullopt;
  return *evaluations.BestHere();
}

std::optional<InverseLimit> FindInverseLimit(const ToleranceStudy& study, VariantTracer& tracer,
                                             size_t t) {
  // This space holds one tolerance, so BuildSheet takes a single deviation, and its high limit is
  // how far the search goes.
  const ToleranceSpace& alone = study.inverseSpaces[t];
  const double reach = alone.tolerances.front().high;
  // The power of ten at or below the resolution share of the full span from -reach to +reach. With
  // a reach of 4 and a share of a hundred-thousandth, 0.00008 becomes 0.00001.
  const double resolution = std::pow(10.0, std::floor(std::log10(2 * reach * kResolutionShare)));
  // Whether the builds at -limit and +limit both meet the constraint.
  const auto meets = [&](double limit) -> std::optional<bool> {
    // A miss at +limit settles the answer and saves the trace at -limit.
    for (const double deviation : {limit, -limit}) {
      const std::optional<Evaluation> traced =
          TraceBuildSheet(study, tracer, alone.BuildSheet({deviation}));
      if (!traced)
        return std::nullopt;
      if (!MeetsInverse(study, *traced))
        return false;
      if (limit == 0)
        break;  // the sheet's own values, once
    }
    return true;
  };
  // The two ends are tested first: they can settle the answer outright, and otherwise they give
  // the bisection a limit that meets the constraint and one that misses it.
  const std::optional<bool> atReach = meets(reach);
  if (!atReach)
    return std::nullopt;
  if (*atReach)
    return InverseLimit{reach, true};
  const std::optional<bool> atNothing = meets(0);
  if (!atNothing)
    return std::nullopt;
  if (!*atNothing)
    return InverseLimit{0, false};
  // Throughout the loop `met` is a limit that met the constraint and `missed` one that did not.
  // From 0 and 4 the first middle is 2; if that meets, the next is 3.
  double met = 0;
  double missed = reach;
  while (missed - met > resolution) {
    const double middle = std::round((met + missed) / 2 / resolution) * resolution;
    // Floating-point error can leave the gap just above one step, and the rounded middle then
    // falls on an end. Without this exit the loop would trace that limit again and again.
    if (middle <= met || middle >= missed)
      break;
    const std::optional<bool> meetsMiddle = meets(middle);
    if (!meetsMiddle)
      return std::nullopt;
    (*meetsMiddle ? met : missed) = middle;
  }
  // Returns the end that was traced and met, not the midpoint of the last gap.
  return InverseLimit{met, false};
}

}  // namespace illumtrace::cli
