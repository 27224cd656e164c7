#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace illumtrace {

// Whether the folder has been removed: a process working in it still has it, but
// no name leads to it any more (POSIX: no links left; Windows: its path finds no
// folder). A folder that cannot be looked at counts as present.
// (folder_removed_posix.cpp, folder_removed_windows.cpp)
bool FolderRemoved(const std::filesystem::path& folder);

// While it lives (around a run), looks every tenth of a second whether the folder
// has been removed, or its flag.txt holds "Z" (the front end asks the server to
// end), and then asks for the server's stop (RequestStop), so that the run ends at
// its next block as it does on a stop signal. Where no thread can be started for
// it, it does nothing, and the command loop sees the removal or the "Z" after the
// run.
class FolderRemovalStop {
 public:
  explicit FolderRemovalStop(const std::filesystem::path& folder);
  ~FolderRemovalStop();
  FolderRemovalStop(const FolderRemovalStop&) = delete;
  FolderRemovalStop& operator=(const FolderRemovalStop&) = delete;

 private:
  void Watch(const std::filesystem::path& folder);

  std::mutex mutex_;
  std::condition_variable ended_;
  bool ending_ = false;
  std::thread watcher_;
};

}  // namespace illumtrace
