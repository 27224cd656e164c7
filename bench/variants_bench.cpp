// What a variant costs, and what the threads give, side by side in one process:
//
//   Variants/CELL  11 variants of the example sheet with CELL swept, per variant:
//                  traced as a sweep traces them, in turn and overlapped, on
//                  from the rays kept once on the last surface that they all
//                  trace alike (the keeping included), against full traces of
//                  the same variant sheets one by one,
//                  on one team of every hardware thread. Counters:
//                    shared_s, full_s  seconds per variant
//                    ratio             shared_s / full_s; goal: at most 0.3 for
//                                      C27 (condenser to target), 0.6 for B26
//                                      (condenser front curvature); C23 (array
//                                      gap) is shown
//   Threads/SHEET  the run on every hardware thread against one, and the
//                  hardware's ceiling: as many copies traced at once, one thread
//                  each, against one copy alone. Counters:
//                    speedup   one-thread time / all-thread time
//                    ceiling   copies x one-copy time / copies-at-once time
//                    share     speedup / ceiling; goal: at least 0.95 on the
//                              medium sheet (the reflector lamp from 48 launch
//                              points); shown for the heavy one (from 6000),
//                              whose one-thread times are taken on 2 of its 60
//                              axial positions, in rays per second
//
// Each round times the ways in turn, the order reversed every other round, and
// the counters are medians over the rounds. Every variant's report must be the
// same both ways, byte for byte, and every run's the same as the one-thread
// run's. The program exits non-zero when a report differs or a goal is missed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_sheets.h"
#include "bench_timing.h"
#include "cli/reading/sweep/sweep_plan.h"
#include "cli/reading/variants/variant_tracer.h"
#include "input/read_input_sheet.h"
#include "report/write_report.h"
#include "run/run_simulation.h"
#include "run/trace_launch_points.h"

namespace {

namespace fs = std::filesystem;
using illumtrace::SimulationModel;
using illumtrace::bench::FileBytes;
using illumtrace::bench::Median;
using illumtrace::bench::SecondsOf;

constexpr int kVariants = 11;
constexpr double kMediumShareGoal = 0.95;

bool failed = false;

// Runs the ways of one round in turn, reversed every other round, and keeps
// each way's time.
void TimeRound(int round, const std::vector<std::pair<std::string, std::function<void()>>>& ways,
               std::map<std::string, std::vector<double>>& seconds) {
  for (size_t w = 0; w < ways.size(); ++w) {
    const auto& [name, work] = ways[round % 2 == 0 ? w : ways.size() - 1 - w];
    seconds[name].push_back(SecondsOf(work));
  }
}

struct VariantSweep {
  std::string cell;
  std::string range;
  double goal;  // 0: shown only
  std::vector<std::string> sheets;
};

void BenchVariants(benchmark::State& state, VariantSweep* sweep) {
  illumtrace::cli::VariantTracer shared(0);
  illumtrace::cli::VariantTracer full(0);
  std::vector<std::optional<std::string>> sharedReports(kVariants);
  std::vector<std::optional<std::string>> fullReports(kVariants);
  std::string note;
  const std::vector<std::pair<std::string, std::function<void()>>> ways = {
      {"shared",
       [&] {
         note = shared.ShareRaysOf(sweep->sheets);
         shared.TraceInTurn(sweep->sheets, [&](size_t v, const std::string& report) {
           sharedReports[v] = report;
           return true;
         });
       }},
      {"full",
       [&] {
         for (int v = 0; v < kVariants; ++v) fullReports[v] = full.Trace(sweep->sheets[v]);
       }},
  };
  std::map<std::string, std::vector<double>> seconds;
  int round = 0;
  for (auto _ : state) {
    TimeRound(round++, ways, seconds);
    if (sharedReports != fullReports) {
      failed = true;
      state.SkipWithError("a variant's report differs from its full trace's");
      return;
    }
  }
  std::vector<double> ratios;
  for (size_t r = 0; r < seconds["shared"].size(); ++r)
    ratios.push_back(seconds["shared"][r] / seconds["full"][r]);
  const double ratio = Median(ratios);
  state.counters["shared_s"] = Median(seconds["shared"]) / kVariants;
  state.counters["full_s"] = Median(seconds["full"]) / kVariants;
  state.counters["ratio"] = ratio;
  state.SetLabel(note);
  if (sweep->goal > 0 && ratio > sweep->goal) {
    std::printf("%s: %.3f x a full trace, above the goal of %.2f\n", sweep->cell.c_str(), ratio,
                sweep->goal);
    failed = true;
  }
}

struct ThreadSheet {
  std::string name;
  double goal;  // 0: shown only
  std::unique_ptr<SimulationModel> prepared = std::make_unique<SimulationModel>();
  // The sheet whose one-thread times are taken: the sheet itself, or a slice
  // of its launch points; its rays per launch point are alike.
  std::unique_ptr<SimulationModel> slice = std::make_unique<SimulationModel>();
  double sliceShare = 1;  // the slice's launch points / the sheet's
};

std::unique_ptr<SimulationModel> Prepared(const std::string& text, const fs::path& path) {
  illumtrace::WriteSheet(path.string(), text);
  auto m = std::make_unique<SimulationModel>();
  illumtrace::PrepareRun(*m, path.c_str());
  return m;
}

void BenchThreads(benchmark::State& state, ThreadSheet* sheet) {
  const unsigned cores = illumtrace::TracingThreads(0);
  illumtrace::TracerTeam team(cores);
  team.Enlist(cores);
  illumtrace::TracerTeam alone(1);
  std::vector<std::unique_ptr<SimulationModel>> copies;
  for (unsigned c = 0; c < cores; ++c)
    copies.push_back(std::make_unique<SimulationModel>(*sheet->slice));
  auto all = std::make_unique<SimulationModel>(*sheet->prepared);
  std::string oneThreadReport;
  std::string allThreadReport;
  const std::vector<std::pair<std::string, std::function<void()>>> ways = {
      {"one",
       [&] {
         *copies[0] = *sheet->slice;
         illumtrace::TraceLaunchPoints(*copies[0], alone, {});
         oneThreadReport = illumtrace::ComposeReport(*copies[0]);
       }},
      {"copies",
       [&] {
         std::vector<std::thread> threads;
         for (unsigned c = 0; c < cores; ++c) {
           threads.emplace_back([&, c] {
             *copies[c] = *sheet->slice;
             illumtrace::TraceLaunchPoints(*copies[c], 1u, {});
           });
         }
         for (std::thread& thread : threads) thread.join();
       }},
      {"all",
       [&] {
         *all = *sheet->prepared;
         illumtrace::TraceLaunchPoints(*all, team, {});
         allThreadReport = illumtrace::ComposeReport(*all);
       }},
  };
  std::map<std::string, std::vector<double>> seconds;
  int round = 0;
  std::string firstReport;
  for (auto _ : state) {
    TimeRound(round++, ways, seconds);
    if (sheet->sliceShare == 1 && allThreadReport != oneThreadReport) {
      failed = true;
      state.SkipWithError("the run on every thread differs from the one-thread run");
      return;
    }
    if (firstReport.empty())
      firstReport = allThreadReport;
    if (allThreadReport != firstReport) {
      failed = true;
      state.SkipWithError("the run on every thread differs from one round to the next");
      return;
    }
  }
  std::vector<double> speedups;
  std::vector<double> ceilings;
  std::vector<double> shares;
  for (size_t r = 0; r < seconds["one"].size(); ++r) {
    const double one = seconds["one"][r] / sheet->sliceShare;
    const double speedup = one / seconds["all"][r];
    const double ceiling = cores * seconds["one"][r] / seconds["copies"][r];
    speedups.push_back(speedup);
    ceilings.push_back(ceiling);
    shares.push_back(speedup / ceiling);
  }
  const double share = Median(shares);
  state.counters["threads"] = cores;
  state.counters["speedup"] = Median(speedups);
  state.counters["ceiling"] = Median(ceilings);
  state.counters["share"] = share;
  if (sheet->goal > 0 && share < sheet->goal) {
    std::printf("%s: %.3f of the ceiling, below the goal of %.2f\n", sheet->name.c_str(), share,
                sheet->goal);
    failed = true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const fs::path folder = fs::temp_directory_path() / ("illumtrace-variants-bench-" +
                                                       std::to_string(static_cast<long>(getpid())));
  fs::create_directories(folder);

  const std::string example = FileBytes(ILLUMTRACE_EXAMPLE_SHEET);
  const auto exampleModel = std::make_unique<SimulationModel>();
  illumtrace::ReadInputSheet(*exampleModel, ILLUMTRACE_EXAMPLE_SHEET);
  std::vector<VariantSweep> sweeps{
      {"C27", "100:125", 0.3, {}},
      {"B26", "0.0075:0.0095", 0.6, {}},
      {"C23", "20:30", 0, {}},
  };
  for (VariantSweep& sweep : sweeps) {
    const illumtrace::cli::SweepPlan plan = illumtrace::cli::PlanSweep(
        example,
        illumtrace::cli::ParseCellRanges(
            {sweep.cell + "=" + sweep.range + ":" + std::to_string(kVariants)}),
        *exampleModel);
    sweep.sheets = illumtrace::cli::VariantSheets(plan);
    benchmark::RegisterBenchmark(("Variants/example/" + sweep.cell).c_str(), BenchVariants, &sweep)
        ->UseRealTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(5);
  }

  ThreadSheet medium{"medium", kMediumShareGoal};
  medium.prepared = Prepared(illumtrace::ReflectorLampSheet(), folder / "medium.txt");
  medium.slice = std::make_unique<SimulationModel>(*medium.prepared);
  ThreadSheet heavy{"heavy", 0};
  heavy.prepared = Prepared(illumtrace::HeavyReflectorLampSheet(), folder / "heavy.txt");
  heavy.slice = Prepared(illumtrace::ReflectorLampSheet(100, 2), folder / "heavy-slice.txt");
  heavy.sliceShare = 2.0 / 60;
  for (ThreadSheet* sheet : {&medium, &heavy}) {
    benchmark::RegisterBenchmark(("Threads/" + sheet->name).c_str(), BenchThreads, sheet)
        ->UseRealTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(sheet == &medium ? 9 : 3);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(folder);
  std::printf("%s\n", failed ? "some goals missed" : "all goals met");
  return failed ? 1 : 0;
}
