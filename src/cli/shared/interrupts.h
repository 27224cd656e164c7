#pragma once

#include <atomic>

namespace illumtrace::cli {

// From here on SIGINT, SIGTERM and SIGHUP are recorded instead of ending the
// process, so that a command can stop what it started, and remove its
// temporary files and scratch folders, before it ends.
void CatchInterrupts();

// From here on the signal, too, is recorded as an interrupt.
void CatchAsInterrupt(int signal);

// From here on a write beyond the file-size limit fails, as a write to a full
// disk does, instead of ending the process (SIGXFSZ) with its temporary files
// left behind.
void IgnoreFileSizeSignal();

// Forgets the interrupt caught, in a process that has stopped as asked and
// whose interruption another process reports (a sweep's rank other than 0).
void ForgetInterrupt();

// The signal caught, or 0 when none has arrived.
int CaughtInterrupt();

// True once an interrupt has arrived: a run given it as its stop flag stops at
// its next block.
const std::atomic<bool>& InterruptRequested();

// Thrown where a command stops waiting because an interrupt has arrived.
class Interrupted {};

}  // namespace illumtrace::cli
