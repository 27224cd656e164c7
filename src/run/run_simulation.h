#pragma once

// One simulation run, from the sheet to the report: reading, the fan, the launch
// points cut into blocks and traced on every core (plan, blocks, outcome ring,
// thread team), and the blocks added in the single-thread order.

#include <atomic>
#include <cstdint>
#include <functional>

#include "input/read_input_sheet.h"
#include "model/simulation_model.h"
#include "report/write_report.h"
#include "run/trace_blocks.h"
#include "run/tracer_team.h"

namespace illumtrace {

// How a run is carried out; the server uses the defaults.
struct RunOptions {
  // Threads that trace; 0 means every hardware thread of the machine. The report
  // is the same, byte for byte, whatever the count.
  unsigned threads = 0;
  // When given, its threads trace, in place of a team started for this run alone.
  TracerTeam* team = nullptr;
  // Called on the caller's thread after each launch point has been added to the
  // accumulators, in launch-point order, with the number done and the number in
  // the run.
  std::function<void(int64_t done, int64_t total)> onLaunchPointDone;
  // When given and once true, the run stops at its next block: no report is
  // written, and the report file is left empty.
  const std::atomic<bool>* stop = nullptr;
  // When given, traces the launch points in place of this process's threads, for
  // a run shared with other processes: called once the run is prepared, it adds
  // every ray to the accumulators as TraceLaunchPoints does, and returns false
  // when the run ended early, so that no report is written.
  std::function<bool(SimulationModel& m)> traceLaunchPoints;
  // When given, told of each traced ray as it is added, in the order of adding
  // (not with traceLaunchPoints).
  RayAdded onRayAdded;
};

// How a run ended.
enum class RunStatus {
  kCompleted,  // the report is complete
  kStopped,    // stopped on request; the report is empty (untouched if no block was due)
  kFailed,     // out of memory, or the report could not be written; it is left empty,
               // and errno (POSIX) says why
};

// The threads that trace for a requested count: the count itself, or for 0 every
// hardware thread of the machine.
unsigned TracingThreads(unsigned requested);

// The run up to its first ray: sets PI_VALUE, reads the sheet, builds the fan and
// clears the accumulators.
void PrepareRun(SimulationModel& m, const char* sheetPath);

// One complete job: reads the sheet, builds the fan, clears the accumulators,
// empties the report, traces every launch point of the source (SRC_NZ axial
// positions by SRC_NPHI azimuths) and writes the report last, into a new file
// that replaces the report only once it is complete on the disk. The model is
// left as a run on one thread leaves it. Reports nothing and throws nothing: a run
// that runs out of memory for its threads finishes on the caller's thread alone,
// and one that cannot finish at all leaves the report empty.
RunStatus RunSimulation(SimulationModel& m, const char* sheetPath = kInputSheetName,
                        const char* reportPath = kReportName, const RunOptions& options = {});

}  // namespace illumtrace
