#include "control/command_loop.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "control/run_simulation.h"

namespace illumtrace {

namespace {

// Each access opens the flag, reads or writes one byte, and closes it at once:
// the front end shares the file without any lock. A failed write is not retried.
void WriteFlag(char command) {
  std::FILE* flag = std::fopen(kFlagName, "w");
  if (flag == nullptr)
    return;
  std::fputc(command, flag);
  std::fclose(flag);
}

// The flag's first byte; EOF for an empty file or one that cannot be opened.
int PollFlag() {
  std::FILE* flag = std::fopen(kFlagName, "r");
  if (flag == nullptr)
    return EOF;
  const int command = std::fgetc(flag);
  std::fclose(flag);
  return command;
}

}  // namespace

int RunCommandLoop(SimulationModel& m) {
  // The threads that trace, on every hardware thread, kept from run to run.
  TracerTeam team(TracingThreads(0));
  RunOptions options;
  options.team = &team;
  WriteFlag('0');
  for (;;) {
    const int command = PollFlag();
    if (command == '1') {
      RunSimulation(m, kInputSheetName, kReportName, options);
      WriteFlag('2');
    } else if (command == '3') {
      WriteFlag('0');
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    if (command == 'Z')
      return 0;
  }
}

}  // namespace illumtrace
