// Tracing speed on the two benchmark sheets, on 1, 2, 4, ... threads up to the
// core count, or up to N with --threads N (beside Google Benchmark's own
// options, e.g. --benchmark_filter). Each benchmark times the tracing of every launch point on a
// model prepared as a run prepares it (sheet read, fan built) and reports:
//   steps/s   surface steps per second (one surface routine for one ray: traced
//             rays x passes x NSURF)
//   speedup   against the same sheet on one thread
//   target    the least speedup wanted: 0.8 x N on the lamp sheet, 0.7 x N on the
//             one-launch-point sheet
//   peak_MB   the process's peak resident memory so far
// A report that differs by a single byte from the first one traced for its sheet
// fails the benchmark. The program exits non-zero when a target is missed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench_sheets.h"
#include "fan/build_direction_fan.h"
#include "input/read_input_sheet.h"
#include "report/write_report.h"
#include "run/trace_launch_points.h"
#include "trace/launch_point.h"
#include "trace/ray_weight.h"

namespace {

using illumtrace::SimulationModel;

// Surface steps of the run whose sheet and fan the model holds: rays of
// non-negative weight, times the passes, times the surfaces. The weight depends on
// the azimuth and the fan entry only, not on the axial position.
double SurfaceSteps(SimulationModel m) {
  double tracedPerAxialPosition = 0;
  for (int k = 0; k < m.SRC_NPHI; ++k) {
    illumtrace::PlaceLaunchPoint(m, k);
    const auto radial = illumtrace::RadialDirection(m.RX[0], m.RY[0]);
    for (int n = 1; n <= m.FAN_N; ++n) {
      const auto direction = illumtrace::FanDirectionTransverse(m.FAN_U[n], m.FAN_V[n]);
      if (!illumtrace::IsDropped(illumtrace::RayWeight(direction, radial)))
        ++tracedPerAxialPosition;
    }
  }
  return tracedPerAxialPosition * m.SRC_NZ * m.NSET * m.NSURF;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// A benchmark sheet, its model as a run has it just before the first launch
// point, and what the one-thread run gives.
struct BenchSheet {
  std::string name;
  double targetEfficiency;
  std::unique_ptr<SimulationModel> prepared = std::make_unique<SimulationModel>();
  double steps = 0;
  std::string referenceReport;
  bool reportsDiffer = false;
  double oneThreadSeconds = 0;
  // Speedup and target by thread count. Google Benchmark calls a benchmark again
  // with more iterations until it runs long enough; the last call, the one it
  // reports, overwrites the earlier ones.
  std::map<unsigned, std::pair<double, double>> speedups;
};

// The report of a traced model, as the run writes it.
std::string ReportOf(SimulationModel& m) {
  return illumtrace::ComposeReport(m);
}

void TraceSheet(benchmark::State& state, BenchSheet* sheet, unsigned threads) {
  const auto m = std::make_unique<SimulationModel>();
  // The threads are started before the timing, as a server has them from its
  // first run on.
  illumtrace::TracerTeam team(threads);
  team.Enlist(threads);
  double seconds = 0;
  for (auto _ : state) {
    *m = *sheet->prepared;
    const auto start = std::chrono::steady_clock::now();
    illumtrace::TraceLaunchPoints(*m, team, {});
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    seconds += elapsed.count();
  }
  const std::string report = ReportOf(*m);
  if (sheet->referenceReport.empty())
    sheet->referenceReport = report;
  if (report != sheet->referenceReport) {
    sheet->reportsDiffer = true;
    state.SkipWithError("the report differs from the one-thread report");
    return;
  }

  const double perRun = seconds / static_cast<double>(state.iterations());
  if (threads == 1)
    sheet->oneThreadSeconds = perRun;
  state.counters["steps/s"] = sheet->steps / perRun;
  state.counters["peak_MB"] = PeakMegabytes();
  if (sheet->oneThreadSeconds == 0)
    return;  // the one-thread benchmark was filtered out
  const double speedup = sheet->oneThreadSeconds / perRun;
  const double target = threads == 1 ? 1 : sheet->targetEfficiency * threads;
  sheet->speedups[threads] = {speedup, target};
  state.counters["speedup"] = speedup;
  state.counters["target"] = target;
}

std::vector<unsigned> ThreadCounts(unsigned cores) {
  std::vector<unsigned> counts;
  for (unsigned n = 1; n < cores; n *= 2) counts.push_back(n);
  counts.push_back(cores);
  return counts;
}

// The largest thread count of the run: --threads N or --threads=N, else every
// hardware thread. Nothing when the command line is wrong.
std::optional<unsigned> LargestThreadCount(int argc, char** argv) {
  unsigned largest = std::max(1u, std::thread::hardware_concurrency());
  for (int index = 1; index < argc; ++index) {
    std::string_view word = argv[index];
    std::string value;
    if (word == "--threads" && index + 1 < argc)
      value = argv[++index];
    else if (word.starts_with("--threads="))
      value = word.substr(std::string_view("--threads=").size());
    else
      return std::nullopt;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, largest);
    if (error != std::errc() || stop != end || largest < 1)
      return std::nullopt;
  }
  return largest;
}

void PrepareSheet(BenchSheet& sheet, const std::string& text, const std::filesystem::path& folder) {
  const auto path = folder / (sheet.name + ".IN_FM.txt");
  illumtrace::WriteSheet(path, text);
  SimulationModel& m = *sheet.prepared;
  m.PI_VALUE = illumtrace::kPiValue;
  illumtrace::ReadInputSheet(m, path.c_str());
  illumtrace::BuildDirectionFan(m);
  sheet.steps = SurfaceSteps(m);
  std::printf("%s: %d launch points, %d passes, %d fan entries, %d surfaces, %.0f surface steps\n",
              sheet.name.c_str(), m.SRC_NZ * m.SRC_NPHI, m.NSET, m.FAN_N, m.NSURF, sheet.steps);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::optional<unsigned> largest = LargestThreadCount(argc, argv);
  if (!largest) {
    std::fprintf(stderr, "usage: illumtrace-bench [--threads N] [--benchmark_...]\n");
    return 64;
  }
  const auto folder = std::filesystem::temp_directory_path() /
                      ("illumtrace-bench-" + std::to_string(static_cast<long>(getpid())));
  std::filesystem::create_directories(folder);

  BenchSheet sheets[2];
  sheets[0].name = "reflector-lamp";
  sheets[0].targetEfficiency = 0.8;
  PrepareSheet(sheets[0], illumtrace::ReflectorLampSheet(), folder);
  sheets[1].name = "one-launch-point";
  sheets[1].targetEfficiency = 0.7;
  PrepareSheet(sheets[1], illumtrace::FullFanSheet(), folder);

  // Thread counts in rising order: each sheet's one-thread run comes first and
  // sets the time that the speedups are measured against.
  for (BenchSheet& sheet : sheets) {
    for (const unsigned threads : ThreadCounts(*largest)) {
      const std::string name = "Tracing/" + sheet.name + "/threads:" + std::to_string(threads);
      benchmark::RegisterBenchmark(name.c_str(), TraceSheet, &sheet, threads)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->MinTime(2);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::filesystem::remove_all(folder);
  bool allTargetsMet = true;
  for (const BenchSheet& sheet : sheets) {
    allTargetsMet = allTargetsMet && !sheet.reportsDiffer;
    for (const auto& [threads, result] : sheet.speedups)
      allTargetsMet = allTargetsMet && result.first >= result.second;
  }
  std::printf("%s\n", allTargetsMet ? "all targets met" : "some targets missed");
  return allTargetsMet ? 0 : 1;
}
