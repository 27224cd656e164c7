/*
 * Remembers evaluated designs by their cells' texts, so that a trace is paid for once. Evaluate
 * rounds the design, looks it up and, only if it is new, traces, scores and records it; Take adds
 * results from elsewhere. Nothing is erased from the map, whose entries do not move as it grows,
 * so the references and pointers handed out last as long as this object.
 */
#include "cli/reading/optimize/evaluations.h"

#include <memory>

#include "cli/reading/reports/result_report.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/interrupts.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

Evaluations::Evaluations(const DesignSpace& space, const SearchGoal& goal, Tracer tracer,
                         Traced traced, Measure measure)
    : space_(space),
      goal_(goal),
      tracer_(std::move(tracer)),
      traced_(std::move(traced)),
      measure_(std::move(measure)) {}

const Evaluation& Evaluations::Evaluate(const std::vector<double>& design) {
  Evaluation evaluation;
  evaluation.values = space_.Written(design);
  // Nothing outside the bounds, nor any value that is no number, is traced.
  for (size_t c = 0; c < evaluation.values.size(); ++c) {
    const SpaceCell& cell = space_.cells[c];
    // Written as a negated test so that a NaN, which fails every comparison, is refused too.
    if (!(evaluation.values[c] >= cell.low && evaluation.values[c] <= cell.high))
      throw CommandError("the search asked for " + cell.name + " = " +
                         ExactNumber(evaluation.values[c]) + ", outside its bounds " +
                         ExactNumber(cell.low) + " to " + ExactNumber(cell.high));
  }
  evaluation.texts = space_.TextsOf(evaluation.values);
  if (const auto known = known_.find(evaluation.texts); known != known_.end())
    return known->second;
  const std::string sheet = space_.VariantSheet(evaluation.texts);
  const std::optional<std::string> report = tracer_(sheet);
  // Nothing has been recorded yet, so an interrupted design stays unknown and can be traced later.
  if (!report)
    throw Interrupted();
  const auto parsed = std::make_unique<ResultReport>();
  ParseReport(*report, *parsed);
  const VariantMeasures measures = measure_ ? measure_(sheet) : VariantMeasures{};
  evaluation.score = ScoreOf(goal_, *parsed, measures.View());
  // The key is copied before the evaluation is moved from, as a pair builds its first member
  // first; from here on only `kept` may be read.
  const Evaluation& kept = known_.emplace(evaluation.texts, std::move(evaluation)).first->second;
  tracedHere_.push_back(kept.texts);
  // An equal score does not replace the best, so the first one stays. Only the current best's
  // report is kept here.
  if (!best_ || IsBetter(goal_, kept.score, known_.at(*best_).score)) {
    best_ = kept.texts;
    bestReport_ = *report;
  }
  traced_(kept);
  return kept;
}

// An evaluation already known stays as it is, but a report given replaces the earlier one. The
// list of designs traced here and the best here are left alone.
void Evaluations::Take(const Evaluation& evaluation, const std::optional<std::string>& report) {
  known_.emplace(evaluation.texts, evaluation);
  if (report)
    reports_[evaluation.texts] = *report;
}

const Evaluation* Evaluations::Find(const std::vector<std::string>& texts) const {
  const auto known = known_.find(texts);
  return known == known_.end() ? nullptr : &known->second;
}

const Evaluation* Evaluations::BestHere() const {
  return best_ ? &known_.at(*best_) : nullptr;
}

// A design that was once the best here and has been overtaken has no report, unless Take brought
// one.
std::optional<std::string> Evaluations::ReportOf(const std::vector<std::string>& texts) const {
  if (best_ && *best_ == texts)
    return bestReport_;
  if (const auto report = reports_.find(texts); report != reports_.end())
    return report->second;
  return std::nullopt;
}

}  // namespace illumtrace::cli
