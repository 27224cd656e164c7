#pragma once

#include <filesystem>
#include <optional>

namespace illumtrace {

// One server per folder, by a lock that the system releases when the process
// ends, however it ends, and that adds no file beside the front end's: on POSIX
// systems an exclusive flock on a descriptor of the folder itself; on Windows a
// named mutex of the machine, named after the folder's volume and file number.
// Some network and shared filesystems offer no such lock; there the server runs
// without one. (folder_lock_posix.cpp, folder_lock_windows.cpp)

enum class FolderLockResult {
  kHeld,           // this process now holds the lock until it ends
  kHeldElsewhere,  // another process (a server) holds it
  kUnavailable,    // the filesystem offers no lock, or the folder cannot be opened
};

// Takes the folder's lock for the rest of the process's life. A process that only
// looks whether the folder is served (POSIX) holds the lock for a moment, so a lock
// held elsewhere is tried again for a quarter of a second before it counts as a
// server's.
FolderLockResult LockFolder(const std::filesystem::path& folder);

// Whether a server holds the folder's lock; nothing when that cannot be told. On
// POSIX systems only, where the illumtrace command asks it.
std::optional<bool> FolderIsServed(const std::filesystem::path& folder);

}  // namespace illumtrace
