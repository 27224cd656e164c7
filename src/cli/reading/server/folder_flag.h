#pragma once

#include <string>

namespace illumtrace::cli {

// flag.txt of a folder that a server serves, addressed by the folder, as the
// command reads and writes it when it plays the front end: through the
// server's own flag file (control/flag_file.h), a failure as a CommandError.

// The flag's first byte; EOF for an empty or missing file.
int ReadFolderFlag(const std::string& folder);

// Replaces the flag with the one command byte. Throws CommandError naming the
// file on failure.
void WriteFolderFlag(const std::string& folder, char command);

}  // namespace illumtrace::cli
