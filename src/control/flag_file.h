#pragma once

#include <filesystem>

namespace illumtrace {

// The command file shared with the front end: one significant byte, no line end.
// Every access opens the file, reads or writes one byte and closes it at once, so
// neither side needs a lock. (flag_file_posix.cpp, flag_file_windows.cpp)
inline constexpr const char* kFlagName = "flag.txt";

// The flag's first byte; EOF for an empty file or one that cannot be opened or
// read. A flag that is no regular file (a FIFO) is read without waiting.
int ReadFlag(const std::filesystem::path& path);

// Replaces the flag with the one command byte. The byte is written over the first
// byte in place and a longer file is then cut to that byte, so a reader never
// finds the file empty (only a file created here is empty for a moment), nor a
// flag of one byte any longer. False when the byte cannot be written, the file
// cannot be cut or closed.
bool WriteFlag(const std::filesystem::path& path, char command);

}  // namespace illumtrace
