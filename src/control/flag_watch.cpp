/*
 * Waits for a change to one named file by watching its folder with inotify: the constructor sets
 * up the descriptor, WaitForChange polls it against a deadline, and ReadEvents drains the queue
 * and looks for that name. A negative descriptor_ marks a failed setup, and a wait is then a plain
 * sleep.
 */
#include "control/flag_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "control/flag_file.h"

namespace illumtrace {

FlagWatch::FlagWatch(const char* folder) {
  descriptor_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (descriptor_ < 0)
    return;
  constexpr uint32_t kFlagChanges = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_MOVED_TO;
  if (inotify_add_watch(descriptor_, folder, kFlagChanges) < 0) {
    close(descriptor_);
    descriptor_ = -1;
  }
}

FlagWatch::~FlagWatch() {
  if (descriptor_ >= 0)
    close(descriptor_);
}

bool FlagWatch::WaitForChange(std::chrono::milliseconds timeout) {
  if (descriptor_ < 0) {
    std::this_thread::sleep_for(timeout);
    return false;
  }
  // Fixed once, so events for other files cannot stretch the wait: 300 ms into a 1000 ms wait, the
  // next poll gets at most 700.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return false;
    pollfd watched{descriptor_, POLLIN, 0};
    const int ready = poll(&watched, 1, static_cast<int>(left.count()));
    if (ready < 0)
      return false;  // a signal, for the caller to look at
    if (ready > 0 && ReadEvents())
      return true;
  }
}

bool FlagWatch::ReadEvents() {
  // Large enough for many events; inotify never splits one across reads.
  alignas(inotify_event) char buffer[4096];
  bool flagChanged = false;
  // Reads until the non-blocking descriptor has nothing left, so events already queued together
  // end one wait, not several.
  for (;;) {
    const ssize_t length = read(descriptor_, buffer, sizeof buffer);
    if (length <= 0)
      return flagChanged;
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::strcmp(event->name, kFlagName) == 0)
        flagChanged = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

}  // namespace illumtrace
