#pragma once

// The designs an optimisation has evaluated, each traced once: a design is
// known by its cells' texts as written into the sheet, and one that rounds to
// the texts of a design already known is that design, not traced again.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/reading/optimize/design_space.h"
#include "cli/reading/optimize/search_goal.h"
#include "cli/reading/variants/variant_measures.h"

namespace illumtrace::cli {

struct Evaluation {
  std::vector<double> values;      // the cells' values as written
  std::vector<std::string> texts;  // and their texts in the sheet
  Score score;
};

class Evaluations {
 public:
  // The report's bytes of a variant sheet; none when an interrupt stopped it.
  using Tracer = std::function<std::optional<std::string>(const std::string& sheet)>;
  // Told after each design traced here.
  using Traced = std::function<void(const Evaluation& evaluation)>;
  // What was measured of the variant sheet just traced, beyond its report.
  using Measure = std::function<VariantMeasures(const std::string& sheet)>;

  Evaluations(const DesignSpace& space, const SearchGoal& goal, Tracer tracer, Traced traced,
              Measure measure = {});

  // The evaluation of the design as written: known, or traced now. Throws
  // Interrupted when an interrupt stopped the trace, CommandError for a design
  // outside the bounds or not a number (never traced), and what the tracer
  // throws.
  const Evaluation& Evaluate(const std::vector<double>& design);

  // Takes an evaluation made elsewhere (by another process of the job), with
  // its report when it was that process's best.
  void Take(const Evaluation& evaluation, const std::optional<std::string>& report);

  // The evaluation of the texts, if known.
  const Evaluation* Find(const std::vector<std::string>& texts) const;

  // The designs traced here, in the order traced.
  const std::vector<std::vector<std::string>>& TracedHere() const {
    return tracedHere_;
  }

  // The best design traced here (IsBetter; the first of equals) and its
  // report; none before the first.
  const Evaluation* BestHere() const;
  const std::string& BestReportHere() const {
    return bestReport_;
  }

  // The report of a design that was the best of this process or of one whose
  // evaluations were taken; none for another.
  std::optional<std::string> ReportOf(const std::vector<std::string>& texts) const;

 private:
  const DesignSpace& space_;
  const SearchGoal& goal_;
  Tracer tracer_;
  Traced traced_;
  Measure measure_;
  std::map<std::vector<std::string>, Evaluation> known_;
  std::vector<std::vector<std::string>> tracedHere_;
  std::optional<std::vector<std::string>> best_;
  std::string bestReport_;
  std::map<std::vector<std::string>, std::string> reports_;  // the bests of other processes
};

}  // namespace illumtrace::cli
