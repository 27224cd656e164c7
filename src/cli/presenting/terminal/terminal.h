#pragma once

// The terminal: whether output goes to one, how wide it is, and which colours
// the maps use on it.

#include <optional>
#include <string>
#include <string_view>

#include "cli/presenting/pictures/terminal_heat_map.h"
#include "cli/shared/command_line.h"

namespace illumtrace::cli {

// True when the file descriptor is a terminal.
bool IsTerminal(int fileDescriptor);

// --color=WHEN, which every command takes.
inline constexpr std::string_view kColourOption = "--color";

enum class ColourChoice { kAuto, kAlways, kNever };

// The value of --color: "auto" (also when the option is not given), "always" or
// "never". Throws UsageError for anything else.
ColourChoice ParseColourChoice(const std::optional<std::string>& value);

// What decides the style of standard output, as the process finds it.
struct OutputFacts {
  bool isTerminal = false;
  int terminalColumns = 0;             // the terminal's own width; 0 when unknown
  const char* noColour = nullptr;      // NO_COLOR
  const char* terminalType = nullptr;  // TERM
  const char* colourTerm = nullptr;    // COLORTERM
  const char* columns = nullptr;       // COLUMNS
};

// Colour where the choice is "always", or "auto" on a terminal that is not
// "dumb" with NO_COLOR unset or empty; 24-bit colour where COLORTERM says
// "truecolor" or "24bit", the 256-colour palette otherwise. The width is the
// terminal's, else COLUMNS, else 80.
TerminalStyle StyleFor(ColourChoice choice, const OutputFacts& facts);

// The style for standard output under the command line's --color.
TerminalStyle ChooseTerminalStyle(const CommandLine& line);

}  // namespace illumtrace::cli
