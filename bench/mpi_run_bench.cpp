// One run shared among MPI ranks on this machine against one process, on the
// heavy benchmark sheets (thousands of launch points, about 10 s each on 15
// cores), traced
//   one    by `illumtrace trace` in one process on every core
//   mpi2   by `mpirun -n 2 --bind-to none illumtrace trace`: two ranks, each on
//          its share of the cores
//   mpi3   the same on three ranks
// each round in turn, the order reversed every other round, so that the
// machine's load falls on all alike; the times count mpirun's start. Counters,
// medians over the rounds:
//   one_s, mpi2_s, mpi3_s        wall seconds
//   mpi2/one, mpi3/one           the time ratios (goal: mpi3/one at most 1.10)
//   cpu2/one, cpu3/one           the ratios of processor time, all ranks together
//   bytes/ray2, bytes/ray3       what the other ranks sent per ray they traced
// Then, in this process, the rank that adds: the rays per second that one thread
// adds from packed outcomes (add_Mrays/s, the fastest of ten, in the thread's
// processor time) against those that this machine traces on every core
// (trace_Mrays/s), on the lamp sheet of 48 launch points. Every
// report must be one process's, byte for byte. The program exits non-zero when
// a report differs or the goal is missed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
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
#include "run/range_adder.h"
#include "run/range_tracer.h"
#include "run/run_simulation.h"

namespace {

using illumtrace::bench::FileBytes;
using illumtrace::bench::Median;

namespace fs = std::filesystem;
using illumtrace::SimulationModel;

constexpr double kGoal = 1.10;
constexpr int kRounds = 3;

// Processor seconds of the children waited for so far, their children included.
double ChildrenSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Processor seconds of this thread: the adding's own, whatever else the machine
// runs.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec * 1e-9;
}

struct Way {
  std::string name;
  std::string prefix;  // before the command: mpirun and its options
};

struct MpiBench {
  fs::path folder;
  std::vector<Way> ways;
  bool reportsDiffer = false;
  std::map<std::string, double> ratios;  // mpi3/one of each sheet
};

// The bytes per traced ray that the trace says the other ranks sent.
double BytesPerRay(const std::string& output) {
  const std::string mark = "the others sent ";
  const size_t at = output.find(mark);
  return at == std::string::npos ? 0 : std::atof(output.c_str() + at + mark.size());
}

void BenchSheet(benchmark::State& state, MpiBench* bench, const std::string& sheet) {
  const fs::path& folder = bench->folder;
  std::map<std::string, std::vector<double>> seconds;
  std::map<std::string, std::vector<double>> cpu;
  std::map<std::string, double> bytesPerRay;
  int round = 0;
  for (auto _ : state) {
    for (size_t w = 0; w < bench->ways.size(); ++w) {
      const Way& way = bench->ways[round % 2 == 0 ? w : bench->ways.size() - 1 - w];
      const fs::path report = folder / (sheet + "." + way.name + ".XLS");
      const fs::path output = folder / (sheet + "." + way.name + ".out");
      const std::string command =
          way.prefix + "'" + ILLUMTRACE_CLI + "' trace '" + (folder / (sheet + ".txt")).string() +
          "' -o '" + report.string() + "' --quiet --color=never >'" + output.string() + "' 2>&1";
      const double cpuBefore = ChildrenSeconds();
      const auto start = std::chrono::steady_clock::now();
      if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "failed: %s\n", command.c_str());
      seconds[way.name].push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      cpu[way.name].push_back(ChildrenSeconds() - cpuBefore);
      bytesPerRay[way.name] = BytesPerRay(FileBytes(output));
      if (way.name != "one" && FileBytes(report) != FileBytes(folder / (sheet + ".one.XLS"))) {
        std::fprintf(stderr, "%s on %s: the report differs from one process's\n", way.name.c_str(),
                     sheet.c_str());
        bench->reportsDiffer = true;
      }
    }
    ++round;
  }
  const double one = Median(seconds["one"]);
  const double oneCpu = Median(cpu["one"]);
  state.counters["one_s"] = one;
  for (const Way& way : bench->ways) {
    if (way.name == "one")
      continue;
    const std::string ranks = way.name.substr(3);
    state.counters[way.name + "_s"] = Median(seconds[way.name]);
    state.counters[way.name + "/one"] = Median(seconds[way.name]) / one;
    state.counters["cpu" + ranks + "/one"] = Median(cpu[way.name]) / oneCpu;
    state.counters["bytes/ray" + ranks] = bytesPerRay[way.name];
  }
  bench->ratios[sheet] = Median(seconds["mpi3"]) / one;
}

// The adding rank's work, in this process: the lamp sheet traced on every core
// into packed ranges, then added on one thread.
void BenchAdding(benchmark::State& state, const fs::path* sheet) {
  auto m = std::make_unique<SimulationModel>();
  illumtrace::PrepareRun(*m, sheet->c_str());
  illumtrace::TracerTeam team(illumtrace::TracingThreads(0));
  const illumtrace::TracePlan plan = illumtrace::PlanTrace(*m, team.Size());
  constexpr int64_t kRangeBlocks = 64;
  std::vector<illumtrace::TracedRange> traced;
  const auto start = std::chrono::steady_clock::now();
  {
    illumtrace::RangeTracer tracer(*m, plan, team);
    for (int64_t first = 0; first < plan.blocks; first += kRangeBlocks)
      tracer.Give({first, std::min(kRangeBlocks, plan.blocks - first)});
    while (tracer.Pending() > 0) {
      tracer.AwaitTraced(std::chrono::milliseconds(1));
      while (auto range = tracer.TakeTraced()) traced.push_back(std::move(*range));
    }
  }
  const double traceSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double rays = 0;
  double bytes = 0;
  for (const auto& range : traced) {
    rays += static_cast<double>(range.tracedRays);
    bytes += static_cast<double>(range.outcomes.size());
  }
  std::vector<double> addSeconds;
  for (auto _ : state) {
    auto sum = std::make_unique<SimulationModel>(*m);
    illumtrace::RangeAdder adder(*sum, plan, {});
    for (const auto& range : traced) adder.Hold(range);
    const double added = ThreadSeconds();
    if (!adder.AddHeld() || !adder.Complete())
      state.SkipWithError("the packed ranges do not fit");
    addSeconds.push_back(ThreadSeconds() - added);
  }
  state.counters["trace_Mrays/s"] = rays / traceSeconds / 1e6;
  state.counters["add_Mrays/s"] =
      rays / *std::min_element(addSeconds.begin(), addSeconds.end()) / 1e6;
  state.counters["packed_bytes/ray"] = bytes / rays;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (std::system("command -v mpirun >/dev/null 2>&1") != 0) {
    std::printf("mpirun is not installed: nothing to compare\n");
    return 0;
  }
  MpiBench bench;
  bench.folder = fs::temp_directory_path() / ("illumtrace-mpi-bench-" + std::to_string(getpid()));
  fs::create_directories(bench.folder);
  const std::string mpirun = std::string("mpirun --oversubscribe --bind-to none ") +
                             (geteuid() == 0 ? "--allow-run-as-root " : "");
  bench.ways = {{"one", ""}, {"mpi2", mpirun + "-n 2 "}, {"mpi3", mpirun + "-n 3 "}};
  const std::pair<std::string, std::string> sheets[] = {
      {"heavy-lamp", illumtrace::HeavyReflectorLampSheet()},
      {"heavy-fan", illumtrace::HeavyFullFanSheet()},
  };
  for (const auto& [name, text] : sheets) {
    illumtrace::WriteSheet((bench.folder / (name + ".txt")).string(), text);
    benchmark::RegisterBenchmark(("TraceOnRanks/" + name).c_str(), BenchSheet, &bench, name)
        ->UseRealTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(kRounds);
  }
  const fs::path lamp = bench.folder / "lamp.txt";
  illumtrace::WriteSheet(lamp.string(), illumtrace::ReflectorLampSheet());
  benchmark::RegisterBenchmark("AddingRank/reflector-lamp", BenchAdding, &lamp)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(bench.folder);

  bool met = !bench.reportsDiffer;
  for (const auto& [sheet, ratio] : bench.ratios) met = met && ratio <= kGoal;
  std::printf("%s\n", met ? "all targets met" : "some targets missed");
  return met ? 0 : 1;
}
