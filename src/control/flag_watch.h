#pragma once

#include <chrono>

namespace illumtrace {

// Wakes a waiter as soon as flag.txt in a folder is written, created or moved
// into place (Linux inotify on the folder), so that a command is answered without
// waiting out the rest of a poll cycle. Where no watch can be set up, or the
// filesystem delivers no events (a network filesystem), a wait simply lasts its
// whole timeout, as a plain sleep does.
class FlagWatch {
 public:
  explicit FlagWatch(const char* folder);
  ~FlagWatch();
  FlagWatch(const FlagWatch&) = delete;
  FlagWatch& operator=(const FlagWatch&) = delete;

  // Whether the folder is watched.
  bool Active() const {
    return descriptor_ >= 0;
  }

  // Waits until flag.txt changes or the timeout has passed; true for a change.
  // Returns early, false, when a signal arrives.
  bool WaitForChange(std::chrono::milliseconds timeout);

 private:
  // Reads the events waiting; true when one of them concerns flag.txt.
  bool ReadEvents();

  int descriptor_ = -1;
};

}  // namespace illumtrace
