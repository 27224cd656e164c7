/*
 * A watcher thread alternates timed waits with looks at the folder, until it requests a stop or
 * the destructor wakes and joins it.
 */
#include <exception>

#include "control/flag_file.h"
#include "control/folder_removed.h"
#include "control/stop_requests.h"

namespace illumtrace {

namespace {

constexpr auto kLookEvery = std::chrono::milliseconds(100);

}  // namespace

FolderRemovalStop::FolderRemovalStop(const std::filesystem::path& folder) {
  try {
    watcher_ = std::thread([this, folder] { Watch(folder); });
  } catch (const std::exception&) {
    // No thread to spare (short memory): the removal is then seen between cycles.
  }
}

FolderRemovalStop::~FolderRemovalStop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so the watcher cannot miss the notification between testing ending_ and
    // going to sleep.
    ending_ = true;
  }
  ended_.notify_one();
  if (watcher_.joinable())
    watcher_.join();
}

void FolderRemovalStop::Watch(const std::filesystem::path& folder) {
  std::unique_lock<std::mutex> lock(mutex_);
  // False means 100 ms passed without ending_, so the first look comes only after one interval.
  while (!ended_.wait_for(lock, kLookEvery, [this] { return ending_; })) {
    if (FolderRemoved(folder) || ReadFlag(folder / kFlagName) == 'Z') {
      RequestStop();
      return;
    }
  }
}

}  // namespace illumtrace
