#include "cli/reading/optimize/search_history_file.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "cli/shared/csv_rows.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"

namespace illumtrace::cli {

namespace {

constexpr ReadLimit kSummaryLimit{1 << 20, "1 MB, far more than a summary holds"};
constexpr ReadLimit kHistoryLimit{1 << 30, "1 GB, far more than a search writes"};

std::string WithoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The goal that the summary's heading names: "Optimisation of SHEET: maximise
// KEY (...)", "  on the target ...", "  subject to KEY >= V".
SearchGoal GoalOfSummary(const std::string& summary, bool withTarget, const std::string& what) {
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
  const size_t keyStart = at + std::string(": maximise ").size();
  const std::string key = heading.substr(keyStart, heading.find(' ', keyStart) - keyStart);
  std::vector<std::string> constraints;
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    constexpr std::string_view kSubject = "  subject to ";
    if (line.starts_with(kSubject))
      constraints.push_back(WithoutSpaces(line.substr(kSubject.size())));
  }
  std::optional<Rectangle> target;
  if (withTarget)
    target = Rectangle{};
  try {
    return ChooseSearchGoal(target, key, minimize, constraints);
  } catch (const UsageError& error) {
    throw CommandError(what + ": " + error.what());
  }
}

}  // namespace

SearchHistory ReadSearchHistory(const std::string& folder, const std::string& sheet,
                                const SimulationModel& m) {
  SearchHistory history;
  const std::string summaryPath = folder + "/summary.txt";
  const std::string historyPath = folder + "/history.csv";
  const std::string what = "the optimisation's history " + historyPath;
  history.summary = ReadFileBytes(summaryPath, "optimisation's summary", kSummaryLimit);
  const auto rows = CsvRows(ReadFileBytes(historyPath, "optimisation's history", kHistoryLimit));
  if (rows.empty() || rows[0].size() < 3 || rows[0][0] != "evaluation" ||
      rows[0].back() != "feasible")
    throw CommandError(what + " does not have the heading of one");
  const std::vector<std::string>& heading = rows[0];
  size_t firstFigure = 1;
  while (firstFigure < heading.size() && FindMeritFigure(heading[firstFigure]) == nullptr)
    ++firstFigure;
  const bool withTarget = std::any_of(heading.begin(), heading.end(), [](const std::string& key) {
    const MeritFigure* figure = FindMeritFigure(key);
    return figure != nullptr && figure->needsTarget;
  });
  history.goal = GoalOfSummary(history.summary, withTarget, "the optimisation's summary " + summaryPath);
  if (heading.size() - 1 - firstFigure != history.goal.columns.size())
    throw CommandError(what + " has other figures than its goal's");
  history.space.sheet = sheet;
  for (size_t c = 1; c < firstFigure; ++c) {
    const std::optional<CellPlace> place = ParseCellName(heading[c]);
    if (!place)
      throw CommandError(what + " heads a column '" + heading[c] + "', which is no cell");
    SpaceCell cell;
    static_cast<VariedCell&>(cell) = ReadVariedCell(*place, heading[c], m);
    cell.low = INFINITY;
    cell.high = -INFINITY;
    history.space.cells.push_back(cell);
  }
  for (size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    if (row.size() != heading.size())
      throw CommandError(what + ": line " + std::to_string(r + 1) + " has " +
                         std::to_string(row.size()) + " fields, not " +
                         std::to_string(heading.size()));
    Evaluation evaluation;
    std::vector<double> figures;
    for (size_t c = 1; c < firstFigure; ++c) {
      SpaceCell& cell = history.space.cells[c - 1];
      const double value = CsvNumber(row[c], what);
      evaluation.texts.push_back(row[c]);
      evaluation.values.push_back(value);
      cell.low = std::min(cell.low, value);
      cell.high = std::max(cell.high, value);
    }
    for (size_t c = firstFigure; c + 1 < row.size(); ++c) figures.push_back(CsvNumber(row[c], what));
    evaluation.score = ScoreOfFigures(history.goal, std::move(figures));
    std::vector<Evaluation>& traced = history.outcome.history;
    if (!history.outcome.best || IsBetter(history.goal, evaluation.score,
                                          traced[*history.outcome.best].score))
      history.outcome.best = traced.size();
    traced.push_back(std::move(evaluation));
  }
  if (history.outcome.history.empty())
    throw CommandError(what + " holds no evaluation");
  history.space.start = history.outcome.history.front().values;
  return history;
}

}  // namespace illumtrace::cli
