/*
 * Uses a flock on the folder's own descriptor as the sign of a running server: LockFolder takes it
 * exclusively and keeps it, while FolderIsServed tries a shared lock and drops it at once. Both
 * pass LOCK_NB, so neither blocks inside flock.
 */
#include "control/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace illumtrace {

namespace {

constexpr auto kRetryFor = std::chrono::milliseconds(250);
constexpr auto kRetryStep = std::chrono::milliseconds(10);

int OpenFolder(const std::filesystem::path& folder) {
  return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

FolderLockResult LockFolder(const std::filesystem::path& folder) {
  const int descriptor = OpenFolder(folder);
  if (descriptor < 0)
    return FolderLockResult::kUnavailable;
  const auto deadline = std::chrono::steady_clock::now() + kRetryFor;
  for (;;) {
    // The descriptor stays open, and the lock held, until the process ends.
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
      return FolderLockResult::kHeld;
    const int error = errno;
    // A held lock or an interrupting signal may pass, so both are tried again; any other error
    // ends the attempt.
    if (error != EWOULDBLOCK && error != EINTR) {
      close(descriptor);
      return FolderLockResult::kUnavailable;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      close(descriptor);
      return FolderLockResult::kHeldElsewhere;
    }
    std::this_thread::sleep_for(kRetryStep);
  }
}

std::optional<bool> FolderIsServed(const std::filesystem::path& folder) {
  const int descriptor = OpenFolder(folder);
  if (descriptor < 0)
    return std::nullopt;
  std::optional<bool> served;
  // Shared, so that several such checks can succeed side by side, yet fail against an exclusive
  // holder. Any other error leaves served empty.
  if (flock(descriptor, LOCK_SH | LOCK_NB) == 0)
    served = false;
  else if (errno == EWOULDBLOCK)
    served = true;
  close(descriptor);  // and with it the shared lock
  return served;
}

}  // namespace illumtrace
