#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "control/stop_requests.h"

namespace illumtrace {

// Wakes a waiter as soon as flag.txt in a folder is written, created or moved
// into place, so that a command is answered without waiting out the rest of a
// poll cycle: Linux inotify, or on Windows ReadDirectoryChangesW, on the folder.
// The folder itself being removed or moved wakes it too. Where no watch can be set
// up, or the filesystem delivers no events (a network filesystem), a wait simply
// lasts its whole timeout, as a plain sleep does.
// (flag_watch_posix.cpp, flag_watch_windows.cpp)
class FlagWatch {
 public:
  // A wait ends too as soon as `wake` (when given) signals a stop request.
  explicit FlagWatch(const std::filesystem::path& folder, StopWake wake = kNoStopWake);
  ~FlagWatch();
  FlagWatch(const FlagWatch&) = delete;
  FlagWatch& operator=(const FlagWatch&) = delete;

  // Whether the folder is watched.
  bool Active() const;

  // Waits until flag.txt changes or the timeout has passed; true for a change.
  // Returns early, false, when a stop is requested (or, on POSIX, a signal arrives).
  bool WaitForChange(std::chrono::milliseconds timeout);

 private:
  class Watch;  // the system's watch
  std::unique_ptr<Watch> watch_;
};

}  // namespace illumtrace
