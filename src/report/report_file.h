#pragma once

// The report's file on this system (report_file_posix.cpp, report_file_windows.cpp):
// emptied in place, and replaced whole by a new file written beside it.

#include <filesystem>
#include <string_view>

namespace illumtrace {

// What the report's path names, through symbolic links.
enum class ReportKind {
  kFile,    // a regular file, or none yet: replaced whole
  kStream,  // a device, FIFO or socket: written into as it is, never replaced
  kOther,   // a folder, a block device, a loop of links: never written (errno says
            // which, on POSIX systems)
};
ReportKind KindOfReport(const std::filesystem::path& path);

// Creates the file at path, or cuts it to empty (through a symbolic link, the file
// it names). Leaves a device, FIFO or socket alone. False when it cannot, and for
// what is never written (ReportKind::kOther).
bool EmptyReport(const std::filesystem::path& path);

// Writes the bytes into the device, FIFO or socket at path as it is; a FIFO that
// no process reads is not waited for. False when any byte cannot be written.
bool WriteIntoStream(const std::filesystem::path& path, std::string_view bytes);

// Writes the bytes into a new hidden file beside target, named after it and this
// process (.OUT_M.XLS.<process>.<n>.tmp), every byte flushed to the disk and the
// file closed. On POSIX systems it takes the permissions of target where that
// exists; on Windows it is shown again before it is moved (it takes the folder's
// permissions, as any new file there). Its path, or an empty path (and no file
// left) when any step failed, errno (POSIX) then saying why.
std::filesystem::path WriteFileBeside(const std::filesystem::path& target, std::string_view bytes);

enum class MoveResult {
  kMoved,   // file now stands at target, in one step
  kHeld,    // another program holds target open and lets no one replace it (Windows)
  kFailed,  // anything else; file stays where it was
};

// Renames file onto target, replacing it.
MoveResult MoveOnto(const std::filesystem::path& file, const std::filesystem::path& target);

}  // namespace illumtrace
