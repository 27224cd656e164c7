/*
 * Turns a search into strings and writes nothing itself: a progress line while it runs, CSV for
 * its history, and a table that sets the first evaluation beside the best. The CSV heading and
 * lines are built apart, so that a history can also be written piece by piece, and both walk
 * goal.columns in the same order so that their fields line up. Evaluations are indexed from 0 in
 * the history but numbered from 1 in the text.
 */
#include "cli/presenting/optimize/optimize_text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "cli/presenting/reports/sampling_error_text.h"
#include "cli/presenting/terminal/status_line.h"
#include "cli/presenting/text/aligned_rows.h"
#include "cli/reading/merit/target.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

constexpr int kBarWidth = 20;

// A value that is not finite shows as "-", and the at-least sign is then dropped too.
std::string TableNumber(double value, bool atLeast = false) {
  return std::isfinite(value) ? (atLeast ? std::string(kAtLeastSign) : "") + ShortNumber(value, 6)
                              : "-";
}

// Empty without constraints, which SearchProgress takes as the sign to leave out the comma as
// well.
std::string Verdict(const SearchGoal& goal, const Score& score) {
  if (goal.constraints.empty())
    return "";
  return score.feasible ? "meets the constraints" : "misses the constraints";
}

}  // namespace

std::string SearchProgress(const SearchGoal& goal, int64_t evaluations, int64_t most,
                           const Score* best, double seconds) {
  // The count is capped at most, so the bar cannot outgrow its width, and a most of 0 gives an
  // empty bar. Multiplying before dividing keeps the fraction: 12 of 60 gives 240 / 60 = 4 marks,
  // while 59 of 60 rounds down to 19, so the bar is full only at the last evaluation.
  const int filled =
      most > 0 ? static_cast<int>(std::min<int64_t>(evaluations, most) * kBarWidth / most) : 0;
  std::string text(1, '[');
  text.append(static_cast<size_t>(filled), '#');
  text.append(static_cast<size_t>(kBarWidth - filled), '-');
  text += "]  ";
  text += std::to_string(evaluations);
  text += '/';
  text += std::to_string(most);
  text += " evaluations";
  if (best != nullptr) {
    text += "  best ";
    text += TableNumber(best->goal);
    if (const std::string verdict = Verdict(goal, *best); !verdict.empty()) {
      text += ", ";
      text += verdict;
    }
  }
  text += "  ";
  return text + ClockTime(seconds);
}

std::string HistoryCsvHeading(const DesignSpace& space, const SearchGoal& goal) {
  std::string csv = "evaluation";
  const auto field = [&csv](std::string_view text) {
    csv += ',';
    csv += text;
  };
  for (const SpaceCell& cell : space.cells) field(cell.name);
  for (const MeritFigure* figure : goal.columns) {
    field(figure->key);
    // A figure that may be a bound takes a second column; HistoryCsvLine has to make the same
    // test, or the fields after it shift.
    if (MayBeBound(*figure))
      field(std::string(figure->key) + std::string(kBoundColumnSuffix));
  }
  return csv + ",feasible\r\n";
}

std::string HistoryCsvLine(const SearchGoal& goal, size_t number, const Evaluation& evaluation) {
  std::string csv = std::to_string(number);
  const auto field = [&csv](std::string_view text) {
    csv += ',';
    csv += text;
  };
  for (const std::string& text : evaluation.texts) field(text);
  const Score& score = evaluation.score;
  for (size_t column = 0; column < goal.columns.size(); ++column) {
    field(ExactNumber(score.figures[column]));
    // The field is written even when empty, to keep the columns in step. Columns past the end of
    // the censored list count as not censored.
    if (MayBeBound(*goal.columns[column]))
      field(column < score.censored.size() && score.censored[column] ? kAtLeastWord : "");
  }
  return csv + (score.feasible ? ",yes\r\n" : ",no\r\n");
}

std::string HistoryCsv(const DesignSpace& space, const SearchGoal& goal,
                       const std::vector<Evaluation>& history) {
  std::string csv = HistoryCsvHeading(space, goal);
  for (size_t e = 0; e < history.size(); ++e) csv += HistoryCsvLine(goal, e + 1, history[e]);
  return csv;
}

std::string SearchSummary(const std::string& sheetPath, const DesignSpace& space,
                          const SearchGoal& goal, const SearchPlan& plan,
                          const SearchOutcome& outcome) {
  std::string text = "Optimisation of " + sheetPath + ": " +
                     (goal.minimize ? "minimise " : "maximise ") + goal.goal->key + " (" +
                     goal.goal->description + ")\n";
  if (goal.target)
    text += "  on the target " + TargetText(*goal.target) + "\n";
  if (goal.cone)
    text += "  in the cone " + ConeText(*goal.cone) + "\n";
  for (const Constraint& constraint : goal.constraints)
    text += "  subject to " + constraint.Text() + "\n";
  text += "  by the " + std::string(plan.method == SearchMethod::kGlobal ? "global" : "local") +
          " method, at most " + std::to_string(plan.evaluations) + " evaluations\n";
  text += "\nEvaluations: " + std::to_string(outcome.history.size()) +
          (outcome.interrupted ? " (interrupted)" : "") + "\n";
  // The best is an index into the history, so past this point the history has an entry and front()
  // is valid.
  if (!outcome.best)
    return text;
  const Evaluation& start = outcome.history.front();
  const Evaluation& best = outcome.history[*outcome.best];
  // Index 11 reads as evaluation 12, the number HistoryCsv gives the same design.
  std::vector<std::vector<std::string>> rows{
      {"", "start", "best (evaluation " + std::to_string(*outcome.best + 1) + ")"}};
  for (size_t c = 0; c < space.cells.size(); ++c) {
    const SpaceCell& cell = space.cells[c];
    rows.push_back(
        {cell.name + " " + cell.meaning + (cell.unit.empty() ? "" : " (" + cell.unit + ")"),
         start.texts[c], best.texts[c]});
  }
  rows.push_back({goal.goal->key, TableNumber(start.score.goal), TableNumber(best.score.goal)});
  for (size_t c = 0; c < goal.constraints.size(); ++c)
    rows.push_back({goal.constraints[c].Text(),
                    TableNumber(goal.ConstrainedOf(start.score.figures, c),
                                goal.ConstrainedIsBound(start.score, c)),
                    TableNumber(goal.ConstrainedOf(best.score.figures, c),
                                goal.ConstrainedIsBound(best.score, c))});
  text += "\n" + AlignedRows(rows);
  // The best may itself miss the constraints, so its own flag picks the sentence; without
  // constraints neither is said.
  if (!goal.constraints.empty())
    text += best.score.feasible ? "\nThe best design meets the constraints.\n"
                                : "\nNo design traced meets the constraints: the best is the one "
                                  "that misses them least.\n";
  return text;
}

std::string VerificationText(const SearchGoal& goal, const SheetSamplingErrors& errors) {
  return ConstraintErrorsText("the best design", "best", {goal.goal}, goal.constraints, errors);
}

}  // namespace illumtrace::cli
