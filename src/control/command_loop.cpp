#include "control/command_loop.h"

#include <chrono>
#include <cstdio>

#include "control/flag_file.h"
#include "control/flag_watch.h"
#include "control/folder_lock.h"
#include "control/folder_removed.h"
#include "control/stop_requests.h"
#include "run/run_simulation.h"

namespace illumtrace {

namespace {

// The server works in its working folder, addressing its three files by name.
constexpr const char* kWorkingFolder = ".";
constexpr auto kCycle = std::chrono::milliseconds(1000);

// The answer still to be written into flag.txt: written now, and while that fails,
// again at the start of every cycle.
class PendingAnswer {
 public:
  void Write(char answer) {
    answer_ = answer;
    Retry();
  }
  void Retry() {
    if (answer_ != EOF && WriteFlag(kFlagName, static_cast<char>(answer_)))
      answer_ = EOF;
  }
  bool Pending() const {
    return answer_ != EOF;
  }

 private:
  int answer_ = EOF;
};

}  // namespace

int RunCommandLoop(SimulationModel& m) {
  // One server per folder: a second one leaves at once, and leaves the flag alone.
  if (LockFolder(kWorkingFolder) == FolderLockResult::kHeldElsewhere)
    return 0;
  CatchStopRequests();
  FlagWatch watch(kWorkingFolder, StopWakeHandle());
  // The threads that trace, on every hardware thread, kept from run to run.
  TracerTeam team(TracingThreads(0));
  RunOptions options;
  options.team = &team;
  options.stop = &StopRequested();
  PendingAnswer answer;
  answer.Write('0');
  for (;;) {
    answer.Retry();
    if (StopRequested())
      return 0;
    const int command = ReadFlag(kFlagName);
    // Until the last answer is written only "Z" counts: a "1" still in the file is
    // the request that answer is for, not a new one.
    if (!answer.Pending()) {
      if (command == '1') {
        {
          const FolderRemovalStop removal(kWorkingFolder);
          RunSimulation(m, kInputSheetName, kReportName, options);
        }
        // A "Z" written during the run, which stopped it or came too late to,
        // stays in the flag: the front end asked for the end, not for a report.
        if (ReadFlag(kFlagName) == 'Z')
          return 0;
        answer.Write('2');
      } else if (command == '3') {
        answer.Write('0');
      }
    }
    if (StopRequested())
      return 0;
    // The wait ends as soon as the flag changes; after "Z" the watch has nothing to
    // wait for.
    watch.WaitForChange(command == 'Z' && watch.Active() ? std::chrono::milliseconds(0) : kCycle);
    if (command == 'Z' || StopRequested() || FolderRemoved(kWorkingFolder))
      return 0;
  }
}

}  // namespace illumtrace
