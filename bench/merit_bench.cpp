// What the figures of merit cost `trace`: the example sheet traced on every
// core, against every figure of merit of its report on a 24 x 18 mm target,
// with the lit field found, listed as text and written as JSON, as `trace
// --target 24x18` and `trace --json` do. Each round times both in turn, the
// figures many times over so that a round is long enough to time; the counters
// are medians over the rounds:
//   trace_s    one trace of the example
//   merit_s    the figures of its report, once
//   added      merit_s / trace_s: what the figures add (goal: under 1 %)
// And what the projection lens's cone costs `trace --cone f/2.4`: the same
// trace telling each added ray to the light inside the cone, with the cone's
// figures taken, against the trace alone, in turn in each round:
//   cone_s     the trace with the cone measured and its figures taken
//   added      cone_s / trace_s - 1: what the cone adds (goal: at most 5 %)
// The program exits non-zero when a goal is missed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "cli/presenting/reports/report_json.h"
#include "cli/presenting/reports/report_presentation.h"
#include "cli/reading/merit/cone.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"
#include "run/run_simulation.h"

namespace {

using illumtrace::bench::Median;
using illumtrace::bench::SecondsOf;

namespace fs = std::filesystem;
using illumtrace::SimulationModel;
using illumtrace::bench::Median;
using illumtrace::bench::SecondsOf;
namespace cli = illumtrace::cli;

constexpr double kAddedGoal = 0.01;
constexpr double kConeGoal = 0.05;
constexpr int kFiguresPerRound = 50;

struct MeritBench {
  fs::path report;
  double added = 0;
  double coneAdded = 0;
};

void BenchMerit(benchmark::State& state, MeritBench* bench) {
  const auto m = std::make_unique<SimulationModel>();
  illumtrace::TracerTeam team(illumtrace::TracingThreads(0));
  illumtrace::RunOptions options;
  options.team = &team;
  const auto report = std::make_unique<cli::ResultReport>();
  const cli::Rectangle target{24, 18, 0, 0};
  size_t written = 0;
  std::vector<double> traces;
  std::vector<double> figures;
  std::vector<double> added;
  for (auto _ : state) {
    const double trace = SecondsOf([&] {
      illumtrace::RunSimulation(*m, ILLUMTRACE_EXAMPLE_SHEET, bench->report.c_str(), options);
    });
    cli::ReadReportFile(bench->report.string(), *report);
    const double merit =
        SecondsOf([&] {
          for (int round = 0; round < kFiguresPerRound; ++round) {
            const cli::ReportFigures all = cli::FiguresOfReport(*report, target);
            std::ostringstream text;
            cli::WriteFiguresOfMerit(text, *report, all);
            written += text.str().size() + cli::ReportJson("OUT_M.XLS", *report, all, {}).size();
          }
        }) /
        kFiguresPerRound;
    traces.push_back(trace);
    figures.push_back(merit);
    added.push_back(merit / trace);
  }
  benchmark::DoNotOptimize(written);
  state.counters["trace_s"] = Median(traces);
  state.counters["merit_s"] = Median(figures);
  bench->added = Median(added);
  state.counters["added"] = bench->added;
}

void BenchCone(benchmark::State& state, MeritBench* bench) {
  const auto m = std::make_unique<SimulationModel>();
  illumtrace::TracerTeam team(illumtrace::TracingThreads(0));
  illumtrace::RunOptions plain;
  plain.team = &team;
  const cli::Cone cone = cli::ParseConeFNumber("f/2.4");
  const cli::Rectangle target{24, 18, 0, 0};
  const auto report = std::make_unique<cli::ResultReport>();
  double figures = 0;
  std::vector<double> traces;
  std::vector<double> cones;
  std::vector<double> added;
  for (auto _ : state) {
    const double trace = SecondsOf([&] {
      illumtrace::RunSimulation(*m, ILLUMTRACE_EXAMPLE_SHEET, bench->report.c_str(), plain);
    });
    const double inCone = SecondsOf([&] {
      auto light = std::make_unique<cli::ConeLight>(cone, *m);
      illumtrace::RunOptions options = plain;
      options.onRayAdded = [&light](const illumtrace::RayOutcome& ray) { light->Add(ray); };
      illumtrace::RunSimulation(*m, ILLUMTRACE_EXAMPLE_SHEET, bench->report.c_str(), options);
      cli::ReadReportFile(bench->report.string(), *report);
      cli::TracedMeasures measures;
      measures.cone = light.get();
      figures += cli::FiguresOfReport(*report, target, measures).coneLightOnTarget;
    });
    traces.push_back(trace);
    cones.push_back(inCone);
    added.push_back(inCone / trace - 1);
  }
  benchmark::DoNotOptimize(figures);
  state.counters["trace_s"] = Median(traces);
  state.counters["cone_s"] = Median(cones);
  bench->coneAdded = Median(added);
  state.counters["added"] = bench->coneAdded;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MeritBench bench;
  const fs::path folder = fs::temp_directory_path() /
                          ("illumtrace-merit-bench-" + std::to_string(static_cast<long>(getpid())));
  fs::create_directories(folder);
  bench.report = folder / "OUT_M.XLS";
  benchmark::RegisterBenchmark("Merit/example/target:24x18", BenchMerit, &bench)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(15);
  benchmark::RegisterBenchmark("Cone/example/f2.4/target:24x18", BenchCone, &bench)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(21);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(folder);

  const bool met = bench.added < kAddedGoal;
  std::printf("the figures of merit add %.3f %% to a trace of the example: %s\n", 100 * bench.added,
              met ? "target met" : "target missed");
  const bool coneMet = bench.coneAdded <= kConeGoal;
  std::printf("the cone's figures add %.2f %% to a trace of the example: %s\n",
              100 * bench.coneAdded, coneMet ? "target met" : "target missed");
  return met && coneMet ? 0 : 1;
}
