/*
 * Records a signal as its number and as an atomic flag that running work can poll; the handler
 * does no more than store the two.
 */
#include "cli/shared/interrupts.h"

#include <signal.h>

namespace illumtrace::cli {

namespace {

volatile sig_atomic_t caughtSignal = 0;
// Set from the handler, which must not wait for a lock.
std::atomic<bool> interruptRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void RecordSignal(int signal) {
  caughtSignal = signal;
  interruptRequested = true;
}

}  // namespace

void CatchInterrupts() {
  CatchAsInterrupt(SIGINT);
  CatchAsInterrupt(SIGTERM);
  CatchAsInterrupt(SIGHUP);
}

void CatchAsInterrupt(int signal) {
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void IgnoreFileSizeSignal() {
  signal(SIGXFSZ, SIG_IGN);
}

// Clears the number only: the flag stays raised, so work that polls it still stops.
void ForgetInterrupt() {
  caughtSignal = 0;
}

int CaughtInterrupt() {
  return caughtSignal;
}

const std::atomic<bool>& InterruptRequested() {
  return interruptRequested;
}

}  // namespace illumtrace::cli
