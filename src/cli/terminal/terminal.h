#pragma once

// The terminal: whether output goes to one, and a status line redrawn in place.

#include "cli/pictures/terminal_heat_map.h"

namespace illumtrace::cli {

// True when the file descriptor is a terminal.
bool IsTerminal(int fileDescriptor);

// Colour half blocks when standard output is a terminal and NO_COLOR is unset
// or empty; the plain character ramp otherwise.
TerminalStyle ChooseTerminalStyle();

}  // namespace illumtrace::cli
