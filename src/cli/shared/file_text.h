#pragma once

// Whole files as bytes for the command: read from regular files only and never
// further than a stated size, and written through a staged file, complete or
// not at all; and scratch folders.

#include <cstddef>
#include <string>
#include <string_view>

namespace illumtrace::cli {

// How far a kind of file is read: the most bytes it may hold, and why, for the
// message about a larger file ("the most that a report of 132 lines holds").
struct ReadLimit {
  size_t bytes;
  const char* reason;
};

// The whole file as bytes. It is opened without waiting (a FIFO without a
// writer cannot hold the command) and read only when it is a regular file, and
// never beyond the limit. Throws CommandError naming the WHAT ("sheet") and the
// path, with the system's reason when it cannot be read (missing, no
// permission), with what it is when it is no regular file (a FIFO, a device, a
// folder), and with the limit when it holds more.
std::string ReadFileBytes(const std::string& path, const char* what, const ReadLimit& limit);

// Replaces the file with the bytes, through a StagedFile: the file is complete
// or as it was. Throws CommandError naming the WHAT and the path when that
// fails.
void WriteFileBytes(const std::string& path, std::string_view bytes, const char* what);

// The system's temporary directory: TMPDIR, or /tmp without it. Throws
// CommandError when it is no folder.
std::string TemporaryFolder();

// Makes a new folder illumtrace-NAME-XXXXXX in the system's temporary directory
// and returns its path. Throws CommandError when that fails.
std::string MakeScratchFolder(const char* name);

// Removes a scratch folder that MakeScratchFolder made, with all it holds.
void RemoveScratchFolder(const std::string& folder);

}  // namespace illumtrace::cli
