/*
 * Rebuilds an optimisation's goal, design space and outcome from its summary and history table.
 * The table is read before the goal is formed, because its figure sources decide which keys the
 * goal may name. The rows are then scored afresh by that goal in file order, which also yields the
 * best design, the start and the bounds of the cells.
 */
#include "cli/reading/optimize/search_history_file.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "cli/reading/variants/variant_table_file.h"
#include "cli/shared/csv_rows.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"

namespace illumtrace::cli {

namespace {

constexpr ReadLimit kSummaryLimit{1 << 20, "1 MB, far more than a summary holds"};

// Constraint::Text puts spaces around the sign, while ParseConstraint cuts the key and the number
// right beside it, so the spaces have to go before parsing.
std::string WithoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The goal that the summary's heading names: "Optimisation of SHEET: maximise
// KEY (...)", "  on the target ...", "  subject to KEY >= V".
SearchGoal GoalOfSummary(const std::string& summary, const FigureSources& sources,
                         const std::optional<Rectangle>& target, const std::string& what) {
  std::istringstream lines(summary);
  std::string heading;
  std::getline(lines, heading);
  bool minimize = false;
  size_t at = heading.find(": maximise ");
  if (at == std::string::npos) {
    at = heading.find(": minimise ");
    minimize = true;
  }
  if (!heading.starts_with("Optimisation of ") || at == std::string::npos)
    throw CommandError(what + " does not start as an optimisation's summary");
  // Both markers are 11 characters long, so the length of one serves for either.
  const size_t keyStart = at + std::string(": maximise ").size();
  // The key runs to the next space. Without one, the count is larger than the rest of the heading
  // and substr stops at its end.
  const std::string key = heading.substr(keyStart, heading.find(' ', keyStart) - keyStart);
  std::vector<std::string> constraints;
  // The constraints are looked for up to the first empty line; later text of the summary is not
  // read.
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    constexpr std::string_view kSubject = "  subject to ";
    if (line.starts_with(kSubject))
      constraints.push_back(WithoutSpaces(line.substr(kSubject.size())));
  }
  try {
    // ChooseSearchGoal derives the target flag from whether a rectangle is present. So one is
    // passed exactly when the table has target figures: an empty one if the caller gave none, and
    // none if the table has no such figures.
    return ChooseSearchGoal(
        sources.target ? target.value_or(Rectangle{}) : std::optional<Rectangle>(), sources, key,
        minimize, constraints);
  } catch (const UsageError& error) {
    throw CommandError(what + ": " + error.what());
  }
}

}  // namespace

SearchHistory ReadSearchHistory(const std::string& folder, const std::string& sheet,
                                const SimulationModel& m, const std::optional<Rectangle>& target,
                                const std::optional<Cone>& cone) {
  SearchHistory history;
  const std::string summaryPath = folder + "/summary.txt";
  history.summary = ReadFileBytes(summaryPath, "optimisation's summary", kSummaryLimit);
  const VariantTableFile file = ReadVariantTable(folder + "/history.csv", "optimisation's history",
                                                 "evaluation", {"feasible"}, m);
  history.goal = GoalOfSummary(history.summary, file.sources, target,
                               "the optimisation's summary " + summaryPath);
  if (file.sources.cone)
    history.goal.cone = cone;
  // Figures are matched to columns by position when scored, so the table must list the same ones
  // in the same order.
  if (file.figures != history.goal.columns)
    throw CommandError(file.what + " has other figures than its goal's");
  history.space.sheet = sheet;
  for (const VariedCell& varied : file.cells) {
    SpaceCell cell;
    static_cast<VariedCell&>(cell) = varied;
    // The bounds start inverted so that the first value sets both: 20, 15, 30 end as low 15 and
    // high 30. A cell that kept one value throughout ends with low equal to high.
    cell.low = INFINITY;
    cell.high = -INFINITY;
    history.space.cells.push_back(cell);
  }
  const size_t cellCount = file.cells.size();
  for (const VariantTableRow& row : file.rows) {
    Evaluation evaluation;
    for (size_t c = 0; c < cellCount; ++c) {
      SpaceCell& cell = history.space.cells[c];
      const double value = CsvNumber(row.cells[c], file.what);
      evaluation.texts.push_back(row.cells[c]);
      evaluation.values.push_back(value);
      cell.low = std::min(cell.low, value);
      cell.high = std::max(cell.high, value);
    }
    evaluation.score = ScoreOfFigures(history.goal, row.figures, row.censored);
    std::vector<Evaluation>& traced = history.outcome.history;
    // The index is taken before the row is appended, so traced.size() is the place it is about to
    // get. Equal scores keep the earlier row.
    if (!history.outcome.best ||
        IsBetter(history.goal, evaluation.score, traced[*history.outcome.best].score))
      history.outcome.best = traced.size();
    traced.push_back(std::move(evaluation));
  }
  if (history.outcome.history.empty())
    throw CommandError(file.what + " holds no evaluation");
  // The first design traced is taken as the start; front() relies on the check above that there is
  // one.
  history.space.start = history.outcome.history.front().values;
  return history;
}

}  // namespace illumtrace::cli
