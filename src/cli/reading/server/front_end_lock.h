#pragma once

#include <string>

namespace illumtrace::cli {

// One front end at a time in a folder: while `illumtrace run` plays the front
// end there (finds or starts the server, writes IN_FM.txt and flag.txt, waits
// for the answer, reads the report and stops a server it started) it holds an
// exclusive lock (flock) on the folder's flag.txt, and a second run in the same
// folder waits for it before it writes anything. The server takes no part in
// it: its own lock is on the folder itself, and it never locks the flag.
class FrontEndLock {
 public:
  // Opens the folder's flag.txt, without waiting, making it empty where it is
  // missing (an empty flag is no command). Throws CommandError when it cannot.
  explicit FrontEndLock(const std::string& folder);
  // Lets the next front end in.
  ~FrontEndLock();
  FrontEndLock(const FrontEndLock&) = delete;
  FrontEndLock& operator=(const FrontEndLock&) = delete;

  // True once this process holds the lock; false while another one does.
  // Throws CommandError when the folder's filesystem offers no such lock.
  bool TryTake();

 private:
  [[noreturn]] void Fail(const char* reason) const;

  std::string path_;
  int descriptor_ = -1;
};

}  // namespace illumtrace::cli
