// The cost of a sweep: 16 variants of the reflector lamp sheet (the aperture's
// radius from 20 mm to 40 mm), traced
//   trace      as 16 runs of `illumtrace trace`, one process per variant
//   sweep      as one `illumtrace sweep` of the 16
//   mpi2       as `mpirun -n 2 illumtrace sweep` on this machine (when mpirun is
//              installed): two ranks sharing the cores
//   library    as 16 calls of RunSimulation on one kept thread team, the floor
// each round in turn, side by side, so that the machine's load falls on all
// alike. Counters, medians over the rounds, in seconds per variant and as ratios:
//   overhead   sweep / trace - 1: what the sweep adds to a trace (goal: at most 5 %)
//   mpi2/sweep the two-rank run against the one-process sweep
// Every variant's report must be the same from all four, byte for byte. The
// program exits non-zero when a report differs or the overhead passes 5 %.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_sheets.h"
#include "bench_timing.h"
#include "cli/reading/sheets/cell_names.h"
#include "cli/reading/sweep/sweep_plan.h"
#include "input/cell_map.h"
#include "input/read_input_sheet.h"
#include "run/run_simulation.h"

namespace {

using illumtrace::bench::FileBytes;
using illumtrace::bench::Median;
using illumtrace::bench::SecondsOf;

namespace fs = std::filesystem;
using illumtrace::SimulationModel;
using illumtrace::bench::FileBytes;
using illumtrace::bench::Median;
using illumtrace::bench::SecondsOf;

constexpr int kVariants = 16;
constexpr int kApertureSurface = 13;
constexpr double kOverheadGoal = 0.05;

void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0)
    std::fprintf(stderr, "failed: %s\n", command.c_str());
}

struct SweepBench {
  fs::path folder;
  std::string cell;  // the aperture's PAR1
  std::string mpirun;
  std::vector<std::string> variantSheets;
  bool reportsDiffer = false;
  double overhead = 0;

  // Every round sweeps into the same folder: --force removes the files of the
  // round before.
  std::string Sweep(const std::string& output) const {
    return std::string("'") + ILLUMTRACE_CLI + "' sweep '" + (folder / "sheet.txt").string() +
           "' --cell " + cell + "=20:40:" + std::to_string(kVariants) + " -o '" +
           (folder / output).string() + "' --force >/dev/null";
  }

  void Compare(const std::string& name, int variant, const std::string& report) {
    if (report != FileBytes(folder / "trace" / (std::to_string(variant) + ".XLS"))) {
      std::fprintf(stderr, "%s: the report of variant %d differs\n", name.c_str(), variant + 1);
      reportsDiffer = true;
    }
  }

  std::string SweptReport(const std::string& output, int variant) const {
    char stem[32];
    std::snprintf(stem, sizeof stem, "variant-%02d.OUT_M.XLS", variant + 1);
    return FileBytes(folder / output / stem);
  }
};

void BenchSweep(benchmark::State& state, SweepBench* bench) {
  const fs::path& folder = bench->folder;
  // Each round times the four ways in turn, the order reversed every other
  // round so that a drift in the machine's load falls on all of them alike;
  // the counters are the medians over the rounds, per variant.
  const std::vector<std::pair<std::string, std::function<void()>>> ways = {
      {"trace",
       [&] {
         for (int v = 0; v < kVariants; ++v) {
           const fs::path variant = folder / "trace" / std::to_string(v);
           Run(std::string("'") + ILLUMTRACE_CLI + "' trace '" + variant.string() + ".txt' -o '" +
               variant.string() + ".XLS' >/dev/null");
         }
       }},
      {"sweep", [&] { Run(bench->Sweep("sweep")); }},
      {"mpi2",
       [&] {
         if (!bench->mpirun.empty())
           Run(bench->mpirun + bench->Sweep("mpi2"));
       }},
      {"library",
       [&] {
         const auto m = std::make_unique<SimulationModel>();
         illumtrace::TracerTeam team(illumtrace::TracingThreads(0));
         illumtrace::RunOptions options;
         options.team = &team;
         for (int v = 0; v < kVariants; ++v) {
           const fs::path variant = folder / "trace" / std::to_string(v);
           illumtrace::RunSimulation(*m, (variant.string() + ".txt").c_str(),
                                     (variant.string() + ".library.XLS").c_str(), options);
         }
       }},
  };
  std::map<std::string, std::vector<double>> seconds;
  std::vector<double> overheads;
  std::vector<double> mpiRatios;
  int round = 0;
  for (auto _ : state) {
    std::map<std::string, double> times;
    for (size_t w = 0; w < ways.size(); ++w) {
      const auto& [name, work] = ways[round % 2 == 0 ? w : ways.size() - 1 - w];
      times[name] = SecondsOf(work) / kVariants;
      seconds[name].push_back(times[name]);
    }
    overheads.push_back(times["sweep"] / times["trace"] - 1);
    mpiRatios.push_back(times["mpi2"] / times["sweep"]);
    ++round;
    for (int v = 0; v < kVariants; ++v) {
      bench->Compare("sweep", v, bench->SweptReport("sweep", v));
      if (!bench->mpirun.empty())
        bench->Compare("mpi2", v, bench->SweptReport("mpi2", v));
      bench->Compare("library", v,
                     FileBytes(folder / "trace" / (std::to_string(v) + ".library.XLS")));
    }
  }
  state.counters["trace_s"] = Median(seconds["trace"]);
  state.counters["sweep_s"] = Median(seconds["sweep"]);
  state.counters["library_s"] = Median(seconds["library"]);
  bench->overhead = Median(overheads);
  state.counters["overhead"] = bench->overhead;
  if (!bench->mpirun.empty()) {
    state.counters["mpi2_s"] = Median(seconds["mpi2"]);
    state.counters["mpi2/sweep"] = Median(mpiRatios);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SweepBench bench;
  bench.folder = fs::temp_directory_path() /
                 ("illumtrace-sweep-bench-" + std::to_string(static_cast<long>(getpid())));
  fs::create_directories(bench.folder / "trace");
  const std::string sheet = illumtrace::ReflectorLampSheet();
  illumtrace::WriteSheet((bench.folder / "sheet.txt").string(), sheet);
  bench.cell = illumtrace::cli::CellName(illumtrace::kSourceRow + kApertureSurface,
                                         illumtrace::FindSurfaceColumn("PAR1")->column);

  // The variants' sheets as the sweep writes them, for the traces one by one.
  const auto m = std::make_unique<SimulationModel>();
  illumtrace::ReadInputSheet(*m, (bench.folder / "sheet.txt").c_str());
  const illumtrace::cli::SweepPlan plan = illumtrace::cli::PlanSweep(
      sheet, illumtrace::cli::ParseCellRanges({bench.cell + "=20:40:" + std::to_string(kVariants)}),
      *m);
  for (int v = 0; v < kVariants; ++v)
    illumtrace::WriteSheet((bench.folder / "trace" / (std::to_string(v) + ".txt")).string(),
                           plan.VariantSheet(v));
  if (std::system("command -v mpirun >/dev/null 2>&1") == 0)
    bench.mpirun = std::string("mpirun -n 2 --oversubscribe --bind-to none ") +
                   (geteuid() == 0 ? "--allow-run-as-root " : "");
  else
    std::printf("mpirun is not installed: no two-rank run\n");
  std::printf("%d variants of the reflector lamp sheet, %s from 20 to 40 mm\n", kVariants,
              bench.cell.c_str());

  benchmark::RegisterBenchmark("Sweep/reflector-lamp/variants:16", BenchSweep, &bench)
      ->UseRealTime()
      ->Unit(benchmark::kSecond)
      ->Iterations(5);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(bench.folder);

  const bool met = !bench.reportsDiffer && bench.overhead <= kOverheadGoal;
  std::printf("%s\n", met ? "all targets met" : "some targets missed");
  return met ? 0 : 1;
}
