#include "control/flag_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

#include "control/flag_file.h"

namespace illumtrace {

namespace {

constexpr uint32_t kFlagChanges = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_MOVED_TO;
constexpr uint32_t kFolderChanges = IN_DELETE_SELF | IN_MOVE_SELF;
// Events that concern no file in the folder but call for a look all the same:
// the folder gone, its watch ended, events lost to a full queue.
constexpr uint32_t kWatchEvents = kFolderChanges | IN_IGNORED | IN_Q_OVERFLOW;

}  // namespace

// An inotify descriptor watching the folder, and the descriptor that wakes a wait.
class FlagWatch::Watch {
 public:
  Watch(const std::filesystem::path& folder, int wakeDescriptor) : wakeDescriptor_(wakeDescriptor) {
    descriptor_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor_ < 0)
      return;
    if (inotify_add_watch(descriptor_, folder.c_str(), kFlagChanges | kFolderChanges) < 0) {
      close(descriptor_);
      descriptor_ = -1;
    }
  }
  ~Watch() {
    if (descriptor_ >= 0)
      close(descriptor_);
  }

  bool Active() const {
    return descriptor_ >= 0;
  }

  bool WaitForChange(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return false;
      // Unused entries have a negative descriptor, which poll skips.
      pollfd watched[2] = {{descriptor_, POLLIN, 0}, {wakeDescriptor_, POLLIN, 0}};
      const int ready = poll(watched, 2, static_cast<int>(left.count()));
      if (ready < 0 || (ready > 0 && watched[1].revents != 0))
        return false;  // a signal, for the caller to look at
      if (ready > 0 && ReadEvents())
        return true;
    }
  }

 private:
  // Reads the events waiting; true when one of them concerns flag.txt or the
  // folder, or events were lost.
  bool ReadEvents() {
    // Large enough for many events; inotify never splits one across reads.
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    for (;;) {
      const ssize_t length = read(descriptor_, buffer, sizeof buffer);
      if (length <= 0)
        return changed;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if ((event->mask & kWatchEvents) != 0 ||
            (event->len > 0 && std::strcmp(event->name, kFlagName) == 0))
          changed = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

  int descriptor_ = -1;
  int wakeDescriptor_ = -1;
};

FlagWatch::FlagWatch(const std::filesystem::path& folder, StopWake wake)
    : watch_(std::make_unique<Watch>(folder, static_cast<int>(wake))) {}

FlagWatch::~FlagWatch() = default;

bool FlagWatch::Active() const {
  return watch_->Active();
}

bool FlagWatch::WaitForChange(std::chrono::milliseconds timeout) {
  return watch_->WaitForChange(timeout);
}

}  // namespace illumtrace
