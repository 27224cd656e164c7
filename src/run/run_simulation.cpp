#include "run/run_simulation.h"

#include <cstdio>
#include <thread>

#include "fan/build_direction_fan.h"
#include "run/trace_launch_points.h"

namespace illumtrace {

namespace {

void ClearAccumulators(SimulationModel& m) {
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      m.IXY[a][b] = 0;
      m.IUV[a][b] = 0;
      m.IUV_P[a][b] = 0;
    }
  }
  m.RAY_TOTAL = 0;
}

}  // namespace

unsigned TracingThreads(unsigned requested) {
  if (requested > 0)
    return requested;
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? hardware : 1;
}

void RunSimulation(SimulationModel& m, const char* sheetPath, const char* reportPath,
                   const RunOptions& options) {
  m.PI_VALUE = kPiValue;
  ReadInputSheet(m, sheetPath);
  BuildDirectionFan(m);
  ClearAccumulators(m);
  // The report exists, empty, from before the first ray until it is written.
  std::FILE* report = std::fopen(reportPath, "wb");
  if (options.team != nullptr)
    TraceLaunchPoints(m, *options.team, options.onLaunchPointDone);
  else
    TraceLaunchPoints(m, TracingThreads(options.threads), options.onLaunchPointDone);
  WriteReport(m, report);
}

}  // namespace illumtrace
