#include "cli/commands/interrupts.h"

#include <signal.h>

namespace illumtrace::cli {

namespace {

volatile sig_atomic_t caughtSignal = 0;

void RecordSignal(int signal) {
  caughtSignal = signal;
}

}  // namespace

void CatchInterrupts() {
  CatchAsInterrupt(SIGINT);
  CatchAsInterrupt(SIGTERM);
}

void CatchAsInterrupt(int signal) {
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

int CaughtInterrupt() {
  return caughtSignal;
}

}  // namespace illumtrace::cli
