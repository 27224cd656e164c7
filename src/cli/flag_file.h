#pragma once

#include <string>

namespace illumtrace::cli {

// flag.txt in the folder, used as the server uses it: every access opens the
// file, reads or writes one byte, and closes it at once.

// The flag's first byte; EOF for an empty or missing file.
int ReadFlag(const std::string& folder);

// Replaces the flag with the one command byte. Throws CommandError on failure.
void WriteFlag(const std::string& folder, char command);

}  // namespace illumtrace::cli
