// How fast `optimize` finds the best design, against a dense grid over the
// same cells: on the example sheet and its 24 x 18 mm panel, target.efficiency
// made highest with target.nine_point.min_max >= 0.8, over the array gap C23
// from 15 to 35 mm (a grid of 201), and over C23 with the condenser's distance
// to the target C27 from 100 to 130 mm (a grid of 31 x 31). Each method may
// trace a fifth of the grid's designs. For each it prints the evaluations and
// the time it took to come within 0.1 % of the grid's best, and its best
// against the grid's. The program exits non-zero when a method does not come
// within 0.1 % of the grid's best (goal: with at most a fifth of the grid's
// evaluations).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/reading/optimize/design_space.h"
#include "cli/reading/optimize/evaluations.h"
#include "cli/reading/optimize/run_search.h"
#include "cli/reading/optimize/search_goal.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/reading/sweep/sweep_ranks.h"
#include "cli/reading/variants/variant_tracer.h"

namespace {

namespace cli = illumtrace::cli;
using Clock = std::chrono::steady_clock;

constexpr double kWithin = 0.001;

struct BenchCase {
  const char* name;
  std::vector<cli::VariedRange> ranges;
  std::vector<int> gridSteps;  // values of each cell in the grid, ends included
};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every design of the grid, the first cell's values changing slowest.
std::vector<std::vector<double>> GridDesigns(const BenchCase& bench) {
  std::vector<std::vector<double>> designs{{}};
  for (size_t c = 0; c < bench.ranges.size(); ++c) {
    std::vector<std::vector<double>> longer;
    for (const std::vector<double>& design : designs) {
      for (int i = 0; i < bench.gridSteps[c]; ++i) {
        std::vector<double> next = design;
        const cli::VariedRange& range = bench.ranges[c];
        next.push_back(range.low + (range.high - range.low) * i / (bench.gridSteps[c] - 1));
        longer.push_back(std::move(next));
      }
    }
    designs = std::move(longer);
  }
  return designs;
}

// Whether the search's best so far lies within 0.1 % of the grid's best.
bool IsWithin(double value, double gridBest) {
  return std::isfinite(value) && value >= gridBest * (1 - kWithin);
}

bool RunCase(const BenchCase& bench, const std::string& sheet, const cli::SheetReading& reading,
             const cli::SearchGoal& goal, cli::VariantTracer& tracer, cli::SweepRanks& ranks) {
  const cli::DesignSpace space = cli::PlanDesignSpace(sheet, bench.ranges, *reading.model);
  const auto trace = [&tracer](const std::string& variant) { return tracer.Trace(variant); };

  const auto gridStart = Clock::now();
  cli::Evaluations grid(space, goal, trace, [](const cli::Evaluation&) {});
  const std::vector<std::vector<double>> designs = GridDesigns(bench);
  double gridBest = -1;
  for (const std::vector<double>& design : designs) {
    const cli::Score& score = grid.Evaluate(design).score;
    if (score.feasible && score.goal > gridBest)
      gridBest = score.goal;
  }
  const double gridSeconds = SecondsSince(gridStart);
  std::printf("%s: grid of %zu designs in %.1f s, best %.6f\n", bench.name, designs.size(),
              gridSeconds, gridBest);

  bool met = true;
  for (const cli::SearchMethod method : {cli::SearchMethod::kLocal, cli::SearchMethod::kGlobal}) {
    const cli::SearchPlan plan{method, static_cast<int>(designs.size() / 5)};
    const auto start = Clock::now();
    int traced = 0;
    double bestSoFar = -1;
    std::optional<int> reachedAfter;
    double reachedSeconds = 0;
    cli::Evaluations evaluations(space, goal, trace, [&](const cli::Evaluation& evaluation) {
      ++traced;
      if (evaluation.score.feasible && evaluation.score.goal > bestSoFar)
        bestSoFar = evaluation.score.goal;
      if (!reachedAfter && IsWithin(bestSoFar, gridBest)) {
        reachedAfter = traced;
        reachedSeconds = SecondsSince(start);
      }
    });
    const cli::SearchOutcome outcome = cli::RunSearch(space, goal, plan, ranks, evaluations);
    const double seconds = SecondsSince(start);
    const double best = outcome.best ? outcome.history[*outcome.best].score.goal : NAN;
    const char* name = method == cli::SearchMethod::kLocal ? "local" : "global";
    if (reachedAfter)
      std::printf("  %-6s within 0.1 %% after %3d evaluations (%5.1f %% of the grid's), %6.2f s;",
                  name, *reachedAfter, 100.0 * *reachedAfter / designs.size(), reachedSeconds);
    else
      std::printf("  %-6s never within 0.1 %%;                                         ", name);
    std::printf(" %3zu evaluations in %6.2f s, best %.6f = grid's %+.3f %%\n",
                outcome.history.size(), seconds, best, 100 * (best / gridBest - 1));
    met = met && reachedAfter && *reachedAfter <= static_cast<int>(designs.size() / 5);
  }
  return met;
}

}  // namespace

int main() {
  const std::string sheet = cli::ReadSheetBytes(ILLUMTRACE_EXAMPLE_SHEET);
  const cli::SheetReading reading = cli::ReadSheetFromBytes(sheet);
  const cli::SearchGoal goal = cli::ChooseSearchGoal(
      cli::Rectangle{24, 18, 0, 0}, "target.efficiency", false, {"target.nine_point.min_max>=0.8"});
  cli::SweepRanks ranks;
  cli::VariantTracer tracer(ranks.Threads());
  const BenchCase cases[] = {
      {"C23 from 15 to 35 mm", {cli::ParseVariedRange("C23=15:35")}, {201}},
      {"C23 from 15 to 35 mm, C27 from 100 to 130 mm",
       {cli::ParseVariedRange("C23=15:35"), cli::ParseVariedRange("C27=100:130")},
       {31, 31}},
  };
  bool met = true;
  for (const BenchCase& bench : cases)
    met = RunCase(bench, sheet, reading, goal, tracer, ranks) && met;
  std::printf("%s\n", met ? "Goal met: within 0.1 % of the grid's best with at most a fifth of its "
                            "evaluations."
                          : "Goal missed.");
  return met ? 0 : 1;
}
