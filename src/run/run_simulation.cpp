/*
 * Takes one run from the input sheet to the finished report and returns how it ended. The model is
 * prepared before the old report is emptied, and the chosen tracer then adds to accumulators that
 * were just cleared. Only a trace that ran to its end reaches ReplaceReport; a stop during tracing
 * or an exception leaves the report empty.
 */
#include "run/run_simulation.h"

#include <cerrno>
#include <exception>
#include <thread>

#include "fan/build_direction_fan.h"
#include "report/replace_report.h"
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

void PrepareRun(SimulationModel& m, const char* sheetPath) {
  m.PI_VALUE = kPiValue;
  ReadInputSheet(m, sheetPath);
  BuildDirectionFan(m);
  ClearAccumulators(m);
}

unsigned TracingThreads(unsigned requested) {
  if (requested > 0)
    return requested;
  // The standard library returns 0 when it cannot tell the count; one thread then traces.
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? hardware : 1;
}

RunStatus RunSimulation(SimulationModel& m, const char* sheetPath, const char* reportPath,
                        const RunOptions& options) {
  // Checked before the report is emptied, so a run stopped here leaves the earlier report as it
  // was.
  if (options.stop != nullptr && *options.stop)
    return RunStatus::kStopped;
  try {
    PrepareRun(m, sheetPath);
    // The report exists, empty, from before the first ray until it is replaced.
    EmptyReport(reportPath);
    bool traced = false;
    const RayAdded* onRayAdded = options.onRayAdded ? &options.onRayAdded : nullptr;
    if (options.traceLaunchPoints)
      traced = options.traceLaunchPoints(m);
    else if (options.team != nullptr)
      traced = TraceLaunchPoints(m, *options.team, options.onLaunchPointDone, options.stop,
                                 onRayAdded);
    else
      traced = TraceLaunchPoints(m, TracingThreads(options.threads), options.onLaunchPointDone,
                                 options.stop, onRayAdded);
    if (!traced)
      return RunStatus::kStopped;
    return ReplaceReport(m, reportPath, options.stop) ? RunStatus::kCompleted : RunStatus::kFailed;
  } catch (const std::exception&) {
    // Out of memory, above all: whatever the report held before this run must not
    // pass for its result.
    EmptyReport(reportPath);
    // Set after EmptyReport, whose file calls may change errno.
    errno = ENOMEM;
    return RunStatus::kFailed;
  }
}

}  // namespace illumtrace
