#pragma once

#include <string>

namespace illumtrace::cli {

// flag.txt in a folder that a server serves, read and written as the server does.

// The flag's first byte; EOF for an empty or missing file.
int ReadFlag(const std::string& folder);

// Replaces the flag with the one command byte. Throws CommandError on failure.
void WriteFlag(const std::string& folder, char command);

}  // namespace illumtrace::cli
