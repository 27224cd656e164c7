#pragma once

#include <string>

namespace illumtrace::cli {

// From here on SIGINT and SIGTERM are recorded instead of ending the process,
// so that a command can stop what it started before it ends.
void CatchInterrupts();

// From here on the signal, too, is recorded as an interrupt.
void CatchAsInterrupt(int signal);

// The signal caught, or 0 when none has arrived.
int CaughtInterrupt();

// Thrown where a command stops waiting because an interrupt has arrived.
class Interrupted {};

// While it lives, SIGINT and SIGTERM (and one recorded before) end the process
// at once with kExitInterrupted, after removing the file at `removedPath` and
// writing "illumtrace COMMAND: interrupted" to standard error: for work that
// cannot stop half-way, such as a trace in this process. Afterwards interrupts
// are recorded again.
class EndOnInterrupt {
 public:
  EndOnInterrupt(const char* command, const std::string& removedPath);
  ~EndOnInterrupt();
  EndOnInterrupt(const EndOnInterrupt&) = delete;
  EndOnInterrupt& operator=(const EndOnInterrupt&) = delete;
};

}  // namespace illumtrace::cli
