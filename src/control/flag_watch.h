#pragma once

#include <chrono>

namespace illumtrace {

// Wakes a waiter as soon as flag.txt in a folder is written, created or moved
// into place (Linux inotify on the folder), so that a command is answered without
// waiting out the rest of a poll cycle. The folder itself being removed or moved
// wakes it too. Where no watch can be set up, or the filesystem delivers no
// events (a network filesystem), a wait simply lasts its whole timeout, as a
// plain sleep does.
class FlagWatch {
 public:
  // wakeDescriptor, when not -1, ends every wait as soon as it is readable (the
  // stop signals' descriptor).
  explicit FlagWatch(const char* folder, int wakeDescriptor = -1);
  ~FlagWatch();
  FlagWatch(const FlagWatch&) = delete;
  FlagWatch& operator=(const FlagWatch&) = delete;

  // Whether the folder is watched.
  bool Active() const {
    return descriptor_ >= 0;
  }

  // Waits until flag.txt changes or the timeout has passed; true for a change.
  // Returns early, false, when a signal arrives or the wake descriptor is readable.
  bool WaitForChange(std::chrono::milliseconds timeout);

 private:
  // Reads the events waiting; true when one of them concerns flag.txt or the
  // folder, or events were lost.
  bool ReadEvents();

  int descriptor_ = -1;
  int wakeDescriptor_ = -1;
};

}  // namespace illumtrace
