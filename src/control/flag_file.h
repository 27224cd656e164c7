#pragma once

namespace illumtrace {

// The command file shared with the front end: one significant byte, no line end.
// Every access opens the file, reads or writes one byte and closes it at once, so
// neither side needs a lock.
inline constexpr const char* kFlagName = "flag.txt";

// The flag's first byte; EOF for an empty file or one that cannot be opened.
int ReadFlag(const char* path);

// Replaces the flag with the one command byte. False when it cannot be written.
bool WriteFlag(const char* path, char command);

}  // namespace illumtrace
