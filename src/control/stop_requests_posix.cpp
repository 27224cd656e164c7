/*
 * Turns stop signals and internal requests into one lasting flag and a readable pipe. Both go
 * through RecordStop, and the byte is not read back here, so the pipe stays readable for later
 * waits.
 */
#include "control/stop_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace illumtrace {

namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

std::atomic<bool> stopRequested{false};
int stopPipe[2] = {-1, -1};

// Only what a signal handler may do: an atomic store and a write.
void RecordStop(int) {
  // write may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  stopRequested.store(true);
  if (stopPipe[1] >= 0) {
    const char byte = 1;
    // When the pipe is full the non-blocking write fails, but the pipe is then readable already.
    [[maybe_unused]] const ssize_t written = write(stopPipe[1], &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

void CatchStopRequests() {
  if (stopPipe[0] < 0 && pipe2(stopPipe, O_NONBLOCK | O_CLOEXEC) != 0)
    stopPipe[0] = stopPipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = RecordStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int stopSignal : {SIGTERM, SIGINT, SIGHUP}) sigaction(stopSignal, &action, nullptr);
  signal(SIGXFSZ, SIG_IGN);
}

void RequestStop() {
  RecordStop(0);
}

const std::atomic<bool>& StopRequested() {
  return stopRequested;
}

StopWake StopWakeHandle() {
  return stopPipe[0] >= 0 ? stopPipe[0] : kNoStopWake;
}

}  // namespace illumtrace
