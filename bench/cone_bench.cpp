// What the projection lens's cone costs `trace --cone`: the example sheet
// traced on every core as the server traces it, against the same trace telling
// each added ray to the light inside an f/2.4 cone, with the cone's figures
// taken on a 24 x 18 mm target. Each round traces both, in turn; the counters
// are medians over the rounds:
//   trace_s   one trace of the example, as the server runs it
//   cone_s    the same with the cone measured and its figures taken
//   added     cone_s / trace_s - 1: what the cone adds (goal: at most 5 %)
// The program exits non-zero when the goal is missed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/reading/merit/cone.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"
#include "run/run_simulation.h"

namespace {

namespace fs = std::filesystem;
using illumtrace::SimulationModel;
namespace cli = illumtrace::cli;

constexpr double kAddedGoal = 0.05;

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct ConeBench {
  fs::path report;
  double added = 0;
};

void BenchCone(benchmark::State& state, ConeBench* bench) {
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
  bench->added = Median(added);
  state.counters["added"] = bench->added;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ConeBench bench;
  const fs::path folder = fs::temp_directory_path() /
                          ("illumtrace-cone-bench-" + std::to_string(static_cast<long>(getpid())));
  fs::create_directories(folder);
  bench.report = folder / "OUT_M.XLS";
  benchmark::RegisterBenchmark("Cone/example/f2.4/target:24x18", BenchCone, &bench)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(21);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(folder);

  const bool met = bench.added <= kAddedGoal;
  std::printf("the cone's figures add %.2f %% to a trace of the example: %s\n", 100 * bench.added,
              met ? "target met" : "target missed");
  return met ? 0 : 1;
}
