#pragma once

#include <cstdio>
#include <filesystem>

namespace illumtrace {

// The sheet at path opened for reading bytes, if it is a regular file; null for
// anything else (a FIFO, a device, a folder), which reads as a missing sheet.
// Opening does not wait: a FIFO without a writer would otherwise hold the reader
// for ever. (sheet_file_posix.cpp, sheet_file_windows.cpp)
std::FILE* OpenSheetFile(const std::filesystem::path& path);

}  // namespace illumtrace
