#pragma once

// Text helpers of the command: whole files as bytes, numbers for people.

#include <string>

namespace illumtrace::cli {

// The whole file as bytes. Throws CommandError naming the file and the system's
// reason when it cannot be read (missing, a directory, no permission).
std::string ReadFileBytes(const std::string& path, const char* what);

// Replaces the file with the bytes. Throws CommandError when that fails.
void WriteFileBytes(const std::string& path, const std::string& bytes, const char* what);

// Makes a new folder illumtrace-NAME-XXXXXX in the system's temporary directory
// and returns its path. Throws CommandError when that fails.
std::string MakeScratchFolder(const char* name);

}  // namespace illumtrace::cli
