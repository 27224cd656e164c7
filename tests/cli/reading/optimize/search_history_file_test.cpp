// An optimisation read back from the summary and history its writers give:
// the goal, which way it goes, its constraints, and the best design again.
#include "cli/reading/optimize/search_history_file.h"

#include <gtest/gtest.h>

#include <memory>

#include "cli/cli_test_support.h"
#include "cli/presenting/optimize/optimize_text.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

// A small history is built by hand, written by SearchSummary and HistoryCsv, and read back by
// ReadSearchHistory, once for each way of choosing the best.
TEST(SearchHistoryFile, ReadsTheGoalAndFindsTheSameBest) {
  auto m = std::make_unique<SimulationModel>();
  m->NSURF = 1;
  m->NSET = 1;
  m->DIST[1] = 7;
  const DesignSpace space = PlanDesignSpace("", {ParseVariedRange("C21=15:35")}, *m);
  // Without a constraint the highest goal, 0.7 at index 1, wins. A min/max of at least 0.8 rules
  // that design out, as its own is 0.7, so 0.6 at index 2 follows. Minimised, 0.2 at index 3 wins.
  const struct {
    bool minimize;
    std::vector<std::string> constraints;
    size_t best;  // from 0, of the goals 0.5, 0.7, 0.6, 0.2, the min/max 0.9, 0.7, 0.9, 0.9
  } kCases[] = {
      {false, {}, 1},
      {false, {"target.nine_point.min_max>=0.8"}, 2},
      {true, {"target.nine_point.min_max>=0.8"}, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.best);
    const SearchGoal goal =
        ChooseSearchGoal(Rectangle{24, 18, 0, 0}, "target.efficiency", c.minimize, c.constraints);
    SearchOutcome outcome;
    const double goals[] = {0.5, 0.7, 0.6, 0.2};
    const double uniformity[] = {0.9, 0.7, 0.9, 0.9};
    for (int e = 0; e < 4; ++e) {
      // Figures that are neither the goal nor the constrained one stay at 0.25 in every
      // evaluation, so they cannot tell two designs apart.
      std::vector<double> figures(goal.columns.size(), 0.25);
      for (size_t f = 0; f < goal.columns.size(); ++f) {
        const std::string key = goal.columns[f]->key;
        figures[f] = key == "target.efficiency"           ? goals[e]
                     : key == "target.nine_point.min_max" ? uniformity[e]
                                                          : figures[f];
      }
      // The four evaluations lie at 16, 17, 18 and 19, all inside the planned bounds of 15 and 35.
      const std::vector<double> written = space.Written({16.0 + e});
      outcome.history.push_back({written, space.TextsOf(written), ScoreOfFigures(goal, figures)});
    }
    // No search runs here: the expected best is set by hand, and the reader must arrive at the
    // same index.
    outcome.best = c.best;
    testing::TempFolder folder;
    // Both files must be in the folder before the reader is called, since it is handed only the
    // folder.
    testing::WriteFile(folder / "summary.txt",
                       SearchSummary("lamp.txt", space, goal, {SearchMethod::kLocal, 4}, outcome));
    testing::WriteFile(folder / "history.csv", HistoryCsv(space, goal, outcome.history));
    const SearchHistory read =
        ReadSearchHistory(folder.path().string(), "", *m, Rectangle{24, 18, 0, 0}, std::nullopt);
    EXPECT_EQ(read.goal.goal, goal.goal);
    EXPECT_EQ(read.goal.minimize, c.minimize);
    ASSERT_EQ(read.goal.constraints.size(), c.constraints.size());
    ASSERT_EQ(read.outcome.history.size(), 4u);
    EXPECT_EQ(read.outcome.best, c.best);
    EXPECT_EQ(read.space.cells[0].name, "C21");
    // The bounds come back as 16 and 19, the lowest and highest values in the history, not as the
    // planned 15 and 35.
    EXPECT_EQ(read.space.cells[0].low, 16);
    EXPECT_EQ(read.space.cells[0].high, 19);
    EXPECT_EQ(read.summary, testing::ReadFile(folder / "summary.txt"));
  }
}

// A history is written beside the sweep's summary, so the refusal cannot come from a file that is
// absent.
TEST(SearchHistoryFile, RefusesASummaryOfNoSearch) {
  auto m = std::make_unique<SimulationModel>();
  m->NSURF = 1;
  m->NSET = 1;
  testing::TempFolder folder;
  testing::WriteFile(folder / "summary.txt", "Sweep of lamp.txt\n");
  testing::WriteFile(folder / "history.csv", "evaluation,C21,ratio,feasible\r\n1,16,0.5,yes\r\n");
  EXPECT_THROW(ReadSearchHistory(folder.path().string(), "", *m, std::nullopt, std::nullopt),
               CommandError);
}

}  // namespace
}  // namespace illumtrace::cli
