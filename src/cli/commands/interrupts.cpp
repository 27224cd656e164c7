#include "cli/commands/interrupts.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "cli/commands/exit_status.h"
#include "cli/terminal/terminal.h"

namespace illumtrace::cli {

namespace {

volatile sig_atomic_t caughtSignal = 0;

// What the handler needs to end the process, prepared beforehand in fixed
// buffers: a signal handler may only call async-signal-safe functions.
char removedFile[PATH_MAX];
char endMessage[128];
size_t endMessageLength = 0;
std::atomic<bool> endAtOnce{false};
static_assert(std::atomic<bool>::is_always_lock_free);

[[noreturn]] void EndNow() {
  unlink(removedFile);
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, endMessage, endMessageLength);
  _exit(kExitInterrupted);
}

void RecordSignal(int signal) {
  caughtSignal = signal;
  if (endAtOnce.load())
    EndNow();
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

EndOnInterrupt::EndOnInterrupt(const char* command, const std::string& removedPath) {
  // A path too long for the buffer names no file that could have been made.
  const size_t length = removedPath.size() < sizeof removedFile ? removedPath.size() : 0;
  std::memcpy(removedFile, removedPath.c_str(), length);
  removedFile[length] = '\0';
  // The status line a terminal may show is cleared first.
  endMessageLength = static_cast<size_t>(
      std::snprintf(endMessage, sizeof endMessage, "%sillumtrace %s: interrupted\n",
                    IsTerminal(STDERR_FILENO) ? "\r\x1b[K" : "", command));
  endMessageLength = std::min(endMessageLength, sizeof endMessage - 1);
  CatchInterrupts();
  endAtOnce = true;
  if (caughtSignal != 0)
    EndNow();
}

EndOnInterrupt::~EndOnInterrupt() {
  endAtOnce = false;
}

}  // namespace illumtrace::cli
