#pragma once

#include <condition_variable>
#include <mutex>

namespace illumtrace {

// Counts the workers' copies of the caller's model down to none, so that the
// caller writes to it only after. (A std::latch would do, but its wait in the
// libstdc++ of MinGW-w64 12, for Windows, can miss the last count and wait for
// ever.)
class CopyCount {
 public:
  explicit CopyCount(unsigned copies) : left_(copies) {}

  void CountDown() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--left_ == 0)
      done_.notify_all();
  }

  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return left_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  unsigned left_;
};

}  // namespace illumtrace
