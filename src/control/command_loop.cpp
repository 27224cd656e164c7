#include "control/command_loop.h"

#include <chrono>
#include <thread>

#include "control/flag_file.h"
#include "run/run_simulation.h"

namespace illumtrace {

int RunCommandLoop(SimulationModel& m) {
  // The threads that trace, on every hardware thread, kept from run to run.
  TracerTeam team(TracingThreads(0));
  RunOptions options;
  options.team = &team;
  WriteFlag(kFlagName, '0');
  for (;;) {
    const int command = ReadFlag(kFlagName);
    if (command == '1') {
      RunSimulation(m, kInputSheetName, kReportName, options);
      WriteFlag(kFlagName, '2');
    } else if (command == '3') {
      WriteFlag(kFlagName, '0');
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    if (command == 'Z')
      return 0;
  }
}

}  // namespace illumtrace
