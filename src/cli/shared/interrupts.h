#pragma once

#include <atomic>

namespace illumtrace::cli {

// From here on SIGINT and SIGTERM are recorded instead of ending the process,
// so that a command can stop what it started before it ends.
void CatchInterrupts();

// From here on the signal, too, is recorded as an interrupt.
void CatchAsInterrupt(int signal);

// The signal caught, or 0 when none has arrived.
int CaughtInterrupt();

// True once an interrupt has arrived: a run given it as its stop flag stops at
// its next block.
const std::atomic<bool>& InterruptRequested();

// Thrown where a command stops waiting because an interrupt has arrived.
class Interrupted {};

}  // namespace illumtrace::cli
