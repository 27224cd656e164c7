// The cost of `illumtrace converge --levels 3` on the example sheet and its
// 24 x 18 mm panel, as a multiple of one `illumtrace trace` of the sheet. Each
// round runs both, the order reversed every other round so that a drift in the
// machine's load falls on both alike. Counters, medians over the rounds:
//   trace_s     one trace, seconds
//   converge_s  the convergence study, seconds
//   cost        converge_s / trace_s: the study as a multiple of one trace
//   rays        the rays the study traces as a multiple of the sheet's: the
//               cost if tracing were all it did
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/reading/converge/convergence_plan.h"
#include "cli/reading/sheets/sheet_reading.h"

namespace {

namespace fs = std::filesystem;
namespace cli = illumtrace::cli;

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Run(const std::string& command) {
  // converge exits 2 on the example: its sampling error is above 1 %.
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 2))
    std::fprintf(stderr, "failed: %s\n", command.c_str());
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BenchConverge(benchmark::State& state, const fs::path* folder) {
  const std::string tool = std::string("'") + ILLUMTRACE_CLI + "' ";
  const std::string sheet = "'" + std::string(ILLUMTRACE_EXAMPLE_SHEET) + "'";
  const std::string trace =
      tool + "trace " + sheet + " --quiet -o '" + (*folder / "OUT_M.XLS").string() + "' >/dev/null";
  const std::string converge = tool + "converge " + sheet + " --target 24x18 --levels 3 --quiet >/dev/null";
  std::vector<double> traceSeconds;
  std::vector<double> convergeSeconds;
  std::vector<double> costs;
  int round = 0;
  for (auto _ : state) {
    double traced = 0;
    double converged = 0;
    if (round++ % 2 == 0) {
      traced = SecondsOf([&] { Run(trace); });
      converged = SecondsOf([&] { Run(converge); });
    } else {
      converged = SecondsOf([&] { Run(converge); });
      traced = SecondsOf([&] { Run(trace); });
    }
    traceSeconds.push_back(traced);
    convergeSeconds.push_back(converged);
    costs.push_back(converged / traced);
  }
  const cli::SheetReading reading = cli::ReadSheet(ILLUMTRACE_EXAMPLE_SHEET);
  const cli::ConvergencePlan plan =
      cli::PlanConvergence(cli::ReadSheetBytes(ILLUMTRACE_EXAMPLE_SHEET), *reading.model, 3);
  double rays = 0;
  for (const cli::ConvergenceVariant& variant : plan.variants) rays += variant.sampled.sampling.rays;
  state.counters["trace_s"] = Median(traceSeconds);
  state.counters["converge_s"] = Median(convergeSeconds);
  state.counters["cost"] = Median(costs);
  state.counters["rays"] = rays / plan.variants.front().sampled.sampling.rays;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const fs::path folder =
      fs::temp_directory_path() / ("illumtrace-converge-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  benchmark::RegisterBenchmark("Converge/example/levels:3", BenchConverge, &folder)
      ->UseRealTime()
      ->Unit(benchmark::kSecond)
      ->Iterations(5);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(folder);
  return 0;
}
