// The cost of a tolerance analysis's trial against one trace of its sheet, on
// the example sheet with its tolerance file: 8 Monte-Carlo trials
//   trace   each trial's sheet traced by the variant tracer, its report's bytes
//   trial   each trial as the analysis makes it: its deviations drawn, its
//           sheet built, traced and its figures taken from the report
// in turn, side by side on one tracer, the order reversed every other round
// so that the machine's load falls on both alike. Counters, medians over the
// rounds: seconds per trial and the ratio trial / trace (goal: at most 1.1).
// The program exits non-zero when the ratio passes 1.1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/reading/tolerance/tolerance_list.h"
#include "cli/reading/tolerance/tolerance_study.h"
#include "cli/reading/variants/variant_tracer.h"

namespace {

using illumtrace::bench::FileBytes;
using illumtrace::bench::Median;
using illumtrace::bench::SecondsOf;

using namespace illumtrace::cli;

constexpr int kTrials = 8;
constexpr double kRatioGoal = 1.1;

struct ToleranceBench {
  ToleranceStudy study;
  std::vector<std::string> sheets;  // the trials' sheets
  double ratio = 0;
};

void BenchTrials(benchmark::State& state, ToleranceBench* bench) {
  VariantTracer tracer(0);
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"trace",
       [&] {
         for (const std::string& sheet : bench->sheets)
           benchmark::DoNotOptimize(tracer.Trace(sheet));
       }},
      {"trial",
       [&] {
         for (int trial = 0; trial < kTrials; ++trial)
           benchmark::DoNotOptimize(TraceTrial(bench->study, tracer, trial));
       }},
  };
  std::vector<double> traces, trials, ratios;
  int round = 0;
  for (auto _ : state) {
    double seconds[2] = {0, 0};
    for (size_t w = 0; w < ways.size(); ++w) {
      const size_t way = round % 2 == 0 ? w : ways.size() - 1 - w;
      seconds[way] = SecondsOf(ways[way].second) / kTrials;
    }
    traces.push_back(seconds[0]);
    trials.push_back(seconds[1]);
    ratios.push_back(seconds[1] / seconds[0]);
    ++round;
  }
  state.counters["trace_s"] = Median(traces);
  state.counters["trial_s"] = Median(trials);
  bench->ratio = Median(ratios);
  state.counters["trial/trace"] = bench->ratio;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ToleranceBench bench;
  const std::string sheet = FileBytes(ILLUMTRACE_EXAMPLE_SHEET);
  const SheetReading reading = ReadSheetFromBytes(sheet);
  bench.study.sheet = sheet;
  bench.study.tolerances = PlanToleranceSpace(
      sheet, ParseToleranceFile(FileBytes(ILLUMTRACE_EXAMPLE_TOLERANCES), "tolerances"),
      *reading.model);
  bench.study.goal =
      ChooseSearchGoal(ParseTarget("24x18"), "target.efficiency", false,
                       {"target.efficiency>=0.62", "target.nine_point.min_max>=0.8"});
  bench.study.trials = kTrials;
  for (int trial = 0; trial < kTrials; ++trial)
    bench.sheets.push_back(bench.study.tolerances.BuildSheet(bench.study.TrialDeviations(trial)));
  std::printf("%d trials of the example sheet with its %zu tolerances\n", kTrials,
              bench.study.tolerances.tolerances.size());

  benchmark::RegisterBenchmark("Tolerance/example/trials:8", BenchTrials, &bench)
      ->UseRealTime()
      ->Unit(benchmark::kSecond)
      ->Iterations(5);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const bool met = bench.ratio <= kRatioGoal;
  std::printf("%s\n", met ? "all targets met" : "some targets missed");
  return met ? 0 : 1;
}
