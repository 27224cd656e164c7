#pragma once

#include <optional>

namespace illumtrace {

// One server per folder: the server holds an exclusive lock on its working folder
// itself (flock on a descriptor of the folder), so no extra file appears beside
// the front end's. Some network and shared filesystems offer no such lock; there
// the server runs without one.

enum class FolderLockResult {
  kHeld,           // this process now holds the lock until it ends
  kHeldElsewhere,  // another process (a server) holds it
  kUnavailable,    // the filesystem offers no lock, or the folder cannot be opened
};

// Takes the folder's lock for the rest of the process's life. A process that only
// looks whether the folder is served holds the lock for a moment, so a lock held
// elsewhere is tried again for a quarter of a second before it counts as a
// server's.
FolderLockResult LockFolder(const char* folder);

// Whether a server holds the folder's lock; nothing when that cannot be told.
std::optional<bool> FolderIsServed(const char* folder);

}  // namespace illumtrace
